#pragma once
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

// Every open connection of this process to a database file, counted by the
// file's path (Database holds one count while it is open), and a bar that
// keeps other threads from opening a file while it changes hands.
//
// A file that is deleted or copied to another name must first be let go by
// every connection of the process: a connection still open on a deleted file
// holds its old inode and may write journal files under the name a new file
// of the same path uses. The one who hands the file over bars it, waits
// until no connection is left (waitUntilClosed), does its work on the
// calling thread (which the bar lets through), then lifts the bar.
//
// Thread: any; waitUntilClosed() blocks, so never on the GUI thread.
namespace FileHolders {

// How many connections of this process are open on `path`.
int count(const QString &path);

// Counts one connection open on `path` until the returned token goes.
std::shared_ptr<void> hold(const QString &path);

// False when `path` is barred by another thread.
bool mayOpen(const QString &path);
// True while anyone bars `path`: a holder that keeps a connection open for
// long lets it go.
bool barred(const QString &path);

// Bars opens of `path` from every thread but the one that made it, until it
// goes. Bars of one path from several owners add up.
class Bar final
{
public:
    explicit Bar(QString path);
    ~Bar();
    Bar(const Bar &) = delete;
    Bar &operator=(const Bar &) = delete;

private:
    QString m_path;
};

// Waits until no connection of this process is open on `path`; false when
// `stop` (may be empty) said stop first. `stop` is asked every 50 ms.
bool waitUntilClosed(const QString &path, const std::function<bool()> &stop = {});

} // namespace FileHolders

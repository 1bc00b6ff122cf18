#pragma once
// The message-list frame of the Tweets, Thank You Message and Send Direct
// Messages pages: a one-column grid of texts with its count label, a composer
// with its counter, and the list operations (load, add, remove, clear,
// import, export, and for the tweet queue randomize).
//
// The operations run off the GUI thread, one after another, on the shown
// account's ordered path (ContentList): Add appends the one row it
// stored, Remove takes out the one row it deleted, Clear empties the grid;
// a load, an import and Randomize read the list again and hand it to the
// grid, which takes it in batches.
//
// Sound forms kept here for all three lists:
// - each grid row keeps its table row's rowid, and Remove deletes exactly
//   that row (two equal texts: one press removes one);
// - every change checks its statement; on a failure the grid, the table and
//   the composer stay as they were and the database's message is shown;
// - an import stores the file's texts in one transaction: a failed statement
//   part-way stores none of them; a read of the file that fails part-way
//   keeps the texts read before it and says how many; lines that are not
//   text are skipped, and the count of them is told.
//
// Thread: GUI thread only.
#include "pages/contentlogic.h"
#include "platform/widgets/layoutbuilder.h"

#include <QObject>

#include <functional>
#include <memory>
#include <random>

class AccountSession;
class ContentList;
class QIODevice;
class QLabel;
class StyleGrid;
class TaskList;
class TextField;

class ContentFrame final : public QObject
{
    Q_OBJECT
public:
    // The grid of the frame: one text column 406 wide, rows 32 high.
    static constexpr GridSettings kMessageGrid{
        .cols = 1, .rowHeight = 32, .columnWidth = 406, .hScroll = false, .vScroll = true};

    struct Controls
    {
        StyleGrid *grid = nullptr;
        QLabel *count = nullptr; // may be null (the message pages show no count)
        TextField *composer = nullptr;
        QLabel *counter = nullptr;
    };

    ContentFrame(Controls controls, Content::TextTable table, QObject *parent);

    // Where the operations run: on the ordered path of the shown account
    // that `session` gives (null: none shown: the frame stays empty and its
    // operations do nothing); an export's file is written on `tasks` (null:
    // it is not).
    void attach(TaskList *tasks, std::function<AccountSession *()> session);

    // Fills the grid and the count from the table.
    void load();
    // Adds the composer's trimmed text; empties the composer on success.
    void add();
    // Removes the first selected row (its rowid).
    void remove();
    void clear();
    // Adds the texts of the file (Content::importTexts) in one transaction.
    // A read that fails part-way keeps the texts read before it and is told
    // with their count, after the account's name when another account is
    // shown by then.
    void importFile(const QString &path);
    // How an import opens its file, on the account's queue: the file at the
    // path (the default) or, in tests, a device of their own; a device that is
    // not open gives its errorString() as the reason.
    using FileOpener = std::function<std::unique_ptr<QIODevice>(const QString &path)>;
    void setFileOpener(FileOpener open) { m_openFile = std::move(open); }
    // Writes the grid's texts, one per line.
    void exportFile(const QString &path);
    // Shuffles the table as it stands now in one transaction, then reloads.
    void randomize(std::mt19937 &random);

    // The grid's texts, top to bottom.
    QStringList texts() const;
    const Controls &controls() const { return c; }
    // True while an operation waits or runs.
    bool busy() const;

signals:
    // No operation waits or runs any more; the grid shows the last result.
    void settled();

private:
    void showCount();

    Controls c;
    Content::TextTable m_table;
    ContentList *m_list;
    FileOpener m_openFile;
};

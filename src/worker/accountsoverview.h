#pragma once
#include <QList>
#include <QString>
#include <QUrl>

class UserThreads;

// The logic of the accounts overview screen, apart from its grid: the on/off
// button's look for the selected row's status, the rows' context menu, the
// profile address, and the commands that reach an account's worker.
//
// Commands never wait for a worker: a request sets the worker's flag and
// wakes it. A login without a worker ("no such account") and a worker whose
// thread has ended (it would never serve the flag) are reported instead.
//
// Thread: GUI thread (the commands are safe from any thread).
namespace AccountsOverview {

// The on/off button (Updatebutton) for the status text of the selected row.
struct OnOffButton
{
    enum class Command { Login, TurnOff };
    QString icon;       // picture name
    QString captionKey; // catalogue key of the caption
    Command command = Command::TurnOff;
};
OnOffButton onOffButton(const QString &status);

// One item of a row's context menu: its catalogue key and its tag.
struct MenuItem
{
    QString key;
    QString tag; // "open", "profile", "turnoff", "loadlists", "turnon"
};
// The context menu of a row whose account is (not) logged in.
QList<MenuItem> contextMenu(bool loggedIn);

// The account's public profile page over https: the login percent-encoded
// as one path segment. An invalid address for a login that is no screen
// name (nothing is opened then).
QUrl profileUrl(const QString &login);

enum class Outcome {
    Done,
    NoSuchAccount, // no worker under the login
    WorkerEnded,   // the worker's thread has ended: the request would never be served
};
// Turn Account On / Retry Login: the worker logs in at its next pass, which
// starts at once.
Outcome turnOn(UserThreads &threads, const QString &login);
// Update Followers/Following Lists: the worker's pending manual requests
// dropped, then the list reload requested.
Outcome loadLists(UserThreads &threads, const QString &login);
// Turn Account Off: the account turned off at once (its isenabled setting is
// written: call it where a keyed open may take a while).
Outcome turnOff(UserThreads &threads, const QString &login);

} // namespace AccountsOverview

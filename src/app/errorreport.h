#pragma once
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class Program;
class UserThreads;
class frmError;

// The unhandled-error report: the text of frmError's report area, and the
// handler that shows it and then ends the program.
namespace ErrorReport {
// The report, line by line: the operating-system line; an empty line;
// "Build# " and the number; an empty line; "Activity:"; the activity lines as
// given (the caller passes the newest 20, newest first); an empty line;
// "Stack:"; the stack lines; every line ended by a line end.
QString buildText(const QString &osLine, int buildNumber, const QStringList &activity,
                  const QStringList &stack);

// The call stack of the calling thread, one frame per line.
QStringList currentStack();

// One line naming the operating system and its version (OsName::getos).
QString osLine();

// The secrets the running program knows: the consumer key and secret, and
// of every account worker in `accounts` (may be null) the access token and
// its secret, the shortener API keys and the proxy password in use. Thread:
// GUI thread (reads the workers' caches under their locks).
QStringList knownSecrets(const UserThreads *accounts);
// `text` with every occurrence of each secret (of 3 characters or more)
// replaced by "********", longest secrets first.
QString maskSecrets(QString text, QStringList secrets);

constexpr int kSendTimeOutSeconds = 30;
// Sends the report to the maker's server (the web-service host of Endpoints,
// https with verified certificates) as the form fields `error` and `message`.
// True only for a 2xx reply. Thread: not the GUI thread (it waits for the
// network); a stop of the calling worker thread aborts it.
bool send(const QString &error, const QString &message);

// Keeps a report that cannot be sent: writes the user's description and the
// report to a new owner-only text file directly in the data folder, named
// "Error report " + `now` ("yyyy-MM-dd HH-mm-ss") + ".txt" (with " (2)",
// " (3)", ... when that name is taken). Returns the file's path, or "" with
// `error` set when it could not be written. Thread: any.
QString keep(const QString &report, const QString &message, const QDateTime &now, QString *error);
} // namespace ErrorReport

// Receives unhandled errors and runs the report: builds the text from the
// program's activity log (known secrets masked), shows the one shared
// frmError modally (without a nested event loop), and when it has closed sets
// quitnow and asks the program to quit. A second error that arrives while
// a report is open is not reported again (one report, one shutdown).
//
// Thread: report() on the GUI thread; post() from any thread (it queues the
// report to the GUI thread in order).
class ErrorReporter final : public QObject
{
    Q_OBJECT
public:
    static ErrorReporter &instance();

    // App.Event_UnhandledException. Returns false (the error is not handled:
    // the program quits). Returns false at once when a report was already
    // made: that one ends the program, also after its window closed.
    bool report(const QStringList &stack);
    static void post(const QStringList &stack);

    bool isReporting() const { return m_reporting; }
    int reportsShown() const { return m_shown; }

    // The program whose secrets the report masks and which the report ends
    // (null: none runs; the report then ends the event loop).
    void setProgram(Program *program);

    // For tests: replace showing the window modally, and the quit that follows.
    void setShowModal(std::function<void(frmError &)> show);
    void setQuit(std::function<void()> quit);
    // For tests: no report made yet (a report otherwise stays the last one
    // until the program ends).
    void resetForTests();

private:
    ErrorReporter() = default;
    // The program ends after the report (quitnow, then the program's shutdown).
    void quit();

    QPointer<QObject> m_program; // a Program
    bool m_reporting = false;
    int m_shown = 0;
    std::function<void(frmError &)> m_show;
    std::function<void()> m_quit;
};

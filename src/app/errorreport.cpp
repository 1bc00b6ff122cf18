/*
 * Builds the unhandled-error report, masks known secrets in it, sends it or keeps it as a file,
 * and runs the one reporter that shows it and ends the program. Errors from worker threads reach
 * the reporter through post(), which queues them to the GUI thread. report() opens at most one
 * window, and quit() then ends the program through the test hook, the program's shutdown or the
 * event loop.
 */
#include "app/errorreport.h"

#include "app/appinfo.h"
#include "app/frmerror.h"
#include "platform/endpoints.h"
#include "platform/mycurl.h"
#include "platform/osname.h"
#include "program/program.h"
#include "service/oauthconsumer.h"
#include "service/percentencoding.h"
#include "store/activitylog.h"
#include "store/datafolder.h"
#include "worker/workerhandle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QThread>

#include <execinfo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// Each section starts with an empty line, so with no activity and no stack lines the headings
// "Activity:" and "Stack:" are still there.
QString ErrorReport::buildText(const QString &osLine, int buildNumber, const QStringList &activity,
                               const QStringList &stack)
{
    const QString eol = QStringLiteral("\n");
    QString text = osLine + eol;
    text += eol + QStringLiteral("Build# ") + QString::number(buildNumber) + eol;
    text += eol + QStringLiteral("Activity:") + eol;
    for (const QString &line : activity)
        text += line + eol;
    text += eol + QStringLiteral("Stack:") + eol;
    for (const QString &line : stack)
        text += line + eol;
    return text;
}

QStringList ErrorReport::currentStack()
{
    // At most 64 frames are captured, and deeper ones are dropped. backtrace_symbols allocates one
    // block for all the strings, so one free releases them; if it fails, the list is empty.
    void *frames[64];
    const int n = backtrace(frames, 64);
    QStringList out;
    char **symbols = backtrace_symbols(frames, n);
    if (!symbols)
        return out;
    for (int i = 0; i < n; ++i)
        out.append(QString::fromLocal8Bit(symbols[i]));
    std::free(symbols);
    return out;
}

QString ErrorReport::osLine()
{
    return OsName::getos();
}

QStringList ErrorReport::knownSecrets(const UserThreads *accounts)
{
    const ConsumerCredentials consumer = OAuthConsumer::get();
    return QStringList{consumer.key, consumer.secret} + WorkerHandle::secrets(accounts);
}

QString ErrorReport::maskSecrets(QString text, QStringList secrets)
{
    // The longest first, so that a secret holding a shorter one is masked whole.
    std::sort(secrets.begin(), secrets.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    // With "abc" and "abcdef", masking "abc" first would leave "********def"; sorted, "abcdef" is
    // masked whole. A secret shorter than 3 characters after trimming, blank included, is skipped.
    for (const QString &secret : secrets)
        if (secret.trimmed().size() >= 3)
            text.replace(secret, QStringLiteral("********"));
    return text;
}

bool ErrorReport::send(const QString &error, const QString &message)
{
    MyCURL transfer;
    transfer.setOptionURL(Endpoints::get().webService + QStringLiteral("/plumora/errorreport.php"));
    transfer.setOptionPostFields(
        PercentEncoding::dic2post({{QStringLiteral("error"), error}, {QStringLiteral("message"), message}})
            .toUtf8());
    transfer.setOptionHTTPHeader(
        {QStringLiteral("Content-Type: application/x-www-form-urlencoded; charset=UTF-8")});
    transfer.setOptionTimeOut(kSendTimeOutSeconds);
    // A transport failure (a non-zero Perform result) gives false. Otherwise the status code is
    // divided by 100, so 204 gives true and 302 or 500 give false.
    if (transfer.Perform() != 0)
        return false;
    return transfer.GetInfoResponseCode() / 100 == 2;
}

QString ErrorReport::keep(const QString &report, const QString &message, const QDateTime &now, QString *error)
{
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return QString();
    };
    // When the folder cannot be made, the error is the folder's native path and no file is tried.
    if (!DataFolder::ensure())
        return fail(QDir::toNativeSeparators(DataFolder::path()));
    const QString stem =
        QStringLiteral("Error report ") + now.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    QString path = DataFolder::filePath(stem + QStringLiteral(".txt"));
    // Numbering starts at 2 and rises until a name is free, so an existing "(2)" file leads to "
    // (3)".
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = DataFolder::filePath(stem + QStringLiteral(" (%1).txt").arg(n));
    // QSaveFile writes to a temporary file and puts it in place only on commit(), so a short write
    // or a failed commit leaves no partial report under the chosen name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QDir::toNativeSeparators(path) + QLatin1String(": ") + file.errorString());
    // Owner-only from its first byte: the report may name the user's accounts.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray text =
        (QStringLiteral("Description:\n") + message + QStringLiteral("\n\n") + report).toUtf8();
    if (file.write(text) != text.size() || !file.commit())
        return fail(QDir::toNativeSeparators(path) + QLatin1String(": ") + file.errorString());
    return path;
}

ErrorReporter &ErrorReporter::instance()
{
    // Lives until the process ends. The first use may come from a worker
    // thread: the reporter belongs to the GUI thread all the same.
    static ErrorReporter *reporter = [] {
        // A function-local static is initialised once, even when several threads make the first
        // call. With no application object yet, the reporter stays on the calling thread.
        auto *r = new ErrorReporter;
        if (QCoreApplication *app = QCoreApplication::instance())
            r->moveToThread(app->thread());
        return r;
    }();
    return *reporter;
}

void ErrorReporter::setProgram(Program *program)
{
    m_program = program;
}

void ErrorReporter::setShowModal(std::function<void(frmError &)> show)
{
    m_show = std::move(show);
}

void ErrorReporter::setQuit(std::function<void()> quit)
{
    m_quit = std::move(quit);
}

void ErrorReporter::resetForTests()
{
    m_reporting = false;
}

void ErrorReporter::post(const QStringList &stack)
{
    ErrorReporter &r = instance();
    // The call is queued to the reporter's thread, so report() runs there from the event loop. The
    // stack is captured by value because it must outlive the caller.
    QMetaObject::invokeMethod(
        &r, [stack] { instance().report(stack); }, Qt::QueuedConnection);
}

bool ErrorReporter::report(const QStringList &stack)
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (m_reporting) {
        // The open report already ends the program; a second window would only
        // stack a second shutdown on the first.
        std::fprintf(stderr, "Plumora: a further unhandled error while the error report is open\n");
        return false;
    }
    m_reporting = true;
    ++m_shown;
    frmError &window = frmError::shared();
    const QString text = ErrorReport::buildText(ErrorReport::osLine(), appBuildNumber(),
                                                ActivityLog::instance().newest(20), stack);
    // Account secrets are gathered only while a program is set; without one, only the consumer
    // pair is masked.
    window.c.reportArea->setPlainText(ErrorReport::maskSecrets(
        text, ErrorReport::knownSecrets(m_program ? &static_cast<Program *>(m_program.data())->accounts()
                                                  : nullptr)));
    // The guard stays set after the window closed: the shutdown that follows
    // may meet further errors, and each would otherwise open a report of its own.
    if (m_show) {
        m_show(window);
        quit();
        return false;
    }
    // open() returns at once. The single-shot connection runs quit() once when the dialog
    // finishes, whatever its result.
    connect(&window, &QDialog::finished, this, &ErrorReporter::quit, Qt::SingleShotConnection);
    window.open();
    return false;
}

void ErrorReporter::quit()
{
    // The test hook comes before the program. A program that is gone (the QPointer cleared) falls
    // through to ending the event loop with code 0.
    if (m_quit) {
        m_quit();
    } else if (auto *program = static_cast<Program *>(m_program.data())) {
        program->quitnow = true;
        program->requestQuit();
    } else {
        QCoreApplication::exit(0);
    }
}

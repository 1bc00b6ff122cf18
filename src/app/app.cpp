#include "app/app.h"

#include "app/appinfo.h"
#include "app/errorreport.h"
#include "app/frmclosing.h"
#include "app/keystate.h"
#include "app/singleinstance.h"
#include "app/startupgeometry.h"
#include "mainwindow/frmmain.h"
#include "pages/pagelist.h"
#include "pages/pageregistry.h"
#include "pages/support.h"
#include "platform/usermessages.h"
#include "platform/widgets/messageboxes.h"
#include "platform/widgets/scrollbarstyle.h"
#include "platform/workerthread.h"
#include "program/program.h"
#include "store/activitylog.h"
#include "store/datafolder.h"
#include "text/catalogue.h"
#include "windows/authwindows.h"
#include "windows/updatechecker.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QStyleFactory>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <exception>

App::App(int &argc, char **argv) : QApplication(argc, argv) {}

bool App::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const QStringList stack = ErrorReport::currentStack();
        if (QThread::currentThread() == thread())
            ErrorReporter::instance().report(stack);
        else
            ErrorReporter::post(stack);
    }
    return false;
}

UpdateChecker *makeUpdateChecker(Program &program, frmmain &window)
{
    UpdateChecker::Services services;
    services.parent = &window;
    services.tasks = &program.tasks();
    services.db = &program.db();
    services.buildNumber = program.buildNumber;
    services.openUrl = [&window](const QUrl &url) { window.openUrl(url); };
    services.quitSoon = [&window] { window.quittimer->start(); };
    services.warnOldVersion = [&window] {
        // The old-version warning of the support page.
        window.screens().ensure(Screen::Support);
        if (SupportPage *support = window.screens().page<SupportPage>(Screen::Support))
            support->c.oldVersionLabel->show();
    };
    auto *checker = new UpdateChecker(std::move(services), &window);
    window.setUpdateCheck([checker] { checker->check(UpdateChecker::Origin::Menu); });
    return checker;
}

// The window manager's frame around a window: known once the window was
// shown; before that, a title bar of up to 36 pixels and borders of 4 are
// allowed for.
static QMargins frameOf(const QWidget &window)
{
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    const QMargins known(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    return known.isNull() ? QMargins(4, 36, 4, 4) : known;
}

void openProgram(Program &program, frmmain &window)
{
    // 1. Data-folder start: open the folder, hide, and quit through the
    //    shutdown; the opening goes on meanwhile.
    if (KeyState::isHeld(Qt::Key_D)) {
        DataFolder::ensure();
        window.openUrl(QUrl::fromLocalFile(DataFolder::path()));
        window.hide();
        program.quitnow = true;
        program.requestQuit();
    }
    // 2-4. Title, size and place.
    window.setWindowTitle(mainWindowTitle(program.buildNumber));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window.setGeometry(
            mainWindowGeometry(screen->availableGeometry(), window.barsHeight(), frameOf(window)));
    // 5. First activity-log line.
    ActivityLog::instance().append(Text::get(u"Module1.Plumora_loaded"), Text::get(u"Module1.system1"));
    // The closing window shows while the shutdown runs and names its step;
    // it goes with the process.
    QObject::connect(&program, &Program::shuttingDown, &program, [&program] {
        auto *closing = new frmclosing;
        closing->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(&program, &Program::shutdownStep, closing,
                         [closing](const QString &step) { closing->c.stepLabel->setText(step); });
        QObject::connect(&program, &QObject::destroyed, closing, &QWidget::close);
        closing->show();
    });
    // 8-12 follow once the global database is open (Program::opened).
    program.open();
}

Startup startPlumora(SingleInstance &guard, const std::function<void(Program &, frmmain &)> &prepare)
{
    Startup s;
    // The guard comes first, before any window or database exists, so that a
    // second instance touches nothing of the running one (its queue included).
    // A data folder that cannot be made cannot be in use by another instance.
    if (DataFolder::ensure() && !guard.tryLock()) {
        s.exitCode = 0;
        return s;
    }
    WorkerThread::setErrorReporter([](const QString &threadName, const QString &) {
        QStringList stack{QStringLiteral("thread ") + threadName};
        stack += ErrorReport::currentStack();
        ErrorReporter::post(stack);
    });
    s.program = std::make_unique<Program>();
    s.program->buildNumber = appBuildNumber();
    ErrorReporter::instance().setProgram(s.program.get());
    s.window = std::make_unique<frmmain>(*s.program);
    s.window->setAuthWindowFactory(
        [window = s.window.get(), program = s.program.get()](bool embedded, WorkerHandle account) {
            return makeAuthWindow(embedded, std::move(account), window, &program->tasks());
        });
    s.updates = makeUpdateChecker(*s.program, *s.window);
    if (prepare)
        prepare(*s.program, *s.window);
    try {
        openProgram(*s.program, *s.window);
    } catch (...) {
        // The report window shows now; the shutdown it asks for runs once
        // the event loop does.
        ErrorReporter::instance().report(ErrorReport::currentStack());
    }
    if (!s.program->quitnow)
        s.window->show();
    return s;
}

void setUpPainting()
{
    QThreadPool::globalInstance()->setMaxThreadCount(2);
    // The style chosen so far (a -style argument or the platform's) goes on
    // under the scroll bars' keeping; once.
    if (dynamic_cast<ScrollBarStyle *>(QApplication::style()))
        return;
    QApplication::setStyle(new ScrollBarStyle(QStyleFactory::create(QApplication::style()->name())));
}

int runPlumora(int argc, char **argv)
{
    App app(argc, argv);
    setUpPainting();
    QCoreApplication::setApplicationName(QStringLiteral("Plumora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PLUMORA_VERSION));
    // The shutdown hides the main window and ends the program itself.
    QApplication::setQuitOnLastWindowClosed(false);
    // Every message the program tells the user is a message box.
    MessageBoxes messageBoxes;

    SingleInstance guard(DataFolder::path());
    Startup s = startPlumora(guard);
    if (!s.program)
        return s.exitCode;
    // One update check at start-up, once the opening is done (it reads the
    // global database); it says nothing unless it finds a newer build or
    // cannot reach the update server.
    if (s.updates)
        QObject::connect(s.program.get(), &Program::opened, s.updates,
                         [program = s.program.get(), updates = s.updates] {
                             if (!program->quitnow)
                                 updates->check(UpdateChecker::Origin::StartUp);
                         });
    const int rc = QApplication::exec();
    if (!s.program->allWorkersEnded()) {
        // A worker that did not stop cannot be destroyed safely: leave without
        // running destructors (the shutdown already saved what it could).
        std::fflush(nullptr);
        std::_Exit(rc);
    }
    return rc;
}

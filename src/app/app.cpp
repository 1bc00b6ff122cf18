#include "app/app.h"

#include "app/errorreport.h"
#include "app/singleinstance.h"
#include "mainwindow/frmmain.h"
#include "platform/workerthread.h"
#include "store/datafolder.h"
#include "app/appinfo.h"
#include "pages/pagelist.h"
#include "pages/pageregistry.h"
#include "windows/authwindows.h"
#include "windows/updatechecker.h"
#include "windows/windowmessages.h"

#include <QThread>
#include <QTimer>
#include <QThreadPool>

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

UpdateChecker *makeUpdateChecker(frmmain &window)
{
    UpdateChecker::Services services;
    services.parent = &window;
    services.tasks = &window.tasks();
    services.db = &window.db;
    services.buildNumber = appBuildNumber();
    services.openUrl = [&window](const QUrl &url) { window.openUrl(url); };
    services.quitSoon = [&window] { window.quittimer->start(); };
    services.warnOldVersion = [&window] {
        // The old-version warning of the support page.
        window.screens().ensure(Screen::Support);
        if (Page *support = window.screens().page<Page>(Screen::Support))
            if (QWidget *label = support->controls().widget(QStringLiteral("Label1")))
                label->show();
    };
    services.tell = [&window](const QString &text) { WindowMessages::show(&window, text); };
    auto *checker = new UpdateChecker(std::move(services), &window);
    window.setUpdateCheck([checker] { checker->check(UpdateChecker::Origin::Menu); });
    return checker;
}

Startup startPlumora(SingleInstance &guard, const std::function<void(frmmain &)> &prepare)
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
    s.window = std::make_unique<frmmain>();
    s.window->setAuthWindowFactory(
        [window = s.window.get()](bool embedded, std::shared_ptr<userthread> account) {
            return makeAuthWindow(embedded, std::move(account), window, &window->tasks());
        });
    s.updates = makeUpdateChecker(*s.window);
    if (prepare)
        prepare(*s.window);
    try {
        s.window->Event_Open();
    } catch (...) {
        // The report window shows now; the shutdown it asks for runs once
        // the event loop does.
        ErrorReporter::instance().report(ErrorReport::currentStack());
    }
    if (!s.window->quitnow)
        s.window->show();
    return s;
}

int runPlumora(int argc, char **argv)
{
    App app(argc, argv);
    // Qt's raster painter spreads large translucent fills over the global
    // thread pool, one helper a core, each kept idle for 30 s afterwards; the
    // program's windows gain nothing from more than two.
    QThreadPool::globalInstance()->setMaxThreadCount(2);
    QCoreApplication::setApplicationName(QStringLiteral("Plumora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PLUMORA_VERSION));
    // The shutdown hides the main window and ends the program itself.
    QApplication::setQuitOnLastWindowClosed(false);

    SingleInstance guard(DataFolder::path());
    Startup s = startPlumora(guard);
    if (!s.window)
        return s.exitCode;
    // One update check at start-up, once the opening is done (it reads the
    // global database); it says nothing unless it finds a newer build or
    // cannot reach the update server.
    if (s.updates)
        QObject::connect(s.window.get(), &frmmain::opened, s.updates, [window = s.window.get(), updates = s.updates] {
            if (!window->quitnow)
                updates->check(UpdateChecker::Origin::StartUp);
        });
    const int rc = QApplication::exec();
    if (!s.window->allWorkersEnded()) {
        // A worker that did not stop cannot be destroyed safely: leave without
        // running destructors (the shutdown already saved what it could).
        std::fflush(nullptr);
        std::_Exit(rc);
    }
    return rc;
}

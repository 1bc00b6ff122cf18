#include "platform/uibridge.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

#include <deque>
#include <mutex>

namespace {
// The calls posted and not yet run, oldest first. The queue is ours, behind
// our own lock, so that everything a posting thread did before post() is
// ordered before the call by a lock that the program itself takes (and that
// checking tools such as ThreadSanitizer see), not only by the event queue's
// lock inside Qt.
std::mutex g_mutex;
std::deque<std::function<void()>> g_calls;

void runOldest()
{
    std::function<void()> call;
    {
        std::lock_guard lock(g_mutex);
        if (g_calls.empty())
            return;
        call = std::move(g_calls.front());
        g_calls.pop_front();
    }
    call();
}

// Each call is paired with one event to the application object: it lives on
// the GUI thread, and events posted to objects of one thread are delivered
// in posting order; each event runs the oldest call, so calls run in the
// order they entered the queue.
void postToApp(std::function<void()> call)
{
    if (!call)
        return;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        qWarning() << "UiBridge: no application object; a posted call was dropped";
        return;
    }
    // The event is posted under the lock as well: the GUI thread takes the
    // lock before it runs (and Qt frees) what the posting made.
    std::lock_guard lock(g_mutex);
    g_calls.push_back(std::move(call));
    QMetaObject::invokeMethod(
        app, [] { runOldest(); }, Qt::QueuedConnection);
}
} // namespace

void UiBridge::post(std::function<void()> call)
{
    postToApp(std::move(call));
}

void UiBridge::post(const QPointer<QObject> &context, std::function<void()> call)
{
    postToApp([context, call = std::move(call)] {
        if (context)
            call();
    });
}

bool UiBridge::isGuiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

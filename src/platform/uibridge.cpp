#include "platform/uibridge.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

namespace {
// Posted calls go to the application object: it lives on the GUI thread, and
// events posted to objects of one thread are delivered in posting order.
void postToApp(std::function<void()> call)
{
    if (!call)
        return;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        qWarning() << "UiBridge: no application object; a posted call was dropped";
        return;
    }
    QMetaObject::invokeMethod(app, std::move(call), Qt::QueuedConnection);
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

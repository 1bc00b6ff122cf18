#pragma once
#include <QObject>
#include <QPointer>

#include <functional>

// The one way a worker thread changes the window: it posts a call, and the
// GUI thread runs it from its event loop.
//
// Thread: post() from any thread, the GUI thread included; it never blocks
// and never runs the call at once (a call posted from the GUI thread runs on
// a later turn of the event loop). Calls run on the GUI thread (the thread of
// the QCoreApplication) in the order they were posted, whichever thread
// posted them and whatever their context.
//
// A call posted with a context object is dropped when that object is
// destroyed before the call runs (a window the user closed meanwhile). Make
// the QPointer on the GUI thread, or while the object is surely alive, and
// hand that to the worker; the check itself happens on the GUI thread.
//
// Without a QCoreApplication the call is dropped (and logged).
class UiBridge final
{
public:
    static void post(std::function<void()> call);
    static void post(const QPointer<QObject> &context, std::function<void()> call);
    // True on the thread that runs posted calls.
    static bool isGuiThread();
};

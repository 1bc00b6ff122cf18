#pragma once
#include <QApplication>

#include <functional>
#include <memory>

class SingleInstance;
class UpdateChecker;
class frmmain;

// The application object: an error that an event handler lets through ends
// in the error report (and the program quits) instead of ending the process
// silently.
class App final : public QApplication
{
    Q_OBJECT
public:
    App(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// What the start-up made: the main window, or the exit code of a process that
// is not to run (a second instance).
struct Startup
{
    std::unique_ptr<frmmain> window;
    UpdateChecker *updates = nullptr; // the window's update check (File > Check for Update)
    int exitCode = 0;
};

// The start-up before the event loop, in this order: the data folder, the
// single-instance guard (a second instance returns exit code 0 having opened
// no window and no database), the error reporter for worker threads, the main
// window and its opening, then showing it (unless the data-folder start is
// already quitting). `prepare`, when given, is called on the new window
// before its opening (tests put stand-ins for its workers there).
Startup startPlumora(SingleInstance &guard, const std::function<void(frmmain &)> &prepare = {});

// The update check of the window's File menu, owned by the window.
UpdateChecker *makeUpdateChecker(frmmain &window);

// main(): the application object, the start-up, the event loop.
int runPlumora(int argc, char **argv);

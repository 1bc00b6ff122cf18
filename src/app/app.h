#pragma once
#include <QApplication>

#include <functional>
#include <memory>

class Program;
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

// What the start-up made: the program and its main window (the window goes
// first), or the exit code of a process that is not to run (a second
// instance).
struct Startup
{
    std::unique_ptr<Program> program;
    std::unique_ptr<frmmain> window;
    UpdateChecker *updates = nullptr; // the window's update check (File > Check for Update)
    int exitCode = 0;
};

// The start-up before the event loop, in this order: the data folder, the
// single-instance guard (a second instance returns exit code 0 having opened
// no window and no database), the error reporter for worker threads, the
// program and its main window, their opening (openProgram), then showing the
// window (unless the data-folder start is already quitting). `prepare`, when
// given, is called on the new program and window before the opening (tests
// put stand-ins for its workers there).
Startup startPlumora(SingleInstance &guard, const std::function<void(Program &, frmmain &)> &prepare = {});

// The opening of the program and its window: the data-folder start (D held:
// the data folder opens and the program quits), the window's title, size and
// place, the first activity-log line, the closing window the shutdown shows,
// and the program's opening (Program::open), which goes on off the GUI thread.
void openProgram(Program &program, frmmain &window);

// The update check of the window's File menu, owned by the window.
UpdateChecker *makeUpdateChecker(Program &program, frmmain &window);

// How the program paints, set once its application object exists and before
// its first window: Qt's raster painter spreads large fills over the global
// thread pool, one helper a core, each kept idle for 30 s afterwards, and the
// program's windows gain nothing from more than two; the application's
// style keeps its scroll bars as drawn (ScrollBarStyle).
void setUpPainting();

// main(): the application object, the start-up, the event loop.
int runPlumora(int argc, char **argv);

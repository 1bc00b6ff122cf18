#pragma once
#include "windows/updatecheck.h"

#include <QObject>
#include <QPointer>

#include <functional>

class GlobalDb;
class TaskList;
class QWidget;

// Runs the update check on a Task and acts on its outcome on the GUI thread:
// - a newer mandatory build: opens the installer address and has the program
//   quit shortly after (the main window's quit timer);
// - a newer optional build: shows the old-version warning and, unless the
//   user skipped this version, the update offer (frmupdate) with the change
//   log;
// - the running build is the newest: from the menu, "You have the latest
//   version"; at start-up nothing;
// - no update server in this build: from the menu, the text that this build
//   has no such service; at start-up nothing;
// - an unreachable server: at start-up and from the menu, the message that
//   the program seems not to be connected to the internet;
// - a failed check: from the menu, the text that no check took place; at
//   start-up nothing.
// None of the last three counts as the latest version.
// A check started while one runs replaces it (the older result is dropped).
//
// Thread: GUI thread only.
class UpdateChecker final : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        QWidget *parent = nullptr;
        TaskList *tasks = nullptr;
        GlobalDb *db = nullptr; // the GUI thread's connection (skipped updates)
        int buildNumber = 0;
        std::function<void(const QUrl &)> openUrl;
        std::function<void()> quitSoon;
        std::function<void()> warnOldVersion;
    };
    enum class Origin { StartUp, Menu };

    explicit UpdateChecker(Services services, QObject *parent = nullptr);

    void check(Origin origin);
    // The GUI thread's half (tests call it with made outcomes).
    void handle(const UpdateCheck::Outcome &outcome, Origin origin);

private:
    Services m_services;
};

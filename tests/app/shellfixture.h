#pragma once
// Shared pieces of the shell tests: a data folder of their own and fake
// workers (each test's Program owns its own settings, overview table and
// workers' shared state).
#include "account/accountdb.h"
#include "account/accountsettings.h"
#include "app/app.h"
#include "mainwindow/frmmain.h"
#include "pages/pagelist.h"
#include "pages/pageregistry.h"
#include "platform/database.h"
#include "platform/uibridge.h"
#include "platform/widgets/stylegrid.h"
#include "platform/workerthread.h"
#include "program/program.h"
#include "store/datafolder.h"
#include "support/tempdatadir.h"
#include "worker/userthread.h"
#include "worker/workerservices.h"

#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

// A setting as the account's file holds it, read on a connection of the test's own.
inline QString storedSetting(const QString &login, const QString &key)
{
    Database db;
    if (!AccountDb::openConnection(db, login))
        return QStringLiteral("<not opened>");
    AccountSettings settings;
    return settings.getsetting(db, key);
}

class ShellTest : public ::testing::Test
{
protected:
    void SetUp() override { DataFolder::setOverride(m_tmp.path() + QStringLiteral("/Plumora3")); }
    void TearDown() override { DataFolder::setOverride(QString()); }

    TempDataDir m_tmp;
};

// A worker that sleeps until it is stopped, then takes `lingerMs` more before
// its thread ends (a worker finishing its current task).
class FakeWorker final : public WorkerThread
{
public:
    explicit FakeWorker(int lingerMs = 0) : m_lingerMs(lingerMs) {}
    ~FakeWorker() override
    {
        requestStop();
        wait(-1);
    }

protected:
    void run() override
    {
        while (sleepMs(1000)) {
        }
        if (m_lingerMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(m_lingerMs));
    }

private:
    int m_lingerMs;
};

// The opening (openProgram), then the wait for the rest of it, which goes on
// once the global database is open; false when it did not end in time.
inline bool openWindow(Program &program, frmmain &window)
{
    openProgram(program, window);
    return QTest::qWaitFor([&] { return !program.isOpening(); }, 10000);
}

// Makes the program's opening start a FakeWorker as its queue worker: the
// real one would drain the queue (dropping rows of unknown accounts) while a
// test looks at it.
inline std::shared_ptr<FakeWorker> standInQueue(Program &program)
{
    auto queue = std::make_shared<FakeWorker>();
    program.setQueueWorkerFactory([queue] { return queue; });
    return queue;
}

// A control of a screen by its object name (the screen is built if it was not).
template <class T> T *screenControl(frmmain &window, int screen, const char *name)
{
    Page *page = window.screens().ensure(screen);
    return page ? page->controls().get<T>(QString::fromLatin1(name)) : nullptr;
}

// A worker that ignores stop requests until released.
class StubbornWorker final : public WorkerThread
{
public:
    std::atomic_bool release{false};
    ~StubbornWorker() override
    {
        release = true;
        requestStop();
        wait(-1);
    }

protected:
    void run() override
    {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
};

// Account actions that do nothing but count the turning off (and, given a
// second counter, those made on the GUI thread, which a real one must not be).
class CountingActions final : public NoAccountActions
{
public:
    explicit CountingActions(std::atomic_int &disabled, std::atomic_int *onGui = nullptr)
        : m_disabled(disabled), m_onGui(onGui)
    {
    }
    void DisableAcct() override
    {
        if (m_onGui && UiBridge::isGuiThread())
            ++*m_onGui;
        ++m_disabled;
    }

private:
    std::atomic_int &m_disabled;
    std::atomic_int *m_onGui;
};

// The grids and controls of the screens the shell feeds, by object name.
inline StyleGrid *overviewGrid(frmmain &w)
{
    return screenControl<StyleGrid>(w, Screen::Overview, "StyleGrid1");
}
inline StyleGrid *activityGrid(frmmain &w)
{
    return screenControl<StyleGrid>(w, Screen::ActivityLog, "StyleGrid2");
}
inline StyleGrid *manageGrid(frmmain &w)
{
    return screenControl<StyleGrid>(w, Screen::ManageUsers, "StyleGrid3");
}

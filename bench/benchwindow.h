#pragma once
// What the benchmarks that drive the program's real main window share: the
// window opened on one account with stand-ins for the
// queue worker and the account's actions, the figures of the rounds with
// their medians, and a plain read of rows to compare a list's fill with.
#include "benchsupport.h"
#include "largeaccount.h"

#include "account/accountdb.h"
#include "app/app.h"
#include "mainwindow/frmmain.h"
#include "platform/transaction.h"
#include "program/currentaccount.h"
#include "program/program.h"
#include "store/datafolder.h"
#include "store/globaldb.h"
#include "support/messagerecorder.h"
#include "worker/accountsession.h"
#include "worker/userthread.h"
#include "worker/workerservices.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <QDateTime>
#include <QEvent>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace Bench {

// The program and its main window with `login` shown and its session open;
// the account's worker runs without actions, with its lists marked loaded
// (unless `actions` gives the workers their actions).
// What the window tells goes to `told`.
struct AccountWindow
{
    Program program;
    frmmain window{program};
    AccountSession *session = nullptr;
    QStringList told;
    MessageRecorder recorder{told};
    WorkerEnvironment::ActionsFactory actions;

    // Opens the window on the overview, with no account shown; an error
    // text when it could not.
    QString start()
    {
        recorder.answer = true;
        program.setQueueWorkerFactory([] { return std::shared_ptr<WorkerThread>(); });
        if (actions)
            program.setActionsFactory(actions);
        else
            program.setActionsFactory([](userthread &) { return std::make_unique<NoAccountActions>(); });
        window.resize(1024, 700);
        window.show();
        openProgram(program, window);
        bool ok = false;
        guiGapUntil(
            {}, [&] { return !program.isOpening(); }, &ok, 60000);
        return ok ? QString() : QStringLiteral("the program did not open");
    }

    // Opens the window and the account; an error text when it could not.
    QString open(const QString &login)
    {
        if (const QString failed = start(); !failed.isEmpty())
            return failed;
        bool ok = false;
        if (!window.openAccount(login))
            return QStringLiteral("the window did not open the account");
        session = program.currentAccount().current();
        guiGapUntil(
            {}, [&] { return session && session->isReady(); }, &ok, 60000);
        if (!ok)
            return QStringLiteral("the account's session did not open");
        if (!actions) {
            const std::shared_ptr<userthread> worker = program.accounts().find(login);
            worker->followersloaded = true;
            worker->followingloaded = true;
        }
        return QString();
    }
};

// The figures of the rounds by name; print() shows and counts their medians.
struct Figures
{
    std::map<std::string, std::vector<double>> values;
    void add(const std::string &key, double v) { values[key].push_back(v); }
    double medianOf(const std::string &key) const
    {
        const auto it = values.find(key);
        return it == values.end() ? 0 : median(it->second);
    }
    void print(benchmark::State &state) const
    {
        for (const auto &[key, v] : values) {
            const double m = median(v);
            state.counters[key] = m;
            std::printf("  %-44s %9.1f\n", key.c_str(), m);
        }
    }
};

// A plain read of `login`'s rows: a fresh keyed connection (its opening not
// counted), the statement stepped to its end, every column read as text;
// its time in milliseconds, -1 on failure.
inline double plainRead(const QString &login, const QString &sql, int &rows)
{
    sqlite3 *raw = nullptr;
    const QByteArray path = AccountDb::filePath(login).toLocal8Bit();
    const QByteArray key = DataFolder::encryptionKey();
    if (sqlite3_open_v2(path.constData(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        sqlite3_key(raw, key.constData(), int(key.size())) != SQLITE_OK ||
        sqlite3_exec(raw, "select count(*) from sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(raw);
        return -1;
    }
    const auto t = Clock::now();
    sqlite3_stmt *st = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(raw, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK) {
        sqlite3_close(raw);
        return -1;
    }
    rows = 0;
    size_t bytes = 0;
    const int columns = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            (void)sqlite3_column_text(st, c);
            bytes += size_t(sqlite3_column_bytes(st, c));
        }
        ++rows;
    }
    sqlite3_finalize(st);
    const double ms = msSince(t);
    sqlite3_close(raw);
    benchmark::DoNotOptimize(bytes);
    return ms;
}

} // namespace Bench

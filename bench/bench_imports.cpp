// The list imports and the CSV export at the sizes users bring, on files
// made at run time in a temporary folder:
// - the follow-later import of 10,000 / 20,000 / 40,000 screen names into a
//   fresh account (is it linear?), and of 100,000 names into an account with
//   100,000 friends, while another connection writes every 20 ms as the
//   account's worker does: the import's time and the longest wait of a write;
// - hostile files through the black list import and the tweet queue's text
//   import (1 GB on one line, 100 MB of random bytes, NUL bytes, invalid
//   UTF-8, 1,000,000 rows): time, the peak memory of the process during the
//   import, and what was stored and skipped;
// - the CSV export of 100,000 users (the writer alone);
// - the pages as the user drives them, with the GUI thread's longest step
//   meanwhile: the proxy import of 100,000 lines, the black list's Export of
//   100,000 users, and its Clear and Add while the worker holds the database
//   for a second.
// Prints each figure.
#include <benchmark/benchmark.h>

#include "benchpages.h"
#include "benchsupport.h"
#include "listfill.h"

#include "account/accountdb.h"
#include "account/listimports.h"
#include "account/peoplelists.h"
#include "account/proxies.h"
#include "account/userlists.h"
#include "csv/csvexport.h"
#include "lists/userlistview.h"
#include "pages/accountsettings.h"
#include "pages/blackwhitelist.h"
#include "pages/contentlogic.h"
#include "pages/navigation.h"
#include "platform/database.h"
#include "platform/task.h"
#include "platform/transaction.h"
#include "platform/widgets/pagepanel.h"
#include "platform/widgets/textfield.h"
#include "store/datafolder.h"
#include "support/tempdatadir.h"
#include "worker/accountsession.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSignalSpy>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <thread>

namespace {

using namespace Bench;
using Bench::Clock; // not the program's own Clock

// A memory figure of the process from /proc/self/status in MiB: VmHWM (the
// peak, reset by resetPeak) or VmRSS (now). Linux only.
double statusMiB(const std::string &field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ':', 0) == 0)
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
    return -1;
}
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

using Bench::Folder;
using Bench::writeFile;

void writeNames(const QString &path, int count, int offset = 0)
{
    writeFile(path, [&](QFile &f) {
        QByteArray out;
        for (int i = 0; i < count; ++i)
            out += "name_" + QByteArray::number(offset + i) + '\n';
        f.write(out);
    });
}

// An account with `friends` friends: `ids` and `following` rows with their
// screen names, and their stored profiles.
bool makeAccount(const QString &login, int friends)
{
    Database db;
    if (!AccountDb::open(db, login).ok())
        return false;
    Transaction tx(db);
    SqlStatement ids =
        db.prepare(QStringLiteral("insert into ids (id, txtid, status, source) values (?, ?, 1, '')"));
    SqlStatement following = db.prepare(QStringLiteral("insert into following (id) values (?)"));
    SqlStatement profile = db.prepare(QStringLiteral(
        "insert into userinfo (id, screenname, lastupdated) values (?, ?, datetime('now', 'localtime'))"));
    for (int i = 0; i < friends; ++i) {
        const qint64 id = 5000000 + i;
        const QString name = QStringLiteral("Friend_%1").arg(i);
        for (SqlStatement *st : {&ids, &profile}) {
            (void)st->reset();
            if (!st->bindAll({id, name}) || !st->exec())
                return false;
        }
        (void)following.reset();
        if (!following.bindAll({id}) || !following.exec())
            return false;
    }
    return bool(tx.commit());
}

void BM_FollowLaterImport(benchmark::State &state)
{
    const int names = int(state.range(0));
    const int friends = int(state.range(1));
    for (auto _ : state) {
        Folder folder;
        const QString login = QStringLiteral("bench");
        if (!makeAccount(login, friends)) {
            state.SkipWithError("account database could not be made");
            return;
        }
        const QString path = folder.file("names.txt");
        writeNames(path, names);
        Database db;
        if (!AccountDb::openConnection(db, login)) {
            state.SkipWithError("account database could not be opened");
            return;
        }
        Bench::Writer writer(login);
        const auto t = Clock::now();
        QFile file(path);
        (void)file.open(QIODevice::ReadOnly);
        const ListImports::Outcome done = ListImports::run(
            db, file,
            [](Database &db, const std::vector<ListImports::User> &users, ListImports::Counts &counts) {
                return PeopleLists::queueImported(db, users, QStringLiteral("x"), QStringLiteral("x "),
                                                  counts);
            });
        const double ms = msSince(t);
        // The page's next load fills in the ids of the queued names from
        // stored profiles.
        const auto b = Clock::now();
        const DbResult<int> filled = PeopleLists::backFillIds(db);
        const double backFillMs = msSince(b);
        writer.stop();
        std::printf(
            "follow-later import: %d names into %d friends: %.0f ms (%lld added); back-fill of ids %.0f ms "
            "(%d); worker's longest write %.0f ms, %d failed\n",
            names, friends, ms, qint64(done.counts.added), backFillMs, filled ? *filled : -1,
            writer.longestMs(), writer.failed());
        state.counters["import_ms"] = ms;
        state.counters["backfill_ms"] = backFillMs;
        state.counters["worker_longest_write_ms"] = writer.longestMs();
    }
}

BENCHMARK(BM_FollowLaterImport)
    ->Args({10000, 0})
    ->Args({20000, 0})
    ->Args({40000, 0})
    ->Args({100000, 100000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The hostile files, each made at run time.
struct Hostile
{
    const char *name;
    std::function<void(QFile &)> fill;
};

const Hostile kHostile[] = {
    {"1 GB on one line",
     [](QFile &f) {
         const QByteArray chunk(1 << 20, 'a');
         for (int i = 0; i < 1024; ++i)
             f.write(chunk);
     }},
    {"100 MB random bytes",
     [](QFile &f) {
         std::mt19937 random(7);
         QByteArray chunk(1 << 20, Qt::Uninitialized);
         for (int i = 0; i < 100; ++i) {
             for (char &c : chunk)
                 c = char(random());
             f.write(chunk);
         }
     }},
    {"NUL bytes",
     [](QFile &f) {
         QByteArray out;
         for (int i = 0; i < 100000; ++i)
             out += QByteArray("na\0me", 5) + QByteArray::number(i) + '\n' + QByteArray(20, '\0') + '\n';
         f.write(out);
     }},
    {"invalid UTF-8",
     [](QFile &f) {
         QByteArray out;
         for (int i = 0; i < 100000; ++i)
             out += "n\xC3\x28" + QByteArray::number(i) + "\xFF\xFE\n";
         f.write(out);
     }},
    {"1M rows",
     [](QFile &f) {
         QByteArray out;
         for (int i = 0; i < 1000000; ++i)
             out += (i % 2 ? "user_" + QByteArray::number(i) : QByteArray::number(100000 + i)) + ",x,y\n";
         f.write(out);
     }},
};

// Runs the hostile file of the state's range through `import` on an empty
// account: prints and counts the time, the peak memory growth and the rows
// stored in `table`, with the counts `import` reports (its text is printed
// after them).
void runHostile(benchmark::State &state, const char *fileName, const char *what, const char *table,
                const std::function<QString(Database &db, QFile &file, benchmark::State &state)> &import)
{
    const Hostile &kind = kHostile[state.range(0)];
    for (auto _ : state) {
        Folder folder;
        const QString login = QStringLiteral("bench");
        if (!makeAccount(login, 0)) {
            state.SkipWithError("account database could not be made");
            return;
        }
        const QString path = folder.file(fileName);
        writeFile(path, kind.fill);
        Database db;
        if (!AccountDb::openConnection(db, login)) {
            state.SkipWithError("account database could not be opened");
            return;
        }
        resetPeak();
        const double before = statusMiB("VmRSS");
        const auto t = Clock::now();
        QFile file(path);
        (void)file.open(QIODevice::ReadOnly);
        const QString counts = import(db, file, state);
        const double ms = msSince(t);
        const double peak = statusMiB("VmHWM") - before;
        const qint64 stored =
            db.scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(table)))->toInt64();
        std::printf("%s of %-20s: %8.0f ms, peak +%7.0f MiB, %lld stored, %s\n", what, kind.name, ms, peak,
                    stored, qPrintable(counts));
        state.counters["import_ms"] = ms;
        state.counters["peak_mib"] = peak;
        state.counters["stored"] = double(stored);
    }
}

void BM_HostileBlacklistImport(benchmark::State &state)
{
    runHostile(
        state, "hostile.csv", "black list import", "blacklist",
        [](Database &db, QFile &file, benchmark::State &state) {
            const ListImports::Outcome done = ListImports::run(
                db, file,
                [](Database &db, const std::vector<ListImports::User> &users, ListImports::Counts &counts) {
                    return UserLists::importEntries(db, UserLists::Table::Blacklist, users, counts);
                });
            state.counters["refused"] = double(done.counts.rejected);
            return QStringLiteral("%1 duplicates, %2 refused")
                .arg(qint64(done.counts.duplicates))
                .arg(qint64(done.counts.rejected));
        });
}

BENCHMARK(BM_HostileBlacklistImport)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same files through the import of a content page's texts (the tweet
// queue): time, peak memory, and what was stored and left out.
void BM_HostileTextImport(benchmark::State &state)
{
    runHostile(state, "hostile.txt", "text import", "updatestosend",
               [](Database &db, QFile &file, benchmark::State &state) {
                   const Content::TextTable table = Content::TextTable::tweetQueue();
                   Transaction tx(db);
                   const DbResult<Content::ImportCounts> done = Content::importTexts(file, table.adder(db));
                   (void)tx.commit();
                   const qint64 leftOut = done ? qint64(done->skipped) : -1;
                   state.counters["left_out"] = double(leftOut);
                   return QStringLiteral("%1 left out").arg(leftOut);
               });
}

BENCHMARK(BM_HostileTextImport)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CsvExport(benchmark::State &state)
{
    QList<UserRecord> records;
    for (int i = 0; i < 100000; ++i) {
        UserRecord r;
        r.id = QString::number(1000000 + i);
        r.screenname = QStringLiteral("user_%1").arg(i);
        r.name = i % 5 ? QStringLiteral("Person %1").arg(i) : QStringLiteral("=HYPERLINK(\"x\")");
        r.description = QStringLiteral("coffee, travel\nand code");
        r.lasttweet = QStringLiteral("@someone hello");
        records << r;
    }
    for (auto _ : state) {
        Folder folder;
        const auto t = Clock::now();
        (void)csvexport(folder.file("out.csv"), records);
        const double ms = msSince(t);
        std::printf("CSV export of 100,000 users: %.0f ms\n", ms);
        state.counters["export_ms"] = ms;
    }
}

BENCHMARK(BM_CsvExport)->Iterations(1)->Unit(benchmark::kMillisecond);

// Runs the event loop until `done` holds; the longest step the GUI thread
// took meanwhile, in milliseconds.
double longestGuiStep(const std::function<bool()> &done)
{
    return guiGapUntil({}, done);
}

// The pages as the user drives them: the work goes to tasks, the GUI thread
// only starts it and shows the result.
void BM_Pages(benchmark::State &state)
{
    for (auto _ : state) {
        Folder folder;
        const QString login = QStringLiteral("bench");
        constexpr int kUsers = 100000;
        {
            Database db;
            (void)AccountDb::open(db, login);
            Transaction tx(db);
            SqlStatement listed =
                db.prepare(QStringLiteral("insert into blacklist (txtid, id) values (?, ?)"));
            SqlStatement profile = db.prepare(QStringLiteral(
                "insert into userinfo (id, screenname, name, location, description, lasttweet, lastupdated) "
                "values "
                "(?, ?, ?, 'Somewhere', 'likes, lists', '@x hello', datetime('now', 'localtime'))"));
            for (int i = 0; i < kUsers; ++i) {
                const QString name = QStringLiteral("user_%1").arg(i);
                (void)listed.reset();
                (void)listed.bindAll({name, QString::number(1000000 + i)});
                (void)listed.exec();
                (void)profile.reset();
                (void)profile.bindAll(
                    {1000000 + i, name, i % 5 ? QStringLiteral("Person") : QStringLiteral("=cmd")});
                (void)profile.exec();
            }
            (void)profile.reset();
            (void)profile.bindAll({99, QStringLiteral("ann"), QStringLiteral("Ann")});
            (void)profile.exec();
            (void)tx.commit();
        }
        Bench::PageBench pages(login);
        if (!pages.open()) {
            state.SkipWithError("the account could not be opened");
            return;
        }
        const QStringList &told = pages.told;

        // Proxy import of 100,000 lines.
        {
            const QString path = folder.file("proxies.txt");
            writeFile(path, [](QFile &f) {
                QByteArray out;
                for (int i = 0; i < 100000; ++i)
                    out += "10.0." + QByteArray::number(i / 250) + "." + QByteArray::number(i % 250) +
                           ":8080" + (i % 2 ? ":user:pass\n" : "\n");
                f.write(out);
            });
            const PageSetup setup = pages.setupOf(Nav::AccountSettings);
            AccountSettingsPage page(setup);
            page.resize(Nav::kWorkPanelRect.size());
            page.show();
            bool imported = false;
            QObject::connect(&page, &AccountSettingsPage::imported, [&imported] { imported = true; });
            const auto t = Clock::now();
            page.importFile(path);
            const double gui = longestGuiStep([&] { return imported || !told.isEmpty(); });
            const double ms = msSince(t);
            std::printf(
                "proxy import of 100,000 lines: shown after %.0f ms (%lld rows); longest GUI step %.1f ms\n",
                ms, qint64(page.proxies().size()), gui);
            state.counters["proxy_import_ms"] = ms;
            state.counters["proxy_import_gui_step_ms"] = gui;
        }

        const PageSetup setup = pages.setupOf(Nav::BlackList);
        BlackWhiteListPage black(setup);
        black.resize(Nav::kWorkPanelRect.size());
        black.show();
        bool loaded = false;
        QObject::connect(black.list(), &UserListView::loadFinished, [&loaded] { loaded = true; });
        black.load();
        longestGuiStep([&] { return loaded; });

        // Export of the 100,000 users the list shows.
        {
            bool exported = false;
            QObject::connect(&black, &PeopleListPage::exported, [&exported] { exported = true; });
            const auto t = Clock::now();
            black.exportFile(folder.file("black.csv"));
            const double gui = longestGuiStep([&] { return exported; });
            std::printf(
                "CSV export of %d users from the page: written after %.0f ms; longest GUI step %.1f ms\n",
                black.list()->count(), msSince(t), gui);
            state.counters["export_gui_step_ms"] = gui;
        }

        // Clear and Add while the worker holds the database for a second.
        for (const char *what : {"Clear", "Add"}) {
            std::atomic_bool held{false};
            std::thread worker = Bench::holdDatabase(login, 1000, held);
            while (!held)
                std::this_thread::yield();
            loaded = false;
            const auto t = Clock::now();
            if (what[0] == 'C') {
                black.clearList();
            } else {
                black.c.userNameField->setText(QStringLiteral("ann"));
                black.addUser();
            }
            const double gui = longestGuiStep([&] {
                return what[0] == 'C' ? black.list()->count() == 0 && !black.list()->loading() : loaded;
            });
            const double ms = msSince(t);
            worker.join();
            std::printf(
                "black list %s while the worker holds the database for 1 s: done after %.0f ms; longest "
                "GUI step %.1f ms\n",
                what, ms, gui);
            state.counters[std::string(what) + "_gui_step_ms"] = gui;
        }
        if (!told.isEmpty())
            std::printf("told: %s\n", qPrintable(told.join(QStringLiteral(" | "))));
    }
}

BENCHMARK(BM_Pages)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

PLUMORA_WIDGETS_BENCHMARK_MAIN();

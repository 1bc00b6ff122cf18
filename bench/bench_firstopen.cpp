// The Followers page of a large account (100,000 followers, 100,000 friends)
// opened for the first time in a fresh process, as after a start of the
// program: Open User on the overview, then the Followers node of the side
// panel, in the program's real main window. Each measurement runs in a
// process of its own (this program started again with --child) on the
// account that the parent made once: the file is in the OS cache (the
// parent just wrote it), nothing of it in the process's SQLite cache.
//
// Two ways, each in its own processes: the node clicked at once after Open
// User, while the account still opens ("at_once"), and once the account is
// open ("when_open"). Per process: the time from the node's click until the
// list shows its first screenful and until it holds all its users and its
// load ended ("ready"); the longest gap between two ticks of a 0 ms timer on
// the GUI thread from Open User until ready ("gui_gap"), the same step in
// the GUI thread's own processor time ("gui_cpu"), and the longest gap in
// the second after ready ("after_gap"); then, for comparison, a plain read
// of the same rows in the same process (sqlite3_step over the page's
// statement on a fresh keyed connection, every column read as text) and
// ready divided by it; and how much the process's resident memory grew from
// the click until ready ("rss_growth_mib": the list and what its page
// read), and until the second after ready ended ("rss_growth_after_mib":
// the list's follow-up steps ran meanwhile). Prints every figure and the
// medians.
//
// A third way ("give_back", once the account is open) follows the list on:
// the Followers list shown (ready), the Friends list shown, the Followers
// list shown a second time ("second_ready_ms", beside "first_ready_ms"),
// then a small account opened in place of the large one. It prints the
// process's resident memory before the list was shown, at ready and two
// seconds after the small account is ready ("rss_before_mib",
// "rss_ready_mib", "rss_after_switch_mib", and "rss_after_vs_before_mib"):
// what the large lists held is given back by then.
//
// With PLUMORA_BENCH_SHOT set to a file name, each process saves a picture
// of the window there once the list is full. With PLUMORA_BENCH_TRACE set,
// each process also prints the GUI thread's
// events that took 8 ms or more from Open User until ready.
#include <benchmark/benchmark.h>

#include "benchsupport.h"
#include "benchwindow.h"
#include "largeaccount.h"

#include "lists/userlistview.h"
#include "pages/mainview.h"
#include "pages/navigation.h"
#include "pages/pageregistry.h"
#include "store/datafolder.h"
#include "text/catalogue.h"

#include <QApplication>
#include <QProcess>

#include <cstdio>
#include <cstring>
#include <string>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int kRounds = 5;
const QString kLogin = QStringLiteral("bench");
const QString kSmallLogin = QStringLiteral("small");
const char *const kModes[] = {"at_once", "when_open", "give_back"};

using namespace Bench;
using Bench::Clock; // not the program's own Clock

// The Followers page's rows, as the list page benchmark reads them plainly.
const QString kFollowersSql = QStringLiteral(
    "select userinfo.id, screenname, name, imageurl, joined, url, lang, location, description, followers, "
    "friends, updates, listed, protect, verified, lasttweet, lasttweetdate from userinfo, followers where "
    "followers.status=1 and userinfo.id = followers.id order by followers.dateadded");

// The process's resident memory now, in MiB (Linux).
double rssMiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

void figure(const char *key, double value)
{
    std::printf("figure %s %.3f\n", key, value);
}

// Shows the node `key` of the shown account's side panel and waits until
// the page's list holds `atLeast` users and its load ended; the time that
// took in ms, or -1 when it did not.
double showList(MainViewPage *view, QStringView key, Nav::WorkPage id, int atLeast)
{
    const Clock::time_point clicked = Clock::now();
    bool finished = false;
    UserListView *list = nullptr;
    QMetaObject::Connection done;
    bool ok = false;
    guiGapUntil(
        [&] {
            view->openNodeByKey(key);
            Page *page = view->workPages().ensure(id);
            list = page ? page->findChild<UserListView *>() : nullptr;
            if (list)
                done = QObject::connect(list, &UserListView::loadFinished, list,
                                        [&](const DbStatus &) { finished = true; });
        },
        [&] { return !list || (finished && list->count() >= atLeast); }, &ok, 120000);
    QObject::disconnect(done);
    return ok && list ? msSince(clicked) : -1;
}

// The "give_back" way (see the top of the file).
int giveBack(frmmain &w, Program &program)
{
    const auto openAndWait = [&](const QString &login) {
        bool ok = false;
        guiGapUntil([&] { (void)w.openAccount(login); },
                    [&] {
                        AccountSession *s = program.currentAccount().current();
                        return s && s->login() == login && s->isReady();
                    },
                    &ok, 60000);
        return ok;
    };
    const auto idle = [](int ms) {
        QElapsedTimer t;
        t.start();
        guiGapUntil(
            {}, [&] { return t.elapsed() >= ms; }, nullptr, ms + 5000);
    };
    if (!openAndWait(kLogin)) {
        std::fprintf(stderr, "the account did not open\n");
        return 1;
    }
    MainViewPage *view = w.mainView();
    const double before = rssMiB();
    const double first = showList(view, u"Module1.Followers", Nav::Followers, kFollowers);
    const double ready = rssMiB();
    idle(1000);
    const double friends = showList(view, u"Module1.Following", Nav::Friends, kFriends);
    const double second = showList(view, u"Module1.Followers", Nav::Followers, kFollowers);
    if (first < 0 || friends < 0 || second < 0) {
        std::fprintf(stderr, "a list did not fill\n");
        return 1;
    }
    if (!openAndWait(kSmallLogin)) {
        std::fprintf(stderr, "the small account did not open\n");
        return 1;
    }
    idle(2000);
    const double after = rssMiB();
    figure("first_ready_ms", first);
    figure("second_ready_ms", second);
    figure("rss_before_mib", before);
    figure("rss_ready_mib", ready);
    figure("rss_after_switch_mib", after);
    figure("rss_after_vs_before_mib", after - before);
    return 0;
}

// One measurement in this process: the data folder `folder` holds the
// account; `mode` is one of kModes. Prints "figure <key> <value>" lines.
int child(const QString &folder, const std::string &mode)
{
    DataFolder::setOverride(folder);
    AccountWindow opened;
    if (const QString failed = opened.start(); !failed.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failed));
        return 1;
    }
    frmmain &w = opened.window;
    if (mode == "give_back")
        return giveBack(w, opened.program);
    MainViewPage *view = w.mainView();
    std::unique_ptr<EventTrace> trace;
    if (qEnvironmentVariableIsSet("PLUMORA_BENCH_TRACE")) {
        trace = std::make_unique<EventTrace>();
        qApp->installEventFilter(trace.get());
    }
    UserListView *list = nullptr;
    bool finished = false;
    Clock::time_point opening, clicked;
    double firstMs = -1;
    const auto click = [&] {
        clicked = Clock::now();
        view->openNodeByKey(u"Module1.Followers");
        Page *page = view->workPages().ensure(Nav::Followers);
        list = page ? page->findChild<UserListView *>(QStringLiteral("blist1")) : nullptr;
        if (list)
            QObject::connect(list, &UserListView::loadFinished, list,
                             [&](const DbStatus &) { finished = true; });
    };
    const bool atOnce = mode == "at_once";
    const double rssBefore = rssMiB();
    double gap = 0, cpu = 0, openGap = 0, openCpu = 0;
    Clock::time_point openGapBegan, openGapEnded; // the open step's longest gap
    if (!atOnce) {
        bool ok = false;
        openGap = guiGapUntil(
            [&] {
                opening = Clock::now();
                (void)w.openAccount(kLogin);
            },
            [&] {
                AccountSession *s = opened.program.currentAccount().current();
                ok = s && s->isReady();
                return ok;
            },
            nullptr, 60000, &openCpu);
        openGapBegan = longestGapBegan;
        openGapEnded = longestGapEnded;
        if (!ok) {
            std::fprintf(stderr, "the account did not open\n");
            return 1;
        }
        figure("open_account_ms", msSince(opening));
    }
    gap = guiGapUntil(
        [&] {
            if (atOnce) {
                opening = Clock::now();
                (void)w.openAccount(kLogin);
            }
            click();
        },
        [&] {
            if (list && firstMs < 0 && list->count() > 0)
                firstMs = msSince(clicked);
            return !list || (finished && list->count() >= kFollowers);
        },
        nullptr, 120000, &cpu);
    const double readyMs = msSince(clicked);
    const Clock::time_point gapBegan = longestGapBegan, gapEnded = longestGapEnded;
    const double rssGrowth = rssMiB() - rssBefore;
    if (!list || list->count() < kFollowers) {
        std::fprintf(stderr, "the list did not fill (%d users)\n", list ? list->count() : -1);
        return 1;
    }
    double afterCpu = 0;
    QElapsedTimer after;
    after.start();
    const double afterGap = guiGapUntil(
        {}, [&] { return after.elapsed() >= 1000; }, nullptr, 5000, &afterCpu);
    const double rssAfter = rssMiB() - rssBefore;
    // The window as it shows the full list, to look at (PLUMORA_BENCH_SHOT
    // names the picture's file).
    if (const QString shot = qEnvironmentVariable("PLUMORA_BENCH_SHOT"); !shot.isEmpty())
        (void)w.grab().save(shot);
    if (trace) {
        qApp->removeEventFilter(trace.get());
        std::printf("GUI thread's events of 8 ms or more from Open User until ready:\n");
        trace->printSteps(opening, 8);
        trace->printLongestGap(gapBegan, gapEnded);
        if (!atOnce) {
            std::printf("  while the account opened:\n");
            trace->printLongestGap(openGapBegan, openGapEnded);
        }
    }
    int rows = 0;
    const double plain = plainRead(kLogin, kFollowersSql, rows);
    figure("first_screen_ms", firstMs);
    figure("ready_ms", readyMs);
    figure("ready_from_open_user_ms",
           std::chrono::duration<double, std::milli>(clicked - opening).count() + readyMs);
    figure("gui_gap_ms", std::max(gap, openGap));
    figure("gui_cpu_ms", std::max(cpu, openCpu));
    figure("after_gap_ms", afterGap);
    figure("plain_read_ms", plain);
    figure("ready_vs_plain", readyMs / plain);
    figure("rss_growth_mib", rssGrowth);
    figure("rss_growth_after_mib", rssAfter);
    return 0;
}

void BM_FirstOpen(benchmark::State &state)
{
    for (auto _ : state) {
        Folder folder;
        if (!makeLargeAccount(state, kLogin))
            return;
        if (!makeSmallAccount(kSmallLogin)) {
            state.SkipWithError("the small account could not be made");
            return;
        }
        Figures fig;
        for (int round = 0; round < kRounds; ++round) {
            for (const char *mode : kModes) {
                QProcess process;
                process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
                process.start(QCoreApplication::applicationFilePath(),
                              {QStringLiteral("--child"), DataFolder::path(), QString::fromLatin1(mode)});
                if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit ||
                    process.exitCode() != 0) {
                    state.SkipWithError("a measuring process failed");
                    return;
                }
                std::printf("round %d, %s:\n", round + 1, mode);
                for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
                    if (line.startsWith("figure ")) {
                        const QList<QByteArray> parts = line.split(' ');
                        if (parts.size() == 3)
                            fig.add(std::string(mode) + "_" + parts[1].toStdString(), parts[2].toDouble());
                    }
                    if (!line.isEmpty())
                        std::printf("  %s\n", line.constData());
                }
            }
        }
        std::printf("\nmedians of %d processes each:\n", kRounds);
        fig.print(state);
        for (const char *mode : {"at_once", "when_open"}) {
            const auto &gaps = fig.values[std::string(mode) + "_gui_gap_ms"];
            const auto &ready = fig.values[std::string(mode) + "_ready_vs_plain"];
            if (!gaps.empty())
                std::printf("  %s: longest GUI gap of all %.1f ms, ready vs plain %.2f-%.2f\n", mode,
                            *std::max_element(gaps.begin(), gaps.end()),
                            *std::min_element(ready.begin(), ready.end()),
                            *std::max_element(ready.begin(), ready.end()));
        }
    }
}

BENCHMARK(BM_FirstOpen)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
        return child(QString::fromLocal8Bit(argv[2]), argv[3]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Where the window of a large account may wait, in the program's real main
// window: an account with 100,000 followers, 100,000 friends (20,000 of them
// mutual, every one with an `ids` row) and 100,000 search results, every
// listed user with a fresh profile (Bench::makeLargeAccount).
// - The first open of each list page (the side-panel click that builds it):
//   the time until the page is built, and the longest gap between two ticks
//   of a 0 ms timer on the GUI thread ("GUI gap") until its list is filled.
// - The overview counts that leaving the main view, a switch or a message
//   cancel ask for: the counts alone on a connection (what the GUI thread
//   spent on them when it counted itself), and the GUI gap from the request
//   until the row shows them.
// - Three fills of the Search Results and Followers lists: the time until
//   the list is complete ("ready"), with the GUI gap probe running and with
//   the GUI thread left idle, against a plain read of the same rows
//   (sqlite3_step over the same statement on a fresh keyed connection, every
//   column read as text), and the GUI gap meanwhile.
// - Follow All Later on the 100,000 search results while another connection
//   writes every 20 ms as the account's worker does: the time until the list
//   is emptied, the GUI gap, and the longest wait of one of those writes.
// Prints every figure and the medians of the rounds.
#include <benchmark/benchmark.h>

#include "benchsupport.h"
#include "benchwindow.h"
#include "listfill.h"

#include "account/accountdb.h"
#include "account/overviewrow.h"
#include "lists/userlistview.h"
#include "pages/contentaccess.h"
#include "pages/mainview.h"
#include "pages/navigation.h"
#include "pages/pageregistry.h"
#include "pages/searchresults.h"
#include "platform/database.h"
#include "platform/transaction.h"
#include "platform/widgets/picturebutton.h"
#include "program/program.h"
#include "store/datafolder.h"
#include "store/globaldb.h"
#include "support/tempdatadir.h"
#include "text/catalogue.h"

#include <QDate>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 3;
const QString kLogin = QStringLiteral("bench");

using namespace Bench;
using Bench::Clock; // not the program's own Clock

// A list page: its value and its side-panel node (null: shown and loaded
// directly, as a search that ends does).
struct ListPage
{
    const char *name;
    int page;
    const char16_t *node;
};

const ListPage kListPages[] = {
    {"followers", Nav::Followers, u"Module1.Followers"},
    {"friends", Nav::Friends, u"Module1.Following"},
    {"follow_back", Nav::FollowBackList, u"App.kFollow_Back_List"},
    {"follow_later", Nav::FollowLater, u"Module1.To_Follow_List"},
    {"not_following_back", Nav::NotFollowingBack, u"App.kNot_Following_Back"},
    {"unfollowed_me", Nav::UnFollowedMe, u"App.kUnFollowed_Me"},
    {"black_list", Nav::BlackList, u"App.kBlack_List"},
    {"white_list", Nav::WhiteList, u"App.kWhite_List"},
    {"search_results", Nav::SearchResults, nullptr},
};

void BM_WindowWaits(benchmark::State &state)
{
    for (auto _ : state) {
        Folder folder;
        if (!makeLargeAccount(state, kLogin))
            return;

        Figures fig;
        QStringList messages;
        {
            AccountWindow opened;
            if (const QString failed = opened.open(kLogin); !failed.isEmpty()) {
                state.SkipWithError(qPrintable(failed));
                return;
            }
            bool ok = false;
            Program &program = opened.program;
            AccountSession *session = opened.session;
            QStringList &told = opened.told;
            frmmain &w = opened.window;
            MainViewPage *view = w.mainView();
            PageRegistry &pages = view->workPages();

            // --- first opens: the click that builds the page, until its list is filled
            for (const ListPage &p : kListPages) {
                Clock::time_point t;
                double builtMs = -1;
                bool finished = false;
                UserListView *list = nullptr;
                const QMetaObject::Connection built =
                    QObject::connect(&pages, &PageRegistry::pageBuilt, [&](Page *page) {
                        builtMs = msSince(t);
                        list = page->findChild<UserListView *>();
                        if (list)
                            QObject::connect(list, &UserListView::loadFinished,
                                             [&finished] { finished = true; });
                    });
                const double gap = guiGapUntil(
                    [&] {
                        t = Clock::now();
                        if (p.node) {
                            view->openNodeByKey(QStringView(p.node));
                        } else {
                            view->showWorkPage(p.page);
                            pages.page(p.page)->load();
                        }
                    },
                    [&] { return builtMs >= 0 && (!list || finished); }, &ok, 60000);
                QObject::disconnect(built);
                fig.add(std::string(p.name) + "_first_open_build_ms", builtMs);
                fig.add(std::string(p.name) + "_first_open_gui_gap_ms", gap);
                fig.add("first_open_build_ms", builtMs);
                std::printf(
                    "first open %-20s built after %6.1f ms, %6d users after %6.0f ms, GUI gap %6.1f ms%s\n",
                    p.name, builtMs, list ? list->count() : 0, msSince(t), gap, ok ? "" : "  (timed out)");
            }

            // --- the overview counts
            const QDate today = QDate::currentDate();
            for (int round = 0; round < kRounds; ++round) {
                {
                    Database db;
                    (void)AccountDb::openConnection(db, kLogin);
                    OverviewRow row;
                    const auto t = Clock::now();
                    const std::optional<QString> failed = countOverview(db, today, row);
                    const double ms = msSince(t);
                    fig.add("overview_counts_alone_ms", ms);
                    std::printf(
                        "overview counts alone: %6.1f ms (following %d, followers %d, follow-back %d)%s\n",
                        ms, row.following, row.followers, row.followback, failed ? "  (failed)" : "");
                }
                (void)program.overview().edit(kLogin, [](OverviewRow &row) { row.followers = -1; });
                Clock::time_point t;
                const double gap = guiGapUntil(
                    [&] {
                        t = Clock::now();
                        ContentAccess::showStatus(&program.tasks(), session, Text::get(u"Module1.Idle1"));
                    },
                    [&] {
                        const std::optional<int> index = program.overview().find(kLogin);
                        return index && program.overview().row(*index)->followers >= 0;
                    },
                    &ok, 60000);
                const double ms = msSince(t);
                fig.add("overview_shown_ms", ms);
                fig.add("overview_gui_gap_ms", gap);
                std::printf("overview row counted and shown after %6.1f ms, GUI gap %6.1f ms%s\n", ms, gap,
                            ok ? "" : "  (timed out)");
            }

            // --- fills of 100,000 users
            auto *results = pages.page<SearchResultsPage>(Nav::SearchResults);
            const QString cols = QString::fromLatin1(Profiles::kListColumns);
            struct Fill
            {
                const char *name;
                int page;
                const char16_t *node;
                QString sql;
            };
            const Fill fills[] = {
                {"search_results", Nav::SearchResults, nullptr,
                 QStringLiteral("select %1 from tempsearch").arg(cols)},
                {"followers", Nav::Followers, u"Module1.Followers",
                 QStringLiteral(
                     "select userinfo.id, screenname, name, imageurl, joined, url, lang, location, "
                     "description, followers, friends, updates, listed, protect, verified, lasttweet, "
                     "lasttweetdate from userinfo, followers where followers.status=1 and userinfo.id = "
                     "followers.id order by followers.dateadded")},
            };
            for (int round = 0; round < kRounds; ++round) {
                for (const Fill &f : fills) {
                    Page *page = pages.page(f.page);
                    auto *list = page ? page->findChild<UserListView *>() : nullptr;
                    if (!list) {
                        state.SkipWithError("a list page was not built");
                        return;
                    }
                    const auto open = [&] {
                        if (f.node) {
                            view->openNodeByKey(QStringView(f.node));
                        } else {
                            view->showWorkPage(f.page);
                            page->load();
                        }
                    };
                    bool finished = false;
                    const QMetaObject::Connection c =
                        QObject::connect(list, &UserListView::loadFinished, [&finished] { finished = true; });
                    Clock::time_point t;
                    const double gap = guiGapUntil(
                        [&] {
                            t = Clock::now();
                            open();
                        },
                        [&] { return finished; }, &ok, 60000);
                    const double readyMs = msSince(t);
                    QObject::disconnect(c);
                    // Once more with the GUI thread left idle between its
                    // events, as in use: the probe's timer keeps it busy,
                    // and on a loaded machine it takes the loader's CPU.
                    QEventLoop idle;
                    const QMetaObject::Connection q =
                        QObject::connect(list, &UserListView::loadFinished, &idle, &QEventLoop::quit);
                    t = Clock::now();
                    QTimer::singleShot(0, &idle, open);
                    idle.exec();
                    const double idleMs = msSince(t);
                    QObject::disconnect(q);
                    int rows = 0;
                    const double plain = plainRead(kLogin, f.sql, rows);
                    fig.add(std::string(f.name) + "_ready_ms", readyMs);
                    fig.add(std::string(f.name) + "_ready_idle_ms", idleMs);
                    fig.add(std::string(f.name) + "_plain_read_ms", plain);
                    fig.add(std::string(f.name) + "_fill_gui_gap_ms", gap);
                    std::printf(
                        "fill %-16s %6d users ready after %6.0f ms (GUI idle: %6.0f ms; plain read %5.0f ms, "
                        "%d rows), GUI gap %6.1f ms%s\n",
                        f.name, list->count(), readyMs, idleMs, plain, rows, gap, ok ? "" : "  (timed out)");
                }
            }

            // --- Follow All Later on the search results, with a writer beside it
            {
                view->showWorkPage(Nav::SearchResults);
                UserListView *list = results->c.userList;
                bool finished = false;
                const QMetaObject::Connection c =
                    QObject::connect(list, &UserListView::loadFinished, [&finished] { finished = true; });
                guiGapUntil([&] { results->load(); }, [&] { return finished; }, &ok, 60000);
                QObject::disconnect(c);
                const int listed = list->count();
                if (!told.isEmpty())
                    std::printf("messages before: %s\n", qPrintable(told.join(QStringLiteral(" | "))));
                told.clear();
                Writer writer(kLogin);
                guiGapUntil(
                    {}, [&] { return writer.writes() >= 3; }, &ok, 10000); // its connection is open
                Clock::time_point t;
                const double gap = guiGapUntil(
                    [&] {
                        t = Clock::now();
                        emit results->c.followAllLaterButton->Action();
                    },
                    [&] { return list->count() == 0 || !told.isEmpty(); }, &ok, 120000);
                const double ms = msSince(t);
                writer.stop();
                Database db;
                (void)AccountDb::openConnection(db, kLogin);
                const qint64 queued =
                    db.scalar(QStringLiteral("select count(*) from ids where status = 0"))->toInt64();
                fig.add("follow_all_later_ms", ms);
                fig.add("follow_all_later_gui_gap_ms", gap);
                fig.add("follow_all_later_writer_longest_wait_ms", writer.longestMs());
                std::printf(
                    "Follow All Later of %d users: done after %.0f ms (%lld queued), GUI gap %.1f ms; the "
                    "writer's longest wait %.1f ms (%d writes, %d failed)%s\n",
                    listed, ms, queued, gap, writer.longestMs(), writer.writes(), writer.failed(),
                    ok ? "" : "  (timed out)");
            }
            messages = told;
        }

        std::printf("\nmedians of the rounds:\n");
        fig.print(state);
        std::printf("  %-44s %9.1f\n", "first_open_build_ms (longest)",
                    *std::max_element(fig.values["first_open_build_ms"].begin(),
                                      fig.values["first_open_build_ms"].end()));
        for (const std::string name : {"search_results", "followers"}) {
            for (const std::string ready : {"_ready", "_ready_idle"}) {
                const double ratio =
                    fig.medianOf(name + ready + "_ms") / fig.medianOf(std::string(name) + "_plain_read_ms");
                state.counters[name + ready + "_vs_plain"] = ratio;
                std::printf("  %-44s %9.2f\n", (name + ready + "_vs_plain").c_str(), ratio);
            }
        }
        if (!messages.isEmpty())
            std::printf("messages: %s\n", qPrintable(messages.join(QStringLiteral(" | "))));
    }
}

BENCHMARK(BM_WindowWaits)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

PLUMORA_WIDGETS_BENCHMARK_MAIN();

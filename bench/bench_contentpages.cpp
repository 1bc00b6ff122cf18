// The content pages of a large account: a tweet queue, an RSS feed list and a
// re-tweet user list of 100,000 rows each, on the real pages. Three rounds on
// the Tweets page: first load, Add, Remove (a row in the middle), Randomize,
// Export, Clear and the import of a 100,000-line file (which fills the queue
// again for the next round); and three rounds on the RSS Feeds and Re-Tweet
// pages: the page built (its first load), Add and Remove (a row in the
// middle). For each: the time until the grid shows the result ("ready") and
// the longest time between two ticks of a 0 ms timer on the GUI thread
// meanwhile ("GUI gap"). Prints every figure and the medians of the rounds.
//
// A 1,000,000-line import into the Tweets page: see BM_TweetsImportMillion.
#include <benchmark/benchmark.h>

#include "benchpages.h"
#include "benchsupport.h"
#include "listfill.h"

#include "account/accountdb.h"
#include "pages/contentframe.h"
#include "pages/contentlist.h"
#include "pages/retweets.h"
#include "pages/rssfeeds.h"
#include "pages/tweets.h"
#include "platform/database.h"
#include "platform/transaction.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/stylegrid.h"
#include "platform/widgets/textfield.h"

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <type_traits>

namespace {

using Bench::Clock;
using Bench::msSince;

constexpr int kRows = 100000;
constexpr int kRounds = 3;
const QString kLogin = QStringLiteral("bench");

QString tweetText(int i)
{
    return QStringLiteral("Queued tweet number %1 with a link https://example.com/p/%1 #tag").arg(i);
}

// A text file of `lines` tweets, one a line, as the Tweets page imports it.
void writeTweetFile(const QString &path, int lines)
{
    Bench::writeFile(path, [lines](QFile &f) {
        QByteArray out;
        for (int i = 0; i < lines; ++i)
            out += tweetText(i).toUtf8() + '\n';
        f.write(out);
    });
}

bool makeAccount()
{
    Database db;
    if (!AccountDb::open(db, kLogin).ok())
        return false;
    Transaction tx(db);
    SqlStatement tweet = db.prepare(QStringLiteral("insert into updatestosend (message) values (?)"));
    SqlStatement feed = db.prepare(QStringLiteral("insert into autorss (url, title, description, prefix, "
                                                  "suffix, last) values (?, 'true', 'false', '', '', '')"));
    SqlStatement user =
        db.prepare(QStringLiteral("insert into autoretweet (user, keyword, last) values (?, '', '')"));
    for (int i = 0; i < kRows; ++i) {
        for (auto [st, value] : {std::pair{&tweet, tweetText(i)},
                                 std::pair{&feed, QStringLiteral("https://feeds.example.com/%1.xml").arg(i)},
                                 std::pair{&user, QStringLiteral("user_%1").arg(i)}}) {
            (void)st->reset();
            if (!st->bindAll({value}) || !st->exec())
                return false;
        }
    }
    return bool(tx.commit());
}

void BM_ContentPages(benchmark::State &state)
{
    for (auto _ : state) {
        Bench::Folder folder;
        if (!makeAccount()) {
            state.SkipWithError("the account could not be made");
            return;
        }
        const QString importPath = folder.file("tweets.txt");
        writeTweetFile(importPath, kRows);

        Bench::PageBench pages(kLogin);
        if (!pages.open()) {
            state.SkipWithError("the account could not be opened");
            return;
        }
        const auto setupOf = [&](int page) { return pages.setupOf(page); };
        Bench::Rounds fig;
        const auto measure = [&fig](const std::string &name, const std::function<void()> &start,
                                    const std::function<bool()> &until) { fig.measure(name, start, until); };

        {
            TweetsPage page(setupOf(Nav::TweetQueue));
            page.resize(Nav::kWorkPanelRect.size());
            page.show();
            auto *frame = page.findChild<ContentFrame *>();
            StyleGrid *grid = frame->controls().grid;
            bool settled = false;
            QObject::connect(frame, &ContentFrame::settled, [&settled] { settled = true; });
            // Starts an operation of the frame; ready once it settled with `rows` rows.
            const auto run = [&](const std::string &name, const std::function<void()> &op, int rows) {
                measure(
                    name,
                    [&] {
                        settled = false;
                        op();
                    },
                    [&] { return settled && grid->Rows() == rows; });
            };
            std::mt19937 random(29);
            for (int round = 0; round < kRounds; ++round) {
                std::printf("round %d\n", round + 1);
                run(
                    "tweets_first_load", [&] { page.load(); }, kRows);
                run(
                    "tweets_add",
                    [&] {
                        frame->controls().composer->setText(QStringLiteral("one more tweet"));
                        frame->add();
                    },
                    kRows + 1);
                run(
                    "tweets_remove",
                    [&] {
                        grid->SelectRow(kRows / 2);
                        frame->remove();
                    },
                    kRows);
                run(
                    "tweets_randomize", [&] { frame->randomize(random); }, kRows);
                run(
                    "tweets_export", [&] { frame->exportFile(folder.file("export.txt")); }, kRows);
                run(
                    "tweets_clear", [&] { frame->clear(); }, 0);
                run(
                    "tweets_import", [&] { frame->importFile(importPath); }, kRows);
            }
        }
        // The RSS Feeds and Re-Tweet pages: built (which loads the list), then
        // Add and Remove (a row in the middle) through their buttons.
        const auto listPage = [&](auto pageType, const std::string &name, int page, auto fields) {
            using PageType = typename decltype(pageType)::type;
            for (int round = 0; round < kRounds; ++round) {
                std::unique_ptr<PageType> shown;
                StyleGrid *grid = nullptr;
                ContentList *list = nullptr;
                // Ready once the grid holds `rows` rows and the page's list
                // operations (where it runs them off the GUI thread) ended.
                const auto ready = [&](int rows) {
                    return [&, rows] { return grid && grid->Rows() == rows && !(list && list->busy()); };
                };
                measure(
                    name + "_first_load",
                    [&] {
                        shown = std::make_unique<PageType>(setupOf(page));
                        shown->resize(Nav::kWorkPanelRect.size());
                        shown->show();
                        grid = shown->template findChild<StyleGrid *>();
                        list = shown->template findChild<ContentList *>();
                    },
                    ready(kRows));
                measure(
                    name + "_add",
                    [&] {
                        fields(*shown, round);
                        emit shown->c.addButton->Action();
                    },
                    ready(kRows + 1));
                measure(
                    name + "_remove",
                    [&] {
                        grid->SelectRow(kRows / 2);
                        emit shown->c.removeButton->Action();
                    },
                    ready(kRows));
            }
        };
        listPage(std::type_identity<RssFeedsPage>(), "rss", Nav::RssFeeds, [](RssFeedsPage &p, int round) {
            p.c.urlField->setText(QStringLiteral("https://feeds.example.com/new%1.xml").arg(round));
        });
        listPage(std::type_identity<RetweetsPage>(), "retweets", Nav::ReTweets,
                 [](RetweetsPage &p, int round) {
                     p.c.userNameField->setText(QStringLiteral("new_user_%1").arg(round));
                 });

        fig.printMedians(kRounds, [&state](const std::string &key, double m) { state.counters[key] = m; });
        if (!pages.told.isEmpty())
            std::printf("told: %s\n", qPrintable(pages.told.join(QStringLiteral(" | "))));
    }
}

BENCHMARK(BM_ContentPages)->Iterations(1)->Unit(benchmark::kSecond);

// A 1,000,000-line text file (one tweet a line) imported into the empty
// Tweets page, then the grid cleared, twice: for each, the time until the
// grid holds the rows, the longest time between two ticks of a 0 ms timer on
// the GUI thread meanwhile, and the most processor time the GUI thread spent
// in one such step. With PLUMORA_BENCH_TRACE set, the GUI thread's events
// of 8 ms or more.
void BM_TweetsImportMillion(benchmark::State &state)
{
    constexpr int kLines = 1000000;
    constexpr int kImportRounds = 2;
    for (auto _ : state) {
        Bench::Folder folder;
        if (Database db; !AccountDb::open(db, kLogin).ok()) {
            state.SkipWithError("the account could not be made");
            return;
        }
        const QString importPath = folder.file("tweets.txt");
        writeTweetFile(importPath, kLines);
        Bench::PageBench pages(kLogin);
        if (!pages.open()) {
            state.SkipWithError("the account could not be opened");
            return;
        }
        TweetsPage page(pages.setupOf(Nav::TweetQueue));
        page.resize(Nav::kWorkPanelRect.size());
        page.show();
        auto *frame = page.findChild<ContentFrame *>();
        StyleGrid *grid = frame->controls().grid;
        bool settled = false;
        QObject::connect(frame, &ContentFrame::settled, [&settled] { settled = true; });
        std::unique_ptr<Bench::EventTrace> trace;
        if (qEnvironmentVariableIsSet("PLUMORA_BENCH_TRACE")) {
            trace = std::make_unique<Bench::EventTrace>();
            qApp->installEventFilter(trace.get());
        }
        Bench::Rounds fig;
        const auto run = [&](const std::string &name, const std::function<void()> &op, int rows) {
            Clock::time_point t;
            bool ok = false;
            double cpu = 0;
            const double gap = Bench::guiGapUntil(
                [&] {
                    t = Clock::now();
                    settled = false;
                    op();
                },
                [&] { return settled && grid->Rows() == rows; }, &ok, 600000, &cpu);
            const double ms = msSince(t);
            fig.values[name + "_ready_ms"].push_back(ms);
            fig.values[name + "_gui_gap_ms"].push_back(gap);
            fig.values[name + "_gui_cpu_ms"].push_back(cpu);
            std::printf("%-22s ready %7.0f ms, %7d rows, GUI gap %6.1f ms, GUI step CPU %6.1f ms%s\n",
                        name.c_str(), ms, grid->Rows(), gap, cpu, ok ? "" : " (timed out)");
            if (trace) {
                std::printf("  GUI thread's events of 8 ms or more:\n");
                trace->printSteps(t, 8);
                trace->entries.clear();
            }
        };
        run(
            "tweets_load", [&] { page.load(); }, 0);
        for (int round = 0; round < kImportRounds; ++round) {
            std::printf("round %d\n", round + 1);
            run(
                "tweets_import_1m", [&] { frame->importFile(importPath); }, kLines);
            run(
                "tweets_clear_1m", [&] { frame->clear(); }, 0);
        }
        if (trace)
            qApp->removeEventFilter(trace.get());
        fig.printMedians(kImportRounds,
                         [&state](const std::string &key, double m) { state.counters[key] = m; });
        if (!pages.told.isEmpty())
            std::printf("told: %s\n", qPrintable(pages.told.join(QStringLiteral(" | "))));
    }
}

BENCHMARK(BM_TweetsImportMillion)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

PLUMORA_WIDGETS_BENCHMARK_MAIN();

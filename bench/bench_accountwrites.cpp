// The GUI thread's writes to an account file, and the proxy list of a large
// account, on the real pages:
// - while a worker-like writer holds the account's file for 1.5 s: a save of
//   the bound settings, an automation switch (Tweets page), proxy Add and
//   Clear, and the direct-message history's Clear; for each, the longest
//   step of the GUI thread from the click until its result is shown, and
//   when that was;
// - a proxy list of 100,000 rows, three rounds: the page built (its load),
//   Add, the list shown again (load()), Export to a file and Clear; for each, the time until
//   the list shows the result ("ready") and the longest time between two
//   ticks of a 0 ms timer on the GUI thread meanwhile ("GUI gap").
// Prints every figure and the medians of the rounds.
#include <benchmark/benchmark.h>

#include "benchpages.h"
#include "benchsupport.h"
#include "listfill.h"

#include "account/accountdb.h"
#include "pages/accountsettings.h"
#include "pages/automationswitch.h"
#include "pages/directmessages.h"
#include "pages/tweets.h"
#include "platform/database.h"
#include "platform/transaction.h"
#include "platform/widgets/listbox.h"
#include "platform/widgets/picturebutton.h"

#include <QLineEdit>

#include <atomic>
#include <cstdio>
#include <map>
#include <string>
#include <thread>

namespace {

using Bench::Clock;
using Bench::msSince;

constexpr int kProxies = 100000;
constexpr int kRounds = 3;
constexpr int kHoldMs = 1500;
const QString kLogin = QStringLiteral("bench");

bool fillProxies()
{
    Database db;
    if (!AccountDb::openConnection(db, kLogin).ok())
        return false;
    Transaction tx(db);
    SqlStatement st =
        db.prepare(QStringLiteral("insert into proxies (proxy, port, user, pass) values (?, ?, ?, ?)"));
    for (int i = 0; i < kProxies; ++i) {
        (void)st.reset();
        const QString host = QStringLiteral("10.%1.%2.%3").arg(i / 65536).arg((i / 256) % 256).arg(i % 256);
        if (!st.bindAll({host, QStringLiteral("8080"), i % 2 ? QStringLiteral("user") : QString(),
                         i % 2 ? QStringLiteral("pass") : QString()}) ||
            !st.exec())
            return false;
    }
    return bool(tx.commit());
}

void BM_AccountWrites(benchmark::State &state)
{
    for (auto _ : state) {
        Bench::Folder folder;
        {
            Database db;
            if (!AccountDb::open(db, kLogin).ok()) {
                state.SkipWithError("the account could not be made");
                return;
            }
        }
        Bench::PageBench pages(kLogin);
        if (!pages.open()) {
            state.SkipWithError("the account could not be opened");
            return;
        }
        Bench::Rounds fig;
        const auto measure = [&fig](const std::string &name, const std::function<void()> &start,
                                    const std::function<bool()> &until) { fig.measure(name, start, until); };
        // The same while the writer holds the file for kHoldMs.
        const auto whileHeld = [&](const std::string &name, const std::function<void()> &start,
                                   const std::function<bool()> &until) {
            std::atomic_bool held{false};
            std::thread writer = Bench::holdDatabase(kLogin, kHoldMs, held);
            while (!held)
                std::this_thread::yield();
            measure(name + "_held", start, until);
            writer.join();
        };

        // Row A: the writes of a click while the file is held.
        for (int round = 0; round < kRounds; ++round) {
            std::printf("writes, round %d\n", round + 1);
            bool saved = false;
            const QString limit = QString::number(10 + round);
            whileHeld(
                "settings_save",
                [&] {
                    pages.session.saveSettings({{QStringLiteral("_tweetlimit"), limit}}, nullptr,
                                               [&saved](const DbStatus &) { saved = true; });
                },
                [&] { return saved; });

            TweetsPage tweets(pages.setupOf(Nav::TweetQueue));
            auto *sw = tweets.findChild<AutomationSwitch *>();
            const bool was = sw->isOn();
            whileHeld(
                "automation_switch", [&] { emit tweets.c.automationButton->Action(); },
                [&] { return sw->isOn() != was; });

            DirectMessagesPage messages(pages.setupOf(Nav::DirectMessages));
            const qsizetype told = pages.told.size();
            whileHeld(
                "dm_history_clear", [&] { emit messages.c.clearHistoryButton->Action(); },
                [&] { return pages.told.size() > told; });

            AccountSettingsPage settings(pages.setupOf(Nav::AccountSettings));
            ListBox *list = settings.c.proxyList;
            measure(
                "proxy_empty_load", [] {}, [&] { return !settings.busy(); });
            const int before = list->rowCount();
            whileHeld(
                "proxy_add",
                [&] {
                    settings.c.proxyAddressField->setText(QStringLiteral("192.168.0.1"));
                    settings.c.proxyPortField->setText(QStringLiteral("3128"));
                    emit settings.c.addButton->Action();
                },
                [&] { return list->rowCount() == before + 1 && !settings.busy(); });
            whileHeld(
                "proxy_clear", [&] { emit settings.c.clearButton->Action(); },
                [&] { return list->rowCount() == 0 && !settings.busy(); });
        }

        // Row B: the proxy list of 100,000 rows, on screen: its view lays out
        // and paints its rows as it would in the window.
        pages.panel.resize(Nav::kWorkPanelRect.size());
        pages.panel.setValue(Nav::AccountSettings);
        pages.panel.show();
        for (int round = 0; round < kRounds; ++round) {
            std::printf("proxy list, round %d\n", round + 1);
            if (!fillProxies()) {
                state.SkipWithError("the proxies could not be stored");
                return;
            }
            std::unique_ptr<AccountSettingsPage> page;
            ListBox *list = nullptr;
            const auto ready = [&](int rows) {
                return [&, rows] { return list && list->rowCount() == rows && !page->busy(); };
            };
            measure(
                "proxies_first_load",
                [&] {
                    page = std::make_unique<AccountSettingsPage>(pages.setupOf(Nav::AccountSettings));
                    page->resize(Nav::kWorkPanelRect.size());
                    page->show();
                    list = page->c.proxyList;
                },
                ready(kProxies));
            measure(
                "proxies_add",
                [&] {
                    page->c.proxyAddressField->setText(QStringLiteral("192.168.0.%1").arg(round));
                    page->c.proxyPortField->setText(QStringLiteral("3128"));
                    emit page->c.addButton->Action();
                },
                ready(kProxies + 1));
            measure(
                "proxies_reshow", [&] { page->load(); }, ready(kProxies + 1));
            bool exported = false;
            QObject::connect(page.get(), &AccountSettingsPage::exported,
                             [&exported](bool) { exported = true; });
            const QString exportFile = folder.file("proxies.txt");
            measure(
                "proxies_export", [&] { (void)page->exportFile(exportFile); }, [&] { return exported; });
            measure(
                "proxies_clear", [&] { emit page->c.clearButton->Action(); }, ready(0));
        }

        fig.printMedians(kRounds, [&state](const std::string &key, double m) { state.counters[key] = m; });
        if (!pages.told.isEmpty())
            std::printf("told: %s\n", qPrintable(pages.told.join(QStringLiteral(" | "))));
    }
}

BENCHMARK(BM_AccountWrites)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

PLUMORA_WIDGETS_BENCHMARK_MAIN();

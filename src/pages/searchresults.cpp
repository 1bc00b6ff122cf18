#include "pages/searchresults.h"

#include "account/peoplelists.h"
#include "lists/userlistview.h"
#include "platform/widgets/picturebutton.h"
#include "program/searchcentre.h"
#include "text/catalogue.h"
#include "worker/accountsession.h"

#include <QComboBox>
#include <QSignalBlocker>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

namespace {

// Queues `users` on the follow-later queue, a transaction per batch of
// kFollowAllLaterBatch users with a short pause after each, so that the
// account's other connections (its worker's) get the file in between; the
// number added. A batch that fails ends it there (the batches before stay).
DbResult<int> queueForLater(const std::vector<ItemPtr> &users, Database &db)
{
    int added = 0;
    std::vector<std::pair<QString, QString>> batch;
    for (size_t first = 0; first < users.size(); first += PeopleLists::kFollowAllLaterBatch) {
        if (first > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(ListImports::kPauseMs));
        batch.clear();
        const size_t end = std::min(users.size(), first + PeopleLists::kFollowAllLaterBatch);
        for (size_t i = first; i < end; ++i)
            batch.emplace_back(users[i]->id(), users[i]->screenname());
        const DbResult<int> done = PeopleLists::followAllLater(db, batch);
        if (!done)
            return done.error();
        added += *done;
    }
    return added;
}

} // namespace

SearchResultsPage::SearchResultsPage(const PageSetup &setup)
    : PeopleListPage(setup, ListRole::SearchResults, "Search Results")
{
    prepareList(QStringLiteral("tlist"));
    build(rows());
    c.bind(controls());
    adoptList(c.userList);
    m_filters =
        std::make_unique<FilterPanel>(c.filters, c.userList, controls(), setup.panelWindowRect.topLeft(),
                                      [this] { FilterSearchResults(true); });
    connect(c.exportButton, &PictureButton::Action, this, [this] { exportList(false); });
    connect(c.followAllLaterButton, &PictureButton::Action, this, &SearchResultsPage::followAllLater);

    // A search of the shown account empties the list when it starts and
    // fills it, unfiltered, when it ends.
    const auto shown = [this](const QString &login) {
        return session() && session()->login().compare(login, Qt::CaseInsensitive) == 0;
    };
    connect(&centre(), &SearchCentre::resultsCleared, this, [this, shown](const QString &login) {
        if (shown(login)) {
            beginLoad();
            emptyList();
        }
    });
    connect(&centre(), &SearchCentre::resultsReady, this, [this, shown](const QString &login) {
        if (shown(login))
            FilterSearchResults(false);
    });
}

void SearchResultsPage::accountSwitched(AccountSession *shown)
{
    PeopleListPage::accountSwitched(shown);
    if (!shown)
        return;
    if (shown->isReady())
        FilterSearchResults(false);
    else
        connect(shown, &AccountSession::ready, this, [this, shown] {
            if (session() == shown)
                FilterSearchResults(false);
        });
}

void SearchResultsPage::FilterSearchResults(bool applyFilters)
{
    std::optional<ResultFilter> filter;
    const int orderRow = c.userList->orderMenu()->currentIndex();
    if (applyFilters) {
        filter = m_filters->filter(orderRow);
        if (!filter) {
            tell(Text::get(u"App.kFilter_not_number"));
            return;
        }
    }
    beginLoad();
    emptyList();
    fill([filter](Database &db, const SpareConnections &, const Profiles::ProfileVisitor &visit,
                  const std::atomic_bool &stop) {
        return PeopleLists::readSearchResults(db, filter ? &*filter : nullptr, visit, &stop);
    });
    // The rows come in the statement's order; the Order By menu keeps the
    // row chosen before, after Apply (which ordered by it) and after a
    // search's refill alike.
    const QSignalBlocker block(c.userList->orderMenu());
    c.userList->orderMenu()->setCurrentIndex(orderRow);
}

void SearchResultsPage::followAllLater()
{
    if (!openSession() || refuseWhileFilling())
        return;
    // The list's records are shared and never change once made: the queued
    // job takes the users from them and lets them go on its own thread.
    std::vector<ItemPtr> users = c.userList->core().tidata();
    beginLoad();
    writeStep<int>(
        [users = std::move(users)](Database &db) mutable {
            const DbResult<int> added = queueForLater(users, db);
            users = {};
            return added;
        },
        [this](int) { emptyList(); }, u"App.kFollow_all_later_failed");
}

#include "pages/searchresults.h"

#include "account/peoplelists.h"
#include "csv/userrecord.h"
#include "lists/userlistview.h"
#include "program/searchcentre.h"
#include "platform/widgets/picturebutton.h"
#include "text/catalogue.h"
#include "worker/accountsession.h"

#include <QComboBox>
#include <QSignalBlocker>

SearchResultsPage::SearchResultsPage(const PageSetup &setup)
    : PeopleListPage(setup, ListRole::SearchResults, "Search Results")
{
    prepareList(QStringLiteral("tlist"));
    build(rows());
    c.bind(controls());
    adoptList(c.userList);
    m_filters = std::make_unique<FilterPanel>(c.filters, c.userList, controls(), setup.panelWindowRect.topLeft(),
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
    fill([filter](Database &db, const Profiles::ProfileVisitor &visit, const std::atomic_bool &stop) {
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
    std::vector<std::pair<QString, QString>> users;
    for (const UserRecord &record : c.userList->records())
        users.emplace_back(record.id, record.screenname);
    beginLoad();
    step<int>([users = std::move(users)](Database &db) { return PeopleLists::followAllLater(db, users); },
              [this](int) { emptyList(); });
}

#include "pages/searchresults.h"

#include "account/peoplelists.h"
#include "csv/userrecord.h"
#include "lists/userlistview.h"
#include "pages/searchcentre.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/textfield.h"
#include "text/catalogue.h"
#include "worker/accountsession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>

void SearchResultsPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND(tlist1);
    BIND(Canvas40);
    BIND(PictureButton97);
    BIND(PictureButton98);
    BIND(PictureButton150);
    BIND(PictureButton149);
    BIND(TextField72);
    BIND(TextField93);
    BIND(TextField92);
    BIND(TextField91);
    BIND(TextField90);
    BIND(TextField89);
    BIND(TextField99);
    BIND(TextField98);
    BIND(TextField100);
    BIND(CheckBox17);
    BIND(PopupMenu16);
    BIND(PopupMenu14);
    BIND(PopupMenu20);
    BIND(PopupMenu17);
    BIND(PopupMenu15);
}

SearchResultsPage::SearchResultsPage(const PageSetup &setup)
    : PeopleListPage(setup, ListRole::SearchResults, "Search Results")
{
    prepareList(QStringLiteral("tlist"));
    build(rows());
    c.bind(controls());
    adoptList(c.tlist1);
    const QPoint origin = setup.panelWindowRect.topLeft();
    m_filters = std::make_unique<FilterPanel>(FilterPanel::Controls{
        .panel = c.Canvas40,
        .list = c.tlist1,
        .panelDesign = controls().windowRect(QStringLiteral("Canvas40")).translated(-origin),
        .listDesign = controls().windowRect(QStringLiteral("tlist1")).translated(-origin),
        .toggle = c.PictureButton150,
        .followersMin = c.TextField72,
        .followersMax = c.TextField93,
        .friendsMin = c.TextField92,
        .friendsMax = c.TextField91,
        .updatesMin = c.TextField90,
        .updatesMax = c.TextField89,
        .perDayMin = c.TextField99,
        .perDayMax = c.TextField98,
        .days = c.TextField100,
        .hidePrivate = c.CheckBox17,
        .followersVsFriends = c.PopupMenu16,
        .hasUrl = c.PopupMenu14,
        .defaultImage = c.PopupMenu15,
        .language = c.PopupMenu20,
        .lastTweet = c.PopupMenu17,
    });
    connect(c.PictureButton97, &PictureButton::Action, this, &SearchResultsPage::PictureButton97_Action);
    connect(c.PictureButton98, &PictureButton::Action, this, &SearchResultsPage::PictureButton98_Action);
    connect(c.PictureButton149, &PictureButton::Action, this, &SearchResultsPage::PictureButton149_Action);
    connect(c.PictureButton150, &PictureButton::Action, this, &SearchResultsPage::PictureButton150_Action);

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
    const int orderRow = c.tlist1->orderMenu()->currentIndex();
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
    const QSignalBlocker block(c.tlist1->orderMenu());
    c.tlist1->orderMenu()->setCurrentIndex(orderRow);
}

void SearchResultsPage::PictureButton98_Action()
{
    if (!openSession() || refuseWhileFilling())
        return;
    std::vector<std::pair<QString, QString>> users;
    for (const UserRecord &record : c.tlist1->records())
        users.emplace_back(record.id, record.screenname);
    beginLoad();
    step<int>([users = std::move(users)](Database &db) { return PeopleLists::followAllLater(db, users); },
              [this](int) { emptyList(); });
}

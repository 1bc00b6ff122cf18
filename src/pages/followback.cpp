/*
 * Builds the follow-back page and fills it. The constructor lays out and binds the controls, hands
 * the list to the base page, and wires a filter panel and Export. load() needs the shown account's
 * lists to be loaded. It then refreshes the stale candidate profiles, reads the candidates
 * unfiltered, and finally counts the hidden followers for the note. applyFilters() builds a filter
 * from the panel for the list's current order row and refills the list through fillCandidates().
 */
#include "pages/followback.h"

#include "account/peoplelists.h"
#include "lists/userlistview.h"
#include "platform/widgets/picturebutton.h"
#include "text/catalogue.h"
#include "worker/accountsession.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

FollowBackPage::FollowBackPage(const PageSetup &setup)
    : PeopleListPage(setup, ListRole::FollowBackCandidates, "Followers")
{
    prepareList(QStringLiteral("blist"));
    build(rows());
    c.bind(controls());
    adoptList(c.userList);
    // The panel is made after c.bind() because it takes the bound filter controls and the list.
    // Its callback runs applyFilters().
    m_filters = std::make_unique<FilterPanel>(c.filters, c.userList, controls(),
                                              setup.panelWindowRect.topLeft(), [this] { applyFilters(); });
    connect(c.exportButton, &PictureButton::Action, this, [this] { exportList(); });
}

void FollowBackPage::load()
{
    AccountSession *shown = sessionToLoad();
    if (!shown)
        return;
    // Without the downloaded lists there is nothing to compare followers against, so the user is
    // told and nothing is loaded.
    if (!shown->worker().listsLoaded()) {
        tell(Text::get(u"App.kLists_not_loaded"));
        return;
    }
    loadRefreshed(
        &PeopleLists::followBackStale,
        [](Database &db, const SpareConnections &, const Profiles::ProfileVisitor &visit,
           const std::atomic_bool &stop) { return PeopleLists::readFollowBack(db, nullptr, visit, &stop); },
        [this] {
            // This runs after the refreshed read. The hidden-follower count is read from the
            // database and put into the note label.
            step<qint64>([](Database &db) { return PeopleLists::hiddenFollowerCount(db); },
                         [this](qint64 hidden) {
                             c.notShownLabel->setText(Text::get(u"App.kFollowers_not_shown").arg(hidden));
                         });
        });
}

void FollowBackPage::applyFilters()
{
    if (!openSession())
        return;
    // The order row is read first so that the filter can be built for it and the same row put back
    // after the list is refilled.
    const int orderRow = c.userList->orderMenu()->currentIndex();
    const std::optional<ResultFilter> filter = m_filters->filter(orderRow);
    // An empty optional means a field could not be read as a number. The user is told, and the
    // list is left as it was.
    if (!filter) {
        tell(Text::get(u"App.kFilter_not_number"));
        return;
    }
    beginLoad();
    emptyList();
    fillCandidates(filter);
    // The blocker stops the menu's change signal while the saved order row is put back.
    const QSignalBlocker block(c.userList->orderMenu());
    c.userList->orderMenu()->setCurrentIndex(orderRow);
}

void FollowBackPage::fillCandidates(std::optional<ResultFilter> filter)
{
    fill([filter](Database &db, const SpareConnections &, const Profiles::ProfileVisitor &visit,
                  const std::atomic_bool &stop) {
        // &*filter points into the closure's own copy of the filter, so it stays valid for the
        // whole read. No filter passes nullptr, which reads the candidates unfiltered.
        return PeopleLists::readFollowBack(db, filter ? &*filter : nullptr, visit, &stop);
    });
}

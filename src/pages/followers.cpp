/*
 * Builds the followers page and fills it. The constructor lays out and binds the controls, hands
 * the list to the base page and wires Export. load() refreshes the stale follower profiles and
 * then reads the followers, handing the spare connections on to the read.
 */
#include "pages/followers.h"

#include "account/peoplelists.h"
#include "lists/userlistview.h"
#include "platform/widgets/picturebutton.h"

FollowersPage::FollowersPage(const PageSetup &setup) : PeopleListPage(setup, ListRole::Followers, "Followers")
{
    prepareList(QStringLiteral("blist"));
    build(rows());
    c.bind(controls());
    adoptList(c.userList);
    connect(c.exportButton, &PictureButton::Action, this, [this] { exportList(); });
}

void FollowersPage::load()
{
    // The empty {} is an after-load step this page does not need. readFollowersHead is passed as
    // the last argument.
    loadRefreshed(
        &PeopleLists::followersStale,
        [](Database &db, const SpareConnections &spares, const Profiles::ProfileVisitor &visit,
           const std::atomic_bool &stop) { return PeopleLists::readFollowers(db, visit, &stop, spares); },
        {}, &PeopleLists::readFollowersHead);
}

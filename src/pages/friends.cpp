/*
 * Builds the friends page and fills it. The constructor lays out and binds the controls, hands the
 * list to the base page and wires Export. load() refreshes the stale profiles of followed users
 * and then reads them, handing the spare connections on to the read.
 */
#include "pages/friends.h"

#include "account/peoplelists.h"
#include "lists/userlistview.h"
#include "platform/widgets/picturebutton.h"

FriendsPage::FriendsPage(const PageSetup &setup) : PeopleListPage(setup, ListRole::Friends, "Friends")
{
    prepareList(QStringLiteral("ulist"));
    build(rows());
    c.bind(controls());
    adoptList(c.userList);
    connect(c.exportButton, &PictureButton::Action, this, [this] { exportList(); });
}

void FriendsPage::load()
{
    // The empty {} is an after-load step this page does not need. readFriendsHead is passed as the
    // last argument.
    loadRefreshed(
        &PeopleLists::friendsStale,
        [](Database &db, const SpareConnections &spares, const Profiles::ProfileVisitor &visit,
           const std::atomic_bool &stop) { return PeopleLists::readFriends(db, visit, &stop, spares); },
        {}, &PeopleLists::readFriendsHead);
}

#include "pages/friends.h"

#include "account/peoplelists.h"
#include "lists/userlistview.h"
#include "platform/widgets/picturebutton.h"

void FriendsPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND(ulist1);
    BIND(PictureButton118);
}

FriendsPage::FriendsPage(const PageSetup &setup) : PeopleListPage(setup, ListRole::Friends, "Friends")
{
    prepareList(QStringLiteral("ulist"));
    build(rows());
    c.bind(controls());
    adoptList(c.ulist1);
    connect(c.PictureButton118, &PictureButton::Action, this, &FriendsPage::PictureButton118_Action);
}

void FriendsPage::load()
{
    loadRefreshed(&PeopleLists::friendsStale, [](Database &db, const Profiles::ProfileVisitor &visit,
                                              const std::atomic_bool &stop) {
        return PeopleLists::readFriends(db, visit, &stop);
    });
}

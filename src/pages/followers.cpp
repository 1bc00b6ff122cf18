#include "pages/followers.h"

#include "account/peoplelists.h"
#include "lists/userlistview.h"
#include "platform/widgets/picturebutton.h"

void FollowersPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND(blist1);
    BIND(PictureButton117);
}

FollowersPage::FollowersPage(const PageSetup &setup) : PeopleListPage(setup, ListRole::Followers, "Followers")
{
    prepareList(QStringLiteral("blist"));
    build(rows());
    c.bind(controls());
    adoptList(c.blist1);
    connect(c.PictureButton117, &PictureButton::Action, this, &FollowersPage::PictureButton117_Action);
}

void FollowersPage::load()
{
    loadRefreshed(&PeopleLists::followersStale, [](Database &db, const Profiles::ProfileVisitor &visit,
                                              const std::atomic_bool &stop) {
        return PeopleLists::readFollowers(db, visit, &stop);
    });
}

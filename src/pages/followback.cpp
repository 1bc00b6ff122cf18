#include "pages/followback.h"

#include "account/peoplelists.h"
#include "lists/userlistview.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/textfield.h"
#include "text/catalogue.h"
#include "worker/accountsession.h"
#include "worker/userthread.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

void FollowBackPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND(blist2);
    BIND(Canvas51);
    BIND(Label26);
    BIND(PictureButton157);
    BIND(PictureButton167);
    BIND(PictureButton169);
    BIND(TextField73);
    BIND(TextField101);
    BIND(TextField102);
    BIND(TextField103);
    BIND(TextField104);
    BIND(TextField105);
    BIND(TextField107);
    BIND(TextField106);
    BIND(TextField108);
    BIND(CheckBox21);
    BIND(PopupMenu23);
    BIND(PopupMenu21);
    BIND(PopupMenu25);
    BIND(PopupMenu24);
    BIND(PopupMenu22);
}

FollowBackPage::FollowBackPage(const PageSetup &setup)
    : PeopleListPage(setup, ListRole::FollowBackCandidates, "Followers")
{
    prepareList(QStringLiteral("blist"));
    build(rows());
    c.bind(controls());
    adoptList(c.blist2);
    const QPoint origin = setup.panelWindowRect.topLeft();
    m_filters = std::make_unique<FilterPanel>(FilterPanel::Controls{
        .panel = c.Canvas51,
        .list = c.blist2,
        .panelDesign = controls().windowRect(QStringLiteral("Canvas51")).translated(-origin),
        .listDesign = controls().windowRect(QStringLiteral("blist2")).translated(-origin),
        .toggle = c.PictureButton167,
        .followersMin = c.TextField73,
        .followersMax = c.TextField101,
        .friendsMin = c.TextField102,
        .friendsMax = c.TextField103,
        .updatesMin = c.TextField104,
        .updatesMax = c.TextField105,
        .perDayMin = c.TextField107,
        .perDayMax = c.TextField106,
        .days = c.TextField108,
        .hidePrivate = c.CheckBox21,
        .followersVsFriends = c.PopupMenu23,
        .hasUrl = c.PopupMenu21,
        .defaultImage = c.PopupMenu22,
        .language = c.PopupMenu25,
        .lastTweet = c.PopupMenu24,
    });
    connect(c.PictureButton157, &PictureButton::Action, this, &FollowBackPage::PictureButton157_Action);
    connect(c.PictureButton167, &PictureButton::Action, this, &FollowBackPage::PictureButton167_Action);
    connect(c.PictureButton169, &PictureButton::Action, this, &FollowBackPage::PictureButton169_Action);
}

void FollowBackPage::load()
{
    AccountSession *shown = openSession();
    if (!shown)
        return;
    const std::shared_ptr<userthread> &worker = shown->worker();
    if (!worker || !worker->followersloaded.load() || !worker->followingloaded.load()) {
        tell(Text::get(u"App.kLists_not_loaded"));
        return;
    }
    loadRefreshed(
        &PeopleLists::followBackStale,
        [](Database &db, const Profiles::ProfileVisitor &visit, const std::atomic_bool &stop) {
            return PeopleLists::readFollowBack(db, nullptr, visit, &stop);
        },
        [this] {
            step<qint64>([](Database &db) { return PeopleLists::hiddenFollowerCount(db); },
                         [this](qint64 hidden) {
                             c.Label26->setText(Text::get(u"App.kFollowers_not_shown").arg(hidden));
                         });
        });
}

void FollowBackPage::applyFilters()
{
    if (!openSession())
        return;
    const int orderRow = c.blist2->orderMenu()->currentIndex();
    const std::optional<ResultFilter> filter = m_filters->filter(orderRow);
    if (!filter) {
        tell(Text::get(u"App.kFilter_not_number"));
        return;
    }
    beginLoad();
    emptyList();
    fillCandidates(filter);
    const QSignalBlocker block(c.blist2->orderMenu());
    c.blist2->orderMenu()->setCurrentIndex(orderRow);
}

void FollowBackPage::fillCandidates(std::optional<ResultFilter> filter)
{
    fill([filter](Database &db, const Profiles::ProfileVisitor &visit, const std::atomic_bool &stop) {
        return PeopleLists::readFollowBack(db, filter ? &*filter : nullptr, visit, &stop);
    });
}

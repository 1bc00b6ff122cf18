#include "pages/usersearch.h"

#include "pages/contentaccess.h"
#include "pages/searchcentre.h"
#include "platform/widgets/editmenu.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/progresswheel.h"
#include "platform/widgets/textfield.h"
#include "search/idlistsearch.h"
#include "search/searchlist.h"
#include "store/loginentry.h"
#include "text/catalogue.h"

#include <QLabel>

#include <stdexcept>

UserSearchPage::UserSearchPage(const PageSetup &setup, SearchKind kind)
    : Page(setup), m_kind(kind), m_centre(&SearchCentre::of(setup.panel, setup.context))
{
}

void UserSearchPage::adopt(Parts parts)
{
    if (!parts.user || !parts.start || !parts.stop || !parts.wheel || !parts.status)
        throw std::logic_error("a user search page lacks one of its controls");
    m_parts = parts;
    connect(m_parts.user, &QLineEdit::textChanged, this, [this] { userNameChanged(m_parts.user); });
    EditMenu::attach(m_parts.user);
    if (m_parts.list)
        EditMenu::attach(m_parts.list);
    m_centre->attach(m_kind, {m_parts.wheel, m_parts.status, m_parts.start});
    m_centre->setShown(session());
}

void UserSearchPage::accountSwitched(AccountSession *shown)
{
    Page::accountSwitched(shown);
    m_centre->setShown(shown);
}

void UserSearchPage::userNameChanged(TextField *field)
{
    const LoginEntry::Typing typed = LoginEntry::typing(field->text());
    if (typed.refused) {
        tell(Text::get(u"Module1.You_have_entered_an_invali"));
        field->clear();
        return;
    }
    if (typed.text != field->text()) {
        field->setText(typed.text);
        field->setCursorPosition(int(typed.text.size()));
    }
}

void UserSearchPage::startSearch()
{
    if (!ContentAccess::loggedIn(session())) {
        tell(Text::get(u"Module1.You_must_be_logged_in_to"));
        return;
    }
    if (m_parts.user->text().isEmpty()) {
        tell(Text::get(u"Module1.You_must_enter_a_usernam"));
        return;
    }
    if (m_parts.list && m_parts.list->text().isEmpty()) {
        tell(Text::get(u"Module1.You_must_enter_a_list_na"));
        return;
    }
    const QString user = m_parts.user->text();
    const QString list = m_parts.list ? m_parts.list->text() : QString();
    const SearchKind kind = m_kind;
    const QString refused =
        m_centre->start(kind, session(), [kind, user, list](SearchHost &host, SearchAccount a) -> std::unique_ptr<SearchRun> {
            switch (kind) {
            case SearchKind::Followers:
                return std::make_unique<searchfollowers>(host, std::move(a), user.trimmed());
            case SearchKind::Following:
                return std::make_unique<searchfollowing>(host, std::move(a), user.trimmed());
            default:
                // The owner and the list name go as typed.
                return std::make_unique<searchlist>(host, std::move(a), user, list);
            }
        });
    if (!refused.isEmpty())
        tell(refused);
}

void UserSearchPage::stopSearch()
{
    m_centre->stop(m_kind, session());
}

FollowersOfUserPage::FollowersOfUserPage(const PageSetup &setup) : UserSearchPage(setup, SearchKind::Followers)
{
    build(rows());
    auto *start = controls().get<PictureButton>(QStringLiteral("PictureButton46"));
    auto *stop = controls().get<PictureButton>(QStringLiteral("PictureButton74"));
    adopt({.user = controls().get<TextField>(QStringLiteral("TextField22")),
           .start = start,
           .stop = stop,
           .wheel = controls().get<ProgressWheel>(QStringLiteral("ProgressWheel5")),
           .status = controls().get<QLabel>(QStringLiteral("StaticText85"))});
    connect(start, &PictureButton::Action, this, &FollowersOfUserPage::PictureButton46_Action);
    connect(stop, &PictureButton::Action, this, &FollowersOfUserPage::PictureButton74_Action);
}

FriendsOfUserPage::FriendsOfUserPage(const PageSetup &setup) : UserSearchPage(setup, SearchKind::Following)
{
    build(rows());
    auto *start = controls().get<PictureButton>(QStringLiteral("PictureButton45"));
    auto *stop = controls().get<PictureButton>(QStringLiteral("PictureButton44"));
    adopt({.user = controls().get<TextField>(QStringLiteral("TextField21")),
           .start = start,
           .stop = stop,
           .wheel = controls().get<ProgressWheel>(QStringLiteral("ProgressWheel6")),
           .status = controls().get<QLabel>(QStringLiteral("StaticText86"))});
    connect(start, &PictureButton::Action, this, &FriendsOfUserPage::PictureButton45_Action);
    connect(stop, &PictureButton::Action, this, &FriendsOfUserPage::PictureButton44_Action);
}

ListMembersPage::ListMembersPage(const PageSetup &setup) : UserSearchPage(setup, SearchKind::List)
{
    build(rows());
    auto *start = controls().get<PictureButton>(QStringLiteral("PictureButton76"));
    auto *stop = controls().get<PictureButton>(QStringLiteral("PictureButton75"));
    adopt({.user = controls().get<TextField>(QStringLiteral("TextField29")),
           .list = controls().get<TextField>(QStringLiteral("TextField30")),
           .start = start,
           .stop = stop,
           .wheel = controls().get<ProgressWheel>(QStringLiteral("ProgressWheel7")),
           .status = controls().get<QLabel>(QStringLiteral("StaticText87"))});
    connect(start, &PictureButton::Action, this, &ListMembersPage::PictureButton76_Action);
    connect(stop, &PictureButton::Action, this, &ListMembersPage::PictureButton75_Action);
}

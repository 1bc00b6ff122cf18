/*
 * Runs the three user-search pages. Each subclass constructor builds its rows, binds its controls
 * and then calls adopt(). adopt() wires the user-name cleaning, Search Now and Stop, and attaches
 * a progress view to the search centre for the page's kind. startSearch() checks login and the
 * required fields, then hands the centre a factory that makes the followers, following or list
 * search for the account it is given. Any text the centre returns is shown as its refusal.
 */
#include "pages/usersearch.h"

#include "pages/contentaccess.h"
#include "pages/searchview.h"
#include "platform/widgets/editmenu.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/progresswheel.h"
#include "platform/widgets/textfield.h"
#include "search/idlistsearch.h"
#include "search/searchlist.h"
#include "store/loginentry.h"
#include "text/catalogue.h"

#include <QLabel>

// The centre is taken from the setup's context; m_kind picks which of its searches this page shows
// and starts.
UserSearchPage::UserSearchPage(const PageSetup &setup, SearchKind kind)
    : Page(setup), m_kind(kind), m_centre(setup.context->searches)
{
}

void UserSearchPage::adopt()
{
    // Cleans on every change of the user field, including changes cleanUsername makes itself; the
    // comparison there ends that loop.
    connect(c.userField, &QLineEdit::textChanged, this, [this] { cleanUsername(c.userField); });
    EditMenu::attach(c.userField);
    // Only the list page has a list field.
    if (c.listField)
        EditMenu::attach(c.listField);
    connect(c.searchButton, &PictureButton::Action, this, &UserSearchPage::startSearch);
    connect(c.stopButton, &PictureButton::Action, this, &UserSearchPage::stopSearch);
    // Needs the bound controls: the view is made from the wheel, the status label and the Search
    // button.
    m_centre->attach(m_kind, searchView(c.progressWheel, c.statusLabel, c.searchButton));
    // Shows the current account's search state from the start, as accountSwitched() does on later
    // switches.
    m_centre->setShown(session());
}

void UserSearchPage::accountSwitched(AccountSession *shown)
{
    Page::accountSwitched(shown);
    m_centre->setShown(shown);
}

void UserSearchPage::cleanUsername(TextField *field)
{
    const LoginEntry::Typing typed = LoginEntry::typing(field->text());
    if (typed.refused) {
        tell(Text::get(u"Module1.You_have_entered_an_invali"));
        field->clear();
        return;
    }
    // Writing back only a changed text stops setText from firing textChanged with the same text
    // again; the caret then goes to the end.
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
    // The checks run in this order, so a logged-out user sees only the login message even when the
    // fields are empty.
    if (c.userField->text().isEmpty()) {
        tell(Text::get(u"Module1.You_must_enter_a_usernam"));
        return;
    }
    if (c.listField && c.listField->text().isEmpty()) {
        tell(Text::get(u"Module1.You_must_enter_a_list_na"));
        return;
    }
    const QString user = c.userField->text();
    const QString list = c.listField ? c.listField->text() : QString();
    // The factory copies the kind and both texts, so it never reads the page or its fields when
    // the centre calls it.
    const SearchKind kind = m_kind;
    const QString refused = m_centre->start(
        kind, session(), [kind, user, list](SearchHost &host, SearchAccount a) -> std::unique_ptr<SearchRun> {
            switch (kind) {
            case SearchKind::Followers:
                // Followers and following searches get the user name with its outer blanks
                // trimmed.
                return std::make_unique<searchfollowers>(host, std::move(a), user.trimmed());
            case SearchKind::Following:
                return std::make_unique<searchfollowing>(host, std::move(a), user.trimmed());
            default:
                // The owner and the list name go as typed.
                return std::make_unique<searchlist>(host, std::move(a), user, list);
            }
        });
    // An empty text means the centre started the search; any other text is its reason for refusing
    // and is shown as it is.
    if (!refused.isEmpty())
        tell(refused);
}

void UserSearchPage::stopSearch()
{
    m_centre->stop(m_kind, session());
}

FollowersOfUserPage::FollowersOfUserPage(const PageSetup &setup)
    : UserSearchPage(setup, SearchKind::Followers)
{
    // Build, then bind, then adopt: binding needs the built rows, and adopt() needs the bound
    // controls.
    build(rows());
    bind(c, controls());
    adopt();
}

FriendsOfUserPage::FriendsOfUserPage(const PageSetup &setup) : UserSearchPage(setup, SearchKind::Following)
{
    build(rows());
    bind(c, controls());
    adopt();
}

ListMembersPage::ListMembersPage(const PageSetup &setup) : UserSearchPage(setup, SearchKind::List)
{
    build(rows());
    bind(c, controls());
    adopt();
}

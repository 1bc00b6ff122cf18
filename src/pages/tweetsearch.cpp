/*
 * Connects the tweet search page to the shared SearchCentre. The constructor binds the controls,
 * sets the radius and hooks the buttons and the location field. It also attaches a keyword-search
 * view made of the wheel, the status label and Search Now. startSearch turns criteria() into a
 * searchkeyword for the shown session; when the centre refuses, it returns a non-empty text, which
 * the page tells. accountSwitched keeps the centre's shown session in step with the page.
 */
#include "pages/tweetsearch.h"

#include "pages/frame_layout.h"
#include "pages/searchview.h"
#include "platform/widgets/editmenu.h"
#include "platform/widgets/eventhooks.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/progresswheel.h"
#include "platform/widgets/textfield.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

TweetSearchPage::TweetSearchPage(const PageSetup &setup) : Page(setup), m_centre(setup.context->searches)
{
    build(rows());
    c.bind(controls());
    setDefaultRadius();
    EventHooks::markHandled(c.radiusMenu, "Open");
    connect(c.searchButton, &PictureButton::Action, this, &TweetSearchPage::startSearch);
    connect(c.stopButton, &PictureButton::Action, this, &TweetSearchPage::stopSearch);
    EditMenu::attach(c.keywordsField);
    EventHooks::onMouseDown(c.locationField, [this](int x, int y, bool contextual) {
        return pressLocationField(x, y, contextual);
    });
    m_centre->attach(SearchKind::Keyword, searchView(c.progressWheel, c.statusLabel, c.searchButton));
    m_centre->setShown(session());
}

void TweetSearchPage::setDefaultRadius()
{
    // Index 4 of the radius items "1", "5", "10", "15", "25" is "25".
    c.radiusMenu->setCurrentIndex(4);
}

void TweetSearchPage::accountSwitched(AccountSession *shown)
{
    Page::accountSwitched(shown);
    m_centre->setShown(shown);
}

KeywordCriteria TweetSearchPage::criteria() const
{
    KeywordCriteria k;
    k.keywords = c.keywordsField->text();
    k.place = c.locationField->text();
    k.radius = c.radiusMenu->currentText();
    k.resultType = c.resultTypeMenu->currentText();
    const std::span<const char *const> codes = Layout::languageCodes();
    const int row = c.languageMenu->currentIndex();
    // Row 0 and any row past the code table leave k.language empty; row 3, for example, takes
    // codes[3]. Unlike the unfollow pages, this pop-up keeps its first item, so its rows line up
    // with the codes one to one.
    if (row > 0 && row < int(codes.size()))
        k.language = QString::fromLatin1(codes[size_t(row)]);
    // The menus are read as their item texts, so radius and max results go out as strings such as
    // "25" and "500", not as indexes.
    k.maxResults = c.maxResultsMenu->currentText();
    return k;
}

void TweetSearchPage::startSearch()
{
    // Keywords (blanks count) or a place; neither: the click does nothing.
    if (c.keywordsField->text().isEmpty() && c.locationField->text().isEmpty())
        return;
    const KeywordCriteria k = criteria();
    const QString refused =
        m_centre->start(SearchKind::Keyword, session(), [k](SearchHost &host, SearchAccount a) {
            return std::make_unique<searchkeyword>(host, std::move(a), k);
        });
    // An empty text means the centre started the search; the progress then shows through the
    // attached search view.
    if (!refused.isEmpty())
        tell(refused);
}

void TweetSearchPage::stopSearch()
{
    m_centre->stop(SearchKind::Keyword, session());
}

bool TweetSearchPage::pressLocationField(int, int, bool contextual)
{
    // A contextual click is the Edit menu's, never the place search's.
    if (!EditMenu::popUp(contextual))
        pickPlace(c.locationField);
    return false;
}

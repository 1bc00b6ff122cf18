#include "pages/tweetsearch.h"

#include "pages/frame_layout.h"
#include "pages/searchcentre.h"
#include "platform/widgets/editmenu.h"
#include "platform/widgets/eventhooks.h"
#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/progresswheel.h"
#include "platform/widgets/textfield.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

void TweetSearchPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND(GroupBox2);
    BIND(StaticText38);
    BIND(TextField4);
    BIND(TextField5);
    BIND(PopupMenu1);
    BIND(PopupMenu3);
    BIND(PopupMenu2);
    BIND(PopupMenu13);
    BIND(PictureButton9);
    BIND(PictureButton10);
    BIND(ProgressWheel2);
    BIND(StaticText74);
}

TweetSearchPage::TweetSearchPage(const PageSetup &setup)
    : Page(setup), m_centre(&SearchCentre::of(setup.panel, setup.context))
{
    build(rows());
    c.bind(controls());
    PopupMenu1_Open();
    EventHooks::markHandled(c.PopupMenu1, "Open");
    connect(c.PictureButton9, &PictureButton::Action, this, &TweetSearchPage::PictureButton9_Action);
    connect(c.PictureButton10, &PictureButton::Action, this, &TweetSearchPage::PictureButton10_Action);
    EditMenu::attach(c.TextField4);
    EventHooks::onMouseDown(c.TextField5, [this](int x, int y, bool contextual) {
        return TextField5_MouseDown(x, y, contextual);
    });
    m_centre->attach(SearchKind::Keyword, {c.ProgressWheel2, c.StaticText74, c.PictureButton9});
    m_centre->setShown(session());
}

// The radius starts at 25 miles.
void TweetSearchPage::PopupMenu1_Open()
{
    c.PopupMenu1->setCurrentIndex(4);
}

void TweetSearchPage::accountSwitched(AccountSession *shown)
{
    Page::accountSwitched(shown);
    m_centre->setShown(shown);
}

KeywordCriteria TweetSearchPage::criteria() const
{
    KeywordCriteria k;
    k.keywords = c.TextField4->text();
    k.place = c.TextField5->text();
    k.radius = c.PopupMenu1->currentText();
    k.resultType = c.PopupMenu3->currentText();
    const std::span<const char *const> codes = Layout::languageCodes();
    const int row = c.PopupMenu2->currentIndex();
    if (row > 0 && row < int(codes.size()))
        k.language = QString::fromLatin1(codes[size_t(row)]);
    k.maxResults = c.PopupMenu13->currentText();
    return k;
}

void TweetSearchPage::PictureButton9_Action()
{
    // Keywords (blanks count) or a place; neither: the click does nothing.
    if (c.TextField4->text().isEmpty() && c.TextField5->text().isEmpty())
        return;
    const KeywordCriteria k = criteria();
    const QString refused = m_centre->start(SearchKind::Keyword, session(), [k](SearchHost &host, SearchAccount a) {
        return std::make_unique<searchkeyword>(host, std::move(a), k);
    });
    if (!refused.isEmpty())
        tell(refused);
}

void TweetSearchPage::PictureButton10_Action()
{
    m_centre->stop(SearchKind::Keyword, session());
}

bool TweetSearchPage::TextField5_MouseDown(int, int, bool contextual)
{
    // A contextual click is the Edit menu's, never the place search's.
    if (!EditMenu::popUp(contextual))
        pickPlace(c.TextField5);
    return false;
}

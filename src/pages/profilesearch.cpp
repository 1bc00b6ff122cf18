#include "pages/profilesearch.h"

#include "pages/frame_layout.h"
#include "pages/searchcentre.h"
#include "platform/widgets/editmenu.h"
#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/progresswheel.h"
#include "platform/widgets/textfield.h"

#include <QComboBox>
#include <QLabel>
#include <QRegularExpressionValidator>

void ProfileSearchPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND(TextField11);
    BIND(TextField10);
    BIND(TextField12);
    BIND(TextField13);
    BIND(TextField15);
    BIND(TextField14);
    BIND(TextField17);
    BIND(TextField16);
    BIND(PopupMenu4);
    BIND(PopupMenu5);
    BIND(PopupMenu18);
    BIND(PictureButton41);
    BIND(PictureButton40);
    BIND(ProgressWheel3);
    BIND(StaticText76);
}

ProfileSearchPage::ProfileSearchPage(const PageSetup &setup)
    : Page(setup), m_centre(&SearchCentre::of(setup.panel, setup.context))
{
    build(rows());
    c.bind(controls());
    const QRegularExpression digits(QStringLiteral("[0-9]{0,8}"));
    for (TextField *field : {c.TextField12, c.TextField13, c.TextField15, c.TextField14, c.TextField17, c.TextField16})
        field->setValidator(new QRegularExpressionValidator(digits, field));
    connect(c.PictureButton41, &PictureButton::Action, this, &ProfileSearchPage::PictureButton41_Action);
    EditMenu::attach(c.TextField11);
    EditMenu::attach(c.TextField10);
    connect(c.PictureButton40, &PictureButton::Action, this, &ProfileSearchPage::PictureButton40_Action);
    m_centre->attach(SearchKind::Bio, {c.ProgressWheel3, c.StaticText76, c.PictureButton41});
    m_centre->setShown(session());
}

void ProfileSearchPage::accountSwitched(AccountSession *shown)
{
    Page::accountSwitched(shown);
    m_centre->setShown(shown);
}

BioCriteria ProfileSearchPage::criteria() const
{
    const auto yesNo = [](const QComboBox *box) {
        return box->currentIndex() == 1 ? QStringLiteral("yes")
                                        : box->currentIndex() == 2 ? QStringLiteral("no") : QString();
    };
    BioCriteria b;
    b.keywords = c.TextField11->text();
    b.location = c.TextField10->text();
    b.minfollowers = c.TextField12->text();
    b.maxfollowers = c.TextField13->text();
    b.minfollowing = c.TextField15->text();
    b.maxfollowing = c.TextField14->text();
    b.minupdates = c.TextField17->text();
    b.maxupdates = c.TextField16->text();
    b.defimage = yesNo(c.PopupMenu4);
    b.hasurl = yesNo(c.PopupMenu5);
    const std::span<const char *const> codes = Layout::languageCodes();
    const int row = c.PopupMenu18->currentIndex();
    if (row > 0 && row < int(codes.size()))
        b.lang = QString::fromLatin1(codes[size_t(row)]);
    return b;
}

void ProfileSearchPage::PictureButton41_Action()
{
    // The run itself refuses a search without any criterion.
    const BioCriteria b = criteria();
    const QString refused = m_centre->start(SearchKind::Bio, session(), [b](SearchHost &host, SearchAccount a) {
        return std::make_unique<searchbio>(host, std::move(a), b);
    });
    if (!refused.isEmpty())
        tell(refused);
}

void ProfileSearchPage::PictureButton40_Action()
{
    m_centre->stop(SearchKind::Bio, session());
}

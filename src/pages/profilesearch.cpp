/*
 * Builds the bio search page from its layout, reads its fields into bio criteria and hands each
 * search to the shared search centre, which runs it for the shown account and reports through the
 * page's wheel, status label and search button. The centre is told the shown account at
 * construction and again on every account switch, so start and stop always act for the account the
 * page shows.
 */
#include "pages/profilesearch.h"

#include "pages/frame_layout.h"
#include "pages/searchview.h"
#include "platform/widgets/editmenu.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/progresswheel.h"
#include "platform/widgets/textfield.h"

#include <QComboBox>
#include <QLabel>
#include <QRegularExpressionValidator>

ProfileSearchPage::ProfileSearchPage(const PageSetup &setup) : Page(setup), m_centre(setup.context->searches)
{
    build(rows());
    c.bind(controls());
    // Each count field takes up to eight digits, or stays empty, since the pattern also allows
    // zero digits.
    const QRegularExpression digits(QStringLiteral("[0-9]{0,8}"));
    for (TextField *field : {c.minFollowersField, c.maxFollowersField, c.minFollowingField,
                             c.maxFollowingField, c.minUpdatesField, c.maxUpdatesField})
        field->setValidator(new QRegularExpressionValidator(digits, field));
    connect(c.searchButton, &PictureButton::Action, this, &ProfileSearchPage::startSearch);
    EditMenu::attach(c.keywordsField);
    EditMenu::attach(c.locationField);
    connect(c.stopButton, &PictureButton::Action, this, &ProfileSearchPage::stopSearch);
    m_centre->attach(SearchKind::Bio, searchView(c.progressWheel, c.statusLabel, c.searchButton));
    m_centre->setShown(session());
}

void ProfileSearchPage::accountSwitched(AccountSession *shown)
{
    Page::accountSwitched(shown);
    m_centre->setShown(shown);
}

BioCriteria ProfileSearchPage::criteria() const
{
    // Menu row 1 gives "yes" and row 2 gives "no"; any other row, such as row 0, gives an empty
    // string.
    const auto yesNo = [](const QComboBox *box) {
        return box->currentIndex() == 1   ? QStringLiteral("yes")
               : box->currentIndex() == 2 ? QStringLiteral("no")
                                          : QString();
    };
    BioCriteria b;
    b.keywords = c.keywordsField->text();
    b.location = c.locationField->text();
    b.minfollowers = c.minFollowersField->text();
    b.maxfollowers = c.maxFollowersField->text();
    b.minfollowing = c.minFollowingField->text();
    b.maxfollowing = c.maxFollowingField->text();
    b.minupdates = c.minUpdatesField->text();
    b.maxupdates = c.maxUpdatesField->text();
    b.defimage = yesNo(c.defaultImageMenu);
    b.hasurl = yesNo(c.urlMenu);
    const std::span<const char *const> codes = Layout::languageCodes();
    const int row = c.languageMenu->currentIndex();
    // Menu rows line up with the code table: row 3 takes the code at index 3, while row 0 or a row
    // past the table's end leaves lang empty.
    if (row > 0 && row < int(codes.size()))
        b.lang = QString::fromLatin1(codes[size_t(row)]);
    return b;
}

void ProfileSearchPage::startSearch()
{
    // The run itself refuses a search without any criterion.
    const BioCriteria b = criteria();
    // The factory captures the criteria read now, so later edits of the fields do not change a
    // running search.
    const QString refused =
        m_centre->start(SearchKind::Bio, session(), [b](SearchHost &host, SearchAccount a) {
            return std::make_unique<searchbio>(host, std::move(a), b);
        });
    // A non-empty result is the centre's refusal to start, shown to the user.
    if (!refused.isEmpty())
        tell(refused);
}

void ProfileSearchPage::stopSearch()
{
    m_centre->stop(SearchKind::Bio, session());
}

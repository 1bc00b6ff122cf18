#include "pages/unfollow.h"

#include "lists/userlistview.h"
#include "pages/frame_layout.h"
#include "pages/navigation.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/textfield.h"
#include "text/catalogue.h"
#include "worker/accountsession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRegularExpression>

#include <limits>

namespace {

using UnfollowCandidates::Criterion;

// What sets the eight pages apart, besides their tables and controls.
struct UnfollowSetup
{
    int page;
    Criterion criterion;
    const char *listName; // the export's name, after the account's login
};

constexpr UnfollowSetup kSetups[] = {
    {Nav::NotFollowingBack, Criterion::NotFollowingBack, "Not Following Back"},
    {Nav::NoProfileImage, Criterion::NoProfileImage, "No Profile Image"},
    {Nav::ForeignLanguage, Criterion::ForeignLanguage, "Foreign Language"},
    {Nav::HighRatio, Criterion::HighRatio, "High Ratio"},
    {Nav::Inactive, Criterion::Inactive, "Inactive"},
    {Nav::Talkative, Criterion::Talkative, "Talkative"},
    {Nav::Quiet, Criterion::Quiet, "Quiet"},
    {Nav::UnFollowedMe, Criterion::UnFollowedMe, "UnFollowed Me"},
};

const UnfollowSetup &setupOf(int page)
{
    for (const UnfollowSetup &s : kSetups)
        if (s.page == page)
            return s;
    throw std::logic_error("not an unfollow page: " + std::to_string(page));
}

// The leading number of a text, as the thresholds are read: blanks, a sign,
// digits and (with `fraction`) one decimal point; any text gives a number
// (none: 0).
double leadingNumber(const QString &text, bool fraction)
{
    static const QRegularExpression whole(QStringLiteral("^\\s*[-+]?\\d+"));
    static const QRegularExpression decimal(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch m = (fraction ? decimal : whole).match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

// A whole-number threshold, within the 32-bit range.
qint64 wholeNumber(const QString &text)
{
    const double n = leadingNumber(text, false);
    return qint64(std::clamp(n, double(std::numeric_limits<qint32>::min()),
                             double(std::numeric_limits<qint32>::max())));
}

} // namespace

UnfollowPage::UnfollowPage(const PageSetup &setup)
    : PeopleListPage(setup, ListRole::UnfollowCandidates, setupOf(setup.value).listName),
      m_criterion(setupOf(setup.value).criterion)
{
    prepareList(QStringLiteral("UserListView"));
    build(rows(value()));
    c.bind(controls(), value());
    adoptList(c.userList);
    if (c.languageMenu) {
        // The languages without "Any Language"; English chosen.
        c.languageMenu->removeItem(0);
        c.languageMenu->setCurrentIndex(3);
    }
    connect(c.exportButton, &PictureButton::Action, this, [this] { exportList(); });
    if (c.applyButton)
        connect(c.applyButton, &PictureButton::Action, this, &UnfollowPage::load);
}

UnfollowCandidates::Options UnfollowPage::options() const
{
    UnfollowCandidates::Options o;
    if (c.onlyFollowedByProgramCheck) {
        o.onlyFollowedByProgram = c.onlyFollowedByProgramCheck->isChecked();
        o.hideRecentlyFollowed = c.hideRecentlyFollowedCheck->isChecked();
        o.recentDays = c.recentDaysField->text();
    }
    if (c.languageMenu) {
        // Row r of the pop-up is row r + 1 of the language codes, whose row 0
        // (no row chosen) is the empty code.
        const std::span<const char *const> codes = Layout::languageCodes();
        const size_t row = size_t(c.languageMenu->currentIndex() + 1);
        o.language = row < codes.size() ? QString::fromLatin1(codes[row]) : QString();
    }
    if (c.thresholdField) {
        const QString text = c.thresholdField->text();
        o.inactiveDays = wholeNumber(text);
        o.talkativePerDay = wholeNumber(text);
        o.quietPerDay = leadingNumber(text, true);
    }
    return o;
}

void UnfollowPage::load()
{
    AccountSession *shown = sessionToLoad();
    if (!shown)
        return;
    const bool loaded = listsLoaded ? listsLoaded() : shown->worker().listsLoaded();
    if (!loaded) {
        // The list keeps what it showed.
        tell(Text::get(u"App.kLists_not_loaded"));
        return;
    }
    const Criterion criterion = m_criterion;
    const UnfollowCandidates::Options now = options();
    loadRefreshed(
        [criterion, now](Database &db, std::optional<qint64> days) {
            return UnfollowCandidates::staleIds(db, criterion, now,
                                                days ? QString::number(*days) : QString());
        },
        [criterion, now](Database &db, const SpareConnections &, const Profiles::ProfileVisitor &visit,
                         const std::atomic_bool &stop) {
            return UnfollowCandidates::read(db, criterion, now, visit, &stop);
        });
}

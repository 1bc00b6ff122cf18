#include "pages/unfollow.h"

#include "lists/userlistview.h"
#include "pages/frame_layout.h"
#include "pages/navigation.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/textfield.h"
#include "text/catalogue.h"
#include "worker/accountsession.h"
#include "worker/userthread.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRegularExpression>

#include <limits>

namespace {

using UnfollowCandidates::Criterion;

// What sets the eight pages apart, besides their tables.
struct UnfollowSetup
{
    int page;
    Criterion criterion;
    const char *list;
    const char *help;
    const char *exportButton;
    const char *applyButton; // null: the page has none
    const char *threshold;   // null: the page has none
    const char *listName; // the export's name, after the account's login
};

// clang-format off
constexpr UnfollowSetup kSetups[] = {
    {Nav::NotFollowingBack, Criterion::NotFollowingBack, "ulist2", "Canvas35", "PictureButton159", "PictureButton153", nullptr, "Not Following Back"},
    {Nav::NoProfileImage, Criterion::NoProfileImage, "ulist3", "Canvas43", "PictureButton160", nullptr, nullptr, "No Profile Image"},
    {Nav::ForeignLanguage, Criterion::ForeignLanguage, "ulist4", "Canvas44", "PictureButton161", "PictureButton158", nullptr, "Foreign Language"},
    {Nav::HighRatio, Criterion::HighRatio, "ulist5", "Canvas45", "PictureButton162", nullptr, nullptr, "High Ratio"},
    {Nav::Inactive, Criterion::Inactive, "ulist6", "Canvas46", "PictureButton163", "PictureButton154", "TextField19", "Inactive"},
    {Nav::Talkative, Criterion::Talkative, "ulist7", "Canvas47", "PictureButton164", "PictureButton155", "TextField20", "Talkative"},
    {Nav::Quiet, Criterion::Quiet, "ulist8", "Canvas48", "PictureButton165", "PictureButton156", "TextField96", "Quiet"},
    {Nav::UnFollowedMe, Criterion::UnFollowedMe, "ulist9", "Canvas49", "PictureButton166", nullptr, nullptr, "UnFollowed Me"},
};
// clang-format on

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
    return qint64(std::clamp(n, double(std::numeric_limits<qint32>::min()), double(std::numeric_limits<qint32>::max())));
}

} // namespace

UnfollowPage::UnfollowPage(const PageSetup &setup)
    : PeopleListPage(setup, ListRole::UnfollowCandidates, setupOf(setup.value).listName),
      m_criterion(setupOf(setup.value).criterion)
{
    const UnfollowSetup &p = setupOf(value());
    prepareList(QStringLiteral("UserListView"));
    build(rows(value()));
    ControlBinder binder(controls());
    UserListView *view = nullptr;
    binder.take(view, p.list);
    adoptList(view);
    binder.take(c.help, p.help);
    binder.take(c.exportButton, p.exportButton);
    if (p.applyButton)
        binder.take(c.applyButton, p.applyButton);
    if (p.threshold)
        binder.take(c.threshold, p.threshold);
    if (m_criterion == Criterion::NotFollowingBack) {
        binder.take(c.CheckBox18, "CheckBox18");
        binder.take(c.CheckBox13, "CheckBox13");
        binder.take(c.TextField18, "TextField18");
    }
    if (m_criterion == Criterion::ForeignLanguage) {
        binder.take(c.PopupMenu19, "PopupMenu19");
        // The languages without "Any Language"; English chosen.
        c.PopupMenu19->removeItem(0);
        c.PopupMenu19->setCurrentIndex(3);
    }
    connect(c.exportButton, &PictureButton::Action, this, &UnfollowPage::Export_Action);
    if (c.applyButton)
        connect(c.applyButton, &PictureButton::Action, this, &UnfollowPage::Apply_Action);
}

UnfollowCandidates::Options UnfollowPage::options() const
{
    UnfollowCandidates::Options o;
    if (c.CheckBox18) {
        o.onlyFollowedByProgram = c.CheckBox18->isChecked();
        o.hideRecentlyFollowed = c.CheckBox13->isChecked();
        o.recentDays = c.TextField18->text();
    }
    if (c.PopupMenu19) {
        // Row r of the pop-up is row r + 1 of the language codes, whose row 0
        // (no row chosen) is the empty code.
        const std::span<const char *const> codes = Layout::languageCodes();
        const size_t row = size_t(c.PopupMenu19->currentIndex() + 1);
        o.language = row < codes.size() ? QString::fromLatin1(codes[row]) : QString();
    }
    if (c.threshold) {
        const QString text = c.threshold->text();
        o.inactiveDays = wholeNumber(text);
        o.talkativePerDay = wholeNumber(text);
        o.quietPerDay = leadingNumber(text, true);
    }
    return o;
}

void UnfollowPage::load()
{
    AccountSession *shown = openSession();
    if (!shown)
        return;
    const bool loaded = listsLoaded ? listsLoaded()
                                    : shown->worker() && shown->worker()->followersloaded.load() &&
                                          shown->worker()->followingloaded.load();
    if (!loaded) {
        // The list keeps what it showed.
        tell(Text::get(u"App.kLists_not_loaded"));
        return;
    }
    const Criterion criterion = m_criterion;
    const UnfollowCandidates::Options now = options();
    loadRefreshed(
        [criterion, now](Database &db, std::optional<qint64> days) {
            return UnfollowCandidates::staleIds(db, criterion, now, days ? QString::number(*days) : QString());
        },
        [criterion, now](Database &db, const Profiles::ProfileVisitor &visit, const std::atomic_bool &stop) {
            return UnfollowCandidates::read(db, criterion, now, visit, &stop);
        });
}

void UnfollowPage::Export_Action()
{
    exportList();
}

void UnfollowPage::Apply_Action()
{
    load();
}

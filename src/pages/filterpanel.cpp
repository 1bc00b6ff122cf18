/*
 * Puts the panel's validators on its fields, hides and shows the rows below its strip, moves the
 * panel and its list as it opens or closes, and reads the fields into a ResultFilter. The
 * constructor records the closed design places of the panel and the list. toggle() derives each
 * open or closed place from those records, not from the current geometry. filter() parses every
 * field again with count() and perDay() and refuses the whole filter when any one of them fails.
 */
#include "pages/filterpanel.h"

#include "pages/frame_layout.h"
#include "platform/asciidigits.h"
#include "platform/widgets/anchorlayout.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/textfield.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

const QRegularExpression &countRule()
{
    static const QRegularExpression rule(QStringLiteral("[0-9]{0,8}"));
    return rule;
}

const QRegularExpression &decimalRule()
{
    static const QRegularExpression rule(QStringLiteral("[0-9]{0,3}(\\.[0-9]?)?"));
    return rule;
}

// Index 1 gives Yes and 2 gives No; 0 and any other index, such as -1 for an empty box, give
// Unspecified.
ResultFilter::YesNo yesNo(const QComboBox *box)
{
    switch (box->currentIndex()) {
    case 1:
        return ResultFilter::YesNo::Yes;
    case 2:
        return ResultFilter::YesNo::No;
    default:
        return ResultFilter::YesNo::Unspecified;
    }
}

ResultFilter::Compare compare(const QComboBox *box)
{
    switch (box->currentIndex()) {
    case 1:
        return ResultFilter::Compare::Greater;
    case 2:
        return ResultFilter::Compare::Less;
    default:
        return ResultFilter::Compare::None;
    }
}

} // namespace

FilterPanel::FilterPanel(const Controls &controls, QWidget *list, const ControlMap &map, QPoint pageOrigin,
                         std::function<void()> apply)
    : c(controls), m_list(list),
      m_panelDesign(map.windowRect(c.filterPanel->objectName()).translated(-pageOrigin)),
      m_listDesign(map.windowRect(list->objectName()).translated(-pageOrigin))
{
    // The validator accepts up to eight digits, and empty text as well.
    for (TextField *field : {c.followersMinField, c.followersMaxField, c.friendsMinField, c.friendsMaxField,
                             c.tweetsMinField, c.tweetsMaxField, c.daysField})
        field->setValidator(new QRegularExpressionValidator(countRule(), field));
    // Both bounds of tweets per day take one decimal, as the panel's
    // message says.
    for (TextField *field : {c.perDayMinField, c.perDayMaxField})
        field->setValidator(new QRegularExpressionValidator(decimalRule(), field));
    // The rows below the strip show only while the panel is open.
    for (QObject *child : c.filterPanel->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        // A child counts as a filter row when its top lies at or below the closed panel's height,
        // that is, outside the strip as first laid out.
        if (widget && widget->geometry().top() >= c.filterPanel->height()) {
            m_rows.push_back(widget);
            widget->setVisible(false);
        }
    }
    connect(c.filtersButton, &PictureButton::Action, this, &FilterPanel::toggle);
    connect(c.applyButton, &PictureButton::Action, this, std::move(apply));
}

void FilterPanel::relocate(QWidget *widget, const QRect &design)
{
    // The design place changes, so that the anchors keep the new place at
    // every size of the window.
    if (AnchorLayout *layout = AnchorLayout::find(widget->parentWidget()))
        layout->add(widget, layout->anchorsOf(widget), design);
    else
        widget->setGeometry(design);
}

void FilterPanel::toggle()
{
    m_open = !m_open;
    // Example: with kGrowth at 178, opening raises the panel's top by 178 pixels and the list's
    // bottom by 178. Closing uses a growth of 0, which puts both back at their design places.
    const int growth = m_open ? kGrowth : 0;
    c.filtersButton->setCaption(m_open ? QStringLiteral("Hide") : QStringLiteral("Filters"));
    relocate(c.filterPanel, m_panelDesign.adjusted(0, -growth, 0, 0));
    relocate(m_list, m_listDesign.adjusted(0, 0, 0, -growth));
    for (QWidget *row : m_rows)
        row->setVisible(m_open);
}

std::optional<qint64> FilterPanel::count(const QString &text, bool *ok)
{
    *ok = text.isEmpty() || (text.size() <= 8 && isAsciiDigits(text));
    // The length check repeats the validator's limit because text set in code is not validated;
    // eight digits fit easily in a qint64.
    return *ok ? asciiDigitsValue(text) : std::nullopt;
}

std::optional<double> FilterPanel::perDay(const QString &text, bool *ok)
{
    *ok = true;
    if (text.isEmpty())
        return std::nullopt;
    const QRegularExpression whole(QRegularExpression::anchoredPattern(decimalRule().pattern()));
    // The pattern also matches a lone ".", which has no digit, so that text is refused separately.
    // "12.5" gives 12.5, and "1234" fails the three-digit limit.
    if (!whole.match(text).hasMatch() || text == QLatin1String(".")) {
        *ok = false;
        return std::nullopt;
    }
    return text.toDouble();
}

std::optional<ResultFilter> FilterPanel::filter(int orderRow) const
{
    // Each parse reuses ok, so `all` gathers their results; every field is still parsed before a
    // failure returns nullopt.
    bool ok = true;
    bool all = true;
    const auto countOf = [&](const TextField *field) {
        const std::optional<qint64> value = count(field->text(), &ok);
        all = all && ok;
        return value;
    };
    ResultFilter f;
    f.followersMin = countOf(c.followersMinField);
    f.followersMax = countOf(c.followersMaxField);
    f.friendsMin = countOf(c.friendsMinField);
    f.friendsMax = countOf(c.friendsMaxField);
    f.updatesMin = countOf(c.tweetsMinField);
    f.updatesMax = countOf(c.tweetsMaxField);
    f.days = countOf(c.daysField);
    f.perDayMin = perDay(c.perDayMinField->text(), &ok);
    all = all && ok;
    f.perDayMax = perDay(c.perDayMaxField->text(), &ok);
    all = all && ok;
    if (!all)
        return std::nullopt;
    f.defaultImage = yesNo(c.defaultImageMenu);
    f.hasUrl = yesNo(c.hasUrlMenu);
    f.followersVsFriends = compare(c.followersVsFriendsMenu);
    f.lastTweet = compare(c.lastTweetMenu);
    f.hidePrivate = c.hidePrivateCheck->isChecked();
    const std::span<const char *const> codes = Layout::languageCodes();
    const int language = c.languageMenu->currentIndex();
    // Index 0 is Any Language and leaves lang unset, as does an index past the known codes.
    if (language > 0 && language < int(codes.size()))
        f.lang = QString::fromLatin1(codes[size_t(language)]);
    // A row outside 0 through Location leaves the ResultFilter's own default order.
    if (orderRow >= 0 && orderRow <= int(ResultFilter::Order::Location))
        f.order = ResultFilter::Order(orderRow);
    return f;
}

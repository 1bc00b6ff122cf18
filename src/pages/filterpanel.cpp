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

FilterPanel::FilterPanel(Controls controls) : c(controls)
{
    for (TextField *field : {c.followersMin, c.followersMax, c.friendsMin, c.friendsMax, c.updatesMin, c.updatesMax,
                             c.days})
        field->setValidator(new QRegularExpressionValidator(countRule(), field));
    // Both bounds of tweets per day take one decimal, as the panel's
    // message says.
    for (TextField *field : {c.perDayMin, c.perDayMax})
        field->setValidator(new QRegularExpressionValidator(decimalRule(), field));
    // The rows below the strip show only while the panel is open.
    for (QObject *child : c.panel->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && widget->geometry().top() >= c.panel->height()) {
            m_rows.push_back(widget);
            widget->setVisible(false);
        }
    }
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
    const int growth = m_open ? kGrowth : 0;
    c.toggle->setCaption(m_open ? QStringLiteral("Hide") : QStringLiteral("Filters"));
    relocate(c.panel, c.panelDesign.adjusted(0, -growth, 0, 0));
    relocate(c.list, c.listDesign.adjusted(0, 0, 0, -growth));
    for (QWidget *row : m_rows)
        row->setVisible(m_open);
}

std::optional<qint64> FilterPanel::count(const QString &text, bool *ok)
{
    *ok = text.isEmpty() || (text.size() <= 8 && isAsciiDigits(text));
    return *ok ? asciiDigitsValue(text) : std::nullopt;
}

std::optional<double> FilterPanel::perDay(const QString &text, bool *ok)
{
    *ok = true;
    if (text.isEmpty())
        return std::nullopt;
    const QRegularExpression whole(QRegularExpression::anchoredPattern(decimalRule().pattern()));
    if (!whole.match(text).hasMatch() || text == QLatin1String(".")) {
        *ok = false;
        return std::nullopt;
    }
    return text.toDouble();
}

std::optional<ResultFilter> FilterPanel::filter(int orderRow) const
{
    bool ok = true;
    bool all = true;
    const auto countOf = [&](const TextField *field) {
        const std::optional<qint64> value = count(field->text(), &ok);
        all = all && ok;
        return value;
    };
    ResultFilter f;
    f.followersMin = countOf(c.followersMin);
    f.followersMax = countOf(c.followersMax);
    f.friendsMin = countOf(c.friendsMin);
    f.friendsMax = countOf(c.friendsMax);
    f.updatesMin = countOf(c.updatesMin);
    f.updatesMax = countOf(c.updatesMax);
    f.days = countOf(c.days);
    f.perDayMin = perDay(c.perDayMin->text(), &ok);
    all = all && ok;
    f.perDayMax = perDay(c.perDayMax->text(), &ok);
    all = all && ok;
    if (!all)
        return std::nullopt;
    f.defaultImage = yesNo(c.defaultImage);
    f.hasUrl = yesNo(c.hasUrl);
    f.followersVsFriends = compare(c.followersVsFriends);
    f.lastTweet = compare(c.lastTweet);
    f.hidePrivate = c.hidePrivate->isChecked();
    const std::span<const char *const> codes = Layout::languageCodes();
    const int language = c.language->currentIndex();
    if (language > 0 && language < int(codes.size()))
        f.lang = QString::fromLatin1(codes[size_t(language)]);
    if (orderRow >= 0 && orderRow <= int(ResultFilter::Order::Location))
        f.order = ResultFilter::Order(orderRow);
    return f;
}

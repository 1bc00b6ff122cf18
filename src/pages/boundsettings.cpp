/*
 * Moves account setting values between SettingsBinding's table and the controls of built pages.
 * find locates the control bound to a row's key across the given pages. apply and read convert one
 * value to or from a control according to the row's kind. show and collect walk every row of the
 * table in order, starting from the values parsed from the stored text by SettingsBinding::load,
 * and collect hands the result to SettingsBinding::save.
 */
#include "pages/boundsettings.h"

#include "platform/widgets/layoutbuilder.h"
#include "platform/widgets/timecontrol.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace BoundSettings {

namespace {
using SettingsBinding::Kind;
using SettingsBinding::Row;
using SettingsBinding::Value;

// Pages are searched in order and the first widget found is returned. A page with a null map, or
// whose map has no widget under the bound name, is passed over, so a key bound only on a page not
// yet built yields null.
QWidget *find(const std::vector<PageControls> &pages, const Row &row)
{
    for (const PageControls &page : pages)
        for (const BoundControl &bound : page.bound)
            if (page.map && qstrcmp(bound.key, row.key) == 0)
                if (QWidget *w = page.map->widget(QString::fromLatin1(bound.name)))
                    return w;
    return nullptr;
}
} // namespace

bool apply(QWidget *control, const Row &row, const Value &value)
{
    // The control's signals are blocked while the value is set, so putting a stored value in does
    // not fire the handlers that react to a user's change.
    const QSignalBlocker block(control);
    switch (row.kind) {
    case Kind::Check:
        if (auto *box = qobject_cast<QCheckBox *>(control)) {
            // Precondition: the value holds the alternative of the row's kind. The cast checks
            // only the control, and std::get throws std::bad_variant_access on a mismatch.
            box->setChecked(std::get<bool>(value));
            return true;
        }
        return false;
    case Kind::Text:
        if (auto *field = qobject_cast<QLineEdit *>(control)) {
            field->setText(std::get<QString>(value));
            return true;
        }
        return false;
    case Kind::Popup:
        if (auto *popup = qobject_cast<QComboBox *>(control)) {
            popup->setCurrentIndex(std::get<int>(value));
            return true;
        }
        return false;
    case Kind::Time:
        if (auto *time = qobject_cast<TimeControl *>(control)) {
            time->setTime(std::get<QTime>(value));
            return true;
        }
        return false;
    }
    // Reached only for a kind outside the four cases above.
    return false;
}

std::optional<Value> read(const QWidget *control, const Row &row)
{
    switch (row.kind) {
    case Kind::Check:
        if (const auto *box = qobject_cast<const QCheckBox *>(control))
            return Value(box->isChecked());
        break;
    case Kind::Text:
        if (const auto *field = qobject_cast<const QLineEdit *>(control))
            return Value(field->text());
        break;
    case Kind::Popup:
        if (const auto *popup = qobject_cast<const QComboBox *>(control))
            return Value(popup->currentIndex());
        break;
    case Kind::Time:
        if (const auto *time = qobject_cast<const TimeControl *>(control))
            return Value(QTime(time->time().hour(), time->time().minute()));
        break;
    }
    return std::nullopt;
}

void show(const std::vector<PageControls> &pages, const QHash<QString, QString> &stored)
{
    const QList<Value> values = SettingsBinding::load(stored);
    const std::span<const Row> rows = SettingsBinding::rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (QWidget *control = find(pages, rows[i]))
            (void)apply(control, rows[i], values[qsizetype(i)]);
}

AccountSettings::Pairs collect(const std::vector<PageControls> &pages, const QHash<QString, QString> &stored)
{
    QList<Value> values = SettingsBinding::load(stored);
    const std::span<const Row> rows = SettingsBinding::rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QWidget *control = find(pages, rows[i]);
        // A row with no built control, or whose control is of another kind, keeps the value parsed
        // from the stored text or its default, so it is saved unchanged.
        if (const std::optional<Value> shown = control ? read(control, rows[i]) : std::nullopt)
            values[qsizetype(i)] = *shown;
    }
    return SettingsBinding::save(values);
}

} // namespace BoundSettings

#pragma once
#include "account/accountsettings.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QTime>

#include <optional>
#include <span>
#include <variant>

// The account settings that the work pages show and edit: one table of
// setting key and conversion kind, in a fixed order that both directions
// walk. The conversions live here, apart from the widgets, so that they are
// tested without a window. Which control shows a key is the pages' business:
// each page that shows some binds its controls to their keys beside its
// layout table (pages/boundsettings.h), and only moves a Value into or out
// of a control.
//
// Loading never fails: a stored text that is malformed for its kind (a time
// that is not hour:minute, a pop-up row that the menu does not have) and a key
// without a value give the control's default, the value a new account gets
// (AccountSettings::defaults). A check box shows what the worker reads from
// its text: checked for "true" in any letter case, unchecked for any other
// text and for a key without a value. Texts are taken as stored. Saving gives every key's text, for one
// transaction (AccountSettings::saveSettings).
//
// Thread: any (pure functions over immutable data).
namespace SettingsBinding {

enum class Kind {
    Check, // check box: "true" / "false"
    Text,  // text field: the text as typed
    Popup, // pop-up menu: the chosen row's index (-1: none chosen)
    Time,  // time picker: "H:M", no leading zeros
};

struct Row
{
    const char *key;
    Kind kind;
    int popupRows = 0; // Popup: the number of rows of the menu
};

// The 35 bound settings, in order.
std::span<const Row> rows();

// A control's value: bool (Check), QString (Text), int (Popup), QTime (Time).
using Value = std::variant<bool, QString, int, QTime>;

// The value of a stored text; nullopt when the text is malformed for the kind.
std::optional<Value> parse(const Row &row, const QString &stored);
// The stored text of a value (of the row's kind).
QString format(const Row &row, const Value &value);
// The row's default: the new-account value of its key.
Value defaultValue(const Row &row);

// The values of every row, in order, from stored settings (a cache
// snapshot); a missing or malformed text gives the default (a check box:
// unchecked).
QList<Value> load(const QHash<QString, QString> &stored);
// The key and text of every row, in order, from the controls' values.
AccountSettings::Pairs save(const QList<Value> &values);

} // namespace SettingsBinding

#pragma once
// The controls of the bound account settings (SettingsBinding's table),
// wherever the pages that hold them are built: the values go into the
// controls when an account is shown and come out of them when it is saved.
//
// Pages are built when first shown, so a bound control may not exist yet:
// showing skips it (its page is filled when it is built), collecting takes
// the stored text for it, so a save never overwrites a setting the user
// could not see.
//
// Thread: GUI thread only.
#include "account/settingsbinding.h"

#include <QHash>
#include <vector>

class ControlMap;
class QWidget;

namespace BoundSettings {

// Puts a value into its control; false when the control is of another kind.
bool apply(QWidget *control, const SettingsBinding::Row &row, const SettingsBinding::Value &value);
// The value a control shows; nullopt when it is of another kind.
std::optional<SettingsBinding::Value> read(const QWidget *control, const SettingsBinding::Row &row);

// Every bound control found in `maps` shows its setting from `stored`
// (a malformed or missing text shows the default).
void show(const std::vector<const ControlMap *> &maps, const QHash<QString, QString> &stored);
// Every bound key with its text, in the table's order: from its control
// where `maps` holds one, else from `stored`, else the default.
AccountSettings::Pairs collect(const std::vector<const ControlMap *> &maps,
                               const QHash<QString, QString> &stored);

} // namespace BoundSettings

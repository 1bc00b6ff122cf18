#pragma once
// The controls of the bound account settings (SettingsBinding's table),
// wherever the pages that hold them are built: the values go into the
// controls when an account is shown and come out of them when it is saved.
// Each page says which of its controls shows which key
// (Page::boundSettings(), beside its layout table); the account layer knows
// the keys only.
//
// Pages are built when first shown, so a bound control may not exist yet:
// showing skips it (its page is filled when it is built), collecting takes
// the stored text for it, so a save never overwrites a setting the user
// could not see.
//
// Thread: GUI thread only.
#include "account/settingsbinding.h"
#include "pages/boundcontrol.h"

#include <QHash>
#include <span>
#include <vector>

class ControlMap;
class QWidget;

namespace BoundSettings {

// Puts a value into its control; false when the control is of another kind.
bool apply(QWidget *control, const SettingsBinding::Row &row, const SettingsBinding::Value &value);
// The value a control shows; nullopt when it is of another kind.
std::optional<SettingsBinding::Value> read(const QWidget *control, const SettingsBinding::Row &row);

// A built page's controls and the settings they show.
struct PageControls
{
    const ControlMap *map = nullptr;
    std::span<const BoundControl> bound;
};

// Every bound control of `pages` shows its setting from `stored` (a
// malformed or missing text shows the default).
void show(const std::vector<PageControls> &pages, const QHash<QString, QString> &stored);
// Every bound key with its text, in the table's order: from its control
// where `pages` hold one, else from `stored`, else the default.
AccountSettings::Pairs collect(const std::vector<PageControls> &pages, const QHash<QString, QString> &stored);

} // namespace BoundSettings

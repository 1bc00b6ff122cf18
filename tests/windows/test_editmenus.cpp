// The text fields and areas of the secondary windows that offer the Edit menu
// show the menu bar's own Edit menu on a contextual click, and those that do
// not show no menu.
#include "app/frmerror.h"
#include "platform/task.h"
#include "platform/widgets/editmenu.h"
#include "support/contextualclick.h"
#include "windows/frmhelp.h"
#include "windows/frmlocation.h"
#include "windows/frmmp3.h"
#include "windows/frmsetuser.h"
#include "windows/frmupdate.h"
#include "windows/frmurl.h"
#include "windows/frmurlsettings.h"

#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// Each listed field gets a contextual click, and the popup that opens must be this test's one Edit
// menu, or no popup at all for a field that does not offer it.
TEST(WindowEditMenus, TheFieldsThatOfferItShowTheOneEditMenu)
{
    QMenu menu;
    // The popup is compared by address with this menu, so a field that built its own copy of an
    // Edit menu would fail.
    EditMenu::build(&menu);
    // Declared before the windows, the task list outlives the final deletes that remove the
    // windows using it.
    TaskList tasks;
    // A QPointer turns null if its window is destroyed elsewhere; deleting its null data() at the
    // end then does nothing.
    std::vector<QPointer<QWidget>> windows;
    // Window, field, whether it offers the Edit menu.
    std::vector<std::tuple<std::string, QWidget *, bool>> fields;
    // Each name is prefixed with its window, so a failure's trace reads like "frmurl.TextField2".
    const auto add = [&](const std::string &window, const ControlMap &map,
                         std::initializer_list<std::pair<const char *, bool>> names) {
        for (const auto &[name, offers] : names)
            fields.emplace_back(window + "." + name, map.widget(QString::fromLatin1(name)), offers);
    };

    // The windows from shared() are listed like the ones made with new, so they are deleted with
    // them at the end.
    frmhelp &help = frmhelp::shared(nullptr);
    windows.emplace_back(&help);
    add("frmhelp", help.controls(), {{"TextField1", true}});
    frmupdate &update = frmupdate::shared(nullptr, {});
    windows.emplace_back(&update);
    add("frmupdate", update.controls(), {{"TextField1", true}});
    auto *url = new frmurl(nullptr, tasks, {});
    windows.emplace_back(url);
    add("frmurl", url->controls(), {{"TextField1", true}, {"TextField2", true}, {"TextField3", true}});
    auto *settings = new frmurlsettings(nullptr, {});
    windows.emplace_back(settings);
    add("frmurlsettings", settings->controls(), {{"TextField1", true}, {"TextField2", true}});
    auto *mp3 = new frmmp3(nullptr, tasks);
    windows.emplace_back(mp3);
    add("frmmp3", mp3->controls(),
        {{"TextField1", true},
         {"TextField2", true},
         {"TextField3", true},
         {"TextField4", true},
         {"TextField5", true}});
    auto *location = new frmlocation(tasks);
    windows.emplace_back(location);
    add("frmlocation", location->controls(), {{"TextField1", true}});
    auto *rename = new frmsetuser({});
    windows.emplace_back(rename);
    add("frmsetuser", rename->controls(), {{"TextField1", true}, {"TextField2", true}});

    // The error report's description has none.
    frmError &report = frmError::shared();
    windows.emplace_back(&report);
    // The report's description area is taken from its c member, not from a control map, and must
    // show no popup.
    fields.emplace_back("frmError.TextArea2", static_cast<QWidget *>(report.c.descriptionArea), false);

    for (const auto &[name, control, offers] : fields) {
        SCOPED_TRACE(name);
        // A null control would make the click below meaningless, so the case stops here.
        ASSERT_TRUE(control);
        EXPECT_EQ(popupAfterContextualClick(control), offers ? &menu : nullptr);
    }
    for (const QPointer<QWidget> &w : windows)
        delete w.data();
}

// The layout walk over every table outside the main window: the secondary
// and tool windows, the authorization, rename, closing, error and profile
// download windows, and the user lists' view and cards of every role. Each
// window's tables are built alone over a root of the window's design size.
#include "app/frmclosing.h"
#include "app/frmerror.h"
#include "lists/userlistview.h"
#include "lists/userrowcard.h"
#include "pages/profilerefresh.h"
#include "support/layoutwalk.h"
#include "support/messagerecorder.h"
#include "windows/frmchars.h"
#include "windows/frmhelp.h"
#include "windows/frmlocation.h"
#include "windows/frmmp3.h"
#include "windows/frmoauth.h"
#include "windows/frmoauth1.h"
#include "windows/frmsetuser.h"
#include "windows/frmupdate.h"
#include "windows/frmurl.h"
#include "windows/frmurlhistory.h"
#include "windows/frmurlsettings.h"
#include "windows/shortenerpanel.h"

#include <string>

namespace {

struct WindowTables
{
    std::string window;
    QSize designSize;
    std::vector<ControlRow> rows; // the window's tables in the order it builds them
};

template <class Window> WindowTables tablesOf(const char *name, std::span<const ControlRow> before = {})
{
    std::vector<ControlRow> rows(before.begin(), before.end());
    const std::span<const ControlRow> own = Window::rows();
    rows.insert(rows.end(), own.begin(), own.end());
    return {name, Window::kDesignSize, std::move(rows)};
}

std::vector<WindowTables> everyWindow()
{
    std::vector<WindowTables> out = {
        tablesOf<frmChars>("frmChars"),
        tablesOf<frmhelp>("frmhelp"),
        tablesOf<frmlocation>("frmlocation"),
        tablesOf<frmmp3>("frmmp3"),
        tablesOf<frmupdate>("frmupdate"),
        tablesOf<frmurl>("frmurl", ShortenerPanel::rows()),
        tablesOf<frmurlhistory>("frmurlhistory"),
        tablesOf<frmurlsettings>("frmurlsettings", ShortenerPanel::rows()),
        tablesOf<frmoauth>("frmoauth"),
        tablesOf<frmoauth1>("frmoauth1"),
        tablesOf<frmsetuser>("frmsetuser"),
        tablesOf<frmclosing>("frmclosing"),
        tablesOf<frmError>("frmError"),
        tablesOf<ProfileRefreshWindow>("frmloading"),
    };
    for (int role = 0; role <= int(ListRole::FollowBackCandidates); ++role) {
        const std::string suffix = " of role " + std::to_string(role);
        out.push_back({"user list" + suffix, UserListView::kDesignSize, userListViewLayout(ListRole(role))});
        out.push_back({"user card" + suffix, UserRowCard::kDesignSize, userRowCardLayout(ListRole(role))});
    }
    return out;
}

} // namespace

TEST(WindowLayoutTables, EveryTableIsSoundAndEveryControlFollowsItsAnchors)
{
    int controls = 0;
    for (const WindowTables &tables : everyWindow()) {
        SCOPED_TRACE(tables.window);
        QWidget root;
        ControlMap map(&root, tables.designSize);
        map.setTextResolver([](const QString &key) { return Text::get(key); });
        // The window's own controls stand in as plain widgets: the walk
        // looks at places, not at what the controls do.
        for (const ControlRow &row : tables.rows)
            if (row.kind == Kind::Custom)
                map.addFactory(row.className, [](QWidget *parent) { return new QWidget(parent); });
        map.build(tables.rows);
        root.show();
        // The tables are built alone, without their windows' handlers: the
        // walks over the windows as built check the events.
        controls += LayoutWalk::walk({&map}, &root, tables.designSize + QSize(200, 100),
                                     LayoutWalk::Wiring::NamesOnly);
    }
    EXPECT_GT(controls, 150);
}

// Every event that the profile refresh window's table lists reaches a handler
// in the window as the program opens it (here for an account it cannot use,
// so that it goes again at once).
TEST(WindowLayoutTables, EveryListedEventOfTheProfileRefreshWindowReachesAHandler)
{
    QWidget parent;
    bool checked = false;
    DownloadRequest request;
    request.ids = {QStringLiteral("12")};
    QStringList told;
    MessageRecorder recorder(told);
    recorder.onShow = [&](const QString &) {
        const auto *window = parent.findChild<ProfileRefreshWindow *>();
        ASSERT_TRUE(window);
        EXPECT_GT(window->controls().names().size(), 0);
        EXPECT_EQ(LayoutWalk::unwiredEvents(window->controls()), QStringList());
        LayoutWalk::checkEvents(window->controls(), LayoutWalk::Wiring::Checked);
        checked = true;
    };
    ProfileRefreshWindow::run(&parent, SearchAccount{}, std::move(request), [](bool) {});
    EXPECT_TRUE(checked);
}

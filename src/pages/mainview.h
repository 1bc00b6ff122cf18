#pragma once
// The main view of the shown account (Screen::MainView): the side panel at
// the left and the work pages' panel at the right. It owns
// the work pages' registry: a side-panel click shows a page through it, and
// an account switch reaches every built work page through it.
//
// The account's bound settings (SettingsBinding) live in controls spread over
// the work pages (each page's boundSettings()). Once the shown account's session is ready they show its
// values (a page built later gets them when it is built), the side panel's
// first category is titled with its login and the automation nodes show its
// switches. Until then the first category names the account, the controls
// show the new-account values and the work pages are greyed (for good when
// the account's file cannot be opened), so nothing of the account shown
// before stays and no edit is lost. save() writes them back in one
// transaction: before every side-panel click, before the window leaves the
// main view or shows another account, and at shutdown. With no account
// shown, or before its session is ready, nothing is written. The logo above the side panel opens the
// program's web site.
#include "pages/boundsettings.h"
#include "pages/page.h"
#include "pages/pageregistry.h"

#include <memory>

class Canvas;
class Navrail;
class NavrailFactory;
class NavrailNode;
class PagePanel;

class MainViewPage final : public Page
{
    Q_OBJECT
public:
    explicit MainViewPage(const PageSetup &setup);
    ~MainViewPage() override;
    static std::span<const ControlRow> rows(); // mainview_layout.cpp

    // Creates the side panel from the plug-in's factory in its slot, with its
    // six categories and 27 nodes. Returns the existing panel on a second
    // call; null when the factory is null or makes no control.
    Navrail *createNavrail(NavrailFactory *factory);
    Navrail *navrail() const { return m_navrail; }
    // Sets the picture of one node (0-based category and node) and redraws.
    void changeicon(int category, int node, const QString &picture);

    PageRegistry &workPages() { return *m_workPages; }
    // Shows a work page (Nav::WorkPage) after the shown one saved.
    void showWorkPage(int value) { m_workPages->show(value); }
    // A click on the side-panel node of catalogue key `key` (Nav::Node): the
    // account's bound settings are written first, then the node's page is
    // shown (Nav::openNodeByKey). False when no node has that key.
    bool openNodeByKey(QStringView key);
    // A click on a node of the side panel: the same for the node's key, its
    // item data, whatever caption it shows.
    void openClickedNode(const std::shared_ptr<NavrailNode> &node);

    void accountSwitched(AccountSession *session) override;
    // The bound settings, the automation nodes and the proxy list are read
    // anew; a session not ready yet shows them when it is (as on a switch).
    void accountReopened() override;
    // The shown work page saves, then the bound settings are written.
    void save() override;
    // Writes the bound settings of the shown account (one transaction); a
    // refused write is told. Nothing without a ready session.
    void saveUserSettings();

    struct Controls
    {
        QWidget *sidePanelSlot = nullptr; // where the plug-in's side panel goes
        PagePanel *workPanel = nullptr;   // one page per work page
        Canvas *logoIcon = nullptr;
        void bind(const ControlMap &map); // mainview_layout.cpp
    } c;

private:
    class Events;
    // Adds the plug-in's side panel to the controls, in its slot's place
    // (mainview_layout.cpp).
    void placeSidePanel(QWidget *panel);
    void fillSidePanel();
    bool openHomePage(int x, int y);
    // Shows the session's account: bound settings, the first category's
    // title, the automation nodes; while it opens, its login only, with the
    // work pages greyed (loadUserSettings() again once it is ready).
    void followSession();
    void loadUserSettings();
    // Every built work page's controls and the settings they show.
    std::vector<BoundSettings::PageControls> workControls() const;

    std::unique_ptr<PageRegistry> m_workPages;
    NavrailFactory *m_factory = nullptr;
    Navrail *m_navrail = nullptr;
    std::unique_ptr<Events> m_events;
    QMetaObject::Connection m_ready; // the shown session's ready(), while it opens
};

#pragma once
// The main view of the shown account (Screen::MainView): the side panel
// Navrail1 at the left and the work pages (PagePanel2) at the right. It owns
// the work pages' registry: a side-panel click shows a page through it, and
// an account switch reaches every built work page through it.
#include "pages/page.h"
#include "pages/pageregistry.h"

#include <memory>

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

    void accountSwitched(AccountSession *session) override;
    void save() override;

    struct Controls
    {
        QWidget *Navrail1Slot = nullptr;
        PagePanel *PagePanel2 = nullptr;
        void bind(const ControlMap &map);
    } c;

private:
    class Events;
    void Navrail1_Open();
    void Navrail1_NodeMouseUp(const std::shared_ptr<NavrailNode> &node);

    std::unique_ptr<PageRegistry> m_workPages;
    NavrailFactory *m_factory = nullptr;
    Navrail *m_navrail = nullptr;
    std::unique_ptr<Events> m_events;
};

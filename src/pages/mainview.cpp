#include "pages/mainview.h"

#include "navrail/navrailapi.h"
#include "pages/navigation.h"
#include "pages/pagelist.h"
#include "platform/widgets/layouttable.h"
#include "platform/widgets/pagepanel.h"
#include "platform/widgets/pictures.h"

namespace {
constexpr QColor kNavrailBack(0x69, 0xA6, 0xE3);
} // namespace

// Sends the side panel's node clicks to the page.
class MainViewPage::Events final : public NavrailEvents
{
public:
    explicit Events(MainViewPage *page) : m_page(page) {}
    void NodeMouseUp(const std::shared_ptr<NavrailNode> &node) override { m_page->Navrail1_NodeMouseUp(node); }

private:
    MainViewPage *m_page;
};

void MainViewPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND(Navrail1Slot);
    BIND(PagePanel2);
}

MainViewPage::MainViewPage(const PageSetup &setup) : Page(setup)
{
    build(rows());
    c.bind(controls());
    m_workPages = std::make_unique<PageRegistry>(c.PagePanel2, Nav::kWorkPanelRect, &context(), Nav::titleRows);
    m_workPages->setSession(setup.session);
    registerWorkPages(*m_workPages);
    m_workPages->ensure(c.PagePanel2->value());
}

MainViewPage::~MainViewPage()
{
    if (m_navrail)
        m_navrail->setEventHandler(nullptr);
}

void MainViewPage::accountSwitched(AccountSession *session)
{
    Page::accountSwitched(session);
    m_workPages->setSession(session);
}

void MainViewPage::save()
{
    m_workPages->saveShown();
}

Navrail *MainViewPage::createNavrail(NavrailFactory *factory)
{
    if (m_navrail || !factory)
        return m_navrail;
    Navrail *panel = factory->CreateControl(QStringLiteral("Navrail"), c.Navrail1Slot);
    if (!panel)
        return nullptr;
    m_factory = factory;
    panel->setOSXCategoryStyle(2);  // shaded frame around each category
    panel->setOSXBackColorStyle(1); // custom background colour
    panel->setOS9BackColorStyle(1);
    panel->setWinBackColorStyle(1);
    panel->setLinuxBackColorStyle(1);
    panel->setOSXBackColor(kNavrailBack);
    panel->setOS9BackColor(kNavrailBack);
    panel->setWinBackColor(kNavrailBack);
    panel->setLinuxBackColor(kNavrailBack);
    panel->setDrawBorder(true);
    panel->setOSXHeaderHitTest(0); // a press anywhere in a header band toggles it
    panel->setOS9HeaderHitTest(0);
    QWidget *w = panel->widget();
    // Enabled: a disabled widget gets no clicks, and the page navigation
    // rests on the panel's node clicks.
    w->setEnabled(true);
    w->setFocusPolicy(Qt::StrongFocus);
    w->setToolTip(QString());
    controls().add(QStringLiteral("Navrail1"), w, controls().windowRect(QStringLiteral("Navrail1Slot")),
                   AnchorLeft | AnchorTop | AnchorRight | AnchorBottom);
    w->show();
    m_events = std::make_unique<Events>(this);
    panel->setEventHandler(m_events.get());
    m_navrail = panel;
    Navrail1_Open();
    return panel;
}

void MainViewPage::Navrail1_Open()
{
    for (int i = 0; i < int(Nav::categories().size()); ++i) {
        const Nav::Category &category = Nav::categories()[i];
        std::shared_ptr<NavrailCategory> item = m_factory->CreateCategory(Nav::caption(category), category.expanded);
        m_navrail->AddCategory(item);
        for (const Nav::Node *node : Nav::nodesOf(i))
            item->AddNode(m_factory->CreateNode(
                Nav::caption(*node), node->picture ? Pictures::get(QString::fromLatin1(node->picture)) : QPixmap()));
    }
}

void MainViewPage::changeicon(int category, int node, const QString &picture)
{
    if (!m_navrail)
        return;
    const auto categories = m_navrail->Categories();
    if (category < 0 || category >= categories->Count())
        return;
    const auto nodes = categories->GetAt(category)->Nodes();
    if (node < 0 || node >= nodes->Count())
        return;
    nodes->GetAt(node)->setImage(Pictures::get(picture));
    m_navrail->Refresh();
}

void MainViewPage::Navrail1_NodeMouseUp(const std::shared_ptr<NavrailNode> &node)
{
    if (node)
        Nav::openNode(*m_workPages, node->Text());
}

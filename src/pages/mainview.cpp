#include "pages/mainview.h"

#include "account/settingsbinding.h"
#include "navrail/navrailapi.h"
#include "pages/boundsettings.h"
#include "pages/contentpages.h"
#include "pages/makerpages.h"
#include "pages/navigation.h"
#include "pages/pagelist.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/eventhooks.h"
#include "platform/widgets/pagepanel.h"
#include "platform/widgets/pictures.h"
#include "text/catalogue.h"
#include "worker/accountsession.h"

namespace {
constexpr QColor kNavrailBack(0x69, 0xA6, 0xE3);

// The stored texts of the bound settings of a ready session.
QHash<QString, QString> boundStored(AccountSession &session)
{
    QHash<QString, QString> stored;
    for (const SettingsBinding::Row &row : SettingsBinding::rows()) {
        const QString key = QString::fromLatin1(row.key);
        stored.insert(key, session.setting(key));
    }
    return stored;
}
} // namespace

// Sends the side panel's node clicks to the page.
class MainViewPage::Events final : public NavrailEvents
{
public:
    explicit Events(MainViewPage *page) : m_page(page) {}
    void NodeMouseUp(const std::shared_ptr<NavrailNode> &node) override { m_page->openClickedNode(node); }

private:
    MainViewPage *m_page;
};

MainViewPage::MainViewPage(const PageSetup &setup) : Page(setup)
{
    build(rows());
    c.bind(controls());
    m_workPages =
        std::make_unique<PageRegistry>(c.workPanel, Nav::kWorkPanelRect, &context(), Nav::titleRows);
    m_workPages->setSession(setup.session);
    registerWorkPages(*m_workPages);
    // A page built while an account is shown starts with its values.
    connect(m_workPages.get(), &PageRegistry::pageBuilt, this, [this](Page *page) {
        AccountSession *s = session();
        if (s && s->isReady())
            BoundSettings::show({{&page->controls(), page->boundSettings()}}, boundStored(*s));
        else if (s)
            BoundSettings::show({{&page->controls(), page->boundSettings()}}, {}); // nothing read yet
    });
    m_workPages->ensure(c.workPanel->value());
    EventHooks::onMouseDown(c.logoIcon, [this](int x, int y, bool) { return openHomePage(x, y); });
}

bool MainViewPage::openHomePage(int, int)
{
    openUrl(MakerPages::home());
    return false;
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
    followSession();
}

void MainViewPage::accountReopened()
{
    m_workPages->reopenSession();
    followSession();
}

void MainViewPage::followSession()
{
    disconnect(m_ready);
    AccountSession *shown = session();
    if (shown && !shown->isReady())
        m_ready = connect(shown, &AccountSession::ready, this, [this] {
            disconnect(m_ready);
            loadUserSettings();
        });
    loadUserSettings();
}

void MainViewPage::loadUserSettings()
{
    AccountSession *shown = session();
    // An account still opening has nothing read yet: the side panel names it
    // at once, and nothing of the account shown before stays on screen (its
    // name, its switches, its values). Its work pages stay greyed until its
    // values are read, so that no edit is made that could not be saved; a
    // file that cannot be opened keeps them greyed (the program tells why).
    const bool ready = !shown || shown->isReady();
    if (m_navrail && m_navrail->Categories()->Count() > 0)
        m_navrail->Categories()->GetAt(0)->setText(shown ? shown->login()
                                                         : Nav::caption(Nav::categories().front()));
    for (const ContentPages::AutomationNode &node : ContentPages::automationNodes())
        ContentPages::markNode(context(), node.page,
                               shown && ready && shown->flag(QString::fromLatin1(node.key)));
    // With none shown (or none read yet) the controls show the new-account
    // values.
    BoundSettings::show(workControls(), shown && ready ? boundStored(*shown) : QHash<QString, QString>());
    c.workPanel->setEnabled(ready);
    if (m_navrail)
        m_navrail->Refresh();
}

void MainViewPage::save()
{
    m_workPages->saveShown();
    saveUserSettings();
}

void MainViewPage::saveUserSettings()
{
    AccountSession *shown = session();
    if (!shown || !shown->isReady())
        return;
    // Only what the user changed is written: a side-panel click with nothing
    // changed writes nothing, so the account's file stays as it was (a write
    // would also drop the reader's cache of the lists).
    const QHash<QString, QString> stored = boundStored(*shown);
    AccountSettings::Pairs changed = BoundSettings::collect(workControls(), stored);
    changed.removeIf([&stored](const auto &pair) {
        const auto it = stored.find(pair.first);
        return it != stored.end() && *it == pair.second;
    });
    if (changed.empty())
        return;
    // Queued on the account's ordered path behind the writes before it;
    // the window goes on at once. The session shows the values meanwhile.
    const QPointer<AccountSession> on(shown);
    shown->saveSettings(changed, this, [this, on](const DbStatus &status) {
        if (!status) {
            tell(Text::get(u"App.kSettingsNotSaved").arg(status.error().message()));
            return;
        }
        // The worker draws its countdown targets from the saved delays.
        if (on)
            on->request(AccountSession::Request::Delays);
    });
}

std::vector<BoundSettings::PageControls> MainViewPage::workControls() const
{
    std::vector<BoundSettings::PageControls> pages;
    for (Page *page : m_workPages->built())
        pages.push_back({&page->controls(), page->boundSettings()});
    return pages;
}

Navrail *MainViewPage::createNavrail(NavrailFactory *factory)
{
    if (m_navrail || !factory)
        return m_navrail;
    Navrail *panel = factory->CreateControl(QStringLiteral("Navrail"), c.sidePanelSlot);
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
    placeSidePanel(w);
    w->show();
    m_events = std::make_unique<Events>(this);
    panel->setEventHandler(m_events.get());
    m_navrail = panel;
    fillSidePanel();
    return panel;
}

void MainViewPage::fillSidePanel()
{
    for (int i = 0; i < int(Nav::categories().size()); ++i) {
        const Nav::Category &category = Nav::categories()[i];
        std::shared_ptr<NavrailCategory> item =
            m_factory->CreateCategory(Nav::caption(category), category.expanded);
        m_navrail->AddCategory(item);
        // A node carries its key, by which a click finds it: its caption may change.
        for (const Nav::Node *node : Nav::nodesOf(i))
            item->AddNode(m_factory->CreateNode(
                Nav::caption(*node),
                node->picture ? Pictures::get(QString::fromLatin1(node->picture)) : QPixmap(),
                QString::fromLatin1(node->key)));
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

void MainViewPage::openClickedNode(const std::shared_ptr<NavrailNode> &node)
{
    if (node)
        openNodeByKey(node->ItemData().toString());
}

bool MainViewPage::openNodeByKey(QStringView key)
{
    saveUserSettings();
    return Nav::openNodeByKey(*m_workPages, key);
}

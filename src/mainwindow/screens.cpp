/*
 * Builds the window frame and every screen from their control tables into one ControlMap over the
 * root widget, then connects each control's signal or event hook to a member of one shared
 * ScreenHandlers. Each connection goes through a small lambda that reads the handler member at
 * call time, so a handler filled in after building still takes effect and an empty one is skipped.
 * The side panel is made later by createNavrail() from the plug-in factory, and its node clicks
 * arrive through an adapter that holds the same handlers. open() then raises the creation and open
 * events once, after the handlers are set.
 */
#include "mainwindow/screens.h"

#include "mainwindow/layout_frame.h"
#include "mainwindow/layout_screens.h"
#include "navrail/navrailapi.h"
#include "platform/widgets/pagepanel.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/stylegrid.h"
#include "text/catalogue.h"

#include <QCheckBox>
#include <QLineEdit>

// The pictures are compiled into this library; referring to their resource
// here links them in wherever the screens are used.
static void linkPictureResources()
{
    Q_INIT_RESOURCE(plumora);
}

// Sends the side panel's node clicks to the handlers.
class NavrailEventsAdapter final : public NavrailEvents
{
public:
    // Shares the ScreenHandlers object with MainScreens, so a handler assigned later through
    // handlers() is seen here on the next click.
    explicit NavrailEventsAdapter(std::shared_ptr<ScreenHandlers> handlers) : m_handlers(std::move(handlers))
    {
    }
    void NodeMouseUp(const std::shared_ptr<NavrailNode> &node) override
    {
        // An empty NodeEvent is skipped rather than called, since calling an empty std::function
        // throws.
        if (m_handlers->Navrail1_NodeMouseUp)
            m_handlers->Navrail1_NodeMouseUp(node);
    }

private:
    std::shared_ptr<ScreenHandlers> m_handlers;
};

namespace {
using H = ScreenHandlers;

// Used for all four platform background colours of the side panel.
constexpr QColor kNavrailBack(0x69, 0xA6, 0xE3);

// Calls a handler that may still be empty.
auto call(const std::shared_ptr<H> &h, H::Action H::*slot)
{
    return [h, slot] {
        if (const H::Action &f = (*h).*slot)
            f();
    };
}

// Same late lookup for press handlers; an empty one yields false, so the control keeps its own
// press handling.
auto callMouseDown(const std::shared_ptr<H> &h, H::MouseDown H::*slot)
{
    return [h, slot](int x, int y, bool contextual) {
        const H::MouseDown &f = (*h).*slot;
        return f ? f(x, y, contextual) : false;
    };
}
} // namespace

// Asks Text::contains first, so displayText is only consulted for keys the catalogue has.
QString layoutText(const QString &key)
{
    return Text::contains(key) ? Text::displayText(key) : QString();
}

// Order matters: the object name must be set for of() to find it, the resolver before any build so
// texts are looked up, the frame rows before the screen tables because those need PagePanel1, and
// wire() last because it finds every control by name.
MainScreens::MainScreens(QWidget *root) : QObject(root), m_controls(root)
{
    setObjectName(QStringLiteral("MainScreens"));
    linkPictureResources();
    // The minimum size is the 800 x 530 design size.
    root->setMinimumSize(800, 530);
    m_controls.setTextResolver(layoutText);
    m_controls.build(Layout::frameRows());
    for (std::span<const ControlRow> table : Layout::screenTables())
        m_controls.build(table);
    wire();
}

// The panel keeps a plain pointer to the adapter in m_navrailEvents, which is destroyed with the
// members after this body; clearing it first leaves the panel without a stale handler.
MainScreens::~MainScreens()
{
    if (m_navrail)
        m_navrail->setEventHandler(nullptr);
}

// Finds the object by the name set in the constructor, among the root's direct children only.
MainScreens *MainScreens::of(const QWidget *root)
{
    return root ? root->findChild<MainScreens *>(QStringLiteral("MainScreens"), Qt::FindDirectChildrenOnly)
                : nullptr;
}

// The constructor is private, so this friend is the only way to build one; the root, as QObject
// parent, owns the result.
MainScreens *buildMainScreens(QWidget *root)
{
    return new MainScreens(root);
}

void MainScreens::wire()
{
    const std::shared_ptr<H> &h = m_handlers;
    const ControlMap &c = m_controls;

    // `this` is the context of every connection, so they are dropped when MainScreens is
    // destroyed.
    connect(c.get<PagePanel>("PagePanel1"), &PagePanel::Change, this, call(h, &H::PagePanel1_Change));
    connect(c.get<QPushButton>("PushButton2"), &QPushButton::clicked, this, call(h, &H::PushButton2_Action));

    const std::pair<const char *, H::Action H::*> buttons[] = {
        {"PictureButton24", &H::PictureButton24_Action}, {"PictureButton95", &H::PictureButton95_Action},
        {"PictureButton77", &H::PictureButton77_Action}, {"PictureButton23", &H::PictureButton23_Action},
        {"PictureButton19", &H::PictureButton19_Action}, {"PictureButton20", &H::PictureButton20_Action},
        {"PictureButton22", &H::PictureButton22_Action}, {"PictureButton18", &H::PictureButton18_Action},
        {"PictureButton42", &H::PictureButton42_Action}, {"PictureButton43", &H::PictureButton43_Action},
        {"PictureButton17", &H::PictureButton17_Action}, {"PictureButton16", &H::PictureButton16_Action},
        {"PictureButton15", &H::PictureButton15_Action}, {"PictureButton3", &H::PictureButton3_Action},
        {"PictureButton14", &H::PictureButton14_Action}, {"PictureButton57", &H::PictureButton57_Action},
    };
    for (const auto &[name, slot] : buttons)
        connect(c.get<PictureButton>(QString::fromLatin1(name)), &PictureButton::Action, this, call(h, slot));

    const std::pair<const char *, H::Action H::*> checkBoxes[] = {
        {"CheckBox16", &H::CheckBox16_Action},
        {"CheckBox22", &H::CheckBox22_Action},
        {"CheckBox23", &H::CheckBox23_Action},
    };
    for (const auto &[name, slot] : checkBoxes)
        connect(c.get<QCheckBox>(QString::fromLatin1(name)), &QCheckBox::toggled, this, call(h, slot));

    // These presses go through EventHooks instead of signals, because the handler's bool result
    // decides whether the control goes on with the press.
    const std::pair<const char *, H::MouseDown H::*> presses[] = {
        {"Canvas36", &H::Canvas36_MouseDown},
        {"StaticText1", &H::StaticText1_MouseDown},
        {"Canvas37", &H::Canvas37_MouseDown},
        {"TextArea1", &H::TextArea1_MouseDown},
        {"TextField2", &H::TextField2_MouseDown},
        {"Canvas1", &H::Canvas1_MouseDown},
        {"TextField4", &H::TextField4_MouseDown},
        {"StaticText72", &H::StaticText72_MouseDown},
        {"TextArea3", &H::TextArea3_MouseDown},
        {"StaticText410", &H::StaticText410_MouseDown},
        {"StaticText4101", &H::StaticText4101_MouseDown},
    };
    for (const auto &[name, slot] : presses)
        EventHooks::onMouseDown(c.widget(QString::fromLatin1(name)), callMouseDown(h, slot));

    // The help icons swap their pictures themselves; these are the pages' own
    // hover handlers.
    const std::tuple<const char *, H::Action H::*, H::Action H::*> hovers[] = {
        {"Canvas36", &H::Canvas36_MouseEnter, &H::Canvas36_MouseExit},
        {"Canvas37", &H::Canvas37_MouseEnter, &H::Canvas37_MouseExit},
        {"StaticText410", &H::StaticText410_MouseEnter, &H::StaticText410_MouseExit},
        {"StaticText4101", &H::StaticText4101_MouseEnter, &H::StaticText4101_MouseExit},
    };
    // Canvas36, Canvas37, StaticText410 and StaticText4101 are also in the press table, so each
    // carries a press, an enter and an exit hook.
    for (const auto &[name, enter, exit] : hovers) {
        QWidget *w = c.widget(QString::fromLatin1(name));
        EventHooks::onMouseEnter(w, call(h, enter));
        EventHooks::onMouseExit(w, call(h, exit));
    }

    auto *grid1 = c.get<StyleGrid>("StyleGrid1");
    // A plain member assignment, so it replaces any press function set on the grid before.
    grid1->onMouseDown = callMouseDown(h, &H::StyleGrid1_MouseDown);
    // The double click passes column and row, which call() cannot forward, hence its own lambda
    // with the same empty check.
    connect(grid1, &StyleGrid::CellDblClick, this, [h](int column, int row) {
        if (h->StyleGrid1_CellDblClick)
            h->StyleGrid1_CellDblClick(column, row);
    });
    connect(grid1, &StyleGrid::AfterMouseDown, this, call(h, &H::StyleGrid1_AfterMouseDown));
    c.get<StyleGrid>("StyleGrid2")->onMouseDown = callMouseDown(h, &H::StyleGrid2_MouseDown);

    // QLineEdit::textChanged also fires when the text is set from code, not only on typing.
    connect(c.get<QLineEdit>("TextField2"), &QLineEdit::textChanged, this,
            call(h, &H::TextField2_TextChange));
}

// A second call returns the panel already made; with a null factory and no panel yet this returns
// null.
Navrail *MainScreens::createNavrail(NavrailFactory *factory)
{
    if (m_navrail || !factory)
        return m_navrail;
    QWidget *slot = m_controls.widget(QStringLiteral("Navrail1Slot"));
    // The slot widget becomes the parent and so owns the panel's widget.
    Navrail *panel = factory->CreateControl(QStringLiteral("Navrail"), slot);
    // m_navrail stays null on failure, so a later call may try again.
    if (!panel)
        return nullptr;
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
    // Created enabled: a disabled widget gets no clicks, and the page
    // navigation rests on the panel's node clicks.
    w->setEnabled(true);
    w->setFocusPolicy(Qt::StrongFocus);
    w->setToolTip(QString());
    // Added under "Navrail1" with the slot's window rectangle and all four anchors, so it covers
    // the slot.
    m_controls.add(QStringLiteral("Navrail1"), w, m_controls.windowRect(QStringLiteral("Navrail1Slot")),
                   AnchorLeft | AnchorTop | AnchorRight | AnchorBottom);
    w->show();
    // The panel does not own the adapter; it lives in m_navrailEvents until the destructor
    // detaches it.
    m_navrailEvents = std::make_unique<NavrailEventsAdapter>(m_handlers);
    panel->setEventHandler(m_navrailEvents.get());
    m_navrail = panel;
    return panel;
}

// If createNavrail() has not yet made the panel when this runs, Navrail1_Open is never raised,
// since later calls return here.
void MainScreens::open()
{
    if (m_opened)
        return;
    // Set before any handler runs, so a handler that calls open() again does nothing.
    m_opened = true;
    const H &h = *m_handlers;
    // Pointers to the members let an empty handler be skipped without copying the function.
    for (const H::Action *event : {&h.StyleGrid1_ControlCreated, &h.StyleGrid3_ControlCreated})
        if (*event)
            (*event)();
    if (m_navrail && h.Navrail1_Open)
        h.Navrail1_Open();
    if (h.TextField25_Open)
        h.TextField25_Open();
}

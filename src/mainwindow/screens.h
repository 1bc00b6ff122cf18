#pragma once
// The main window's screens built from their control tables, and the
// handlers their events go to.
//
// buildMainScreens(root) builds the window frame's controls (PagePanel1, the
// hidden lookup lists) and every screen into a ControlMap over `root`, the
// window's content area (design size 800 x 530), and wires each control's
// events to a named slot of ScreenHandlers. The work pages' own tables are
// built into the same map afterwards (parent "PagePanel2", page = Value).
//
// Thread: GUI thread only.
#include "platform/widgets/eventhooks.h"
#include "platform/widgets/layoutbuilder.h"

#include <QObject>
#include <functional>
#include <memory>

class Navrail;
class NavrailFactory;
class NavrailEventsAdapter;
class NavrailNode;

// The handlers of the screens' events, named after the control and the event.
// Each is empty until the part of the window that owns it fills it in, which
// may happen at any time after building. An empty handler does nothing; an
// empty MouseDown handler returns false, so the control goes on with its own
// handling of the press.
struct ScreenHandlers
{
    using Action = std::function<void()>;
    using MouseDown = EventHooks::MouseDown;
    using CellDblClick = std::function<void(int column, int row)>;
    using NodeEvent = std::function<void(const std::shared_ptr<NavrailNode> &node)>;

    // Window frame.
    Action PagePanel1_Change;
    Action PushButton2_Action;
    // Accounts overview.
    Action StyleGrid1_ControlCreated;
    CellDblClick StyleGrid1_CellDblClick;
    Action StyleGrid1_AfterMouseDown;
    MouseDown StyleGrid1_MouseDown;
    Action PictureButton24_Action, PictureButton95_Action, PictureButton77_Action;
    MouseDown Canvas36_MouseDown;
    Action Canvas36_MouseEnter, Canvas36_MouseExit;
    // Activity log and reply text.
    MouseDown StaticText1_MouseDown;
    MouseDown Canvas37_MouseDown;
    Action Canvas37_MouseEnter, Canvas37_MouseExit;
    Action PictureButton23_Action;
    MouseDown StyleGrid2_MouseDown;
    MouseDown TextArea1_MouseDown;
    // Manage accounts.
    Action StyleGrid3_ControlCreated;
    Action PictureButton19_Action, PictureButton20_Action, PictureButton22_Action, PictureButton18_Action,
        PictureButton42_Action, PictureButton43_Action;
    MouseDown TextField2_MouseDown;
    Action TextField2_TextChange;
    Action PictureButton17_Action, PictureButton16_Action;
    // Application settings (the check boxes' Action: their value changed).
    Action CheckBox16_Action, CheckBox22_Action, CheckBox23_Action;
    Action PictureButton15_Action;
    // Main view.
    MouseDown Canvas1_MouseDown;
    Action Navrail1_Open;
    NodeEvent Navrail1_NodeMouseUp;
    MouseDown TextField4_MouseDown;
    // Online help.
    Action PictureButton3_Action, PictureButton14_Action;
    // Support request form.
    MouseDown StaticText72_MouseDown;
    Action TextField25_Open;
    MouseDown TextArea3_MouseDown;
    Action PictureButton57_Action;
    // Pro Tools.
    Action StaticText410_MouseEnter, StaticText410_MouseExit;
    MouseDown StaticText410_MouseDown;
    Action StaticText4101_MouseEnter, StaticText4101_MouseExit;
    MouseDown StaticText4101_MouseDown;
};

// The built screens: their controls by name and their handlers. Owned by the
// root widget (a child object of it).
class MainScreens final : public QObject
{
    Q_OBJECT
public:
    // The screens of `root`, or nullptr when none were built over it.
    static MainScreens *of(const QWidget *root);
    ~MainScreens() override;

    ControlMap &controls() { return m_controls; }
    const ControlMap &controls() const { return m_controls; }
    ScreenHandlers &handlers() { return *m_handlers; }

    // Creates the side panel `Navrail1` from the plug-in's factory inside its
    // slot, filling it, with the main view's panel settings (shaded category
    // frames, a light blue background, a border, a press anywhere in a header
    // toggles it) and enabled. Registers it in the map as "Navrail1" and sends
    // its node clicks to Navrail1_NodeMouseUp. Returns the existing panel on a
    // second call; null when the factory is null or makes no control.
    Navrail *createNavrail(NavrailFactory *factory);
    Navrail *navrail() const { return m_navrail; }

    // Raises the screens' Open and ControlCreated events once, in building
    // order (StyleGrid1_ControlCreated, StyleGrid3_ControlCreated,
    // Navrail1_Open, TextField25_Open). Call once the handlers are filled;
    // later calls do nothing.
    void open();

private:
    friend MainScreens *buildMainScreens(QWidget *root);
    explicit MainScreens(QWidget *root);
    void wire();

    ControlMap m_controls;
    std::shared_ptr<ScreenHandlers> m_handlers = std::make_shared<ScreenHandlers>();
    Navrail *m_navrail = nullptr;
    std::unique_ptr<NavrailEventsAdapter> m_navrailEvents;
    bool m_opened = false;
};

// Builds the frame and every screen over `root` (sized to 800 x 530 if it has
// no size yet; its minimum size becomes the design size, so no control moves
// left of or above its design place). Texts come from the text catalogue.
MainScreens *buildMainScreens(QWidget *root);

// The catalogue text of a key for a control, or an empty text for an unknown
// key (the table's own text is then used).
QString layoutText(const QString &key);

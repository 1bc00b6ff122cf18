#pragma once
// The side-panel control as seen from outside the plug-in.
//
// The program and the tests include this header only; they never link the
// plug-in. Everything here is either a pure abstract class, implemented inside
// the plug-in, or an inline helper. The plug-in (libnavrail.so in the
// "plugins" folder) exports one root object implementing NavrailFactory; its
// metadata lists the class names it hands out ("Navrail", "NavrailNode",
// "NavrailCategory").
//
// Objects: categories and nodes are shared objects (std::shared_ptr). The
// caller may keep and change what it handed to the control (retitle a
// category, swap a node's icon) and then call Refresh(). Lists are live:
// Categories() and Nodes() return the control's own lists, not copies.
//
// Events: the control reports its 11 events to one NavrailEvents object set
// with setEventHandler(). Handlers are called synchronously, in the order
// below; MouseDown returns a value and may set CancelEventAction on the
// control before it returns. An event without an override does nothing
// (MouseDown then counts as false). A handler must not delete the control
// synchronously (use deleteLater()).
//
// Thread: GUI thread only. Lifetime: the plug-in is never unloaded while any
// control, node or category made by it is alive (the program keeps it loaded
// until it exits).

#include <QColor>
#include <QDir>
#include <QObject>
#include <QPixmap>
#include <QPluginLoader>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <memory>

// A live list of shared objects; index 0 is the top of the panel. Null items
// are never stored.
template <class T> class NavrailArray
{
public:
    virtual ~NavrailArray() = default;
    virtual int Count() const = 0;
    // The item at a 0-based index, or null when the index is out of range.
    virtual std::shared_ptr<T> GetAt(int index) const = 0;
    // Appends at the bottom; a null item is ignored.
    virtual void Append(std::shared_ptr<T> item) = 0;
    // Inserts before the item at index (clamped to 0..Count()); null ignored.
    virtual void Insert(int index, std::shared_ptr<T> item) = 0;
    // Removes the item at index; an index out of range changes nothing.
    virtual void Remove(int index) = 0;
};

// One clickable entry: an optional icon and wrapped text.
class NavrailNode
{
public:
    virtual ~NavrailNode() = default;
    // 0 for an ordinary node; anything else is a caption line (type 1 is also
    // never hovered or clicked). Fixed at creation.
    virtual int NodeType() const = 0;
    virtual QString Text() const = 0;
    virtual void setText(const QString &text) = 0;
    // The caller's value; the control never reads it.
    virtual QVariant ItemData() const = 0;
    virtual void setItemData(const QVariant &itemData) = 0;
    // A null picture means none; the node then keeps 16 x 16 of icon space.
    virtual QPixmap Image() const = 0;
    virtual void setImage(const QPixmap &image) = 0;
    virtual bool Enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual QColor TextColor() const = 0;
    virtual void setTextColor(const QColor &color) = 0;
    virtual bool HasTextColor() const = 0;
    virtual void setHasTextColor(bool hasTextColor) = 0;
    virtual bool FontBold() const = 0;
    virtual void setFontBold(bool bold) = 0;
    // Height in pixels from the last measuring pass (0 before the first one).
    virtual int Height() const = 0;
};

// A collapsible group of nodes with a bold title and a disclosure button.
class NavrailCategory
{
public:
    virtual ~NavrailCategory() = default;
    virtual QString Text() const = 0;
    virtual void setText(const QString &text) = 0;
    virtual QVariant ItemData() const = 0;
    virtual void setItemData(const QVariant &itemData) = 0;
    // Changing it does not redraw; the control shows it at its next redraw.
    virtual bool Expanded() const = 0;
    virtual void setExpanded(bool expanded) = 0;
    // Appends a node at the bottom; a null node is ignored. Nothing is redrawn.
    virtual void AddNode(std::shared_ptr<NavrailNode> node) = 0;
    // The category's own node list (live).
    virtual std::shared_ptr<NavrailArray<NavrailNode>> Nodes() = 0;
    // Height in pixels from the last measuring pass (0 before the first one).
    virtual int Height() const = 0;
};

// The control's events, in the order the control declares them. Override the
// ones you need.
class NavrailEvents
{
public:
    virtual ~NavrailEvents() = default;
    // A press on the header ended inside it; Expanded has already been flipped.
    virtual void CategoryExpanded(const std::shared_ptr<NavrailCategory> &) {}
    virtual void CategoryMouseEnter(const std::shared_ptr<NavrailCategory> &) {}
    virtual void CategoryMouseExit(const std::shared_ptr<NavrailCategory> &) {}
    // Before the header press starts; setting CancelEventAction stops it.
    virtual void CategoryMouseDown(const std::shared_ptr<NavrailCategory> &) {}
    virtual void NodeMouseDown(const std::shared_ptr<NavrailNode> &) {}
    // The press on the node ended inside the node: a click.
    virtual void NodeMouseUp(const std::shared_ptr<NavrailNode> &) {}
    virtual void NodeMouseEnter(const std::shared_ptr<NavrailNode> &) {}
    virtual void NodeMouseExit(const std::shared_ptr<NavrailNode> &) {}
    // The pointer left the control, after the hover state was cleared.
    virtual void MouseExit() {}
    // First on every press the scroll bar does not take, in control
    // coordinates. CancelEventAction is cleared just before; setting it stops
    // the control's own handling of the press. The result becomes the press
    // result where nothing is hit.
    virtual bool MouseDown(int, int) { return false; }
    // The press hit no header and no node.
    virtual void BodyMouseDown(int, int) {}
};

// The control. The same object is the QWidget returned by widget(); it can
// also be reached from that widget with qobject_cast<Navrail *>(widget). Its
// properties are Qt properties of the widget too (setProperty("DrawBorder",
// true) works). Default size 171 x 300.
class Navrail
{
public:
    virtual ~Navrail() = default;
    virtual QWidget *widget() = 0;

    // Appearance: a change redraws the control.
    virtual int OSXCategoryStyle() const = 0;
    virtual void setOSXCategoryStyle(int style) = 0;
    virtual int OSXBackColorStyle() const = 0;
    virtual void setOSXBackColorStyle(int style) = 0;
    virtual int OS9BackColorStyle() const = 0;
    virtual void setOS9BackColorStyle(int style) = 0;
    virtual int WinBackColorStyle() const = 0;
    virtual void setWinBackColorStyle(int style) = 0;
    virtual int LinuxBackColorStyle() const = 0;
    virtual void setLinuxBackColorStyle(int style) = 0;
    virtual QColor OSXBackColor() const = 0;
    virtual void setOSXBackColor(const QColor &color) = 0;
    virtual QColor OS9BackColor() const = 0;
    virtual void setOS9BackColor(const QColor &color) = 0;
    virtual QColor WinBackColor() const = 0;
    virtual void setWinBackColor(const QColor &color) = 0;
    virtual QColor LinuxBackColor() const = 0;
    virtual void setLinuxBackColor(const QColor &color) = 0;
    virtual bool DrawBorder() const = 0;
    virtual void setDrawBorder(bool drawBorder) = 0;
    // Behavior: no redraw.
    virtual int OSXHeaderHitTest() const = 0;
    virtual void setOSXHeaderHitTest(int mode) = 0;
    virtual int OS9HeaderHitTest() const = 0;
    virtual void setOS9HeaderHitTest(int mode) = 0;
    // Run time only.
    virtual bool CancelEventAction() const = 0;
    virtual void setCancelEventAction(bool cancel) = 0;

    // Appends a category at the bottom; null is ignored. Nothing is redrawn.
    virtual void AddCategory(std::shared_ptr<NavrailCategory> item) = 0;
    // The control's own category list (live).
    virtual std::shared_ptr<NavrailArray<NavrailCategory>> Categories() = 0;
    // Redraws now; nothing before the first paint or while hidden.
    virtual void Refresh() = 0;

    // Receiver of the 11 events (not owned; null for none).
    virtual void setEventHandler(NavrailEvents *handler) = 0;

    // Layout state of the last drawing pass, for hosts and tests.
    virtual int ScrollPosition() const = 0;
    virtual int ContentWidth() const = 0;
    virtual int ContentHeight() const = 0;
    virtual bool ScrollBarNeeded() const = 0;
};

// The plug-in's root object.
class NavrailFactory
{
public:
    virtual ~NavrailFactory() = default;
    // The control classes it can create: {"Navrail"}.
    virtual QStringList ControlClasses() const = 0;
    // A new control of the named class with its initial property values, or
    // null for an unknown name. The parent owns the widget.
    virtual Navrail *CreateControl(const QString &className, QWidget *parent) = 0;
    // NavrailNode(text, image): an ordinary enabled node.
    virtual std::shared_ptr<NavrailNode> CreateNode(const QString &text, const QPixmap &image) = 0;
    // NavrailNode(text, image, itemData).
    virtual std::shared_ptr<NavrailNode> CreateNode(const QString &text, const QPixmap &image,
                                                    const QVariant &itemData) = 0;
    // NavrailNode(text, nodeType): a node without icon or icon space.
    virtual std::shared_ptr<NavrailNode> CreateNode(const QString &text, int nodeType) = 0;
    // NavrailCategory(text, isExpanded).
    virtual std::shared_ptr<NavrailCategory> CreateCategory(const QString &text, bool isExpanded) = 0;
    // NavrailCategory(text, isExpanded, itemData).
    virtual std::shared_ptr<NavrailCategory> CreateCategory(const QString &text, bool isExpanded,
                                                            const QVariant &itemData) = 0;
};

#define NavrailFactory_iid "org.plumora.NavrailFactory/1.0"
#define Navrail_iid "org.plumora.Navrail/1.0"
Q_DECLARE_INTERFACE(NavrailFactory, NavrailFactory_iid)
Q_DECLARE_INTERFACE(Navrail, Navrail_iid)

// Loads the plug-in from a folder and returns its factory, or null with a
// reason in *error. The library stays loaded until the program exits.
inline NavrailFactory *loadNavrailFactory(const QString &pluginDir, QString *error = nullptr)
{
    QPluginLoader loader(QDir(pluginDir).filePath(QStringLiteral("navrail")));
    QObject *root = loader.instance();
    auto *factory = qobject_cast<NavrailFactory *>(root);
    if (!factory && error)
        *error = root ? QStringLiteral("the plug-in has no Navrail factory") : loader.errorString();
    return factory;
}

/*
 * Turns a table of ControlRow entries into live widgets under a root. ControlMap keeps each
 * control by name with its rectangle in window coordinates, while AnchorLayout places it relative
 * to the widget it sits in. build makes each row in turn: it finds the parent, computes the
 * rectangle, then calls create and apply and registers the result. A parent must therefore appear
 * before its children. Malformed tables throw std::logic_error through tableFault. Text can come
 * from a resolver by key, with the row's own text as fallback.
 */
#include "platform/widgets/layoutbuilder.h"

#include "platform/widgets/canvas.h"
#include "platform/widgets/ccolumnresize.h"
#include "platform/widgets/htmlviewer.h"
#include "platform/widgets/listbox.h"
#include "platform/widgets/pagepanel.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/progresswheel.h"
#include "platform/widgets/stylegrid.h"
#include "platform/widgets/textfield.h"
#include "platform/widgets/timecontrol.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTextBrowser>

namespace {
[[noreturn]] void tableFault(const QString &what)
{
    throw std::logic_error(what.toStdString());
}

QColor rgb(unsigned value)
{
    // The alpha is forced opaque and only the low 24 bits are kept, so 0x1FF0000 becomes opaque
    // 0xFF0000.
    return QColor::fromRgb(QRgb(0xFF000000u | (value & 0xFFFFFFu)));
}

// Text, window text and button text are all set so that one colour works for labels, fields and
// buttons alike.
void setTextColour(QWidget *w, QColor colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::Text, colour);
    pal.setColor(QPalette::ButtonText, colour);
    w->setPalette(pal);
}

void setBackColour(QWidget *w, QColor colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    pal.setColor(QPalette::Base, colour);
    w->setPalette(pal);
    // Without auto-fill, a plain widget does not paint its Window colour.
    w->setAutoFillBackground(true);
}

Qt::Alignment horizontal(int align)
{
    // 1 is centre, 2 is right, and any other value, negative ones included, is left.
    return align == 1 ? Qt::AlignHCenter : align == 2 ? Qt::AlignRight : Qt::AlignLeft;
}
} // namespace

QStringList splitRows(const QString &text)
{
    // An empty text gives no rows at all, not one empty row.
    if (text.isEmpty())
        return {};
    // Any line end (CR LF, CR or LF) ends a row.
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList rows = lines.split(QLatin1Char('\n'));
    // "a\r\nb\n" gives ["a", "b"]; a lone "\n" gives one empty row.
    if (rows.size() > 1 && rows.last().isEmpty())
        rows.removeLast(); // a final line end ends the last row
    return rows;
}

ControlMap::ControlMap(QWidget *root, QSize designSize, QPoint windowOrigin)
    : m_root(root), m_designSize(designSize), m_origin(windowOrigin)
{
    // A size the caller already gave the root is kept.
    if (!root->testAttribute(Qt::WA_Resized))
        root->resize(designSize);
    AnchorLayout::of(root, designSize);
    // The root goes in under the empty name, so rows with an empty parent sit directly in it.
    m_entries.insert(QString(), {root, QRect(windowOrigin, designSize)});
}

QWidget *ControlMap::widget(const QString &name) const
{
    auto it = m_entries.constFind(name);
    return it == m_entries.constEnd() ? nullptr : it->widget;
}

QRect ControlMap::windowRect(const QString &name) const
{
    auto it = m_entries.constFind(name);
    return it == m_entries.constEnd() ? QRect() : it->windowRect;
}

const ControlRow *ControlMap::row(const QString &name) const
{
    auto it = m_rows.constFind(name);
    return it == m_rows.constEnd() ? nullptr : &*it;
}

QString ControlMap::resolve(const QString &key, const QString &fallback) const
{
    // An empty resolved text also falls back, so the resolver cannot blank a control.
    if (key.isEmpty() || !m_resolve)
        return fallback;
    const QString text = m_resolve(key);
    return text.isEmpty() ? fallback : text;
}

void ControlMap::add(const QString &name, QWidget *widget, const QRect &windowRect, Anchors anchors)
{
    // Names are unique across controls added here and by build, and the root's empty name can
    // never be taken.
    if (name.isEmpty() || m_entries.contains(name))
        tableFault(QStringLiteral("control name taken or empty: ") + name);
    // The parent is a control of the map, or a page of a panel of the map.
    QWidget *parent = widget->parentWidget();
    // With no matching entry, the parent is treated as the whole window.
    QRect parentWindow(m_origin, m_designSize);
    for (const Entry &entry : std::as_const(m_entries))
        if (parent && (entry.widget == parent ||
                       (qobject_cast<PagePanel *>(entry.widget) && parent->parentWidget() == entry.widget)))
            parentWindow = entry.windowRect;
    widget->setObjectName(name);
    // The rectangle is given in window coordinates and stored that way, but the layout gets it
    // relative to the parent's top-left.
    if (parent)
        AnchorLayout::of(parent, parentWindow.size())
            ->add(widget, anchors, windowRect.translated(-parentWindow.topLeft()));
    m_entries.insert(name, {widget, windowRect});
    m_order.append(name);
}

void ControlMap::build(std::span<const ControlRow> rows)
{
    for (const ControlRow &row : rows) {
        if (row.name.isEmpty() || m_entries.contains(row.name))
            tableFault(QStringLiteral("control name taken or empty: ") + row.name);
        auto parentIt = m_entries.constFind(row.parent);
        // Rows whose parent is not yet in the map are rejected, so a child listed before its
        // parent fails.
        if (parentIt == m_entries.constEnd())
            tableFault(QStringLiteral("unknown parent %1 of %2").arg(row.parent, row.name));

        // The widget the control sits in: the parent itself, or a page of a panel.
        QWidget *parentWidget = parentIt->widget;
        const QRect parentWindow = parentIt->windowRect;
        // A negative page puts the control on the panel itself rather than on a page.
        if (auto *panel = qobject_cast<PagePanel *>(parentWidget); panel && row.page >= 0) {
            parentWidget = panel->page(row.page);
        }

        // With parent coordinates at parent (10, 20), a place of (5, 5, 100, 30) becomes window
        // rect (15, 25, 100, 30), and the layout then gets it back as (5, 5).
        const QRect windowRect = row.place.coords == Coords::Parent
                                     ? QRect(parentWindow.topLeft() + QPoint(row.place.x, row.place.y),
                                             QSize(row.place.w, row.place.h))
                                     : QRect(row.place.x, row.place.y, row.place.w, row.place.h);

        QWidget *w = create(row, parentWidget);
        w->setObjectName(row.name);
        apply(row, w);
        AnchorLayout::of(parentWidget, parentWindow.size())
            ->add(w, row.anchors, windowRect.translated(-parentWindow.topLeft()));
        // Controls on the panel itself, such as tab-like buttons, would otherwise be hidden under
        // the pages.
        if (parentWidget == parentIt->widget && qobject_cast<PagePanel *>(parentWidget))
            w->raise(); // over all pages
        // Each page gets a layout with the panel's own size, so its children can anchor to it.
        if (row.kind == Kind::PagePanel)
            for (int i = 0; i < static_cast<PagePanel *>(w)->count(); ++i)
                AnchorLayout::of(static_cast<PagePanel *>(w)->page(i), windowRect.size());
        // Entered only after it is fully built, so later rows can name it as their parent.
        m_entries.insert(row.name, {w, windowRect});
        m_rows.insert(row.name, row);
        m_order.append(row.name);
    }
}

QWidget *ControlMap::create(const ControlRow &row, QWidget *parent)
{
    // A square counts as wide, so separators and sliders default to horizontal.
    const bool wide = row.place.w >= row.place.h;
    switch (row.kind) {
    case Kind::Canvas:
        return new Canvas(parent);
    case Kind::HelpIcon:
        return new HelpIcon(parent, row.picture.isEmpty() ? QStringLiteral("help1") : row.picture,
                            row.hoverPicture.isEmpty() ? QStringLiteral("help21") : row.hoverPicture);
    case Kind::Label:
        return new QLabel(parent);
    case Kind::TextField:
        return new TextField(parent);
    case Kind::TextArea:
        return new QPlainTextEdit(parent);
    case Kind::PopupMenu:
        return new QComboBox(parent);
    case Kind::CheckBox:
        return new QCheckBox(parent);
    case Kind::RadioButton:
        return new QRadioButton(parent);
    case Kind::GroupBox:
        return new QGroupBox(parent);
    case Kind::PagePanel:
        return new PagePanel(row.set.pageCount, parent);
    case Kind::PictureButton:
        return new PictureButton(parent);
    case Kind::PushButton:
        return new QPushButton(parent);
    case Kind::ProgressWheel:
        return new ProgressWheel(parent);
    case Kind::ProgressBar:
        return new QProgressBar(parent);
    case Kind::StyleGrid:
        return new StyleGrid(parent);
    case Kind::SortGrid:
        return new CGridSort(parent);
    case Kind::ColumnResize:
        return new CColumnResize(parent);
    case Kind::TimeControl:
        return new TimeControl(parent);
    case Kind::ListBox:
        return new ListBox(parent);
    case Kind::HTMLViewer:
        // A factory registered under "HTMLViewer" replaces the built-in viewer.
        if (auto it = m_factories.constFind(QStringLiteral("HTMLViewer")); it != m_factories.constEnd())
            return (*it)(parent);
        return new HTMLViewer(parent);
    case Kind::Separator: {
        auto *line = new QFrame(parent);
        line->setFrameShape(wide ? QFrame::HLine : QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    }
    case Kind::Slider:
        return new QSlider(wide ? Qt::Horizontal : Qt::Vertical, parent);
    case Kind::Custom: {
        auto it = m_factories.constFind(row.className);
        if (it == m_factories.constEnd())
            tableFault(QStringLiteral("no factory for %1 of %2").arg(row.className, row.name));
        QWidget *w = (*it)(parent);
        if (!w)
            tableFault(QStringLiteral("factory %1 made no control").arg(row.className));
        // A factory may return a widget with no parent or a different one; it is moved under the
        // intended parent.
        if (w->parentWidget() != parent)
            w->setParent(parent);
        return w;
    }
    }
    // Reached only for a kind value outside the enumerators handled above.
    tableFault(QStringLiteral("unknown kind of ") + row.name);
}

void ControlMap::apply(const ControlRow &row, QWidget *w)
{
    const Settings &s = row.set;
    const QString text = resolve(row.key, row.text);
    QStringList items = row.items;
    // Resolved rows replace the table's items only when the resolver returns something for the
    // key.
    if (!row.key.isEmpty() && m_resolve) {
        const QString rows = m_resolve(row.key);
        if (!rows.isEmpty())
            items = splitRows(rows);
    }

    // Font and colours.
    if (s.fontPx > 0 || !s.fontName.isEmpty() || s.bold || s.italic || s.underline) {
        QFont f = w->font();
        if (s.fontPx > 0)
            f.setPixelSize(s.fontPx);
        if (!s.fontName.isEmpty())
            f.setFamily(s.fontName);
        // Once any font setting is given, bold, italic and underline are all taken from the row,
        // so false clears them in the inherited font.
        f.setBold(s.bold);
        f.setItalic(s.italic);
        f.setUnderline(s.underline);
        w->setFont(f);
    }
    if (s.textColor)
        setTextColour(w, rgb(*s.textColor));
    if (s.backColor)
        setBackColour(w, rgb(*s.backColor));
    if (!s.helpTag.isEmpty())
        w->setToolTip(s.helpTag);
    if (s.focus)
        w->setFocusPolicy(*s.focus ? Qt::StrongFocus : Qt::NoFocus);

    switch (row.kind) {
    case Kind::Canvas:
        if (!row.picture.isEmpty())
            static_cast<Canvas *>(w)->setBackdropName(row.picture);
        break;
    case Kind::HelpIcon:
        break;
    case Kind::Label: {
        auto *label = static_cast<QLabel *>(w);
        label->setText(text);
        // Plain text, so resolved text that looks like markup is shown as typed.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(s.multiline);
        label->setAlignment(horizontal(s.align.value_or(0)) |
                            (s.multiline ? Qt::AlignTop : Qt::AlignVCenter));
        if (s.selectable)
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        if (!s.textColor)
            setTextColour(label, Qt::black);
        break;
    }
    case Kind::TextField: {
        auto *field = static_cast<TextField *>(w);
        field->setMask(s.mask);
        field->setLimitText(s.limitText);
        field->setText(text);
        field->setReadOnly(s.readOnly);
        field->setPlaceholderText(resolve(s.cueKey, s.cueText));
        if (s.password)
            field->setEchoMode(QLineEdit::Password);
        if (s.align)
            field->setAlignment(horizontal(*s.align) | Qt::AlignVCenter);
        break;
    }
    case Kind::TextArea: {
        auto *area = static_cast<QPlainTextEdit *>(w);
        area->setPlainText(text);
        area->setReadOnly(s.readOnly);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Only an area given the application's Edit menu (EditMenu) has a
        // contextual menu.
        area->setContextMenuPolicy(Qt::PreventContextMenu);
        break;
    }
    case Kind::PopupMenu: {
        auto *popup = static_cast<QComboBox *>(w);
        popup->addItems(items);
        // The index is clamped into range: with 3 items, 7 selects item 2 and -1 selects item 0;
        // no items means no selection.
        popup->setCurrentIndex(items.isEmpty() ? -1 : std::clamp(s.listIndex, 0, int(items.size()) - 1));
        break;
    }
    case Kind::CheckBox:
        static_cast<QCheckBox *>(w)->setText(text);
        static_cast<QCheckBox *>(w)->setChecked(s.checked);
        break;
    case Kind::RadioButton:
        static_cast<QRadioButton *>(w)->setText(text);
        static_cast<QRadioButton *>(w)->setChecked(s.checked);
        break;
    case Kind::GroupBox:
        static_cast<QGroupBox *>(w)->setTitle(text);
        break;
    case Kind::PagePanel:
        static_cast<PagePanel *>(w)->setValue(s.value);
        break;
    case Kind::PictureButton: {
        auto *button = static_cast<PictureButton *>(w);
        button->setCaption(text);
        if (!row.picture.isEmpty())
            button->setPicture(row.picture);
        if (s.align)
            button->setCaptionAlign(*s.align);
        break;
    }
    case Kind::PushButton:
        static_cast<QPushButton *>(w)->setText(text);
        static_cast<QPushButton *>(w)->setAutoDefault(false);
        break;
    case Kind::ProgressWheel:
        break;
    case Kind::ProgressBar: {
        auto *bar = static_cast<QProgressBar *>(w);
        bar->setRange(s.minimum, s.maximum);
        bar->setValue(s.value);
        break;
    }
    case Kind::StyleGrid:
    case Kind::SortGrid:
    case Kind::ColumnResize: {
        auto *grid = static_cast<StyleGrid *>(w);
        const GridSettings &g = s.grid;
        if (g.cols)
            grid->SetCols(*g.cols);
        if (g.rowHeight)
            grid->SetDefaultRowHeight(*g.rowHeight);
        if (g.columnWidth)
            grid->SetDefaultColumnWidth(*g.columnWidth);
        if (g.header)
            grid->SetHasHeader(*g.header);
        if (g.entireRow)
            grid->SetSelectEntireRow(*g.entireRow);
        // A setting given for only one scroll bar keeps the other bar's current on or off state.
        if (g.hScroll || g.vScroll)
            grid->SetScrollbars(
                g.hScroll.value_or(grid->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff),
                g.vScroll.value_or(grid->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff));
        // The same applies to the grid lines: an unset direction keeps its current state.
        if (g.hLines || g.vLines)
            grid->SetGridLines(g.hLines.value_or(grid->HorizontalGrid()),
                               g.vLines.value_or(grid->VerticalGrid()));
        if (g.cornerButton)
            grid->SetCornerBtnEnabled(*g.cornerButton);
        break;
    }
    case Kind::TimeControl:
        if (!text.isEmpty())
            static_cast<TimeControl *>(w)->setText(text);
        break;
    case Kind::ListBox: {
        auto *list = static_cast<ListBox *>(w);
        list->setColumnCount(std::max(1, s.columns));
        list->setHasHeading(s.heading);
        if (!s.columnWidths.isEmpty())
            list->setColumnWidths(s.columnWidths);
        for (const QString &item : items)
            list->addRow({item});
        // Index 0 and below leave the list with no selection.
        if (s.listIndex > 0) // a list starts with no row selected
            list->setListIndex(s.listIndex);
        break;
    }
    case Kind::HTMLViewer:
        if (auto *viewer = qobject_cast<HTMLViewer *>(w); viewer && viewer->textView() && !text.isEmpty())
            viewer->textView()->setPlainText(text);
        break;
    case Kind::Separator:
    case Kind::Slider:
        // The cast also screens out separators, which share this case but are not sliders.
        if (auto *slider = qobject_cast<QSlider *>(w)) {
            slider->setRange(s.minimum, s.maximum);
            slider->setValue(s.value);
        }
        break;
    case Kind::Custom:
        break;
    }

    if (s.enabled)
        w->setEnabled(*s.enabled);
    // Controls made under a parent that is already shown must be shown
    // explicitly; the others appear with their parent.
    w->setVisible(s.visible.value_or(row.kind != Kind::ProgressWheel));
}

ControlMap buildControls(QWidget *root, std::span<const ControlRow> rows, ControlMap::TextResolver resolver,
                         QSize designSize)
{
    ControlMap map(root, designSize);
    // The resolver is set before build, so apply resolves each row's keys through it.
    map.setTextResolver(std::move(resolver));
    map.build(rows);
    return map;
}

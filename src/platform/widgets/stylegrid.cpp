/*
 * Shows a StyleGridModel through a QTableView with 1-based rows and columns, and draws each cell
 * with StyleGridDelegate, which reads the grid's colours, line flags and column alignments at
 * paint time; that is why the setters only store a value and repaint. The public methods check
 * their 1-based arguments, subtract one and forward to the model or the view, so the model only
 * ever sees 0-based indices. Mouse input from the cell viewport comes through the overridden mouse
 * events, and input from the header's viewport comes through eventFilter. Both paths are mapped
 * into grid coordinates and go to the same virtual grid hooks. When gridMouseDown takes a press,
 * the table view never sees that press or the moves and release that follow it.
 */
#include "platform/widgets/stylegrid.h"

#include "platform/widgets/eventhooks.h"
#include "platform/widgets/pictures.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <algorithm>

namespace {
constexpr int kFontPx = 11;          // the grids' small font
constexpr int kDefaultMinWidth = 10; // a column's minimum width unless set
constexpr int kTextMargin = 2;
} // namespace

// Draws a cell: row colour (or the selection), picture, text with its indents
// and alignment, then the grid lines the grid asks for.
class StyleGridDelegate final : public QStyledItemDelegate
{
public:
    // The grid is both the delegate's Qt parent and the source of its drawing settings, which it
    // reads through friendship.
    explicit StyleGridDelegate(StyleGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    // Each cell is painted in layers: the background, then the picture, then the clipped text,
    // then the cell's bottom and right grid lines. Neighbouring cells therefore share one line per
    // edge.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QRect r = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        p->save();
        // Model row 0 is grid row 1, so an even model row takes the odd colour: grid row 3 is
        // model row 2, and 2 % 2 == 0 gives m_odd.
        p->fillRect(r, selected               ? m_grid->m_selection
                       : index.row() % 2 == 0 ? m_grid->m_odd
                                              : m_grid->m_even);

        // The model returns no value for a missing picture, so the conversion yields a null pixmap
        // and nothing is drawn.
        const QPixmap picture = index.data(StyleGrid::PictureRole).value<QPixmap>();
        if (!picture.isNull())
            p->drawPixmap(r.x() + index.data(StyleGrid::PictureLeftRole).toInt(),
                          r.y() + index.data(StyleGrid::PictureTopRole).toInt(), picture);

        const QString text = index.data(Qt::DisplayRole).toString();
        if (!text.isEmpty()) {
            const int left = index.data(StyleGrid::LeftIndentRole).toInt();
            const int top = index.data(StyleGrid::TopIndentRole).toInt();
            const QRect area = r.adjusted(kTextMargin + left, top, -kTextMargin, 0);
            // The delegate gets a 0-based column, but ColumnAlignment takes the 1-based one; any
            // value other than 1 or 2 aligns left.
            const int a = m_grid->ColumnAlignment(index.column() + 1);
            Qt::Alignment align = a == 1 ? Qt::AlignHCenter : a == 2 ? Qt::AlignRight : Qt::AlignLeft;
            // A cell with a top indent has its text hung from the top; without one, the text is
            // centred vertically.
            align |= top > 0 ? Qt::AlignTop : Qt::AlignVCenter;
            const QVariant fg = index.data(Qt::ForegroundRole);
            // Selected cells always use black text, and only unselected cells use the model's
            // foreground colour.
            p->setPen(selected || !fg.isValid() ? QColor(Qt::black) : fg.value<QBrush>().color());
            QFont font = option.font;
            if (const QVariant f = index.data(Qt::FontRole); f.isValid())
                font = f.value<QFont>();
            p->setFont(font);
            // The clip keeps long or multi-line text inside its own cell; it is lifted straight
            // after the text, so the grid lines that follow are not clipped.
            p->setClipRect(r);
            p->drawText(area, int(align), text);
            p->setClipping(false);
        }

        p->setPen(m_grid->m_gridLine);
        if (m_grid->m_hLines)
            p->drawLine(r.bottomLeft(), r.bottomRight());
        if (m_grid->m_vLines)
            p->drawLine(r.topRight(), r.bottomRight());
        p->restore();
    }

private:
    StyleGrid *m_grid;
};

// The model is given the grid's role numbers, so the delegate and the model name the same data
// with the same numbers.
StyleGrid::StyleGrid(QWidget *parent)
    : QTableView(parent),
      m_model(new StyleGridModel(
          {PictureRole, PictureLeftRole, PictureTopRole, LeftIndentRole, TopIndentRole, RowTagRole}, this))
{
    setModel(m_model);
    QFont f = font();
    f.setPixelSize(kFontPx);
    // A pixel size, unlike a point size, keeps the grid's font at 11 pixels at any screen
    // resolution.
    setFont(f);

    setItemDelegate(new StyleGridDelegate(this));
    // The view's own grid is switched off because the delegate draws the lines, so they follow
    // SetGridLines and the line colour.
    setShowGrid(false);
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setFocusPolicy(Qt::ClickFocus);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    QPalette pal = palette();
    // Base is the colour of the area below the last row, so it matches the even rows.
    pal.setColor(QPalette::Base, m_even);
    setPalette(pal);

    QHeaderView *v = verticalHeader();
    v->hide();
    v->setMinimumSectionSize(1);
    v->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are fixed at 16 pixels unless SetDefaultRowHeight or setRowHeight changes them; the
    // minimum of 1 allows very short rows.
    v->setDefaultSectionSize(16);

    QHeaderView *h = horizontalHeader();
    h->setMinimumSectionSize(0);
    h->setSectionResizeMode(QHeaderView::Fixed);
    h->setSectionsClickable(true);
    h->setHighlightSections(false);
    h->setStretchLastSection(false);
    h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The filter routes mouse input over the header through the same grid hooks as the cells;
    // mouse tracking makes moves without a pressed button arrive as well.
    h->viewport()->installEventFilter(this);
    h->viewport()->setMouseTracking(true);
    // The header's 0-based section becomes the 1-based column of ColumnHeaderClick.
    connect(h, &QHeaderView::sectionClicked, this, [this](int logical) { columnHeaderClicked(logical + 1); });

    viewport()->setMouseTracking(true);

    m_corner = new QToolButton(this);
    m_corner->setObjectName(QStringLiteral("cornerButton"));
    m_corner->setFocusPolicy(Qt::NoFocus);
    m_corner->setAutoRaise(true);
    // Placed with AlignTop, the button sits above the vertical scroll bar, level with the header.
    addScrollBarWidget(m_corner, Qt::AlignTop);
    connect(m_corner, &QToolButton::clicked, this, [this] { cornerButtonClicked(); });

    // The defaults are applied through the public setters, so they pass through the same code as
    // later changes; SetScrollbars also sizes and shows the corner button.
    SetCols(1);
    SetRows(0);
    SetHasHeader(false);
    SetSelectEntireRow(false);
    SetScrollbars(false, true);
}

// ---- rows and columns ----

void StyleGrid::SetCols(int cols)
{
    m_model->setColumns(cols);
    // Existing columns keep their settings and new columns get the defaults; shrinking drops the
    // settings of the columns that go.
    m_minWidths.resize(cols, kDefaultMinWidth);
    m_alignments.resize(cols, 0);
    m_factoryIds.resize(cols, 0);
}

int StyleGrid::AddRow(const QStringList &cells)
{
    // Rows() + 1 becomes model index Rows(), which the model treats as the end after any held-back
    // rows, so the returned number counts those rows too.
    InsertRow(Rows() + 1, cells);
    return Rows();
}

void StyleGrid::InsertRow(int row, const QStringList &cells)
{
    // Texts past the last column are dropped; the row's other two members start empty.
    m_model->insertRow(row - 1, {cells.mid(0, Cols()), {}, {}});
}

void StyleGrid::RemoveRow(int row)
{
    if (row >= 1 && row <= Rows())
        m_model->removeRow(row - 1);
}

void StyleGrid::SwapRows(int row1, int row2)
{
    if (row1 == row2 || row1 < 1 || row2 < 1 || row1 > Rows() || row2 > Rows())
        return;
    const int a = row1 - 1, b = row2 - 1;
    // The model moves the texts, tag and looks, but row heights belong to the view, so they are
    // swapped here when they differ.
    m_model->swapRows(a, b);
    const int ha = rowHeight(a), hb = rowHeight(b);
    if (ha != hb) {
        setRowHeight(a, hb);
        setRowHeight(b, ha);
    }
}

void StyleGrid::AppendRows(GridRows rows)
{
    m_model->appendRows(std::move(rows));
}

StyleGrid::GridRows StyleGrid::ReplaceRows(GridRows rows, int shown)
{
    return m_model->replaceRows(std::move(rows), shown);
}

void StyleGrid::SetRowTag(int row, const QVariant &tag)
{
    // A grid with no columns keeps no tags: it neither stores nor returns them.
    if (row >= 1 && row <= Rows() && Cols() >= 1)
        m_model->setTag(row - 1, tag);
}

QVariant StyleGrid::RowTag(int row) const
{
    if (row < 1 || row > Rows() || Cols() < 1)
        return {};
    return m_model->tag(row - 1);
}

// ---- cells ----

QString StyleGrid::CellText(int column, int row) const
{
    return hasCell(column, row) ? m_model->text(row - 1, column - 1) : QString();
}

void StyleGrid::SetCellText(int column, int row, const QString &text)
{
    if (hasCell(column, row))
        m_model->setText(row - 1, column - 1, text);
}

void StyleGrid::SetCellPicture(int column, int row, const QPixmap &picture, int left, int top)
{
    // The lambda edits only this cell's looks, so its indents are left as they were.
    if (hasCell(column, row))
        m_model->changeLooks(row - 1, column - 1, [&](StyleGridModel::CellLooks &l) {
            l.picture = picture;
            l.pictureLeft = left;
            l.pictureTop = top;
        });
}

void StyleGrid::SetCellPictureName(int column, int row, const QString &name, int left, int top)
{
    // The name is looked up among the program's pictures and set like any other pixmap.
    SetCellPicture(column, row, Pictures::get(name), left, top);
}

QPixmap StyleGrid::CellPicture(int column, int row) const
{
    return hasCell(column, row) ? m_model->looks(row - 1, column - 1).picture : QPixmap();
}

void StyleGrid::SetCellLeftIndent(int column, int row, int indent)
{
    if (hasCell(column, row))
        m_model->changeLooks(row - 1, column - 1,
                             [indent](StyleGridModel::CellLooks &l) { l.leftIndent = indent; });
}

void StyleGrid::SetCellTopIndent(int column, int row, int indent)
{
    if (hasCell(column, row))
        m_model->changeLooks(row - 1, column - 1,
                             [indent](StyleGridModel::CellLooks &l) { l.topIndent = indent; });
}

int StyleGrid::CellLeftIndent(int column, int row) const
{
    return hasCell(column, row) ? m_model->looks(row - 1, column - 1).leftIndent : 0;
}

int StyleGrid::CellTopIndent(int column, int row) const
{
    return hasCell(column, row) ? m_model->looks(row - 1, column - 1).topIndent : 0;
}

// ---- columns ----

int StyleGrid::ColumnWidth(int column) const
{
    // Out of range the width is 0, while the minimum width below falls back to the default of 10.
    return column >= 1 && column <= Cols() ? columnWidth(column - 1) : 0;
}

void StyleGrid::SetColumnWidth(int column, int width)
{
    // Negative widths are clamped to 0, which the header allows because its minimum section size
    // is 0.
    if (column >= 1 && column <= Cols())
        setColumnWidth(column - 1, std::max(0, width));
}

int StyleGrid::ColumnMinWidth(int column) const
{
    return column >= 1 && column <= Cols() ? m_minWidths[column - 1] : kDefaultMinWidth;
}

void StyleGrid::SetColumnMinWidth(int column, int width)
{
    if (column >= 1 && column <= Cols())
        m_minWidths[column - 1] = std::max(0, width);
}

QString StyleGrid::HeaderText(int column) const
{
    // The index is not checked here, because the model returns an empty string and ignores setting
    // for columns out of range.
    return m_model->headerText(column - 1);
}

void StyleGrid::SetHeaderText(int column, const QString &text)
{
    m_model->setHeaderText(column - 1, text);
}

void StyleGrid::SetColumnAlignment(int column, int alignment)
{
    if (column >= 1 && column <= Cols()) {
        m_alignments[column - 1] = alignment;
        // The delegate reads the alignment only when it paints, so the viewport is repainted.
        viewport()->update();
    }
}

int StyleGrid::ColumnAlignment(int column) const
{
    return column >= 1 && column <= Cols() ? m_alignments[column - 1] : 0;
}

void StyleGrid::SetCellFactoryID(int column, int id)
{
    if (column >= 1 && column <= Cols())
        m_factoryIds[column - 1] = id;
}

int StyleGrid::CellFactoryID(int column) const
{
    return column >= 1 && column <= Cols() ? m_factoryIds[column - 1] : 0;
}

// ---- selection ----

QList<int> StyleGrid::SelectedRows() const
{
    QList<int> rows;
    // selectedIndexes lists one index per cell, so a row is added only once. Selected cells (2,0),
    // (0,1) and (2,1) give rows 3 and 1, which are sorted to 1, 3.
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        if (!rows.contains(index.row() + 1))
            rows.append(index.row() + 1);
    std::sort(rows.begin(), rows.end());
    return rows;
}

int StyleGrid::FirstSelectedRow() const
{
    const QList<int> rows = SelectedRows();
    return rows.isEmpty() ? 0 : rows.first();
}

bool StyleGrid::RowSelected(int row) const
{
    return SelectedRows().contains(row);
}

void StyleGrid::SelectRow(int row, bool add)
{
    // Without add, an out-of-range row still clears the selection.
    if (!add)
        clearSelection();
    if (row < 1 || row > Rows())
        return;
    // The whole row is selected, all columns, whether or not the grid selects by row.
    const QItemSelection range(model()->index(row - 1, 0), model()->index(row - 1, Cols() - 1));
    selectionModel()->select(range, QItemSelectionModel::Select);
}

// ---- settings ----

void StyleGrid::SetHasHeader(bool header)
{
    horizontalHeader()->setHidden(!header);
    updateCornerButton();
}

bool StyleGrid::HasHeader() const
{
    return !horizontalHeader()->isHidden();
}

void StyleGrid::SetDefaultRowHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(height);
}

int StyleGrid::DefaultRowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

void StyleGrid::SetDefaultColumnWidth(int width)
{
    // The default size applies only to sections the header adds later, so the existing columns are
    // resized as well.
    horizontalHeader()->setDefaultSectionSize(width);
    for (int c = 0; c < Cols(); ++c)
        setColumnWidth(c, width);
}

void StyleGrid::SetSelectEntireRow(bool entireRow)
{
    m_entireRow = entireRow;
    // In row mode several rows can be selected with the usual extend keys; otherwise only a single
    // cell can be selected.
    setSelectionBehavior(entireRow ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    setSelectionMode(entireRow ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void StyleGrid::SetGridLines(bool horizontal, bool vertical)
{
    m_hLines = horizontal;
    m_vLines = vertical;
    viewport()->update();
}

void StyleGrid::SetScrollbars(bool horizontal, bool vertical)
{
    // The vertical flag is kept because the corner button's visibility depends on it.
    m_vScroll = vertical;
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    updateCornerButton();
}

void StyleGrid::SetCornerBtnEnabled(bool enabled)
{
    m_cornerEnabled = enabled;
    updateCornerButton();
}

void StyleGrid::updateCornerButton()
{
    // The corner button sits above the vertical scroll bar, beside the header;
    // a grid that has one keeps its scroll bar shown so the button stays put.
    const bool shown = m_cornerEnabled && HasHeader() && m_vScroll;
    // Without a vertical scroll bar the policy is always off; with a visible corner button it is
    // always on; otherwise the bar appears as needed.
    setVerticalScrollBarPolicy(!m_vScroll ? Qt::ScrollBarAlwaysOff
                               : shown    ? Qt::ScrollBarAlwaysOn
                                          : Qt::ScrollBarAsNeeded);
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The button is as wide as a scroll bar and as tall as the header, but at least 1 pixel even
    // when the header is hidden.
    m_corner->setFixedSize(extent, std::max(1, horizontalHeader()->sizeHint().height()));
    m_corner->setVisible(shown);
}

void StyleGrid::SetRowColors(const QColor &odd, const QColor &even)
{
    m_odd = odd;
    m_even = even;
    QPalette pal = palette();
    // The palette's Base colour follows the even colour, as in the constructor.
    pal.setColor(QPalette::Base, m_even);
    setPalette(pal);
    viewport()->update();
}

void StyleGrid::SetSelectionColor(const QColor &colour)
{
    m_selection = colour;
    viewport()->update();
}

void StyleGrid::SetGridLineColor(const QColor &colour)
{
    m_gridLine = colour;
    viewport()->update();
}

void StyleGrid::SetLockDrawing(bool lock)
{
    // Repeated locks do not nest: one unlock lifts any number of locks.
    if (lock == m_locked)
        return;
    m_locked = lock;
    setUpdatesEnabled(!lock);
    // The viewport is repainted when drawing is unlocked, so changes made while it was locked show
    // at once.
    if (!lock)
        viewport()->update();
}

// ---- geometry ----

void StyleGrid::CellFromPoint(int x, int y, int &column, int &row) const
{
    // Outside both the header and the cells the result is column 0 and row -1; a point in the
    // header gives row 0.
    column = 0;
    row = -1;
    const QHeaderView *h = horizontalHeader();
    const QRect hg = h->geometry();
    if (!h->isHidden() && hg.contains(x, y)) {
        row = 0;
        // A point in the header past its last section gives column 0.
        const int logical = h->logicalIndexAt(x - hg.x());
        column = logical >= 0 ? logical + 1 : 0;
        return;
    }
    const QRect vg = viewport()->geometry();
    if (!vg.contains(x, y))
        return;
    // The geometry of the header and the viewport is in grid coordinates, so the point is moved
    // into each widget before it is looked up.
    const int r = rowAt(y - vg.y()), c = columnAt(x - vg.x());
    if (r >= 0 && c >= 0) {
        row = r + 1;
        column = c + 1;
    }
}

QRect StyleGrid::CellBounds(int column, int row) const
{
    if (column < 1 || column > Cols())
        return {};
    if (row == 0) {
        const QHeaderView *h = horizontalHeader();
        const QRect hg = h->geometry();
        // sectionViewportPosition follows horizontal scrolling, so the header rectangle lines up
        // with the scrolled columns.
        return {hg.x() + h->sectionViewportPosition(column - 1), hg.y(), h->sectionSize(column - 1),
                hg.height()};
    }
    if (row < 1 || row > Rows())
        return {};
    // visualRect is in viewport coordinates and is shifted into the grid's own coordinates.
    return visualRect(model()->index(row - 1, column - 1)).translated(viewport()->geometry().topLeft());
}

void StyleGrid::SetSplitterCursor(bool splitter)
{
    const QCursor cursor(splitter ? Qt::SplitHCursor : Qt::ArrowCursor);
    horizontalHeader()->viewport()->setCursor(cursor);
    viewport()->setCursor(cursor);
}

// ---- events ----

QPoint StyleGrid::toGrid(const QWidget *from, const QPointF &pos) const
{
    // Points from the viewport and the header's viewport are rounded to whole pixels and given
    // relative to the grid.
    return from->mapTo(this, pos.toPoint());
}

bool StyleGrid::gridMouseDown(int x, int y, bool contextual)
{
    // Without a handler the press is never taken, and the table view handles it.
    return onMouseDown ? onMouseDown(x, y, contextual) : false;
}

void StyleGrid::gridMouseMove(int, int) {}

bool StyleGrid::gridMouseDrag(int, int)
{
    return false;
}

void StyleGrid::gridMouseUp(int, int) {}

void StyleGrid::columnHeaderClicked(int column)
{
    emit ColumnHeaderClick(column);
}

void StyleGrid::cornerButtonClicked()
{
    emit CornerBtnClick();
}

void StyleGrid::mousePressEvent(QMouseEvent *event)
{
    const QPoint g = toGrid(viewport(), event->position());
    // The press is taken when the hook returns true; the view then gets no press, so selection
    // does not change, and AfterMouseDown is not emitted.
    m_pressTaken = gridMouseDown(g.x(), g.y(), EventHooks::isContextualClick(event));
    if (m_pressTaken) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
    emit AfterMouseDown();
}

void StyleGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint g = toGrid(viewport(), event->position());
    if (event->buttons() != Qt::NoButton) {
        // While a button is held, a drag the hook takes or any drag after a taken press skips the
        // view, so no drag-selection starts.
        if (gridMouseDrag(g.x(), g.y()) || m_pressTaken)
            return;
    } else {
        gridMouseMove(g.x(), g.y());
    }
    QTableView::mouseMoveEvent(event);
}

void StyleGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint g = toGrid(viewport(), event->position());
    // The hook is called on every release, but the view does not see the release of a press it
    // never saw.
    gridMouseUp(g.x(), g.y());
    if (m_pressTaken) {
        m_pressTaken = false;
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

void StyleGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The view handles the double-click first; the signal goes only to body cells, never the
    // header (row 0) or empty space (row -1).
    QTableView::mouseDoubleClickEvent(event);
    const QPoint g = toGrid(viewport(), event->position());
    int column = 0, row = -1;
    CellFromPoint(g.x(), g.y(), column, row);
    if (row >= 1 && column >= 1)
        emit CellDblClick(column, row);
}

void StyleGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    emit ControlResized();
}

bool StyleGrid::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *headerPort = horizontalHeader()->viewport();
    // Only the header's viewport is handled here; every other watched object goes to the base
    // filter.
    if (watched != headerPort)
        return QTableView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        const QPoint g = toGrid(headerPort, me->position());
        m_headerPressTaken = gridMouseDown(g.x(), g.y(), EventHooks::isContextualClick(me));
        // Returning true keeps the press from the header, so it does not treat it as the start of
        // a click.
        if (m_headerPressTaken)
            return true;
        emit AfterMouseDown();
        break;
    }
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(event);
        const QPoint g = toGrid(headerPort, me->position());
        if (me->buttons() != Qt::NoButton) {
            // The header's filter mirrors mouseMoveEvent: a taken drag, or any drag after a taken
            // press, is swallowed.
            if (gridMouseDrag(g.x(), g.y()) || m_headerPressTaken)
                return true;
        } else {
            gridMouseMove(g.x(), g.y());
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(event);
        const QPoint g = toGrid(headerPort, me->position());
        gridMouseUp(g.x(), g.y());
        // The release of a taken press is swallowed and the flag is reset, ready for the next
        // press.
        if (m_headerPressTaken) {
            m_headerPressTaken = false;
            return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        // A double-click after a taken press is swallowed as well, so the header sees none of that
        // click sequence.
        if (m_headerPressTaken)
            return true;
        break;
    default:
        break;
    }
    return QTableView::eventFilter(watched, event);
}

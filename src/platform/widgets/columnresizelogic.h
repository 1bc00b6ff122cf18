#pragma once
#include "platform/widgets/gridaccess.h"

#include <functional>

// Column widths dragged at the borders of header cells. A resize zone is the
// 5 pixels on either side of a border between header cells (row 0), but not
// within 5 pixels of the grid's left edge nor 15 pixels of its right or
// bottom edge. Over a zone the pointer is the east-west splitter; a press
// there starts a drag that sets the column's width live, measured from the
// press, never below the column's minimum width. Presses elsewhere go on to
// the grid and its owner.
//
// Thread: the grid's (GUI) thread.
class ColumnResizeLogic final
{
public:
    explicit ColumnResizeLogic(GridAccess &grid) : m_grid(grid) {}

    void open() { m_AltCurs = false; }

    // Whether (x, y) lies in a resize zone.
    bool hotZone(int x, int y) const;
    // The pointer moved (no button held): updates the pointer shape.
    void mouseMove(int x, int y);
    // A press: true when it starts a resize (the grid then must not handle it);
    // otherwise the owner's MouseDown decides.
    bool mouseDown(int x, int y);
    // A move with the button held: true when it resized (or the owner took it).
    bool mouseDrag(int x, int y);
    void mouseUp(int x, int y);

    // The width a drag gives: the width at the press plus the distance moved,
    // not below the minimum.
    static int dragWidth(int startWidth, int startX, int x, int minWidth);

    // The owner's events.
    std::function<bool(int x, int y)> onMouseDown;
    std::function<bool(int x, int y)> onMouseDrag;
    std::function<void(int x, int y)> onMouseUp;

    bool splitterShown() const { return m_AltCurs; }
    bool adjusting() const { return m_Adjusting; }
    int resizedColumn() const { return m_TheColumn; }

private:
    GridAccess &m_grid;
    bool m_AltCurs = false;
    bool m_Adjusting = false;
    int m_StartX = 0;
    int m_TheColumn = 0;
    int m_StartColSize = 0;
};

#pragma once
// The anchor rules written out for the layout tests: where a control placed
// at `r` in a parent of design size `from` must stand when the parent has
// size `to` (locked left and right: stretches; right only: moves; the same
// vertically).
#include "platform/widgets/anchorlayout.h"

#include <QRect>
#include <ostream>

inline QRect anchoredRect(QRect r, QSize from, QSize to, Anchors a)
{
    const int dw = to.width() - from.width(), dh = to.height() - from.height();
    if ((a & AnchorLeft) && (a & AnchorRight))
        r.setWidth(r.width() + dw);
    else if (a & AnchorRight)
        r.translate(dw, 0);
    if ((a & AnchorTop) && (a & AnchorBottom))
        r.setHeight(r.height() + dh);
    else if (a & AnchorBottom)
        r.translate(0, dh);
    return r;
}

// Readable rectangles in failure messages.
inline void PrintTo(const QRect &r, std::ostream *os)
{
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}

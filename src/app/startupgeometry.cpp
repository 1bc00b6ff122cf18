/*
 * Sizes the main window's content from the free area and places the framed window inside that
 * area.
 */
#include "app/startupgeometry.h"

#include <algorithm>
#include <cmath>

QSize mainWindowContentSize(const QSize &available, const QSize &designed)
{
    return QSize(available.width() > 1000 ? 1000 : designed.width(),
                 available.height() > 750 ? 630 : designed.height());
}

QRect mainWindowGeometry(const QRect &available, int bars, const QMargins &frame, const QSize &designed)
{
    const QSize content = mainWindowContentSize(available.size(), designed);
    const QSize window(content.width(), content.height() + bars);
    const QSize outer = window.grownBy(frame);
    const double left = available.width() / 2.0 - outer.width() / 2.0;
    // For example, a free area 768 high and an outer height of 700 give max(34, 110) = 110; since
    // 110 + 700 is past 768, top becomes 68.
    double top = std::max((available.height() - outer.height()) / 2.0, 110.0);
    if (top + outer.height() > available.height())
        top = std::max(0, available.height() - outer.height());
    // The frame's left and top are added back, because the returned rect excludes the frame.
    return QRect(available.x() + static_cast<int>(std::floor(left)) + frame.left(),
                 available.y() + static_cast<int>(std::floor(top)) + frame.top(), window.width(),
                 window.height());
}

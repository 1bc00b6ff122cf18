#include "app/startupgeometry.h"

#include <cmath>

QRect mainWindowGeometry(const QSize &available, const QSize &designed)
{
    const int width = available.width() > 1000 ? 1000 : designed.width();
    const int height = available.height() > 750 ? 630 : designed.height();
    const double left = available.width() / 2.0 - width / 2.0;
    double top = (available.height() - height) / 2.0;
    if (top < 110)
        top = 110;
    return QRect(static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)), width, height);
}

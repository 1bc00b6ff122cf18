#pragma once
// Pixel comparison of two pictures, for tests that say how far apart two
// drawings are instead of only that they differ.
#include <QImage>

#include <algorithm>
#include <cstdlib>

// How many pixels of `a` and `b` differ by more than `threshold` in any
// colour channel (alpha is not compared: the pictures are opaque); -1 when
// their sizes differ.
inline int differingPixels(const QImage &a, const QImage &b, int threshold = 0)
{
    if (a.size() != b.size())
        return -1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column) {
            const int diff = std::max({std::abs(qRed(p[column]) - qRed(q[column])),
                                       std::abs(qGreen(p[column]) - qGreen(q[column])),
                                       std::abs(qBlue(p[column]) - qBlue(q[column]))});
            differing += diff > threshold;
        }
    }
    return differing;
}

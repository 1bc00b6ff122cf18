#pragma once
// The application's style with its scroll bars kept as drawn: a scroll bar
// is drawn once for each look (size, range, position, state, colours, and
// the device pixel ratio it is drawn at with the fraction of a device pixel
// it starts at) into a picture that later draws of the same look copy pixel
// for pixel. The styles' scroll bars
// are among the costliest things a window draws (a tall gradient and tall
// outlines, which Qt's raster painter spreads over helper threads and waits
// for), and a window that shows another account draws its lists' bars again
// and again in looks it drew before.
//
// The toolbar and menu bar extension arrows are read from the base style's
// own pictures as PNG (Pictures::readPng): the base style's read would load
// every image-format plug-in while the main window is built.
//
// Everything else goes to the base style unchanged, as does a scroll bar
// drawn through a painter that scales, rotates, fades or mixes otherwise.
//
// Thread: GUI thread only.

#include <QCache>
#include <QImage>
#include <QProxyStyle>

class ScrollBarStyle final : public QProxyStyle
{
public:
    // Takes ownership of base (the style the application had chosen).
    explicit ScrollBarStyle(QStyle *base);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

    // How many of the draws so far were copies of a kept picture.
    int copied() const { return m_copied; }

private:
    // The pictures by look, in device pixels, at most about 1 MiB of them.
    mutable QCache<QString, QImage> m_drawn;
    mutable int m_copied = 0;
};

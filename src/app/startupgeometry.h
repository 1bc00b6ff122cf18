#pragma once
#include <QMargins>
#include <QRect>
#include <QSize>

// Where the main window opens on a screen whose free area (the screen less
// its panels) is `available`.
//
// The content area, below the menu bar and the toolbar (`bars` pixels high
// together), is 1000 wide when more than 1000 pixels are available (else the
// designed width) and 630 high when more than 750 are available (else the
// designed height). The window, its frame (`frame`, the window manager's
// title bar and borders) included, is centred horizontally (its left may be
// negative on a narrow screen) and vertically, but never above 110; where
// that would put its bottom below the free area it goes up until it fits,
// and on a screen too low for it its top is the free area's top.
//
// The result is the window's geometry without its frame (QWidget::setGeometry),
// menu bar and toolbar included.
QRect mainWindowGeometry(const QRect &available, int bars, const QMargins &frame = {},
                         const QSize &designed = QSize(800, 530));
// The content area's size on a screen whose free area is `available`.
QSize mainWindowContentSize(const QSize &available, const QSize &designed = QSize(800, 530));

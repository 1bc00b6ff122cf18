#pragma once
#include <QRect>
#include <QSize>

// Where the main window opens, from the main screen's available size: 1000
// wide when more than 1000 pixels are available (else the designed width), 630
// high when more than 750 are available (else the designed height); centred
// horizontally (left may be negative on a narrow screen) and vertically, but
// never above 110.
QRect mainWindowGeometry(const QSize &available, const QSize &designed = QSize(800, 530));

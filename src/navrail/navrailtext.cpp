#include "navrail/navrailtext.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <algorithm>

namespace {
constexpr int textPixelSize = 11;
constexpr int textFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
// Tall enough for any caption; the rectangle only bounds wrapping.
constexpr int unboundedHeight = 1 << 20;

// The heights measured so far, by font, width and text; dropped whole when
// it grows past a few hundred (texts that keep changing). GUI thread only.
QHash<QString, int> &measuredHeights()
{
    static QHash<QString, int> heights;
    return heights;
}
constexpr qsizetype kMeasuredLimit = 512;

// A wrap width of zero or less would mean "no wrapping" to Qt; a panel too
// narrow for its text wraps at every word instead.
int wrapWidth(int width)
{
    return std::max(1, width);
}
} // namespace

NavrailText::NavrailText(const QFont &baseFont, QPaintDevice *device) : m_font(baseFont), m_device(device)
{
    m_font.setPixelSize(textPixelSize);
    m_font.setBold(false);
    m_font.setUnderline(false);
    m_measureKey = font(false, true).key();
}

QFont NavrailText::font(bool bold, bool underline) const
{
    QFont f = m_font;
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

int NavrailText::wrappedHeight(const QString &text, int width) const
{
    QHash<QString, int> &heights = measuredHeights();
    const QString key = m_measureKey + QChar(0x1F) + QString::number(wrapWidth(width)) + QChar(0x1F) + text;
    if (const auto it = heights.constFind(key); it != heights.constEnd())
        return *it;
    const QFontMetrics metrics(font(false, true), m_device);
    const int height =
        metrics.boundingRect(QRect(0, 0, wrapWidth(width), unboundedHeight), textFlags, text).height();
    if (heights.size() >= kMeasuredLimit)
        heights.clear();
    heights.insert(key, height);
    return height;
}

int NavrailText::ascent() const
{
    return QFontMetrics(m_font, m_device).ascent();
}

void NavrailText::drawWrapped(QPainter &painter, int x, int baseline, int width, const QString &text)
{
    const int top = baseline - painter.fontMetrics().ascent();
    painter.drawText(QRect(x, top, wrapWidth(width), unboundedHeight), textFlags, text);
}

void NavrailText::drawLine(QPainter &painter, int x, int baseline, const QString &text)
{
    painter.drawText(QPoint(x, baseline), text);
}

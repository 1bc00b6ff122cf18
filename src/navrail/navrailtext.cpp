#include "navrail/navrailtext.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace {
constexpr int textPixelSize = 11;
constexpr int textFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
// Tall enough for any caption; the rectangle only bounds wrapping.
constexpr int unboundedHeight = 1 << 20;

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
    const QFontMetrics metrics(font(false, true), m_device);
    return metrics.boundingRect(QRect(0, 0, wrapWidth(width), unboundedHeight), textFlags, text).height();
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

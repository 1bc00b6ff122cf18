#pragma once
// Text measuring and drawing of the side panel, in one place so that the
// heights used for layout and hit testing come from exactly the rules that
// draw the text.

#include <QFont>
#include <QString>

class QPainter;
class QPaintDevice;

class NavrailText final
{
public:
    // All text of the control is 11 pixels high, in the family of baseFont.
    NavrailText(const QFont &baseFont, QPaintDevice *device);

    QFont font(bool bold = false, bool underline = false) const;
    // Height of text wrapped to width, measured with underline on and bold off.
    // Kept for the next call with the same text, width and font: the control
    // measures every node at each draw.
    int wrappedHeight(const QString &text, int width) const;
    int ascent() const;

    // Text wrapped to width with its first baseline at (x, baseline).
    static void drawWrapped(QPainter &painter, int x, int baseline, int width, const QString &text);
    // One line, not wrapped, baseline at (x, baseline).
    static void drawLine(QPainter &painter, int x, int baseline, const QString &text);

private:
    QFont m_font;
    QPaintDevice *m_device;
    // What the measuring font is told apart by in the kept heights.
    QString m_measureKey;
};

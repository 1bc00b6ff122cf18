/*
 * Measures the one-line pixel width of text with Qt font metrics. It starts from the application
 * font and replaces the family and pixel size only when they are given.
 */
#include "lists/textwidth.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>

int GetTextSizeinPixels(const QString &text, const QString &fontName, int fontSize)
{
    // Font metrics need a GUI application object, so plain core applications get 0.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return 0;
    QFont font = QGuiApplication::font();
    if (!fontName.isEmpty() && fontName.compare(QLatin1String("System"), Qt::CaseInsensitive) != 0)
        font.setFamily(fontName);
    if (fontSize > 0)
        font.setPixelSize(fontSize);
    return QFontMetrics(font).horizontalAdvance(text);
}

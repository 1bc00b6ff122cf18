#pragma once
#include <QString>

// The width a text takes on one line, for the row cards' test whether a label
// shows its whole text.
//
// Thread: GUI thread (needs a QGuiApplication).

// The width in pixels of `text` on one line in font `fontName` at `fontSize`
// pixels (0 or less: the default size; an empty name or "System": the default
// family). 0 without a QGuiApplication.
int GetTextSizeinPixels(const QString &text, const QString &fontName, int fontSize);

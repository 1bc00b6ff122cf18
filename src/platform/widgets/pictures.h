#pragma once
#include <QPixmap>
#include <QString>
#include <functional>

// The program's named pictures ("help1", "search", "on" ...), loaded once on
// first use and then kept. By default a name is looked up as the resource
// ":/pictures/<name>.png"; a program or test may install its own lookup. An
// unknown name gives a null pixmap, and every control that shows pictures
// works without one.
//
// Thread: GUI thread only (pixmaps).
namespace Pictures {
using Resolver = std::function<QPixmap(const QString &name)>;

QPixmap get(const QString &name);
// A PNG file or resource read as PNG, without guessing its format: a read
// that may guess first asks every image-format plug-in whether it reads the
// format, which loads them all with their libraries. Null if unreadable.
QPixmap readPng(const QString &path);
// Replaces the lookup (an empty function restores the resource lookup) and
// forgets the pictures loaded so far.
void setResolver(Resolver resolver);
} // namespace Pictures

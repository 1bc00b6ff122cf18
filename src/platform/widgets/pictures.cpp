/*
 * Each picture is fetched through a per-name cache in front of either the installed resolver or a
 * PNG read from resources; replacing the resolver clears the cache.
 */
#include "platform/widgets/pictures.h"

#include <QHash>
#include <QImageReader>

namespace {
Pictures::Resolver &resolver()
{
    static Pictures::Resolver r;
    return r;
}
QHash<QString, QPixmap> &cache()
{
    static QHash<QString, QPixmap> c;
    return c;
}
} // namespace

QPixmap Pictures::get(const QString &name)
{
    if (name.isEmpty())
        return {};
    auto it = cache().constFind(name);
    if (it != cache().constEnd())
        return *it;
    // A null result is cached too, so an unknown name is looked up only once until the next
    // setResolver.
    QPixmap pixmap = resolver() ? resolver()(name) : readPng(QStringLiteral(":/pictures/") + name + ".png");
    cache().insert(name, pixmap);
    return pixmap;
}

QPixmap Pictures::readPng(const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

void Pictures::setResolver(Resolver r)
{
    resolver() = std::move(r);
    cache().clear();
}

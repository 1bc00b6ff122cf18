#include "platform/widgets/pictures.h"

#include <QHash>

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
    QPixmap pixmap = resolver() ? resolver()(name) : QPixmap(QStringLiteral(":/pictures/") + name + ".png");
    cache().insert(name, pixmap);
    return pixmap;
}

void Pictures::setResolver(Resolver r)
{
    resolver() = std::move(r);
    cache().clear();
}

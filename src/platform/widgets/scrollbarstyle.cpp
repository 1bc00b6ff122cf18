#include "platform/widgets/scrollbarstyle.h"

#include <QPaintDevice>
#include <QPainter>
#include <QStyleOptionSlider>

#include <memory>

namespace {
constexpr int kKeptKiB = 1024;

// Everything of a scroll bar's option that a style draws it from.
QString lookOf(const QStyleOptionSlider &o, qreal ratio)
{
    return QString::asprintf("%dx%d@%g s%x a%x c%x %d-%d p%d v%d pg%d st%d o%d u%d d%d g%d k%llx",
                             o.rect.width(), o.rect.height(), ratio, unsigned(o.state),
                             unsigned(o.activeSubControls), unsigned(o.subControls), o.minimum, o.maximum,
                             o.sliderPosition, o.sliderValue, o.pageStep, o.singleStep, int(o.orientation),
                             int(o.upsideDown), int(o.direction), int(o.palette.currentColorGroup()),
                             qulonglong(o.palette.cacheKey()));
}
} // namespace

ScrollBarStyle::ScrollBarStyle(QStyle *base) : QProxyStyle(base), m_drawn(kKeptKiB) {}

void ScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                        QPainter *painter, const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    const bool plain = painter && painter->device() &&
                       painter->transform().type() <= QTransform::TxTranslate && painter->opacity() == 1.0 &&
                       painter->compositionMode() == QPainter::CompositionMode_SourceOver;
    // A bar that fades in and out (a style's transient bars) is drawn from
    // its animation as well, which its option does not show.
    if (control != CC_ScrollBar || !bar || !plain || bar->rect.isEmpty() ||
        styleHint(SH_ScrollBar_Transient, option, widget)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const qreal ratio = painter->device()->devicePixelRatio();
    const QString look = lookOf(*bar, ratio);
    if (const QPixmap *kept = m_drawn.object(look)) {
        ++m_copied;
        painter->drawPixmap(bar->rect.topLeft(), *kept);
        return;
    }
    auto drawn = std::make_unique<QPixmap>(bar->rect.size() * ratio);
    drawn->setDevicePixelRatio(ratio);
    drawn->fill(Qt::transparent);
    {
        QStyleOptionSlider atOrigin = *bar;
        atOrigin.rect.moveTo(0, 0);
        QPainter onto(drawn.get());
        QProxyStyle::drawComplexControl(control, &atOrigin, &onto, widget);
    }
    painter->drawPixmap(bar->rect.topLeft(), *drawn);
    const int kib = std::max(1, int(qint64(drawn->width()) * drawn->height() * drawn->depth() / 8 / 1024));
    m_drawn.insert(look, drawn.release(), kib);
}

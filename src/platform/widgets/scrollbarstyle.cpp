#include "platform/widgets/scrollbarstyle.h"

#include "platform/widgets/pictures.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QStyleOptionSlider>
#include <QtMath>

#include <array>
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

QIcon ScrollBarStyle::standardIcon(StandardPixmap icon, const QStyleOption *option,
                                   const QWidget *widget) const
{
    // The files and sizes the common style draws these arrows from.
    QString pattern;
    std::array<int, 3> sizes{};
    if (icon == SP_ToolBarHorizontalExtensionButton) {
        const bool rtl = (option ? option->direction : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
        pattern = rtl ? QStringLiteral("toolbar-ext-h-rtl-%1.png") : QStringLiteral("toolbar-ext-h-%1.png");
        sizes = {8, 16, 32};
    } else if (icon == SP_ToolBarVerticalExtensionButton) {
        pattern = QStringLiteral("toolbar-ext-v-%1.png");
        sizes = {5, 10, 20};
    } else {
        return QProxyStyle::standardIcon(icon, option, widget);
    }
    QIcon arrows;
    for (const int size : sizes) {
        const QPixmap picture = Pictures::readPng(
            QStringLiteral(":/qt-project.org/styles/commonstyle/images/") + pattern.arg(size));
        if (picture.isNull()) // not where this Qt keeps them: the base style's own
            return QProxyStyle::standardIcon(icon, option, widget);
        arrows.addPixmap(picture);
    }
    return arrows;
}

void ScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                        QPainter *painter, const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    // Logical to device: the scale is the ratio the bar is drawn at, which
    // is the target's (a widget rendered into an image of another ratio is
    // drawn at the image's), not always that of painter->device().
    const QTransform toDevice = painter ? painter->deviceTransform() : QTransform();
    const bool plain =
        painter && painter->device() && painter->transform().type() <= QTransform::TxTranslate &&
        toDevice.type() <= QTransform::TxScale && toDevice.m11() > 0 && toDevice.m11() == toDevice.m22() &&
        painter->opacity() == 1.0 && painter->compositionMode() == QPainter::CompositionMode_SourceOver;
    // A bar that fades in and out (a style's transient bars) is drawn from
    // its animation as well, which its option does not show.
    if (control != CC_ScrollBar || !bar || !plain || bar->rect.isEmpty() ||
        styleHint(SH_ScrollBar_Transient, option, widget)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const qreal ratio = toDevice.m11();
    // Where the bar lands in device pixels: a whole pixel and, at a ratio
    // such as 1.25 or 1.5, a fraction of one. The style's outlines and fills
    // fall on device pixels by that fraction, so the picture is drawn with
    // the same fraction and kept by it, and is then copied to the whole
    // pixel unscaled: pixel for pixel what the style draws there.
    const QPointF at = toDevice.map(QPointF(bar->rect.topLeft()));
    constexpr qreal kSteps = 256; // fractions kept apart, in 1/256 pixel
    QPoint whole(qFloor(at.x()), qFloor(at.y()));
    QPoint phaseSteps(qRound((at.x() - whole.x()) * kSteps), qRound((at.y() - whole.y()) * kSteps));
    if (phaseSteps.x() == kSteps) {
        whole.rx() += 1;
        phaseSteps.setX(0);
    }
    if (phaseSteps.y() == kSteps) {
        whole.ry() += 1;
        phaseSteps.setY(0);
    }
    const QString look = lookOf(*bar, ratio) + QString::asprintf(" f%d,%d", phaseSteps.x(), phaseSteps.y());
    const QImage *kept = m_drawn.object(look);
    if (kept) {
        ++m_copied;
    } else {
        const QPointF phase = QPointF(phaseSteps) / kSteps;
        const QSize size(qCeil(bar->rect.width() * ratio + phase.x()),
                         qCeil(bar->rect.height() * ratio + phase.y()));
        auto drawn = std::make_unique<QImage>(size, QImage::Format_ARGB32_Premultiplied);
        drawn->fill(Qt::transparent);
        // The style sees a device of the bar's ratio, as it does drawing
        // straight onto the target.
        drawn->setDevicePixelRatio(ratio);
        {
            QStyleOptionSlider atOrigin = *bar;
            atOrigin.rect.moveTo(0, 0);
            QPainter onto(drawn.get());
            onto.translate(phase / ratio);
            QProxyStyle::drawComplexControl(control, &atOrigin, &onto, widget);
        }
        drawn->setDevicePixelRatio(1.0);
        const int kib = std::max(1, int(drawn->sizeInBytes() / 1024));
        kept = drawn.get();
        m_drawn.insert(look, drawn.release(), kib);
    }
    // Copied in device pixels: the painter's transform is taken down to a
    // move to the whole pixel the bar starts at.
    painter->save();
    painter->setWorldTransform(QTransform::fromTranslate(whole.x(), whole.y()) * toDevice.inverted() *
                               painter->worldTransform());
    painter->drawImage(QPoint(0, 0), *kept);
    painter->restore();
}

/*
 * Showing the widget starts an 80 ms timer and hiding it stops it; each tick advances the step
 * through 12 spokes and repaints. Painting draws each spoke with a transparency set by its age
 * behind the current step.
 */
#include "platform/widgets/progresswheel.h"

#include <QPainter>
#include <QTimerEvent>
#include <algorithm>

namespace {
constexpr int kSpokes = 12;
constexpr int kIntervalMs = 80;
} // namespace

ProgressWheel::ProgressWheel(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(16, 16);
}

void ProgressWheel::showEvent(QShowEvent *event)
{
    m_timer.start(kIntervalMs, this);
    QWidget::showEvent(event);
}

void ProgressWheel::hideEvent(QHideEvent *event)
{
    m_timer.stop();
    QWidget::hideEvent(event);
}

void ProgressWheel::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    // Wraps, so the step stays in 0 .. 11.
    m_step = (m_step + 1) % kSpokes;
    update();
}

void ProgressWheel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    p.translate(width() / 2.0, height() / 2.0);
    QColor colour = palette().color(QPalette::WindowText);
    QPen pen(colour, std::max<qreal>(1.5, side / 10.0), Qt::SolidLine, Qt::RoundCap);
    for (int i = 0; i < kSpokes; ++i) {
        // The newest spoke is darkest; the trail fades behind it.
        const int age = (m_step - i + kSpokes) % kSpokes;
        colour.setAlphaF(1.0 - age / qreal(kSpokes) * 0.85);
        pen.setColor(colour);
        p.setPen(pen);
        p.save();
        p.rotate(i * 360.0 / kSpokes);
        // Spokes run from 22% to 45% of the smaller side out from the centre, so the wheel stays
        // round and inside a non-square widget.
        p.drawLine(QPointF(0, -side * 0.22), QPointF(0, -side * 0.45));
        p.restore();
    }
}

/*
 * Canvas paints its backdrop pixmap unscaled at its top-left corner, and paints nothing when it
 * has none. HelpIcon, a Canvas, swaps between two named pictures as the pointer enters and leaves.
 */
#include "platform/widgets/canvas.h"
#include "platform/widgets/eventhooks.h"

#include "platform/widgets/pictures.h"

#include <QPainter>

Canvas::Canvas(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void Canvas::setBackdrop(const QPixmap &picture)
{
    m_backdrop = picture;
    // A picture given directly has no name, so backdropName() reports only named pictures.
    m_backdropName.clear();
    update();
}

void Canvas::setBackdropName(const QString &picture)
{
    m_backdrop = Pictures::get(picture);
    m_backdropName = picture;
    update();
}

void Canvas::paintEvent(QPaintEvent *)
{
    if (m_backdrop.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(0, 0, m_backdrop);
}

HelpIcon::HelpIcon(QWidget *parent, const QString &picture, const QString &hoverPicture) : Canvas(parent)
{
    setPictures(picture, hoverPicture);
    // The picture follows the pointer (enterEvent, leaveEvent below).
    EventHooks::markHandled(this, "MouseEnter");
    // Marking these events makes EventHooks::hasHandler report them as handled even though no hook
    // callback is set.
    EventHooks::markHandled(this, "MouseExit");
}

void HelpIcon::setPictures(const QString &picture, const QString &hoverPicture)
{
    m_picture = picture;
    m_hoverPicture = hoverPicture;
    // The picture is chosen by hover state, so new pictures set while the pointer is over the icon
    // show the hover one at once.
    setBackdropName(m_hovered ? m_hoverPicture : m_picture);
}

void HelpIcon::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    setBackdropName(m_hoverPicture);
    Canvas::enterEvent(event);
}

void HelpIcon::leaveEvent(QEvent *event)
{
    m_hovered = false;
    setBackdropName(m_picture);
    Canvas::leaveEvent(event);
}

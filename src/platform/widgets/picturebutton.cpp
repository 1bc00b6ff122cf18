#include "platform/widgets/picturebutton.h"

#include "platform/widgets/pictures.h"

#include <QStyleOptionButton>
#include <QStylePainter>

PictureButton::PictureButton(QWidget *parent) : QPushButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
    setCheckable(false);
    connect(this, &QPushButton::clicked, this, &PictureButton::Action);
}

PictureButton::PictureButton(const QString &caption, const QString &pictureName, QWidget *parent)
    : PictureButton(parent)
{
    setCaption(caption);
    setPicture(pictureName);
}

void PictureButton::setPicture(const QString &name)
{
    m_pictureName = name;
    const QPixmap pixmap = Pictures::get(name);
    QPushButton::setIcon(pixmap.isNull() ? QIcon() : QIcon(pixmap));
    if (!pixmap.isNull())
        setIconSize(pixmap.size().boundedTo(QSize(48, 48)));
}

void PictureButton::setPicture(const QIcon &icon)
{
    m_pictureName.clear();
    QPushButton::setIcon(icon);
}

void PictureButton::setCaptionAlign(int align)
{
    m_captionAlign = align;
    update();
}

void PictureButton::paintEvent(QPaintEvent *event)
{
    if (m_captionAlign == 0) {
        QPushButton::paintEvent(event);
        return;
    }
    // Bevel from the style, icon at the left, the caption aligned in the rest.
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    const QIcon icon = option.icon;
    option.text.clear();
    option.icon = QIcon();
    p.drawControl(QStyle::CE_PushButton, option);
    QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    if (!icon.isNull()) {
        const QSize size = iconSize();
        const QRect iconRect(area.left() + 2, area.center().y() - size.height() / 2, size.width(),
                             size.height());
        icon.paint(&p, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        area.setLeft(iconRect.right() + 4);
    }
    Qt::Alignment h = m_captionAlign == 1   ? Qt::AlignLeft
                      : m_captionAlign == 3 ? Qt::AlignRight
                                            : Qt::AlignHCenter;
    p.drawItemText(area, int(h | Qt::AlignVCenter), palette(), isEnabled(), caption, QPalette::ButtonText);
}

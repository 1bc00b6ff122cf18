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
    m_pictureSize = pixmap.isNull() ? QSize() : pixmap.size();
    fitIcon();
}

QSize PictureButton::shownIconSize() const
{
    if (m_pictureSize.isEmpty())
        return iconSize();
    // At most 48 px, and never taller than the button's face: a 32 px
    // picture on a 22 px button shows at 16 px instead of spilling over
    // the bevel and taking the caption's room.
    const int face = qMax(8, height() - 6);
    const QSize bound(qMin(48, face), qMin(48, face));
    return m_pictureSize.width() <= bound.width() && m_pictureSize.height() <= bound.height()
               ? m_pictureSize
               : m_pictureSize.scaled(bound, Qt::KeepAspectRatio);
}

void PictureButton::fitIcon()
{
    if (!m_pictureSize.isEmpty())
        setIconSize(shownIconSize());
}

void PictureButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    fitIcon();
}

void PictureButton::setPicture(const QIcon &icon)
{
    m_pictureName.clear();
    m_pictureSize = QSize();
    QPushButton::setIcon(icon);
}

void PictureButton::setCaptionAlign(int align)
{
    m_captionAlign = align;
    update();
}

namespace {

// What the style puts between the icon and the caption of a plain push
// button (CaptionAlign 0).
constexpr int kStyleIconSpacing = 4;
// Our own placing (CaptionAlign 1 to 3): the icon 2 px from the content's
// left edge, the caption 3 px after it.
constexpr int kIconInset = 2;
constexpr int kCaptionGap = 3;

} // namespace

QRect PictureButton::captionArea(const QStyleOptionButton &option, QRect *iconRect) const
{
    QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    if (iconRect)
        *iconRect = QRect();
    if (!option.icon.isNull()) {
        const QSize size = shownIconSize();
        const QRect place(area.left() + kIconInset, area.center().y() - size.height() / 2, size.width(),
                          size.height());
        if (iconRect)
            *iconRect = place;
        area.setLeft(place.right() + 1 + kCaptionGap);
    }
    return area;
}

int PictureButton::captionRoom() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    if (m_captionAlign != 0)
        return captionArea(option).width();
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    return contents.width() - (option.icon.isNull() ? 0 : shownIconSize().width() + kStyleIconSpacing);
}

bool PictureButton::captionFits() const
{
    return caption().isEmpty() || fontMetrics().horizontalAdvance(caption()) <= captionRoom();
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
    QRect iconRect;
    const QRect area = captionArea(option, &iconRect);
    option.text.clear();
    option.icon = QIcon();
    p.drawControl(QStyle::CE_PushButton, option);
    if (!icon.isNull())
        icon.paint(&p, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    Qt::Alignment h = m_captionAlign == 1   ? Qt::AlignLeft
                      : m_captionAlign == 3 ? Qt::AlignRight
                                            : Qt::AlignHCenter;
    p.drawItemText(area, int(h | Qt::AlignVCenter), palette(), isEnabled(), caption, QPalette::ButtonText);
}

#pragma once
#include <QIcon>
#include <QPushButton>
#include <QString>

class QStyleOptionButton;

// The push button of the pages: an icon picture and a caption, never takes the
// keyboard focus, not a toggle. A press raises `Action`. The picture may be a
// named picture of the program (see Pictures), a QIcon or nothing; the button
// works without one.
//
// CaptionAlign: 0 the caption follows the icon (default), 1 left, 2 centred,
// 3 right; the layouts only ever use 0 and 2.
class PictureButton final : public QPushButton
{
    Q_OBJECT
public:
    explicit PictureButton(QWidget *parent = nullptr);
    PictureButton(const QString &caption, const QString &pictureName, QWidget *parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }

    // The icon from a named picture; an unknown name shows no icon.
    void setPicture(const QString &name);
    void setPicture(const QIcon &icon);
    QString pictureName() const { return m_pictureName; }

    int captionAlign() const { return m_captionAlign; }
    void setCaptionAlign(int align);

    // The width the caption has beside the icon at the button's size, and
    // whether the whole caption fits in it (the layout walk checks every
    // button at its design size).
    int captionRoom() const;
    bool captionFits() const;

signals:
    void Action();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The caption's place when it is aligned by CaptionAlign (not 0), and
    // the icon's place left of it (empty without an icon).
    QRect captionArea(const QStyleOptionButton &option, QRect *iconRect = nullptr) const;
    // The icon's size at the button's height (a hidden button gets its
    // resize event only when shown), and setting it.
    QSize shownIconSize() const;
    void fitIcon();

    QString m_pictureName;
    QSize m_pictureSize; // of the named picture; empty for none or a QIcon
    int m_captionAlign = 0;
};

#pragma once
#include <QPixmap>
#include <QString>
#include <QWidget>

// A plain drawing surface: shows its backdrop picture (if any) at its top-left
// corner and takes no focus. Used for legend icons, logos, pictures and as a
// container of other controls. Mouse events: EventHooks.
class Canvas : public QWidget
{
    Q_OBJECT
public:
    explicit Canvas(QWidget *parent = nullptr);

    void setBackdrop(const QPixmap &picture);
    // A named picture of the program (see Pictures).
    void setBackdropName(const QString &picture);
    QPixmap backdrop() const { return m_backdrop; }
    QString backdropName() const { return m_backdropName; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_backdrop;
    QString m_backdropName;
};

// The help icon of a page: a canvas showing `help1` that shows `help21` while
// the pointer is over it. What a press does is its page's handler
// (EventHooks::onMouseDown).
class HelpIcon final : public Canvas
{
    Q_OBJECT
public:
    explicit HelpIcon(QWidget *parent = nullptr, const QString &picture = QStringLiteral("help1"),
                      const QString &hoverPicture = QStringLiteral("help21"));
    void setPictures(const QString &picture, const QString &hoverPicture);
    bool hovered() const { return m_hovered; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_picture, m_hoverPicture;
    bool m_hovered = false;
};

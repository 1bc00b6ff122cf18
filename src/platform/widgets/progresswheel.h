#pragma once
#include <QBasicTimer>
#include <QWidget>

// A spinning busy indicator (16 x 16 in the layouts). It turns while it is
// visible and stops when hidden; it takes no focus and ignores the mouse.
class ProgressWheel final : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressWheel(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {16, 16}; }
    bool spinning() const { return m_timer.isActive(); }
    int step() const { return m_step; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    QBasicTimer m_timer;
    int m_step = 0;
};

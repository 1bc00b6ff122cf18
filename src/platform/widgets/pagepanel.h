#pragma once
#include <QWidget>
#include <vector>

// A container of pages of which one is shown: page N is shown while `value()`
// is N - 1. Every page fills the panel, shown or not, so controls on hidden
// pages keep their places. Writing the value raises `Change`, also when it
// does not change. A value outside 0 .. count-1 shows no page.
//
// `page(i)` for an index beyond the last page gives a holder that is never
// shown: layouts that put controls on such a page still get their controls,
// which never appear.
class PagePanel final : public QWidget
{
    Q_OBJECT
public:
    explicit PagePanel(int pageCount = 0, QWidget *parent = nullptr);

    int count() const { return int(m_pages.size()); }
    void setCount(int pageCount);
    QWidget *page(int index);
    // The page index a widget on this panel sits on (-1 when it is on none).
    int pageOf(const QWidget *widget) const;

    int value() const { return m_value; }
    void setValue(int value);

signals:
    void Change();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::vector<QWidget *> m_pages;
    QWidget *m_limbo = nullptr;
    int m_value = 0;
};

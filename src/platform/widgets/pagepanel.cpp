/*
 * Keeps a vector of child widgets as pages, each sized to the panel's whole rect when it is
 * created, fetched, selected or the panel resizes, with only the page at m_value visible. An index
 * outside the pages gets one hidden holder, made on its first request.
 */
#include "platform/widgets/pagepanel.h"

PagePanel::PagePanel(int pageCount, QWidget *parent) : QWidget(parent)
{
    setCount(pageCount);
}

void PagePanel::setCount(int pageCount)
{
    // count() before the push is the new page's index, so pages are named page1, page2 … by
    // 1-based position, and a page whose index equals the current value starts visible.
    while (count() < pageCount) {
        auto *page = new QWidget(this);
        page->setObjectName(QStringLiteral("page%1").arg(count() + 1));
        page->setGeometry(rect());
        page->setVisible(count() == m_value);
        m_pages.push_back(page);
    }
    // A negative count removes nothing; deleting a page deletes the controls parented to it as
    // well.
    while (count() > pageCount && pageCount >= 0) {
        delete m_pages.back();
        m_pages.pop_back();
    }
}

QWidget *PagePanel::page(int index)
{
    // A page follows the panel's size also while the panel is hidden and its
    // resize events wait, so that controls put on it are placed right.
    if (index >= 0 && index < count()) {
        QWidget *page = m_pages[size_t(index)];
        page->setGeometry(rect());
        return page;
    }
    if (!m_limbo) {
        m_limbo = new QWidget(this);
        m_limbo->setObjectName(QStringLiteral("nopage"));
        m_limbo->hide();
    }
    m_limbo->setGeometry(rect());
    return m_limbo;
}

int PagePanel::pageOf(const QWidget *widget) const
{
    // Walks up from the widget through its parents, so a control nested inside a group on a page
    // still reports that page.
    for (const QWidget *w = widget; w; w = w->parentWidget())
        for (int i = 0; i < count(); ++i)
            if (m_pages[size_t(i)] == w)
                return i;
    return -1;
}

void PagePanel::setValue(int value)
{
    m_value = value;
    for (int i = 0; i < count(); ++i) {
        // Only the page being shown is resized here; the hidden ones follow in page() and
        // resizeEvent.
        if (i == value)
            m_pages[size_t(i)]->setGeometry(rect());
        m_pages[size_t(i)]->setVisible(i == value);
    }
    emit Change();
}

void PagePanel::resizeEvent(QResizeEvent *event)
{
    for (QWidget *page : m_pages)
        page->setGeometry(rect());
    if (m_limbo)
        m_limbo->setGeometry(rect());
    QWidget::resizeEvent(event);
}

#pragma once
// The pages of one PagePanel: a factory per panel value, each page built the
// first time it is shown, and what every built page is told.
//
// A registry watches its panel: whenever the panel's value is written (by the
// registry's show(), a toolbar command or code that sets the value), the
// page of that value is built if it has a factory and is not built yet. A
// value without a factory shows only its title row (work pages) or nothing.
//
// Lines that register pages are in pagelist.cpp.
//
// Thread: GUI thread only.
#include "pages/page.h"

#include <QObject>
#include <functional>
#include <map>

class PageRegistry final : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<Page *(const PageSetup &setup)>;
    // Titles of the panel's values (empty span: none).
    using Titles = std::function<std::span<const ControlRow>(int value)>;

    // `panelWindowRect`: the panel's design place in window coordinates.
    // `context` must outlive the registry.
    PageRegistry(PagePanel *panel, QRect panelWindowRect, const PageContext *context, Titles titles = {});
    ~PageRegistry() override;

    // Registers the factory of `value` (one per value; a second one for the
    // same value is a fault: std::logic_error).
    void add(int value, Factory factory);
    bool has(int value) const { return m_factories.contains(value); }

    // The page of `value` if it is built.
    Page *page(int value) const;
    template <class T> T *page(int value) const { return dynamic_cast<T *>(page(value)); }
    // The page of `value`, built now if it has a factory (or, without one,
    // a bare page with the value's title when it has one); null for a value
    // with neither.
    Page *ensure(int value);
    // Every built page, by value.
    std::vector<Page *> built() const;

    // Shows `value`: the page shown now saves first, then the panel switches.
    void show(int value);
    // Tells the shown page to save (before an account switch or at shutdown).
    void saveShown();

    // The session the window shows now (null: none). Every built page is told;
    // pages built later get it when they are built.
    void setSession(AccountSession *session);
    AccountSession *session() const { return m_session; }
    // The session shown was opened again: every built page is told.
    void reopenSession();

    PagePanel *panel() const { return m_panel; }
    const PageContext *context() const { return m_context; }

signals:
    // A page was built (the first time its value was shown or ensured).
    void pageBuilt(Page *page);

private:
    PagePanel *m_panel;
    QRect m_panelRect;
    const PageContext *m_context;
    Titles m_titles;
    std::map<int, Factory> m_factories;
    std::map<int, Page *> m_pages;
    AccountSession *m_session = nullptr;
    bool m_building = false;
};

// A factory for a page class constructed from a PageSetup.
template <class T> PageRegistry::Factory pageFactory()
{
    return [](const PageSetup &setup) -> Page * { return new T(setup); };
}

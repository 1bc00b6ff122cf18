/*
 * Builds each page of one panel lazily from a factory registered per panel value, the first time
 * that value is ensured or written to the panel. The constructor's hook on PagePanel::Change does
 * the building, so show() only saves the shown page, builds the new one and sets the value. Built
 * pages stay in a map by value and are told of session switches and reopens in value order.
 */
#include "pages/pageregistry.h"

#include "platform/widgets/pagepanel.h"

#include <stdexcept>

PageRegistry::PageRegistry(PagePanel *panel, QRect panelWindowRect, const PageContext *context, Titles titles)
    : QObject(panel), m_panel(panel), m_panelRect(panelWindowRect), m_context(context),
      m_titles(std::move(titles))
{
    // Any writer of the panel's value builds that value's page, not only show().
    connect(panel, &PagePanel::Change, this, [this] { ensure(m_panel->value()); });
}

PageRegistry::~PageRegistry() = default;

void PageRegistry::add(int value, Factory factory)
{
    // A null factory or a second one for the same value throws, e.g. adding Nav::WhiteList twice.
    if (!factory || m_factories.contains(value))
        throw std::logic_error("page value registered twice or without a factory: " + std::to_string(value));
    m_factories.emplace(value, std::move(factory));
}

Page *PageRegistry::page(int value) const
{
    auto it = m_pages.find(value);
    return it == m_pages.end() ? nullptr : it->second;
}

Page *PageRegistry::ensure(int value)
{
    if (Page *built = page(value))
        return built;
    // While a factory runs, a nested ensure (the factory setting the panel's value) returns null
    // instead of building again.
    if (value < 0 || value >= m_panel->count() || m_building)
        return nullptr;
    PageSetup setup{.panel = m_panel,
                    .value = value,
                    .panelWindowRect = m_panelRect,
                    .context = m_context,
                    .session = m_session,
                    .titleRows = m_titles ? m_titles(value) : std::span<const ControlRow>()};
    auto factory = m_factories.find(value);
    // A value with neither a factory nor title rows gets no page and stays unbuilt.
    if (factory == m_factories.end() && setup.titleRows.empty())
        return nullptr;
    // A factory that sets the panel's value while building does not build twice.
    m_building = true;
    Page *made = nullptr;
    try {
        made = factory != m_factories.end() ? factory->second(setup) : new Page(setup);
    } catch (...) {
        // The flag is cleared before rethrowing so later calls can still build.
        m_building = false;
        throw;
    }
    m_building = false;
    // A factory returning null stores nothing, so the next ensure tries again.
    if (made) {
        m_pages.emplace(value, made);
        emit pageBuilt(made);
    }
    return made;
}

std::vector<Page *> PageRegistry::built() const
{
    std::vector<Page *> out;
    for (const auto &[value, p] : m_pages)
        out.push_back(p);
    return out;
}

void PageRegistry::show(int value)
{
    saveShown();
    // Building before setValue means the Change handler then finds the page already built.
    ensure(value);
    m_panel->setValue(value);
}

void PageRegistry::saveShown()
{
    if (Page *shown = page(m_panel->value()))
        shown->save();
}

void PageRegistry::setSession(AccountSession *session)
{
    m_session = session;
    for (const auto &[value, p] : m_pages)
        p->accountSwitched(session);
}

void PageRegistry::reopenSession()
{
    for (const auto &[value, p] : m_pages)
        p->accountReopened();
}

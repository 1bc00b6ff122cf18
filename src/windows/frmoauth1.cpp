/*
 * Sets up the authorization window without a viewer: it builds the table, wires the shared
 * controls and supplies its own empty-PIN message.
 */
#include "windows/frmoauth1.h"

#include "text/catalogue.h"

frmoauth1::frmoauth1(WorkerHandle account, AuthWindowController::Hooks hooks, QWidget *parent)
    : AuthWindowBase(std::move(account), kDesignSize, std::move(hooks), parent)
{
    setObjectName(QStringLiteral("frmoauth1"));
    m_controls.build(rows());
    wireControls();
}

QString frmoauth1::emptyPinMessage() const
{
    return Text::get(u"App.kAuthEmptyPinBrowser");
}

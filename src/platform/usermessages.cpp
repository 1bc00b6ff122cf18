/*
 * Forwards each message or question to the one installed presenter, kept in a plain global; with
 * none, the text is logged instead and ask() answers false.
 */
#include "platform/usermessages.h"

#include <QDebug>

namespace UserMessages {

namespace {
Presenter *g_presenter = nullptr;
} // namespace

Presenter *setPresenter(Presenter *presenter)
{
    // The previous presenter is handed back so that whoever installs a new one can put the old one
    // back afterwards.
    Presenter *before = g_presenter;
    g_presenter = presenter;
    return before;
}

void show(QObject *parent, const QString &text, std::function<void()> dismissed)
{
    if (g_presenter)
        g_presenter->show(parent, text, false, std::move(dismissed));
    else
        qWarning().noquote() << "message not shown:" << text;
}

void showModal(QObject *parent, const QString &text)
{
    if (g_presenter)
        g_presenter->show(parent, text, true, {});
    else
        qWarning().noquote() << "message not shown:" << text;
}

bool ask(QObject *parent, const QString &title, const QString &text)
{
    if (g_presenter)
        return g_presenter->ask(parent, title, text);
    qWarning().noquote() << "question not asked:" << text;
    return false;
}

} // namespace UserMessages

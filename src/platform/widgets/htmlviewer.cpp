#include "platform/widgets/htmlviewer.h"

#include "authbrowser/authbrowserapi.h"
#include "platform/widgets/browserplugin.h"

#include <QTextBrowser>
#include <QVBoxLayout>

HTMLViewer::HTMLViewer(QWidget *parent) : QWidget(parent), m_text(new QTextBrowser(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
}

void HTMLViewer::load(const QUrl &url)
{
    m_address = url;
    if (!m_web && m_text) {
        if (AuthBrowserFactory *plugin = BrowserPlugin::factory()) {
            // The viewer reads no page sources: no document handler.
            m_plugin = plugin;
            m_web = plugin->CreateBrowser(this, {});
            layout()->addWidget(m_web);
            delete m_text;
            m_text = nullptr;
        }
    }
    if (m_web) {
        m_plugin->Load(m_web, url); // a web view loads the address again when it is the one shown
        return;
    }
    if (m_text->source() == url)
        m_text->reload();
    else
        m_text->setSource(url);
}

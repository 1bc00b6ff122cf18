#pragma once
// A stand-in for the embedded browser plug-in: the web engine does not run on
// the offscreen platform. Its browsers are blank widgets; it records what they
// were asked to load. Install it with BrowserPlugin::setFactory().
#include "authbrowser/authbrowserapi.h"

#include <QList>
#include <QUrl>
#include <QWidget>

class FakeBrowsers final : public AuthBrowserFactory
{
public:
    QWidget *CreateBrowser(QWidget *parent, DocumentHandler) override
    {
        ++made;
        return new QWidget(parent);
    }
    void Load(QWidget *, const QUrl &url) override { loaded.append(url); }

    int made = 0;
    QList<QUrl> loaded;
};

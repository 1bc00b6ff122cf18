#pragma once
// The plug-in's root object: makes the program's web views.

#include "authbrowser/authbrowserapi.h"

#include <QObject>

class AuthBrowserPlugin final : public QObject, public AuthBrowserFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID AuthBrowserFactory_iid FILE "authbrowser.json")
    Q_INTERFACES(AuthBrowserFactory)

public:
    QWidget *CreateBrowser(QWidget *parent, DocumentHandler onDocument) override;
    void Load(QWidget *browser, const QUrl &url) override;
};

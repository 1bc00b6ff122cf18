#pragma once
// The embedded browser, as seen from outside its plug-in: the web views of
// the authorization window and of the HTML viewer (the online help).
//
// The plug-in (libauthbrowser.so in the plug-in folder) links Qt WebEngine;
// the program never does, and loads the plug-in only when the first web view
// is made (platform/widgets/browserplugin.h), so that a start pays nothing
// for the web engine. Without the plug-in the authorization window is the one
// that opens the default browser and the HTML viewer shows text only. The
// program includes this header only; the plug-in exports one root object
// implementing AuthBrowserFactory.
//
// Thread: GUI thread only. Lifetime: the plug-in stays loaded until the
// program exits.

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

class AuthBrowserFactory
{
public:
    // Called with the HTML of each document that finished loading ("" when
    // the load failed), on the GUI thread, while the browser lives. An empty
    // handler: the browser reports nothing.
    using DocumentHandler = std::function<void(const QString &source)>;

    virtual ~AuthBrowserFactory() = default;
    // A new browser widget; the parent owns it.
    virtual QWidget *CreateBrowser(QWidget *parent, DocumentHandler onDocument) = 0;
    // Loads an address into a widget made by CreateBrowser.
    virtual void Load(QWidget *browser, const QUrl &url) = 0;
};

#define AuthBrowserFactory_iid "org.plumora.AuthBrowserFactory/1.0"
Q_DECLARE_INTERFACE(AuthBrowserFactory, AuthBrowserFactory_iid)

// Loads the plug-in from a folder and returns its factory, or null with a
// reason in *error.
inline AuthBrowserFactory *loadAuthBrowserFactory(const QString &pluginDir, QString *error = nullptr)
{
    // The web engine checks for shared OpenGL contexts when its library is
    // loaded; the plug-in makes the shared context before its first browser.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QPluginLoader loader(QDir(pluginDir).filePath(QStringLiteral("authbrowser")));
    QObject *root = loader.instance();
    auto *factory = qobject_cast<AuthBrowserFactory *>(root);
    if (!factory && error)
        *error = root ? QStringLiteral("the plug-in has no browser factory") : loader.errorString();
    return factory;
}

#include "platform/widgets/browserplugin.h"

#include "authbrowser/authbrowserapi.h"
#include "platform/pluginfolder.h"

namespace {

struct State
{
    QString folder;
    AuthBrowserFactory *standIn = nullptr;
    // The plug-in's factory, loaded once per folder (null when it would not load).
    bool loaded = false;
    QString loadedFrom;
    AuthBrowserFactory *loadedFactory = nullptr;
};

State &state()
{
    static State s;
    return s;
}

} // namespace

namespace BrowserPlugin {

AuthBrowserFactory *factory()
{
    State &s = state();
    if (s.standIn)
        return s.standIn;
    const QString folder = s.folder.isEmpty() ? pluginFolder() : s.folder;
    if (!s.loaded || s.loadedFrom != folder) {
        s.loadedFactory = loadAuthBrowserFactory(folder);
        s.loadedFrom = folder;
        s.loaded = true;
    }
    return s.loadedFactory;
}

void setFolder(const QString &folder)
{
    state().folder = folder;
}

void setFactory(AuthBrowserFactory *standIn)
{
    state().standIn = standIn;
}

} // namespace BrowserPlugin

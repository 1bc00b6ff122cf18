#include "platform/widgets/browserplugin.h"

#include "authbrowser/authbrowserapi.h"
#include "platform/pluginfolder.h"

#include <unistd.h>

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
    if (!webEngineCanStart(::geteuid() == 0, qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"),
                           qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")))
        return nullptr;
    const QString folder = s.folder.isEmpty() ? pluginFolder() : s.folder;
    // The loaded flag separates a failed load (a null factory) from no load yet, so a null result
    // is not retried until the folder changes.
    if (!s.loaded || s.loadedFrom != folder) {
        s.loadedFactory = loadAuthBrowserFactory(folder);
        s.loadedFrom = folder;
        s.loaded = true;
    }
    return s.loadedFactory;
}

bool webEngineCanStart(bool runsAsRoot, bool disableSandboxSet, const QByteArray &chromiumFlags)
{
    if (!runsAsRoot || disableSandboxSet)
        return true;
    // Only an exact token counts. " --a   --no-sandbox " simplifies to "--a --no-sandbox" and
    // splits into two tokens, one of which matches.
    const QList<QByteArray> flags = chromiumFlags.simplified().split(' ');
    return flags.contains("--no-sandbox");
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

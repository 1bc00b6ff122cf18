#pragma once
#include <QByteArray>
#include <QString>

class AuthBrowserFactory;

// The embedded browser plug-in (authbrowser/authbrowserapi.h), shared by the
// authorization window and the HTML viewer. It is loaded from the program's
// plug-in folder on the first call of factory(), once per folder, and stays
// loaded; a start that shows no web page never loads Qt WebEngine.
//
// Thread: GUI thread only.
namespace BrowserPlugin {

// The plug-in's factory; null when the plug-in is not built or does not load,
// and when the web engine cannot start in this process (webEngineCanStart).
AuthBrowserFactory *factory();
// The folder the plug-in is loaded from; "" (the default) is the program's
// plug-in folder.
void setFolder(const QString &folder);
// A stand-in factory (tests: the web engine does not run on the offscreen
// platform); null loads the plug-in again. The caller keeps it alive while
// anything made by it lives.
void setFactory(AuthBrowserFactory *standIn);

// Whether Qt WebEngine can start in this process. Run as root (effective user
// 0), its sandbox refuses to start and ends the whole process, unless the
// user turned the sandbox off: QTWEBENGINE_DISABLE_SANDBOX set, or
// --no-sandbox among QTWEBENGINE_CHROMIUM_FLAGS. The program never turns it
// off itself; where the engine cannot start, factory() is null and the
// callers' stand-ins show (the text viewer, the default browser).
bool webEngineCanStart(bool runsAsRoot, bool disableSandboxSet, const QByteArray &chromiumFlags);

} // namespace BrowserPlugin

#include "authbrowser/authbrowserplugin.h"

#include <QOpenGLContext>
#include <QPointer>
#include <QSurfaceFormat>
#include <QWebEnginePage>
#include <QWebEngineView>

// Exported by Qt Gui (declared in its private headers): the application
// object sets the shared context with it at start when asked to. The program
// does not ask (a start would make a GL context it rarely needs); the
// plug-in sets one the same way before its first view.
void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace {

void shareOpenGLContextOnce()
{
    if (QOpenGLContext::globalShareContext())
        return;
    // Kept until the program exits: the web engine draws through it.
    auto *context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    if (context->create())
        qt_gl_set_global_share_context(context);
    else
        delete context; // the web engine then draws without the GPU
}

} // namespace

QWidget *AuthBrowserPlugin::CreateBrowser(QWidget *parent, DocumentHandler onDocument)
{
    shareOpenGLContextOnce();
    auto *view = new QWebEngineView(parent);
    if (!onDocument)
        return view;
    QObject::connect(view, &QWebEngineView::loadFinished, view, [view, onDocument](bool ok) {
        if (!ok) {
            onDocument(QString());
            return;
        }
        const QPointer<QWebEngineView> alive(view);
        view->page()->toHtml([alive, onDocument](const QString &html) {
            if (alive)
                onDocument(html);
        });
    });
    return view;
}

void AuthBrowserPlugin::Load(QWidget *browser, const QUrl &url)
{
    if (auto *view = qobject_cast<QWebEngineView *>(browser))
        view->load(url);
}

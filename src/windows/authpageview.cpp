#include "windows/authpageview.h"

#include "authbrowser/authbrowserapi.h"
#include "platform/pluginfolder.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

struct Defaults
{
    AuthPageView::Factory factory;
    QString pluginFolder;
    // The plug-in's factory, loaded once per folder (null when it would not load).
    bool loaded = false;
    QString loadedFrom;
    AuthBrowserFactory *browser = nullptr;
};

Defaults &defaults()
{
    static Defaults d;
    return d;
}

AuthBrowserFactory *browserFactory()
{
    Defaults &d = defaults();
    const QString folder = d.pluginFolder.isEmpty() ? pluginFolder() : d.pluginFolder;
    if (!d.loaded || d.loadedFrom != folder) {
        d.browser = loadAuthBrowserFactory(folder);
        d.loadedFrom = folder;
        d.loaded = true;
    }
    return d.browser;
}

// The plug-in's web view.
class BrowserPageView final : public AuthPageView
{
public:
    BrowserPageView(AuthBrowserFactory &factory, QWidget *parent) : AuthPageView(parent), m_factory(factory)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        const QPointer<BrowserPageView> self(this);
        m_browser = factory.CreateBrowser(this, [self](const QString &source) {
            if (self)
                emit self->documentComplete(source);
        });
        layout->addWidget(m_browser);
    }

    void load(const QUrl &url) override { m_factory.Load(m_browser, url); }

private:
    AuthBrowserFactory &m_factory;
    QWidget *m_browser = nullptr;
};

// Without an embedded browser: a notice, and no document ever completes.
class NoticePageView final : public AuthPageView
{
public:
    explicit NoticePageView(QWidget *parent) : AuthPageView(parent)
    {
        auto *layout = new QVBoxLayout(this);
        auto *notice = new QLabel(
            QStringLiteral(
                "The embedded browser is not available in this build.\nUse \"Not Working?  Load in "
                "Default Browser\" and paste the Authorization Pin below."),
            this);
        notice->setAlignment(Qt::AlignCenter);
        notice->setWordWrap(true);
        layout->addWidget(notice);
    }
    void load(const QUrl &) override {}
};

} // namespace

void AuthPageView::setFactory(Factory f)
{
    defaults().factory = std::move(f);
}

void AuthPageView::setPluginFolder(const QString &folder)
{
    defaults().pluginFolder = folder;
}

bool AuthPageView::available()
{
    return defaults().factory || browserFactory();
}

AuthPageView *AuthPageView::create(QWidget *parent)
{
    if (defaults().factory)
        return defaults().factory(parent);
    if (AuthBrowserFactory *browser = browserFactory())
        return new BrowserPageView(*browser, parent);
    return new NoticePageView(parent);
}

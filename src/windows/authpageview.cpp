/*
 * Chooses and builds the authorization window's page viewer. create() tries three sources in
 * order: a factory installed through setFactory, then a web view from the browser plug-in's
 * factory, then a notice. available() is true in the first two cases. The installed factory lives
 * in one function-local static, so it holds for the whole run until it is replaced.
 */
#include "windows/authpageview.h"

#include "authbrowser/authbrowserapi.h"
#include "platform/widgets/browserplugin.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

AuthPageView::Factory &installedFactory()
{
    static AuthPageView::Factory factory;
    return factory;
}

// The plug-in's web view.
class BrowserPageView final : public AuthPageView
{
public:
    BrowserPageView(AuthBrowserFactory &factory, QWidget *parent) : AuthPageView(parent), m_factory(factory)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // The browser can report a document after this view is deleted; the guarded pointer turns
        // such a late callback into nothing instead of an emit on a dead object.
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
    // Loads nothing, so this viewer never emits documentComplete.
    void load(const QUrl &) override {}
};

} // namespace

void AuthPageView::setFactory(Factory f)
{
    installedFactory() = std::move(f);
}

bool AuthPageView::available()
{
    return installedFactory() || BrowserPlugin::factory();
}

AuthPageView *AuthPageView::create(QWidget *parent)
{
    if (installedFactory())
        return installedFactory()(parent);
    if (AuthBrowserFactory *browser = BrowserPlugin::factory())
        return new BrowserPageView(*browser, parent);
    return new NoticePageView(parent);
}

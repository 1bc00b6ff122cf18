#include "windows/authpageview.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#ifdef PLUMORA_HAVE_WEBENGINE
#include <QWebEnginePage>
#include <QWebEngineView>
#endif

namespace {

AuthPageView::Factory &factory()
{
    static AuthPageView::Factory f;
    return f;
}

#ifdef PLUMORA_HAVE_WEBENGINE
class WebEnginePageView final : public AuthPageView
{
public:
    explicit WebEnginePageView(QWidget *parent) : AuthPageView(parent), m_view(new QWebEngineView(this))
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_view);
        connect(m_view, &QWebEngineView::loadFinished, this, [this](bool ok) {
            if (!ok) {
                emit documentComplete(QString());
                return;
            }
            const QPointer<WebEnginePageView> self(this);
            m_view->page()->toHtml([self](const QString &html) {
                if (self)
                    emit self->documentComplete(html);
            });
        });
    }

    void load(const QUrl &url) override { m_view->load(url); }

private:
    QWebEngineView *m_view;
};
#endif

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
    factory() = std::move(f);
}

AuthPageView *AuthPageView::create(QWidget *parent)
{
    if (factory())
        return factory()(parent);
#ifdef PLUMORA_HAVE_WEBENGINE
    return new WebEnginePageView(parent);
#else
    return new NoticePageView(parent);
#endif
}

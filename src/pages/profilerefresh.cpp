#include "pages/profilerefresh.h"

#include "platform/uibridge.h"
#include "search/searchhost.h"
#include "text/catalogue.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>

// The download's side of the window: progress posted to the window; the
// Cancel flag read from the download's thread.
class ProfileRefreshWindow::Host final : public SearchHost
{
public:
    explicit Host(ProfileRefreshWindow *window) : m_window(window) {}

    std::atomic_bool cancelled{false};

    void setDownloadMaximum(int maximum) override
    {
        post([maximum](ProfileRefreshWindow &w) { w.m_bar->setMaximum(maximum); });
    }
    void setDownloadValue(int value) override
    {
        post([value](ProfileRefreshWindow &w) { w.m_bar->setValue(value); });
    }
    void setDownloadLabel(const QString &text) override
    {
        post([text](ProfileRefreshWindow &w) { w.m_label->setText(text); });
    }
    bool downloadStopRequested() const override { return cancelled.load(); }
    void closeDownloadWindow() override
    {
        post([](ProfileRefreshWindow &w) { w.closeWhenEnded(); });
    }
    void showMessage(const QString &text) override
    {
        post([text](ProfileRefreshWindow &w) { w.m_label->setText(text); });
    }

    // The search page's side: a download has none.
    void setBusyVisible(SearchKind, bool) override {}
    void setStatusVisible(SearchKind, bool) override {}
    void setStatusText(SearchKind, const QString &) override {}
    void setStartEnabled(SearchKind, bool) override {}
    bool stopRequested(SearchKind) const override { return false; }
    void clearSearchResults() override {}
    void showSearchResults() override {}
    void showRawReply(const QString &) override {}

private:
    void post(std::function<void(ProfileRefreshWindow &)> call)
    {
        const QPointer<QObject> window = m_window;
        UiBridge::post(window, [window, call = std::move(call)] {
            if (window)
                call(*static_cast<ProfileRefreshWindow *>(window.data()));
        });
    }
    QPointer<QObject> m_window;
};

void ProfileRefreshWindow::run(QWidget *parent, const SearchAccount &account, DownloadRequest request,
                               std::function<void()> done, const std::function<void(const QString &)> &tell)
{
    if (request.ids.isEmpty()) {
        done();
        return;
    }
    auto *window = new ProfileRefreshWindow(parent, std::move(done));
    window->m_run = std::make_unique<downloadProfiles>(*window->m_host, account, std::move(request));
    if (const QString refused = window->m_run->begin(); !refused.isEmpty()) {
        if (tell)
            tell(refused);
        window->m_run.reset();
        window->closeWhenEnded();
        return;
    }
    window->show();
}

ProfileRefreshWindow::ProfileRefreshWindow(QWidget *parent, std::function<void()> done)
    : QDialog(parent), m_host(std::make_unique<Host>(this)), m_done(std::move(done))
{
    setObjectName(QStringLiteral("frmloading"));
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    m_label = new QLabel(this);
    m_bar = new QProgressBar(this);
    m_bar->setMinimum(0);
    m_cancel = new QPushButton(Text::get(u"Module1.Cancel"), this);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addWidget(m_cancel, 0, Qt::AlignRight);
    resize(380, 110);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_host->cancelled = true;
        m_cancel->setEnabled(false);
    });
}

ProfileRefreshWindow::~ProfileRefreshWindow()
{
    if (m_run) {
        m_host->cancelled = true;
        m_run->requestStop();
        m_run->wait(-1);
    }
}

void ProfileRefreshWindow::closeWhenEnded()
{
    // The download calls closeDownloadWindow() as its last step; its thread
    // ends a moment later. Look again until it has, then go on.
    if (m_run && m_run->state() != WorkerThread::State::Ended) {
        QTimer::singleShot(10, this, &ProfileRefreshWindow::closeWhenEnded);
        return;
    }
    if (m_run)
        m_run->wait(0);
    m_run.reset();
    std::function<void()> done = std::move(m_done);
    m_done = nullptr;
    close();
    deleteLater();
    if (done)
        done();
}

void ProfileRefreshWindow::reject()
{
    m_host->cancelled = true;
}

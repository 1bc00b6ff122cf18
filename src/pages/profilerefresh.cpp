#include "pages/profilerefresh.h"

#include "pages/page.h"
#include "platform/uibridge.h"
#include "platform/usermessages.h"
#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"
#include "search/searchhost.h"
#include "text/catalogue.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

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
        post([maximum](ProfileRefreshWindow &w) { w.c.progressBar->setMaximum(maximum); });
    }
    void setDownloadValue(int value) override
    {
        post([value](ProfileRefreshWindow &w) { w.c.progressBar->setValue(value); });
    }
    void setDownloadLabel(const QString &text) override
    {
        post([text](ProfileRefreshWindow &w) { w.c.statusLabel->setText(text); });
    }
    bool downloadStopRequested() const override { return cancelled.load(); }
    void closeDownloadWindow() override
    {
        post([](ProfileRefreshWindow &w) { w.closeWhenEnded(); });
    }
    void showMessage(const QString &text) override
    {
        post([text](ProfileRefreshWindow &w) { w.c.statusLabel->setText(text); });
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
                               Done done)
{
    if (request.ids.isEmpty()) {
        done(false);
        return;
    }
    auto *window = new ProfileRefreshWindow(parent, std::move(done));
    window->m_run = std::make_unique<downloadProfiles>(*window->m_host, account, std::move(request));
    if (const QString refused = window->m_run->begin(); !refused.isEmpty()) {
        UserMessages::showModal(parent, refused);
        window->m_run.reset();
        window->closeWhenEnded();
        return;
    }
    window->show();
}

ProfileRefreshWindow::ProfileRefreshWindow(QWidget *parent, Done done)
    : QDialog(parent), m_controls(this, kDesignSize), m_host(std::make_unique<Host>(this)),
      m_done(std::move(done))
{
    setObjectName(QStringLiteral("frmloading"));
    setWindowTitle(Text::get(u"Windows.Loading_Title"));
    // No close box: the window goes when the download has ended.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kDesignSize);
    m_controls.setTextResolver(layoutText);
    m_controls.build(rows());
    c.bind(m_controls);
    connect(c.cancelButton, &PictureButton::Action, this, [this] {
        // Pressing again changes nothing; the window stays until the download ends.
        c.statusLabel->setText(Text::get(u"Windows.Stopping"));
        m_host->cancelled = true;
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
    if (m_run && !m_run->tryJoin()) {
        QTimer::singleShot(10, this, &ProfileRefreshWindow::closeWhenEnded);
        return;
    }
    QString notConnected;
    if (m_run) {
        notConnected = m_run->notConnectedMessage();
    }
    m_run.reset();
    Done done = std::move(m_done);
    m_done = nullptr;
    const bool cancelled = m_host->cancelled.load();
    const QPointer<QWidget> parent = parentWidget();
    close();
    deleteLater();
    // Told over the window the download was for, as a download that cannot
    // start is; the loader goes on once the user closed the message.
    if (!notConnected.isEmpty())
        UserMessages::showModal(parent, notConnected);
    if (done)
        done(cancelled);
}

void ProfileRefreshWindow::reject()
{
    m_host->cancelled = true;
}

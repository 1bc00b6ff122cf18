#pragma once
#include "platform/widgets/layoutbuilder.h"
#include "windows/authwindowcontroller.h"

#include <QDialog>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class PictureButton;
class QLabel;
class QLineEdit;
class QTimer;

// What the two authorization windows share: the PIN field, Submit, Cancel,
// the button that opens the authorize page in the default browser, the
// sign-in label, the timer that closes the window 3 s after an accepted PIN,
// and the close handling. The logic is the controller's; this class turns
// clicks into its calls and shows the outcome. Both windows' layout tables
// give the shared controls the same object names (authwindowbase_layout.cpp
// binds them).
//
// Messages go through UserMessages and are shown without blocking; the
// default browser goes through a replaceable function (tests record it).
//
// Thread: GUI thread only.
class AuthWindowBase : public QDialog
{
    Q_OBJECT
public:
    using OpenUrlFn = std::function<void(const QUrl &url)>;

    static void setOpenUrlFunction(OpenUrlFn fn);

    AuthWindowController &controller() { return *m_controller; }
    const ControlMap &controls() const { return m_controls; }

    struct Controls
    {
        QLabel *signInLabel = nullptr;
        QLineEdit *pinField = nullptr;
        PictureButton *submitButton = nullptr;
        PictureButton *cancelButton = nullptr;
        PictureButton *browserButton = nullptr; // the authorize page in the default browser
        void bind(const ControlMap &map);
    } c;

    // Submit: exchanges the PIN for the account's access token.
    void submitPin();
    // The browser button: says to come back with the PIN, then opens the
    // authorize page in the default browser.
    void openAuthorizePage();

    // Sets the sign-in label; the embedded window also loads the page.
    virtual void loadoauth();

    // How long after an accepted PIN the window closes.
    static constexpr int closeDelayMs = 3000;

protected:
    AuthWindowBase(WorkerHandle account, QSize designSize, AuthWindowController::Hooks hooks,
                   QWidget *parent);
    // Binds and connects the shared controls after the subclass built its table.
    void wireControls();
    // The message for Submit with an empty PIN.
    virtual QString emptyPinMessage() const = 0;

    void showMessage(const QString &text, std::function<void()> dismissed = {});
    void openUrl(const QUrl &url);

    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

    AuthWindowController *m_controller;
    ControlMap m_controls;
    QTimer *m_closeTimer;
};

#pragma once
#include "windows/authwindowbase.h"

class AuthPageView;

// The authorization window with the embedded browser: the service's authorize
// page in the page viewer, whose every completed document puts its PIN (or
// nothing) into the PIN field; Submit exchanges it for the account's access
// token. Opened while the global setting `embededbrowser` is on.
//
// Thread: GUI thread only.
class frmoauth final : public AuthWindowBase
{
    Q_OBJECT
public:
    explicit frmoauth(WorkerHandle account, AuthWindowController::Hooks hooks = {},
                      QWidget *parent = nullptr);

    static std::span<const ControlRow> rows();    // frmoauth_layout.cpp
    static constexpr QSize kDesignSize{649, 570}; // what the table is laid out in

    // The label, and the authorize page loaded in the viewer.
    void loadoauth() override;
    // A document the viewer completed: its PIN (or nothing) goes into the PIN field.
    void takePinFromPage(const QString &source);

    AuthPageView *pageViewer() const { return m_viewer.pageViewer; }

protected:
    QString emptyPinMessage() const override;

private:
    // The control of this window's table only (the shared ones are the base's).
    struct ViewerControls
    {
        AuthPageView *pageViewer = nullptr;
        void bind(const ControlMap &map);
    } m_viewer;
};

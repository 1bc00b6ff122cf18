#pragma once
#include "windows/authwindowbase.h"

class AuthPageView;

// The authorization window with the embedded browser: the service's authorize
// page in the viewer `hv`, whose every completed document puts its PIN (or
// nothing) into the PIN field; Submit exchanges it for the account's access
// token. Opened while the global setting `embededbrowser` is on.
//
// Thread: GUI thread only.
class frmoauth final : public AuthWindowBase
{
    Q_OBJECT
public:
    explicit frmoauth(std::shared_ptr<userthread> account, AuthWindowController::Hooks hooks = {},
                      QWidget *parent = nullptr);

    static std::span<const ControlRow> rows(); // frmoauth_layout.cpp
    static constexpr QSize kDesignSize{649, 570}; // what the table is laid out in

    // The label, and the authorize page loaded in the viewer.
    void loadoauth() override;
    void hv_DocumentComplete(const QString &source);

    AuthPageView *hv() const { return m_hv; }

protected:
    QString emptyPinMessage() const override;

private:
    AuthPageView *m_hv = nullptr;
};

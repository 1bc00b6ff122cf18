#pragma once
#include "windows/authwindowbase.h"

// The authorization window without a viewer: its button opens the service's
// authorize page in the default browser, and the user pastes the PIN the page
// shows. Opened while the global setting `embededbrowser` is off.
//
// Thread: GUI thread only.
class frmoauth1 final : public AuthWindowBase
{
    Q_OBJECT
public:
    explicit frmoauth1(WorkerHandle account, AuthWindowController::Hooks hooks = {},
                       QWidget *parent = nullptr);

    static std::span<const ControlRow> rows();   // frmoauth1_layout.cpp
    static constexpr QSize kDesignSize{649, 93}; // what the table is laid out in

protected:
    QString emptyPinMessage() const override;
};

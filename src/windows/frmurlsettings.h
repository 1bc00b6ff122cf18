#pragma once
#include "windows/toolwindow.h"

#include <functional>

class AccountSession;
class PictureButton;
class ShortenerPanel;

// The shortener settings window: the account's link-shortening service with
// its API key and login (the shortener service panel), Save and Cancel. Save
// checks the fields of a service that needs them and stores the choice, key
// and login; a write that fails is shown and the window stays open.
//
// The account's session must be ready; the window holds it weakly and stores
// nothing once it is gone.
//
// Thread: GUI thread only.
class frmurlsettings final : public ToolWindow
{
    Q_OBJECT
public:
    frmurlsettings(AccountSession *session, std::function<void(const QUrl &)> openUrl,
                   QWidget *parent = nullptr);

    static std::span<const ControlRow> rows();   // frmurlsettings_layout.cpp
    static constexpr QSize kDesignSize{530, 98}; // what the table is laid out in

    ShortenerPanel &panel() { return *m_panel; }
    struct Controls
    {
        PictureButton *cancelButton = nullptr;
        PictureButton *saveButton = nullptr;
        void bind(const ControlMap &map);
    } c;

    // Save: checks the fields and stores the service, key and login.
    void saveSettings();

private:
    ShortenerPanel *m_panel;
};

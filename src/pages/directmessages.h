#pragma once
// The Send Direct Messages work page (Nav::DirectMessages): the direct-message
// texts with their list buttons and composer, and the manual run ("Send DMs
// Now") with its count, order and pause fields, Start, Stop and Clear Message
// History. The run's fields are filled and stored by the account-settings
// binding; the run itself is the account worker's.
#include "pages/page.h"

class ContentFrame;
class PictureButton;
class ProgressWheel;
class QLabel;
class StyleGrid;
class TextField;

class DirectMessagesPage final : public Page
{
    Q_OBJECT
public:
    explicit DirectMessagesPage(const PageSetup &setup);
    ~DirectMessagesPage() override;

    static std::span<const ControlRow> rows(); // directmessages_layout.cpp

    void accountSwitched(AccountSession *session) override;
    void load() override;

    // A manual run is shown as going: the busy wheel is not hidden (also
    // while another page is shown).
    bool runShown() const;
    // Cancels the shown account's run before another account is shown: what
    // Stop does, the count back to "0", and the account's overview row
    // rewritten with "Idle". The worker is not waited for; its run ends when
    // it next looks at its request.
    void cancelRun();

    struct Controls
    {
        StyleGrid *StyleGrid21 = nullptr;
        PictureButton *PictureButton125 = nullptr;
        PictureButton *PictureButton124 = nullptr;
        PictureButton *PictureButton123 = nullptr;
        PictureButton *PictureButton122 = nullptr;
        TextField *TextField69 = nullptr;
        QLabel *StaticText141 = nullptr;
        PictureButton *PictureButton121 = nullptr;
        TextField *TextField77 = nullptr;
        PictureButton *PictureButton126 = nullptr;
        PictureButton *PictureButton127 = nullptr;
        TextField *TextField71 = nullptr;
        TextField *TextField70 = nullptr;
        ProgressWheel *ProgressWheel12 = nullptr;
        QLabel *StaticText167 = nullptr;
        QLabel *StaticText168 = nullptr;
        PictureButton *PictureButton148 = nullptr;
        void bind(const ControlMap &map);
    } c;

private:
    void PictureButton125_Action();
    void PictureButton124_Action();
    void PictureButton123_Action();
    void PictureButton122_Action();
    void PictureButton121_Action();
    void PictureButton126_Action();
    void PictureButton127_Action();
    void PictureButton148_Action();
    // The run ended (or was stopped): wheel hidden, Start and the count enabled.
    void showEnded();

    ContentFrame *m_frame;
};

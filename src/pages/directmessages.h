#pragma once
// The Send Direct Messages work page (Nav::DirectMessages): the direct-message
// texts with their list buttons and composer, and the manual run ("Send DMs
// Now") with its count, order and pause fields, Start, Stop and Clear Message
// History. The run's fields are filled and stored by the account-settings
// binding; the run itself is the account worker's, and its state
// (ManualDmState) the shown account's: the page fills it at Start, follows
// its count and its end, and shows it again when that account is shown.
#include "pages/composercontrols.h"
#include "pages/contentpage.h"

class ContentFrame;
class PictureButton;
class ProgressWheel;
class QLabel;
class TextField;

class DirectMessagesPage final : public ContentPage
{
    Q_OBJECT
public:
    explicit DirectMessagesPage(const PageSetup &setup);
    ~DirectMessagesPage() override;

    static std::span<const ControlRow> rows();                    // directmessages_layout.cpp
    std::span<const BoundControl> boundSettings() const override; // directmessages_layout.cpp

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
        ComposerControls composer; // the texts' grid, list buttons and composer
        TextField *countField = nullptr;
        PictureButton *startButton = nullptr;
        PictureButton *stopButton = nullptr;
        TextField *delayMinField = nullptr;
        TextField *delayMaxField = nullptr;
        ProgressWheel *busyWheel = nullptr;
        QLabel *sentLabel = nullptr;
        QLabel *sentCountLabel = nullptr;
        PictureButton *clearHistoryButton = nullptr;
        void bind(const ControlMap &map); // directmessages_layout.cpp
    } c;

private:
    void switchedTo(AccountSession *shown) override;
    void startRun();
    void stopRun();
    void clearHistory();
    // A run going: the wheel shown, Start and the count field disabled; or
    // ended (or stopped): the wheel hidden, both enabled.
    void showGoing(bool going);
    // The shown account's run: going or not, and its count.
    void showRun();

    ContentFrame *m_frame;
};

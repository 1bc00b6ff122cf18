#pragma once
// The Thank You Message work page (Nav::ThankYou): the thank-you texts with
// their list buttons and composer, and the thank-you automation switch. The
// check interval is filled and stored by the account-settings binding.
#include "pages/page.h"

class AutomationSwitch;
class ContentFrame;
class PictureButton;
class QLabel;
class StyleGrid;
class TextField;

class ThankYouPage final : public Page
{
    Q_OBJECT
public:
    explicit ThankYouPage(const PageSetup &setup);

    static std::span<const ControlRow> rows(); // thankyou_layout.cpp

    void accountSwitched(AccountSession *session) override;
    void load() override;

    struct Controls
    {
        PictureButton *automationButton = nullptr;
        StyleGrid *messageGrid = nullptr;
        PictureButton *importButton = nullptr;
        PictureButton *exportButton = nullptr;
        PictureButton *clearButton = nullptr;
        PictureButton *removeButton = nullptr;
        TextField *composerField = nullptr;
        QLabel *charsLeftLabel = nullptr;
        PictureButton *addButton = nullptr;
        PictureButton *urlShortenerButton = nullptr;
        PictureButton *mp3Button = nullptr;
        PictureButton *symbolsButton = nullptr;
        PictureButton *linkHistoryButton = nullptr;
        void bind(const ControlMap &map); // thankyou_layout.cpp
    } c;

private:
    void toggleAutomation();
    void importMessages();
    void exportMessages();
    void clearList();
    void removeMessage();
    void addMessage();

    ContentFrame *m_frame;
    AutomationSwitch *m_switch;
};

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
        PictureButton *PictureButton52 = nullptr;
        StyleGrid *StyleGrid20 = nullptr;
        PictureButton *PictureButton109 = nullptr;
        PictureButton *PictureButton115 = nullptr;
        PictureButton *PictureButton102 = nullptr;
        PictureButton *PictureButton116 = nullptr;
        TextField *TextField66 = nullptr;
        QLabel *StaticText137 = nullptr;
        PictureButton *PictureButton110 = nullptr;
        void bind(const ControlMap &map);
    } c;

private:
    void PictureButton52_Action();
    void PictureButton109_Action();
    void PictureButton115_Action();
    void PictureButton102_Action();
    void PictureButton116_Action();
    void PictureButton110_Action();

    ContentFrame *m_frame;
    AutomationSwitch *m_switch;
};

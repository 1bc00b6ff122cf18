#pragma once
// The Thank You Message work page (Nav::ThankYou): the thank-you texts with
// their list buttons and composer, and the thank-you automation switch. The
// check interval is filled and stored by the account-settings binding.
#include "pages/composercontrols.h"
#include "pages/contentpage.h"

class AutomationSwitch;
class ContentFrame;
class PictureButton;

class ThankYouPage final : public ContentPage
{
    Q_OBJECT
public:
    explicit ThankYouPage(const PageSetup &setup);

    static std::span<const ControlRow> rows();                    // thankyou_layout.cpp
    std::span<const BoundControl> boundSettings() const override; // thankyou_layout.cpp

    void load() override;

    struct Controls
    {
        PictureButton *automationButton = nullptr;
        ComposerControls composer;        // the texts' grid, list buttons and composer
        void bind(const ControlMap &map); // thankyou_layout.cpp
    } c;

private:
    void toggleAutomation();

    ContentFrame *m_frame;
    AutomationSwitch *m_switch;
};

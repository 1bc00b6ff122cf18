#pragma once
// The Tweets work page (Nav::TweetQueue): the account's tweet queue with its
// list buttons, the composer with Add and Tweet Now, and the tweet automation
// switch. The interval, daily-maximum and order fields are filled and stored
// by the account-settings binding, bound to the page's controls by
// boundSettings() beside its table.
#include "pages/composercontrols.h"
#include "pages/contentpage.h"

#include <random>

class AutomationSwitch;
class ContentFrame;
class PictureButton;
class QCheckBox;
class QLabel;

class TweetsPage final : public ContentPage
{
    Q_OBJECT
public:
    explicit TweetsPage(const PageSetup &setup);
    ~TweetsPage() override;

    static std::span<const ControlRow> rows();                    // tweets_layout.cpp
    std::span<const BoundControl> boundSettings() const override; // tweets_layout.cpp

    void load() override;

    struct Controls
    {
        QLabel *tweetCountLabel = nullptr;
        PictureButton *automationButton = nullptr;
        ComposerControls composer; // the tweets' grid, list buttons and composer
        PictureButton *randomizeButton = nullptr;
        PictureButton *tweetNowButton = nullptr;
        void bind(const ControlMap &map); // tweets_layout.cpp
    } c;

private:
    void toggleAutomation();
    void randomizeOrder();
    void tweetNow();

    ContentFrame *m_frame;
    AutomationSwitch *m_switch;
    std::mt19937 m_random{std::random_device{}()};
};

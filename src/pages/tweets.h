#pragma once
// The Tweets work page (Nav::TweetQueue): the account's tweet queue with its
// list buttons, the composer with Add and Tweet Now, and the tweet automation
// switch. The interval, daily-maximum and order fields are filled and stored
// by the account-settings binding through their control names.
#include "pages/page.h"

#include <memory>
#include <random>

class AutomationSwitch;
class ContentFrame;
class PictureButton;
class QCheckBox;
class QLabel;
class StyleGrid;
class TaskList;
class TextField;

class TweetsPage final : public Page
{
    Q_OBJECT
public:
    explicit TweetsPage(const PageSetup &setup);
    ~TweetsPage() override;

    static std::span<const ControlRow> rows(); // tweets_layout.cpp

    void accountSwitched(AccountSession *session) override;
    void load() override;

    struct Controls
    {
        QLabel *StaticText154 = nullptr;
        PictureButton *PictureButton53 = nullptr;
        StyleGrid *StyleGrid7 = nullptr;
        PictureButton *PictureButton25 = nullptr;
        PictureButton *PictureButton26 = nullptr;
        PictureButton *PictureButton27 = nullptr;
        PictureButton *PictureButton28 = nullptr;
        PictureButton *PictureButton29 = nullptr;
        TextField *TextField6 = nullptr;
        QLabel *StaticText45 = nullptr;
        PictureButton *PictureButton34 = nullptr;
        PictureButton *PictureButton35 = nullptr;
        void bind(const ControlMap &map);
    } c;

private:
    void PictureButton53_Action();
    void PictureButton25_Action();
    void PictureButton26_Action();
    void PictureButton27_Action();
    void PictureButton28_Action();
    void PictureButton29_Action();
    void PictureButton34_Action();
    void PictureButton35_Action();

    ContentFrame *m_frame;
    AutomationSwitch *m_switch;
    std::mt19937 m_random{std::random_device{}()};
};

#pragma once
// The RSS Feed Tweets work page (Nav::RssFeeds): the account's feeds in a
// sortable grid with a remove button, the fields of a new feed, and the RSS
// automation switch. The interval, daily maximum and "Shorten URLs" are
// filled and stored by the account-settings binding. Only http and https
// addresses are taken.
#include "pages/page.h"

class AutomationSwitch;
class CColumnResize;
class PictureButton;
class QCheckBox;
class TextField;

class RssFeedsPage final : public Page
{
    Q_OBJECT
public:
    explicit RssFeedsPage(const PageSetup &setup);

    static std::span<const ControlRow> rows(); // rssfeeds_layout.cpp

    void accountSwitched(AccountSession *session) override;
    void load() override;

    struct Controls
    {
        PictureButton *PictureButton54 = nullptr;
        CColumnResize *StyleGrid14 = nullptr;
        PictureButton *PictureButton61 = nullptr;
        TextField *TextField37 = nullptr;
        QCheckBox *CheckBox5 = nullptr;
        QCheckBox *CheckBox6 = nullptr;
        TextField *TextField38 = nullptr;
        TextField *TextField76 = nullptr;
        PictureButton *PictureButton92 = nullptr;
        void bind(const ControlMap &map);
    } c;

private:
    void PictureButton54_Action();
    void PictureButton61_Action();
    void PictureButton92_Action();
    void StyleGrid14_ControlCreated();
    // loadautorss: the grid from `autorss`.
    void loadautorss();

    AutomationSwitch *m_switch;
};

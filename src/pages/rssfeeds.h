#pragma once
// The RSS Feed Tweets work page (Nav::RssFeeds): the account's feeds in a
// sortable grid with a remove button, the fields of a new feed, and the RSS
// automation switch. The interval, daily maximum and "Shorten URLs" are
// filled and stored by the account-settings binding. Only http and https
// addresses are taken.
//
// The list operations run off the GUI thread, one after another, on the shown
// account's ordered path (ContentList): a load reads the feeds and hands
// them to the grid in batches, Add appends the one row it stored, Remove
// takes out the one row it deleted.
#include "pages/contentpage.h"

class AutomationSwitch;
class CColumnResize;
class ContentList;
class PictureButton;
class QCheckBox;
class TextField;

class RssFeedsPage final : public ContentPage
{
    Q_OBJECT
public:
    explicit RssFeedsPage(const PageSetup &setup);

    static std::span<const ControlRow> rows();                    // rssfeeds_layout.cpp
    std::span<const BoundControl> boundSettings() const override; // rssfeeds_layout.cpp

    void load() override;

    struct Controls
    {
        PictureButton *automationButton = nullptr;
        CColumnResize *feedGrid = nullptr;
        PictureButton *removeButton = nullptr;
        TextField *urlField = nullptr;
        QCheckBox *includeTitleCheck = nullptr;
        QCheckBox *includeDescriptionCheck = nullptr;
        TextField *prefixField = nullptr;
        TextField *suffixField = nullptr;
        PictureButton *addButton = nullptr;
        PictureButton *shortenerSettingsButton = nullptr;
        void bind(const ControlMap &map); // rssfeeds_layout.cpp
    } c;

private:
    void toggleAutomation();
    void removeFeed();
    void addFeed();
    void setUpColumns();
    // loadautorss: the grid from `autorss`.
    void loadautorss();
    void switchedTo(AccountSession *shown) override;

    AutomationSwitch *m_switch;
    ContentList *m_list;
};

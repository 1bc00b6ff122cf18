#pragma once
// The Re-Tweets work page (Nav::ReTweets): the users to re-tweet, each with an
// optional keyword, in a sortable grid with a remove button, the fields of a
// new user, and the re-tweet automation switch. The interval, daily maximum
// and "Random Order" are filled and stored by the account-settings binding.
//
// The list operations run off the GUI thread, one after another, on the shown
// account's ordered path (ContentList): a load reads the users and hands
// them to the grid in batches, Add appends the one row it stored, Remove
// takes out the one row it deleted.
#include "pages/contentpage.h"

class AutomationSwitch;
class CColumnResize;
class ContentList;
class PictureButton;
class TextField;

class RetweetsPage final : public ContentPage
{
    Q_OBJECT
public:
    explicit RetweetsPage(const PageSetup &setup);

    static std::span<const ControlRow> rows();                    // retweets_layout.cpp
    std::span<const BoundControl> boundSettings() const override; // retweets_layout.cpp

    void load() override;

    struct Controls
    {
        PictureButton *automationButton = nullptr;
        CColumnResize *userGrid = nullptr;
        PictureButton *removeButton = nullptr;
        TextField *userNameField = nullptr;
        TextField *keywordField = nullptr;
        PictureButton *addButton = nullptr;
        void bind(const ControlMap &map); // retweets_layout.cpp
    } c;

private:
    void toggleAutomation();
    void removeUser();
    void addUser();
    void checkUserName();
    void setUpColumns();
    void switchedTo(AccountSession *shown) override;
    // loadautoretweet: the grid from `autoretweet`.
    void loadautoretweet();

    AutomationSwitch *m_switch;
    ContentList *m_list;
};

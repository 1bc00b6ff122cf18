// The English texts of the catalogue, one entry per key, exactly as the program
// shows them. Line breaks are carriage returns ("\r"); blanks and empty lines at
// the end of a text, double blanks and spelling belong to the texts as written.
// Texts longer than one line are written one line per literal.
#include "text/catalogue_en.h"

namespace Text::detail {
namespace {

// clang-format off
constexpr CatalogueEntry kEntries[] = {
    // Menu bar and tray menu
    {"Module1.File", "&File"},
    {"Module1.Quit", "Quit"},
    {"Module1.Edit", "&Edit"},
    {"Module1.Undo", "&Undo"},
    {"Module1.Cut", "Cu&t"},
    {"Module1.Copy", "&Copy"},
    {"Module1.Paste", "&Paste"},
    {"App.kEditClear", "&Delete"},
    {"Module1.Select_All", "Select &All"},
    {"Module1.Exit1", "E&xit"},
    {"App.kFileQuit", "E&xit"},

    // Toolbar
    {"Module1.Overview", "Overview"},
    {"Module1.Open_User", "Open User"},
    {"Module1.Manage_Users", "Manage Users"},
    {"Module1.Settings1", "Settings"},
    {"Module1.Activity", "Activity"},
    {"Module1.Help1", "Help"},

    // Side panel
    {"Module1.Account", "Account"},
    {"Module1.Followers", "Followers"},
    {"Module1.Following", "Friends"},
    {"Module1.Search_Users_to_Follow", "Follow / Follow Back"},
    {"Module1.To_Follow_List", "Follow Later List"},
    {"Module1.Tweet_Search", "Tweet Search"},
    {"Module1.Profile_Data_Search", "Profile Data Search"},
    {"Module1.Location_Search", "Location Search"},
    {"Module1.Followers_of_a_User", "Followers of a User"},
    {"Module1.Followed_by_a_User", "Followed by a User"},
    {"Module1.Twitter_Lists", "Twitter Lists"},
    {"Module1.Follow_Unfollow_Users", "Unfollow Users"},
    {"Module1.Tweets", "Tweets"},
    {"Module1.RSS_Feed", "RSS Feed"},
    {"Module1.Re_Tweets", "Re-Tweets"},
    {"Module1.Messages", "Messages"},
    {"Module1.Thank_You_Message", "Thank You Message"},
    {"Module1.Other_Messages", "Other Messages"},
    {"Module1.Trends", "Trends"},
    {"Module1.Search_Trends", "Search Trends"},
    {"App.kBlack_List", "Black List"},
    {"App.kWhite_List", "White List"},
    {"App.kFollow_Back_List", "Follow Back List"},
    {"App.kNot_Following_Back", "Not Following Back"},
    {"App.kUnFollowed_Me", "UnFollowed Me"},
    {"App.kNo_Profile_Image", "No Profile Image"},
    {"App.kForeign_Language", "Foreign Language"},
    {"App.kHigh_Ratio", "High Ratio"},
    {"App.kInactive", "Inactive"},
    {"App.kTalkative", "Talkative"},
    {"App.kQuiet", "Quiet"},

    // Main window shell
    {"App.kProgramName", "Plumora"},
    {"App.kWindowTitle", "Plumora 4.0"},
    {"App.kCheckForUpdate", "Check for Update"},
    {"App.kProTools", "Pro Tools"},
    {"App.kSupport", "Support"},
    {"App.kLatestVersion", "You have the latest version of Plumora."},
    {"App.kSettingsNotSaved", "The settings could not be saved: %1"},
    {"App.kSwitch_not_saved", "The automation switch of %1 could not be saved: %2"},
    {"App.kAccountNotOpened", "The database of %1 could not be opened: %2"},
    {"App.kFor_account", "%1 for account: %2"},
    {"App.kClosing_storing", "Storing for user %1: %2"},
    {"App.kClosing_changes", "the changes asked for before closing"},
    {"App.kClosing_import", "the import of %1"},
    {"App.kNot_added", "The entry was not added: %1"},
    {"App.kReset_user_data_title", "Reset User Data and Settings?"},
    {"App.kReset_user_data_question", "Are you sure you want to reset all data for user: %1 ?\r\rThis will perminately remove all data and settings assiciated with this user."},
    {"App.kReset_user_data_done", "All settings have been reset for this user."},
    {"App.kReset_oauth_done", "oAuth data reset.  You must turn the account on to login using this account."},
    {"App.kReset_failed", "The data of %1 could not be reset: %2"},
    {"App.kAccountFileNotDeleted", "The account %1 was removed, but its database file could not be deleted."},
    {"App.kAccount_being_removed", "the account %1 is being removed"},
    {"App.kAccount_being_renamed", "the account %1 is being renamed"},
    {"App.kStray_file_not_set_aside", "the database file %1, which no account owns, could not be moved aside"},
    {"App.kAdd_waits_for_removal", "%1 is still being removed: it is added as soon as its removal has finished."},
    {"App.kAccount_not_added_file_left",
     "%1 was not added: the database file of the removed account of that name could not be deleted."},
    {"App.kWorker_ended", "The worker of %1 has ended, so it cannot do this now.  Restart the program."},
    {"App.kAuthorization", "Authorization"},
    {"App.kSignInWithAccount", "Sign into Twitter with account: %1"},
    {"App.kAuthorizationUnavailable", "Authorization is not available in this build."},
    {"App.kOptimizeTitle", "Optimize user database?"},
    {"App.kOptimizeQuestion", "Are you sure you want to optimize the settings database for user: %1 ?\r\rThis will clean the database file structure and restore free space."},
    {"App.kNotAValidAccount", "Not a valid account: %1"},
    {"App.kDatabaseOptimized", "Database has been optimized."},
    {"App.kDatabaseNotOptimized", "The database of %1 could not be optimized: %2"},

    // Authorization and login
    {"App.kAuthBlankPage", "There was an error connecting with Twitter.  A blank page was returned.  Please check your internet and proxy settings and try again."},
    {"App.kAuthBlankPageActivity", "Login failed.  A blank page was returned.  Bad proxy?"},
    {"App.kAuthClock", "Please check your computer date/clock and timezone settings.  They appear to be incorrect and it is preventing Twitter from being able to authenticate"},
    {"App.kAuthConnection", "There was an error connecting with Twitter.  Please check your internet and proxy settings and try again."},
    {"App.kAuthUnableToLogin", "Account was unable to login.  If proxies are enabled, the proxy may not be working correctly"},
    {"App.kAuthLoginError", "An error occurred while attempting to login"},
    {"App.kAuthLoginErrorAccount", "An error occurred while attempting to login to account: "},
    {"App.kAuthConsumerMissing", "Login skipped - the application's consumer key and secret are not set"},
    {"App.kAuthWindowTitle", "Twitter Login"},
    {"App.kAuthSignIn", "Sign into Twitter with account: "},
    {"App.kAuthPin", "Authorization Pin:"},
    {"App.kAuthSubmit", "Submit"},
    {"App.kAuthLoadInBrowser", "Not Working?  Load in Default Browser"},
    {"App.kAuthOpenInBrowser", "Open Twitter oAuth Login In Default Browser"},
    {"App.kAuthEmptyPinEmbedded", "You must submit the \"Authorize App\" form on the webpage above, and then enter the Authorization Pin before you can Submit."},
    {"App.kAuthEmptyPinBrowser", "You must enter the Authorization Pin before you can Submit."},
    {"App.kAuthPinRefused", "There was an error submitting the Authorization Pin.  Please try again."},
    {"App.kAuthReturnHere", "You will need to return to this screen to enter the Authorization Pin below\r\rUsing copy/paste is recommended to avoid errors"},

    // Work page titles the side panel sets, and titles without a caption of their own
    {"App.kTitle_Tweet_Search", "Tweet Search"},
    {"App.kTitle_Location_Search", "Location Search"},
    {"App.kTitle_Not_Following_Back", "UnFollow - Not Following Back"},
    {"App.kTitle_No_Profile_Image", "UnFollow - No Profile Image"},
    {"App.kTitle_Foreign_Language", "UnFollow - Foreign Language"},
    {"App.kTitle_High_Ratio", "UnFollow - High Ratio"},
    {"App.kTitle_Inactive", "UnFollow - Inactive"},
    {"App.kTitle_Talkative", "UnFollow - Talkative"},
    {"App.kTitle_Quiet", "UnFollow - Quiet"},
    {"App.kTitle_UnFollowed_Me", "UnFollow - UnFollowed Me"},
    {"App.kOnly_show_users_followed", "Only show users followed using Plumora"},
    {"App.kHide_users_followed_within", "Hide users followed within the last "},
    {"App.kdays", "days"},
    {"App.kor_more_days_since_last_Tweet", "or more days since last Tweet"},
    {"App.kor_more_Tweets_per_day", "or more Tweets per day (average)"},
    {"App.kor_fewer_Tweets_per_day", "or fewer Tweets per day (average)"},
    {"App.kApply", "Apply"},
    {"App.kClear", "Clear"},

    // Shared captions and messages
    {"Module1.Done", "Done"},
    {"Module1.Cancel", "Cancel"},
    {"Module1.Close", "Close"},
    {"Module1.Insert", "Insert"},
    {"Module1.Add", "Add"},
    {"Module1.Clear_List", "Clear List"},
    {"Module1.Import", "Import"},
    {"Module1.Export", "Export"},
    {"Module1.Copy1", "Copy"},
    {"Module1.to1", "to"},
    {"Module1.seconds", "seconds"},
    {"Module1.Minutes", "Minutes"},
    {"Module1.You_must_be_logged_in_to", "You must be logged in to do this.  To login with this account, return to the \"Overview\" screen, select your account, and click the \"Turn Account On\" button, or the \"Retry Login\" button."},

    // Accounts Overview page
    {"Module1.Accounts_Overview", "Accounts Overview"},
    {"Module1.User", "User"},
    {"Module1.Status", "Status"},
    {"Module1.Follow_Back", "Follow Back"},
    {"Module1.Updates", "Updates"},
    {"Module1.Unfollow", "Unfollow"},
    {"Module1.Tweet", "Tweet"},
    {"Module1.Thanks", "Thanks"},
    {"Module1.RSS", "RSS"},
    {"Module1.ReTweet", "ReTweet"},
    {"Module1.Account_Logged_In", "Account Logged In"},
    {"Module1.Account_Turned_Off", "Account Turned Off"},
    {"Module1.Turn_Account_Off", "Turn Account Off"},
    {"Module1.Retry_Login", "Retry Login"},
    {"Module1.Turn_Account_On", "Turn Account On"},
    {"Module1.Visit_Profile", "Visit Profile"},
    {"Module1.Visit_Twitter_Profile", "Visit Twitter Profile"},
    {"Module1.Update_Followers_Followin", "Update Followers/Following Lists"},
    {"Module1.Twitter_Marketing_Softwa", "Twitter Marketing Software"},

    // Activity Log page
    {"Module1.Activity_Log", "Activity Log"},
    {"Module1.Copy_Line_To_Clipboard", "Copy Line To Clipboard"},
    {"Module1.Copy_Entire_Log_To_Clipb", "Copy Entire Log To Clipboard"},

    // Manage accounts page
    {"Module1.Add_Twitter_Profile", "Add Twitter Profile"},
    {"Module1.Twitter_Username", "Twitter Username"},
    {"Module1.Add_User", "Add User"},
    {"Module1.You_must_enter_your_Twit", "You must enter your Twitter username"},
    {"Module1.Remove_User", "Remove User"},
    {"Module1.You_must_select_a_user_f", "You must select a user first"},
    {"Module1.Are_you_sure_that_you_wa", "Are you sure that you want to remove"},
    {"Module1.This_will_remove_the_use", "This will remove the user and all of its settings and data permanently."},
    {"Module1.Remove_User_2", "Remove User?"},
    {"Module1.Update_Username", "Update Username"},
    {"Module1.Export_Users", "Export Users"},
    {"Module1.You_have_entered_an_invali", "You have entered an invalid username.  Twitter usernames only contain letters, numbers, and the underscore."},
    {"Module1.This_account_is_listed_alr", "This account is listed already."},
    {"Module1.The_account_could_not_be_s", "The account could not be stored:"},
    {"Module1.The_account_could_not_be_st", "The account could not be started."},
    {"Module1.No_such_account", "No such account:"},
    {"Module1.The_account_was_removed_bu", "The account was removed, but its database file could not be deleted:"},
    {"Module1.The_file_could_not_be_writ", "The file could not be written:"},
    {"App.kLoad_profile_data_at_login", "Load profile data of Following/Followers when logging in"},
    {"App.kDisable_to_login_faster", "Disable this to login faster.  Especially with large accounts or multiple accounts"},
    {"App.kUpdate_profile_data_older", "Update profile data if it is more than"},
    {"App.kdays_old", "days old"},
    {"App.kPassword", "Password"},
    {"App.kProxy_partner_link",
        "Click here for high quality, fast, private proxies that have been \r"
        "specificly configured to work with Plumora "},
    {"App.kProxies_not_read", "The proxy list could not be read:"},
    {"App.kProxies_not_stored", "The proxy list could not be stored:"},
    {"App.kFile_not_read", "The file could not be read:"},
    {"App.kProxies_not_exported", "%1 proxies were left out of the file: a proxy list file cannot hold a field with \":\" in it."},

    // Search, follow and trends pages
    {"App.kRemove_All", "Remove All"},
    {"App.kList_not_read", "The list could not be read: %1"},
    {"App.kList_add_failed", "The user could not be added to the list: %1"},
    {"App.kList_upkeep_failed", "The list was read, but the usernames and ids missing from its entries could not be stored: %1"},
    {"App.kList_clear_failed", "The list could not be cleared: %1"},
    {"App.kFollow_later_remove_failed", "The Follow Later List could not be emptied: %1"},
    {"App.kFollow_all_later_failed", "The users could not be added to the Follow Later List: %1"},
    {"App.kRequest_no_consumer", "Nothing was sent to Twitter: the application's consumer key and secret are not set."},
    {"App.kRequest_no_proxy", "Nothing was sent to Twitter: proxies are turned on for this account but no working proxy is set."},
    {"App.kList_still_loading", "The list is still loading. Try again when it is complete."},
    {"App.kUsers_still_being_added", "The users are still being added to the Follow Later List. Try again when that is done."},
    {"App.kReply_not_read", "The service's reply could not be read."},
    {"App.kRequest_refused", "The service refused the request: %1"},
    {"App.kFile_not_written", "The file could not be written: %1"},
    {"App.kImport_added_later", "%1 users added to the Follow Later List."},
    {"App.kImport_added_later_one", "%1 user added to the Follow Later List."},
    {"App.kImport_added_list", "%1 users added to this list."},
    {"App.kImport_added_list_one", "%1 user added to this list."},
    {"App.kImport_listed", "%1 were in the list already."},
    {"App.kImport_listed_one", "%1 was in the list already."},
    {"App.kImport_refused_ids", "%1 lines were left out: they are not user ids."},
    {"App.kImport_refused_ids_one", "%1 line was left out: it is not a user id."},
    {"App.kImport_refused_names", "%1 lines were left out: they are not usernames."},
    {"App.kImport_refused_names_one", "%1 line was left out: it is not a username."},
    {"App.kImport_not_done", "The file could not be imported: %1"},
    {"App.kImport_failed", "The import stopped part-way: %1."},
    {"App.kImport_not_read_to_end", "The import stopped part-way: the file could not be read to its end (%1)."},
    {"App.kText_import_added", "%1 texts added."},
    {"App.kText_import_added_one", "%1 text added."},
    {"App.kText_import_skipped", "%1 lines were left out: they were not text, or longer than any message."},
    {"App.kText_import_skipped_one", "%1 line was left out: it was not text, or longer than any message."},
    {"App.kSearch_running", "A search is already running for this account.  Stop it or wait until it ends before starting another one."},
    {"App.kSearch_stopped_removed", "The search of %1 was stopped: the account was removed."},
    {"App.kSearch_stopped_renamed", "The search of %1 was stopped: the account is being renamed."},
    {"App.kLists_not_loaded", "The friends and follower lists have not finished loading for this account.  This feature is not available until these lists are finished loading"},
    {"App.kFollowers_not_shown", "%1 Followers not shown because you have unfollowed, blacklisted, or attempted to follow them in the past."},
    {"App.kFilter_not_number", "The filters take whole numbers (up to eight digits; tweets per day may have one decimal)."},
    {"App.kLocal_trends_unavailable", "Local Trends not available for this Twitter account."},
    {"App.kNo_such_service", "This build of Plumora has no server for this service."},
    {"App.kReport_kept", "The report and your description were saved in the file %1."},
    {"App.kReport_not_kept", "The report could not be saved: %1"},

    // Settings page
    {"Module1.General_Settings", "General Settings"},
    {"Module1.Time_Delay_Between_Accou", "Time Delay Between Account Logins:"},
    {"Module1.Windows_Only_Settings", "Windows Only Settings"},
    {"Module1.Minimize_to_System_Tray", "Minimize to System Tray"},

    // Opening and switching accounts
    {"Module1.Are_you_sure_that_you_sw", "Are you sure that you want to switch users?"},
    {"Module1.You_are_currently_runnin", "You are currently running a manual operation (Sending Direct Messages) on"},
    {"Module1.If_you_switch_users_t", ". If you switch users, this will be cancelled."},
    {"Module1.To_avoid_this_we_highly", "To avoid this, we highly recommend using the automation settings, which can automate multiple accounts at the same time."},
    {"Module1.Switch_Users", "Switch Users?"},
    {"Module1.is_not_currently_logged", "is not currently logged in. (Turned On)"},
    {"Module1.You_can_change_settings", "You can change settings while the account is logged out, but you must login before following, unfollowing, posting tweets, and performing searches.  Click 'Turn Account On' on the overview screen to login."},
    {"Module1.Error_creating_database", "Error creating database"},
    {"Module1.Could_not_connect_to_dat", "Could not connect to database"},

    // Rename window
    {"Module1.New_Username", "New Username"},
    {"Module1.Previous_Username", "Previous Username"},
    {"Module1.Update_your_Twitter_User",
        "Update your Twitter Username.\r"
        "\r"
        "WARNING: Only do this if you have renamed your Twitter account on twitter.com.  \r"
        ""},
    {"Module1.The_username_cannot_be_b", "The username cannot be blank"},
    {"Module1.Please_enter_your_Twitte", "Please enter your Twitter username, not your email address"},
    {"Module1.Verifying", "Verifying"},

    // Account Settings page
    {"Module1.Account_Settings", "Account Settings"},
    {"Module1.Only_run_automated_tasks", "Only run automated tasks between:"},
    {"Module1.Update_Following_Follo", "Update Following / Followers Lists every"},
    {"Module1.minutes_2", "minutes"},
    {"Module1.Connect_using_proxies_fo", "Connect using proxies for this account"},
    {"Module1.Proxy", "Proxy"},
    {"Module1.Port", "Port"},
    {"Module1.Export_Proxy_List", "Export Proxy List"},
    {"Module1.Import_Proxy_List", "Import Proxy List"},
    {"Module1.You_must_turn_the_accoun", "You must turn the account OFF and back ON again for this change to take effect."},

    // Search pages
    {"Module1.Profile_Data_Bio_Searc", "Profile Data (Bio) Search"},
    {"Module1.Find_Followers_of_a_User", "Find Followers of a User"},
    {"Module1.Find_Users_Followed_by_a", "Find Users Followed by a User"},
    {"Module1.Find_Members_of_a_Twitte", "Find Members of a Twitter List"},
    {"Module1.Search_Options", "Search Options:"},
    {"Module1.Keyword_s", "Keyword(s)"},
    {"Module1.Location", "Location"},
    {"Module1.Miles", "Miles"},
    {"Module1.Language", "Language"},
    {"Module1.Any_Language_Chinese_Dut",
        "Any Language\r"
        "Arabic\r"
        "Danish\r"
        "Dutch\r"
        "English\r"
        "English UK\r"
        "Farsi\r"
        "Filipino\r"
        "Finnish\r"
        "French\r"
        "German\r"
        "Hebrew\r"
        "Hindi\r"
        "Hungarian\r"
        "Indonesian\r"
        "Italian\r"
        "Japanese\r"
        "Korean\r"
        "Malay\r"
        "Norwegian\r"
        "Polish\r"
        "Portuguese\r"
        "Russian\r"
        "Simplified Chinese\r"
        "Spanish\r"
        "Swedish\r"
        "Thai\r"
        "Traditional Chinese\r"
        "Turkish\r"
        "Urdu"},
    {"Module1.Unspecified_Yes_No",
        "Unspecified\r"
        "Yes\r"
        "No"},
    {"Module1.yes_no",
        "\r"
        "yes\r"
        "no"},
    {"Module1.Profiles_with_default_pr", "Profiles with default profile images?"},
    {"Module1.Profiles_with_URLs_set", "Profiles with URLs set?"},
    {"Module1.Any", "Any"},
    {"Module1.Twitter_User", "Twitter User"},
    {"Module1.List_Name", "List Name"},
    {"Module1.Search_Now", "Search Now"},
    {"Module1.Stop1", "Stop"},
    {"Module1.Stopping", "Stopping..."},
    {"Module1.You_must_enter_a_usernam", "You must enter a username before performing this search"},
    {"Module1.You_must_enter_a_list_na", "You must enter a list name before performing this search"},

    // Search threads
    {"Module1.Searching_for_users_with", "Searching for users with the search term:"},
    {"Module1.Please_wait", ". Please wait..."},
    {"Module1.Search_was_stopped_by_th", "Search was stopped by the user"},
    {"Module1.The_search_query_was_emp", "The search query was empty"},
    {"Module1.Profile_Search", "Profile Search:"},
    {"Module1.Location_2", "Location:"},
    {"Module1.Follower_of", "Follower of:"},
    {"Module1.Following_3", "Following:"},

    // User list pages
    {"Module1.Username", "Username"},
    {"Module1.This_user_is_already_in", "This user is already in this list"},
    {"Module1.Imported_from_file", "Imported from file:"},
    {"Module1.Copy_Selection_To_Clipbo", "Copy Selection To Clipboard"},
    {"Module1.Copy_Entire_List_To_Clip", "Copy Entire List To Clipboard"},

    // Automation switches
    {"Module1.Automation_Off", "Automation Off"},
    {"Module1.Automation_On", "Automation On"},

    // Tweets page
    {"Module1.Import_Tweet_List", "Import Tweet List"},
    {"Module1.Export_Tweet_List", "Export Tweet List"},
    {"Module1.Randomize_Order", "Randomize Order"},
    {"Module1.Remove_Tweet", "Remove Tweet"},
    {"Module1.URL_Shortener", "URL Shortener"},
    {"Module1.MP3", "MP3"},
    {"Module1.Symbols", "Symbols"},
    {"Module1.Link_History", "Link History"},
    {"Module1.Post_in_Random_Order", "Post in Random Order"},
    {"Module1.Recurring_Tweets_Tweets", "Recurring Tweets (Tweets won't be removed from the list after they are posted)"},
    {"Module1.Post_Tweets_Every", "Post Tweets Every"},
    {"Module1.Maximum_of_Tweets_per", "Maximum # of Tweets per Day"},
    {"Module1.Tweet_Now", "Tweet Now"},

    // RSS Feed Tweets page
    {"Module1.RSS_Feed_Tweets", "RSS Feed Tweets"},
    {"Module1.RSS_Settings", "RSS Settings"},
    {"Module1.Post_RSS_Tweet_Every", "Post RSS Tweet Every"},
    {"Module1.Maximum_of_RSS_Tweets", "Maximum # of RSS Tweets per Day"},
    {"Module1.URL_Shortener_API", "URL Shortener API"},
    {"Module1.Add_RSS_Feed", "Add RSS Feed"},
    {"Module1.RSS_URL", "RSS URL"},
    {"Module1.Include_Title", "Include Title"},
    {"Module1.Include_Description", "Include Description"},
    {"Module1.Tweet_Prefix", "Tweet Prefix"},
    {"Module1.Tweet_Suffix", "Tweet Suffix"},
    {"Module1.Title", "Title"},
    {"Module1.Description", "Description"},
    {"Module1.Prefix", "Prefix"},
    {"Module1.Suffix", "Suffix"},
    {"Module1.Last_Checked", "Last Checked"},

    // Re-Tweets page
    {"Module1.Add_User_to_Re_Tweet", "Add User to Re-Tweet"},
    {"Module1.Add_Re_Tweet", "Add Re-Tweet"},
    {"Module1.Tweet_Keyword_optional", "Tweet Keyword (optional)"},
    {"Module1.Re_Tweet_Settings", "Re-Tweet Settings"},
    {"Module1.Post_Re_Tweet_Every", "Post Re-Tweet Every"},
    {"Module1.Random_Order", "Random Order"},
    {"Module1.Maximum_of_Re_Tweets_p", "Maximum # of Re-Tweets per Day"},
    {"Module1.Re_Tweet_User", "Re-Tweet User"},
    {"Module1.Keywords", "Keywords"},
    {"Module1.Last_Re_Tweet", "Last Re-Tweet"},

    // Thank You Direct Message page
    {"Module1.Thank_You_Direct_Message", "Thank You Direct Message"},
    {"Module1.Check_for_new_Follows_ev", "Check for new Follows every"},
    {"Module1.Import_Messages", "Import Messages"},
    {"Module1.Export_Messages", "Export Messages"},
    {"Module1.Remove_Message", "Remove Message"},

    // Send Direct Messages page
    {"Module1.Send_Direct_Messages", "Send Direct Messages"},
    {"Module1.Send_DMs_Now", "Send DMs Now"},
    {"Module1.Time_Delay_Between_DMs", "Time Delay Between DMs:"},
    {"Module1.Send_to_Oldest_Followers",
        "Send to Oldest Followers First\r"
        "Send to Newest Followers First\r"
        "Send in Random Order"},
    {"Module1.Sent", "Sent:"},
    {"Module1.Start1", "Start"},
    {"Module1.Clear_Message_History", "Clear Message History"},
    {"Module1.Direct_Message_history_h", "Direct Message history has been cleared"},
    {"App.kDMs_per_day_cap", "Error:  You cannot send more than 250 DMs per day"},
    {"App.kWorker_not_running",
        "This account's worker is not running, so nothing can be sent now.  Turn the account on, or restart "
        "the program."},
    {"App.kMessage_history_not_cleared", "The Direct Message history could not be cleared: "},
    {"App.kFeed_address_refused", "Only http:// and https:// addresses can be added as RSS feeds."},
    {"App.kFeed_address_malformed", "This is not a complete web address: the name of the site is missing or not valid."},

    // Main window
    {"Module1.Plumora_loaded", "Plumora loaded"},
    {"Module1.system1", "system"},

    // Account status
    {"Module1.Waiting_to_login", "Waiting to login..."},
    {"Module1.Login_Failed", "Login Failed"},
    {"Module1.Loggin_Successful", "Login Successful"},
    {"Module1.Turned_Off", "Turned Off"},
    {"Module1.Logging_In", "Logging In..."},
    {"Module1.Idle1", "Idle"},
    {"Module1.Tweeting", "Tweeting..."},
    {"Module1.Thanks_2", "Thanks..."},
    {"Module1.RSS_2", "RSS..."},
    {"Module1.Retweet_2", "Retweet..."},
    {"Module1.Sending_Message", "Sending Message..."},
    {"Module1.Loading_Followers", "Loading Followers"},
    {"Module1.Loading_Followers_Failed", "Loading Followers Failed"},
    {"Module1.Loaded_Followers_Success", "Loaded Followers Successfully"},
    {"Module1.Loading_Following", "Loading Following"},
    {"Module1.Loading_Following_Failed", "Loading Following Failed"},
    {"Module1.today", "today"},
    {"Module1.left_remaining", "left"},

    // Activity-log lines
    {"Module1.Automation_skipped_wron", "Automation skipped, wrong timeframe"},
    {"Module1.Tweet_skipped_because_da", "Tweet skipped because daily tweet limit setting was reached"},
    {"Module1.RSS_Tweet_skipped_becaus", "RSS Tweet skipped because daily tweet limit setting was reached"},
    {"Module1.ReTweet_skipped_because", "ReTweet skipped because daily tweet limit setting was reached"},
    {"Module1.Testing_Proxy", "Testing Proxy"},
    {"Module1.Proxy_worked_using_pro", "Proxy worked - using proxy"},
    {"Module1.No_working_proxies_found", "No working proxies found - Turning account off"},
    {"Module1.Logged_in_successfully", "Logged in successfully"},
    {"Module1.Loading_Followers_List", "Loading Followers List"},
    {"Module1.Loading_Followers_List_F", "Loading Followers List Failed"},
    {"Module1.Loading_Following_List", "Loading Following List"},
    {"Module1.Loading_Following_List_F", "Loading Following List Failed"},
    {"Module1.Loaded_Following_List_Su", "Loaded Following List Successfully"},
    {"Module1.N_A", "N/A"},
    {"Module1.Tweet_not_posted_no_tw", "Tweet not posted - no tweets to post."},
    {"Module1.Thank_You_DM_was_skipped", "Thank You DM was skipped because you have not entered any messages to send."},
    {"Module1.Thank_You_DM_skipped_bec", "Thank You DM skipped because you have no new followers."},
    {"Module1.DM_was_skipped_because_t", "DM was skipped because there is no one to message."},
    {"Module1.DM_was_skipped_because_y", "DM was skipped because you have not entered any messages to send."},
    {"Module1.No_more_IDs_to_follow_ba", "No more IDs to follow back"},
    {"Module1.Follow_Back_skipped_No", "Follow Back skipped - No more IDs to follow back"},
    {"Module1.RSS_Tweet_skipped_becaus_3", "RSS Tweet skipped because there were no valid RSS items to tweet."},
    {"Module1.RSS_Tweet_skipped_becaus_4", "RSS Tweet skipped because there were no new RSS items to tweet."},
    {"Module1.RSS_Tweet_Posted", "RSS Tweet Posted:"},
    {"Module1.ReTweet_skipped_because_3", "ReTweet skipped because there are no users to ReTweet"},
    {"Module1.ReTweet_skipped_because_4", "ReTweet skipped because the latest tweet did not meet the keyword requirement."},
    {"Module1.ReTweet_skipped_because_5", "ReTweet skipped because there was an error loading the users Tweets."},
    {"Module1.ReTweet_skipped_because_6", "ReTweet skipped because"},
    {"Module1.had_no_new_tweets", "had no new tweets"},

    // Online Help and support request pages
    {"Module1.Online_Help", "Online Help"},
    {"Module1.Name", "Name"},
    {"Module1.Email_Address", "Email Address"},
    {"Module1.OS_App_Version", "OS / App Version"},
    {"Module1.Topic", "Topic"},
    {"Module1.Pre_Sales_Technical_Supp",
        "Pre-Sales\r"
        "Technical Support\r"
        "Suggestion\r"
        "Bug Report\r"
        "Testimonial\r"
        "Billing\r"
        ""},
    {"Module1.Subject", "Subject"},
    {"Module1.Message", "Message"},
    {"Module1.Answers_to_many_common_q", "Answers to many common questions can be found in the FREQUENTLY ASKED QUESTIONS section of our website. Please review these prior to submitting a technical support ticket."},
    {"Module1.When_replying_to_emails", "When replying to emails from us, be sure to Reply with History and leave the Title intact.  Thank You"},
    {"Module1.Warning_You_are_not_us",
        "Warning:  You are not using the latest version of Plumora.  If you are having an issue with the software, please download the latest version of Plumora to see if the issue has already been resolved.\r"
        "\r"
        "Thank you"},
    {"Module1.Send", "Send"},
    {"Module1.You_must_fill_out_all_fo", "You must fill out all form fields before submtting"},
    {"Module1.Thank_you_your_support", "Thank you, your support request has been sent and a member of our customer support team get back to you as soon as possible."},
    {"Module1.Please_note_that_message", "Please note that messages are answered in the order that they are received, and sending multiple messages about the same issue will only delay our response time"},
    {"Module1.Thank_you", "Thank you"},
    {"Module1.There_was_an_error_submi", "There was an error submitting your support request.  Please check your Internet connection and try again"},

    // Error report window
    {"Module1.Error_2", "Error"},
    {"Module1.Sorry_but_there_has_bee",
        "Sorry, but there has been an error and Plumora needs to be closed.  \r"
        "\r"
        "Please take a moment and describe what you were doing when you encountered this error so that we can fix it!      Thank You!"},
    {"Module1.Send_Error_Report", "Send Error Report to Plumora Developers"},
    {"Module1.Thank_you_your_error_re", "Thank you, your error report has been sent and our development team will look into it shortly."},

    // Update offer
    {"Module1.Software_Update", "Software Update"},
    {"Module1.Software_Update_Availabl", "Software Update Available"},
    {"Module1.Download", "Download"},
    {"Module1.Skip_Update", "Skip Update"},
    {"Module1.Dont_show_again_for_thi", "Don't show again for this version"},
    {"Module1.It_appears_that_you_are", "It appears that you are not connected to the Internet, or you have a firewall blocking Plumora from accessing the Internet.  Please check your network settings, and then restart the software."},

    // Link shortener and link history
    {"Module1.URL", "URL"},
    {"Module1.Error_shortening_URL_pl", "Error shortening URL, please check the parameters and try again"},
    {"Module1.URL_History", "URL History"},
    {"Module1.Remove", "Remove"},
    {"Module1.Long_URL", "Long URL"},
    {"Module1.Short_URL", "Short URL"},

    // MP3 upload window
    {"Module1.MP3_Link", "MP3 Upload - MP3 Link"},
    {"Module1.Artist_Name", "Artist Name"},
    {"Module1.Song_Name", "Song Name"},
    {"Module1.Album_Name", "Album Name"},
    {"Module1.Genre", "Genre"},
    {"Module1.Allow_Downloads", "Allow Downloads"},
    {"Module1.MP3_File", "MP3 File"},
    {"Module1.Browse", "Browse"},
    {"Module1.Please_wait_while_your_M", "Please wait while your MP3 file is uploaded"},
    {"Module1.Upload", "Upload"},
    {"Module1.Please_fill_out_Artist", "Please fill out 'Artist Name', 'Song Name', 'Genre' and select an MP3 file."},
    {"Module1.There_was_an_error_while", "There was an error while uploading your file.  Please try again, or choose another file to upload."},

    // Symbol picker
    {"Module1.Special_Characters", "Special Characters"},
    {"Module1.➸_Draw_some_extra_attent", "➸ Draw some extra attention to your Tweets with these popular special characters!"},
    {"Module1.When_loading_Tweets_that", "When loading Tweets that have special characters (or non English characters) in them from a file, make sure that the file has been saved with UTF8 Encoding to ensure that they will be displayed correctly."},

    // Help pages
    {"Strings.helpOverview",
        "Overview Screen\r"
        "\r"
        "The overview screen allows you to monitor the status and activities of all of your account from one convenient table.\r"
        "\r"
        "You can turn each account on or off by clicking on the account, and selecting the on/off button.  This is especially useful if you wish to pause updates to an account, or if you are managing an account from a different computer.\r"
        "\r"
        "The user icons on the far left show which accounts are logged in, and which ones are logged off or turned off.\r"
        "\r"
        "The on/off images show you which automation features are turned on or off for each account.  These settings can be turned on/off on the respective pages when you open the user's settings.\r"
        "\r"
        "To open a user to manage, you can either double click on the row, or select a row and click the \"Open User\" button.\r"
        "\r"
        "\r"
        "\r"
        ""},
    {"Strings.helpActivity",
        "Activity Log\r"
        "\r"
        "The activity log screen shows you a log of all of the tasks Plumora has done since it was first opened.  Follows, unfollows, automated tweets, etc will all show up in the activity log. \r"
        "\r"
        "When something isn't working quite like you think it should (tweets not sending, etc) the activity log will generally have a log entry to explain why. (limit reached, etc)\r"
        ""},
    {"Strings.helpAccountSettings",
        "Account Settings\r"
        "\r"
        "\r"
        "Only run automated tasks between... - This feature lets you keep Plumora running all of the time, and set it to only run automated tasks during certain hours.  \r"
        "\r"
        "Update Following/Followers list - this is the interval range in which your following and followers lists are retrieved from twitter.  You can also do this manually on the \"Following\" or \"Followers\" pages. (The default value should be fine for most users)\r"
        "\r"
        "Proxies are recommended only for advanced users.  An internet proxy may be needed with certain types of internet connections.  Proxies can also be used to add anonymity and make it appear that you are accessing Twitter from a different location.  Using proxies almost always will make Plumora run slower, and be less reliable.  (Most users should not use proxies)"},
    {"Strings.helpFollowers",
        "Followers\r"
        "\r"
        "This screen displays a list of all of the Twitter users who are following you.  \r"
        "\r"
        "From this screen you can also follow back users, add them to a black list (to prevent you from accidently following them) or block them if you don't want them following you."},
    {"Strings.helpFollowing",
        "Friends\r"
        "\r"
        "This screen displays a list of all of the Twitter users who you are following (also known as friends).\r"
        "\r"
        "From this screen you can also unfollow users or add them to a white list (to prevent you from accidently unfollowing them)."},
    {"Strings.helpToFollow",
        "Follow Later List\r"
        "\r"
        "This is a list of users that you have decided to \"Follow Later\" rather than simply \"Follow\" immediately.  \r"
        "\r"
        "It can be useful to add users to a \"Follow Later List\" if a search has returned more users that you would like to follow than you are currently allowed to follow.\r"
        "\r"
        "The import/export buttons allow you to save the users in this list for later use, or to use on a different account.\r"
        "\r"
        "Import - A list of Twitter users can be imported.  The list must be a plain text file with one Twitter username or user id per line OR a CSV (comma seperated values) file with the username or user id in the first column."},
    {"Strings.helpTweetSearch",
        "Tweet Search / Location Search\r"
        "\r"
        "From this screen you can perform a tweet search to find users based on the content and location of their Tweets.\r"
        "\r"
        "Search for users by keywords used in their Tweets - This feature will find users who have posted tweets that contain the keyword that you search for.  This feature is great for finding users that share the same interests.\r"
        "\r"
        "Example Searches: (combine to form more complex queries)\r"
        "Containing a word:  twitter\r"
        "Containing multiple words:  twitter marketing\r"
        "Negation:  twitter -marketing\r"
        "Exact phrase:  \"twitter marketing\"\r"
        "OR:  twitter OR tweets\r"
        "Containing a hash tag:  #twitter\r"
        "Not From a user:  -from:username\r"
        "To a user:  to:username\r"
        "Mentioning a user:  @username\r"
        "\r"
        "\r"
        "Search Users by Location- This feature will find users in a specific geographic location.  Type the location you wish to search for, and then select the mile radius to search.You can type the location in any of the following formats:\r"
        "\r"
        "city, state\r"
        "city, state,\r"
        "street, city, state\r"
        "city, country\r"
        "city, state, country\r"
        "\r"
        "Result Types:  \r"
        "recent - finds the most recent tweets (recommended)\r"
        "popular - finds the tweets that have been re-tweeted the most\r"
        "mix - returns a mix of recent and popular tweets"},
    {"Strings.helpProfileSearch",
        "Profile Data (Bio) Search\r"
        "\r"
        "This feature will find users who have the specified keywords in their Bio.  This feature is great for finding users that share the same interests.\r"
        "\r"
        "Example Searches: (combine to form more complex queries)\r"
        "Containing a word:  twitter\r"
        "Containing at least one of the words:  twitter marketing\r"
        "Containing both words:  +twitter +marketing\r"
        "Containing one word but not another:  +twitter -marketing\r"
        "Exact phrase:  \"twitter marketing\"\r"
        "\r"
        "\r"
        "Search for users by the location the user entered in their profile\r"
        "\r"
        "This feature will find users who live in a specific location.  Users can enter anything they want in this area, so entries such as NYC or even Uranus are acceptable.\r"
        "\r"
        "Example Searches: \r"
        "New York\r"
        "West Palm Beach\r"
        "Earth\r"
        "\r"
        "\r"
        "You can also specify a range of followers/following/updates for them to have.  To skip this simply leave it blank.\r"
        "\r"
        "\r"
        "Please note that the database that is being searched is a cached version of what is found on twitter.com.  The data is constantly being updated and expanded, however, some data may be out of date."},
    {"Strings.helpFindFollowers",
        "Find Followers of a User\r"
        "\r"
        "This feature will find users who are followers of another user.  \r"
        ""},
    {"Strings.helpFindFollowing",
        "Find users followed by a User\r"
        "\r"
        "This feature will find users who are being followed by another user.  "},
    {"Strings.helpFindList",
        "Find Members of a Twitter List\r"
        "\r"
        "This feature will find users who are members of a user's list.  You need to enter the username, and the name of the list."},
    {"Strings.helpSearchResults",
        "Search Results\r"
        "\r"
        "From this screen you can decide which users from your search results to Follow.\r"
        "\r"
        "Users who you have already followed will automatically be left off of the results list.  If you are getting few or no results, it is likely because you are already following the users for your search term.\r"
        "\r"
        "You can choose whether to display the users latest Tweet / Tweet Date, or their Profile Description / Join Date by the drop down menu at the top of the window.\r"
        "\r"
        "You can also use the filter button to remove based on many criteria such as number of followers, following, tweets, etc.\r"
        "\r"
        "You can also use the Export feature, if you wish to save these results for later.  \r"
        "\r"
        "Follow All Later will add all remaining users in the list to your \"Follow Later List\""},
    {"Strings.helpUnFollow1",
        "UnFollow Users - Not Following Back\r"
        "\r"
        "This feature will help you decide what users you may want to stop following.\r"
        "\r"
        "This feature will only show you users who you are following who are not following you back.\r"
        "\r"
        "You also have the option to only show users that were followed using Plumora.\r"
        "\r"
        "We also recommend that you check \"Hide users that were followed within the last X days\"  so that you don't accidentally unfollow users who you just recently followed.\r"
        "\r"
        ""},
    {"Strings.helpUnFollow2",
        "UnFollow Users - UnFollowed Me\r"
        "\r"
        "This feature will help you decide what users you may want to stop following.\r"
        "\r"
        "This feature will only show you users who did follow you that no longer follow you."},
    {"Strings.helpUnFollow3",
        "UnFollow Users - No Profile Image\r"
        "\r"
        "This feature will help you decide what users you may want to stop following.\r"
        "\r"
        "This feature will only show you users who have not changed the default profile image.  In general, users without a profile image are lower quality users however, they could just be new to Twitter, so be careful with this feature."},
    {"Strings.helpUnFollow4",
        "UnFollow Users - Foreign Language\r"
        "\r"
        "This feature will help you decide what users you may want to stop following.\r"
        "\r"
        "Make sure your language is selected at the bottom and this feature will only show you users who you are following who are not speaking your language.  \r"
        "\r"
        "\r"
        "\r"
        ""},
    {"Strings.helpUnFollow5",
        "UnFollow Users - High Ratio\r"
        "\r"
        "This feature will help you decide what users you may want to stop following.\r"
        "\r"
        "This feature will only show you users who you are following who have a high ratio of friends to followers.\r"
        "\r"
        "In other words, users who are following more people than are following them.\r"
        "\r"
        ""},
    {"Strings.helpUnFollow6",
        "UnFollow Users - Inactive\r"
        "\r"
        "This feature will help you decide what users you may want to stop following.\r"
        "\r"
        "This feature will only show you users who you are following who are inactive and haven't Tweeted for awhile.\r"
        "\r"
        "You can choose how many days since last Tweet (make sure you press the Apply button)\r"
        "\r"
        ""},
    {"Strings.helpUnFollow7",
        "UnFollow Users - Talkative\r"
        "\r"
        "This feature will help you decide what users you may want to stop following.\r"
        "\r"
        "This feature will only show you users who you are following who Tweet too often.\r"
        "\r"
        "You can choose how many Tweets per day is too many (make sure you press the Apply button)\r"
        ""},
    {"Strings.helpUnFollow8",
        "UnFollow Users - Quiet\r"
        "\r"
        "This feature will help you decide what users you may want to stop following.\r"
        "\r"
        "This feature will only show you users who you are following who Tweet too seldom.\r"
        "\r"
        "You can choose how many Tweets per day is too few (make sure you press the Apply button)\r"
        ""},
    {"Strings.helpThankYou",
        "Thank You Direct Message\r"
        "\r"
        "This feature will send a random message from the message list to users who follow you.  \r"
        "\r"
        "This feature only works through automation, so you must turn \"Automation On\" for it to work."},
    {"Strings.helpDM",
        "Send Direct Messages\r"
        "\r"
        "This feature will send a random message from the message list to users who are following you.  Only one message will be sent to each follower, until you clear the sent messages log\r"
        "\r"
        "# to Send - The number of messages to send.  Twitter limits you to 250 per day.\r"
        "\r"
        "Time Delay Between Messages - This is the delay in seconds between Messages that are sent.  "},
    {"Strings.helpTweets",
        "Tweets\r"
        "\r"
        "This feature will post your Twitter Updates for you, spread throughout the day!\r"
        "\r"
        "You must turn \"Automation On\" for this feature to work.\r"
        "\r"
        "URL Shortener - Shorten long URLs to post in your Tweets \r"
        "MP3 - Bands and artists can upload their MP3s to the MP3 hosting service and share on Twitter\r"
        "Symbols - Access to special UTF8 characters like stars, arrows, and smileys\r"
        "Link History - Easy access to previously shortened URLs and MP3s\r"
        "\r"
        "Post Tweets every x to x - This determines the random delay (in minutes) between each Twitter Update\r"
        "\r"
        "Maximum # of Tweets to Post per day - This limits the total number of automated Twitter Posts that are posted each day (resets at midnight)"},
    {"Strings.helpRss",
        "RSS Feed Tweets\r"
        "\r"
        "This feature allows you to automatically post Tweets of RSS Feeds throughout the day.  This is a very powerful tool for adding quality content to your Twitter account.  \r"
        "\r"
        "You must turn \"Automation On\" for this feature to work.\r"
        "\r"
        "RSS URL - URL of the RSS resouce.  This must be an RSS feed, not an ATOM or other type of feed.\r"
        "\r"
        "ATOM feeds are not supported directly, but you can use ATOM feeds by passing them through a converter such as an online ATOM to RSS feed converter.\r"
        "\r"
        "There is an option to include the title or the description.  We recommend one or the other as there is usually not room for both - extra text is truncated.\r"
        "\r"
        "You can choose to automatically shorten URLs using a variety of URL shorteners, or you can post full urls which will be shortened by Twitter to t.co URLs.\r"
        "\r"
        "Tweet Prefix - This allows you to put text before the text in the RSS.  An example would be \"Breaking News >>\"\r"
        "\r"
        "Tweet Suffix - This allows you to put text at the end of a tweet.  This mainly used for hash tags."},
    {"Strings.helpRetweet",
        "Re-Tweets\r"
        "\r"
        "This feature will automatically Re-Tweet another user. \r"
        "\r"
        "You can re-tweet them in order, or you can select \"Random Order\"\r"
        "\r"
        "When adding a user to re-tweet you can also specify a keyword - Then, only tweets containing this keyword will be re-tweeted."},
    {"Strings.helpBlack",
        "Black List\r"
        "\r"
        "Add users to the black list whom you don't want to follow.  Black listed users are automatically filtered  from search results so you won't accidentally follow them.\r"
        "\r"
        "Import - A list of Twitter users can be imported.  The list must be a plain text file with one Twitter username or user id per line OR a CSV (comma seperated values) file with the username or user id in the first column."},
    {"Strings.helpWhite",
        "White List\r"
        "\r"
        "Add users to the white list to prevent Plumora from displaying the user in UnFollow lists.\r"
        "\r"
        "Import - A list of Twitter users can be imported.  The list must be a plain text file with one Twitter username or user id per line OR a CSV (comma seperated values) file with the username or user id in the first column."},
    // User lists: menus, card captions and buttons, context menus, messages
    {"Lists.Order_By", "- Order By -\rName\rScreen Name\rFollowers\rFriends\rTweets\rLast Tweet Date\rJoin Date\rLocation"},
    {"Lists.Display", "Display Last Available Tweet / Tweet Date\rDisplay Profile Description / Join Date"},
    {"Lists.Follow", "Follow"},
    {"Lists.Later", "Later"},
    {"Lists.Discard", "Discard"},
    {"Lists.Remove", "Remove"},
    {"Lists.UnFollow", "UnFollow"},
    {"Lists.Whitelist", "Whitelist"},
    {"Lists.Follow_Back", "Follow Back"},
    {"Lists.Black_List", "Black List"},
    {"Lists.Block", "Block"},
    {"Lists.Friends_", "Friends: "},
    {"Lists.Followers_", "Followers: "},
    {"Lists.Tweets_", "Tweets: "},
    {"Lists.Copy_Name", "Copy Name"},
    {"Lists.Copy_Username", "Copy Username"},
    {"Lists.Copy_URL", "Copy URL"},
    {"Lists.Copy_Tweet", "Copy Tweet"},
    {"Lists.Visit_URL", "Visit URL "},
    {"Lists.Error_downloading_icon", "Error downloading user icon."},
    {"Lists.Queue_refused", "%1 @%2 not queued - %3 for this user is already waiting in the queue (@%4)"},
    {"Lists.Not_a_user_id", "\"%1\" is not a user id."},
    {"Lists.Action_failed", "The list could not be changed:\r%1"},

    // Secondary windows
    {"Windows.Help_Follow_Back",
        "Follow Back List\r\rThis feature displays users who are currently following you so you can choose "
        "whether to follow them back.  Following users is a good way to show them you appreciate them following "
        "you, and help build a relationship.\r\rIf you don't want to follow someone back, you can choose to add "
        "them to the Black List.\r\rIf you don't want a user to follow you, you can choose to block the user."},
    {"Windows.Closing_Text", "Please wait while Plumora saves settings and finishes current tasks before closing."},
    {"Windows.Loading_Title", "Loading"},
    {"Windows.Loading_Text", "Downloading user profile information from Twitter.\rPlease Wait."},
    {"Windows.Stopping", "Stopping..."},
    {"Windows.Report_Not_Sent",
        "Your error report could not be sent (the server could not be reached or did not accept it).  "
        "You can try again, or close the window."},
    {"Windows.Report_Shows", "This is the report that will be sent (passwords, keys and tokens are masked):"},
    {"Windows.Sending", "Sending..."},
    {"Windows.API_Key", "API Key*"},
    {"Windows.Login", "Login*"},
    {"Windows.Save", "Save"},
    {"Windows.API_key_must_be_entered", "API key must be entered"},
    {"Windows.Login_must_be_entered", "Login must be entered"},
    {"Windows.No_account", "Open an account first: these settings belong to an account."},
    {"Windows.History_not_stored", "The link could not be stored in the link history: "},
    {"Windows.Location_", "Location:"},
    {"Windows.Location_Hint", "Enter City  or  City,State  or  City,Country  or  Country"},
    {"Windows.Search", "Search"},
    {"Windows.Clear", "Clear"},
    {"Windows.Location_Column", "Location"},
    {"Windows.Coordinates_Column", "Coordinates"},
    {"Windows.Place_Attribution", "Data \u00A9 OpenStreetMap contributors, ODbL 1.0. "},
    {"Windows.Place_Search_Title", "Place Search"},
    {"Windows.Place_search_failed", "The place search did not answer.  Please try again later."},
    {"Windows.Update_check_failed",
        "The update server gave no usable answer, so no update check took place.  Please try again later."},
};
// clang-format on

} // namespace

// Exposes the built-in table to the index in catalogue.cpp, which walks it once in order to build
// both its hash and its key list. The array has static storage and lives in an unnamed namespace,
// so this is its only way out and the returned span stays valid for the whole run. Texts use a
// single carriage return per line break; several entries are CR-separated lists read by position,
// and some keys have a companion ending in "_one" that count() picks for n == 1.
std::span<const CatalogueEntry> englishEntries()
{
    // The array converts to a span over all its entries, its length fixed at compile time by the
    // initializer list; adding or removing an entry needs no other change here, though a key
    // listed twice leaves the later text in the index's hash while the key order lists it twice.
    return kEntries;
}

} // namespace Text::detail

#pragma once
#include <QString>
#include <array>

// One user of a user list, as a list view holds it: the 17 text columns of a
// stored user profile row, each exactly as the list's loader read it (counts
// and ids as decimal digits, dates as SQL date-time text, flags as stored,
// empty where the database holds nothing). Nothing is converted or checked.
//
// The members are declared in column order: the order in which the page
// loaders select a profile row, in which a list's AddItem takes its
// arguments, and in which the user list CSV file writes its columns.
// A plain value type; the list views can hold it (or a record wrapping it
// with the profile picture) for each row.
struct UserRecord
{
    QString id;            // the service's numeric user id
    QString screenname;    // screen name
    QString name;          // display name
    QString imageurl;      // address of the profile picture
    QString joined;        // date and time the account was created
    QString url;           // web address given in the profile
    QString lang;          // language code of the profile
    QString location;      // location given in the profile
    QString description;   // profile text
    QString followers;     // number of followers
    QString friends;       // number of accounts the user follows
    QString updates;       // number of tweets
    QString listed;        // number of lists that hold the user
    QString protect;       // protected-account flag
    QString verified;      // verified-account flag
    QString lasttweet;     // text of the user's latest tweet
    QString lasttweetdate; // date and time of the latest tweet

    static constexpr int columnCount = 17;

    // The column names, in column order.
    static constexpr std::array<const char *, columnCount> columnNames{
        "id",     "screenname", "name",        "imageurl",  "joined",       "url",
        "lang",   "location",   "description", "followers", "friends",      "updates",
        "listed", "protect",    "verified",    "lasttweet", "lasttweetdate"};

    // The values, in column order.
    std::array<const QString *, columnCount> columns() const
    {
        return {&id,     &screenname, &name,        &imageurl,  &joined,       &url,
                &lang,   &location,   &description, &followers, &friends,      &updates,
                &listed, &protect,    &verified,    &lasttweet, &lasttweetdate};
    }
    std::array<QString *, columnCount> columns()
    {
        return {&id,     &screenname, &name,        &imageurl,  &joined,       &url,
                &lang,   &location,   &description, &followers, &friends,      &updates,
                &listed, &protect,    &verified,    &lasttweet, &lasttweetdate};
    }
};

/*
 * Maps each help icon's control name to its topic's catalogue key through one fixed table of 28
 * pairs. key() looks up the topic for an icon name, and icons() lists every icon name. Both walk
 * the same table, so key() gives a non-empty result exactly for the names icons() returns.
 */
#include "pages/helptopics.h"

#include <array>
#include <utility>

namespace HelpTopics {

namespace {
// The help icons' control names, each with its topic's catalogue key.
constexpr std::array<std::pair<const char *, const char *>, 28> kTopics{{
    {"Canvas36", "Strings.helpOverview"},
    {"Canvas37", "Strings.helpActivity"},
    {"Canvas15", "Strings.helpAccountSettings"},
    {"Canvas19", "Strings.helpFollowers"},
    {"Canvas20", "Strings.helpFollowing"},
    {"Canvas21", "Strings.helpToFollow"},
    {"Canvas22", "Strings.helpTweetSearch"},
    {"Canvas23", "Strings.helpProfileSearch"},
    {"Canvas25", "Strings.helpFindFollowers"},
    {"Canvas26", "Strings.helpFindFollowing"},
    {"Canvas27", "Strings.helpFindList"},
    {"Canvas29", "Strings.helpThankYou"},
    {"Canvas17", "Strings.helpDM"},
    {"Canvas30", "Strings.helpTweets"},
    {"Canvas31", "Strings.helpRss"},
    {"Canvas33", "Strings.helpRetweet"},
    {"Canvas41", "Strings.helpBlack"},
    {"Canvas42", "Strings.helpWhite"},
    {"Canvas35", "Strings.helpUnFollow1"},
    {"Canvas43", "Strings.helpUnFollow3"},
    {"Canvas44", "Strings.helpUnFollow4"},
    {"Canvas45", "Strings.helpUnFollow5"},
    {"Canvas46", "Strings.helpUnFollow6"},
    {"Canvas47", "Strings.helpUnFollow7"},
    {"Canvas48", "Strings.helpUnFollow8"},
    {"Canvas49", "Strings.helpUnFollow2"},
    {"Canvas50", "Windows.Help_Follow_Back"},
    {"Canvas32", "Strings.helpSearchResults"},
}};
} // namespace

QString key(const QString &iconName)
{
    // This is a linear scan that compares the whole name. The first match wins, so a name listed
    // twice would always give its first key.
    for (const auto &[icon, topic] : kTopics)
        if (iconName == QLatin1String(icon))
            return QString::fromLatin1(topic);
    // No match gives an empty QString, which callers can test with isEmpty().
    return QString();
}

QStringList icons()
{
    QStringList names;
    // Names come out in table order, not sorted. For example, Canvas36 comes first and Canvas32
    // last.
    for (const auto &[icon, topic] : kTopics)
        names << QString::fromLatin1(icon);
    return names;
}

} // namespace HelpTopics

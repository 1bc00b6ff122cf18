#pragma once
#include <QString>
#include <QStringList>

// Which help text each page's help icon shows: the icon's control name to a
// catalogue key (Strings.help...). Page::build connects every help icon listed
// here to the help viewer; a page with a new help icon adds its line to the
// table in helptopics.cpp.
//
// Thread: any (a fixed table).
namespace HelpTopics {
// The catalogue key of the help icon `iconName`, or "" when it has none.
QString key(const QString &iconName);
// Every help icon listed, by control name.
QStringList icons();
} // namespace HelpTopics

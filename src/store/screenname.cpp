/*
 * Checks text against the screen-name rule: isPrefix accepts up to maxLength ASCII letters, digits
 * or underscores, empty included, and isValid also requires the text to be non-empty.
 */
#include "store/screenname.h"

#include <algorithm>

namespace ScreenName {

namespace {

bool isNameCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
}

} // namespace

bool isValid(QStringView text)
{
    return !text.isEmpty() && isPrefix(text);
}

bool isPrefix(QStringView text)
{
    return text.size() <= maxLength && std::all_of(text.begin(), text.end(), isNameCharacter);
}

} // namespace ScreenName

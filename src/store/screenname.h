#pragma once

#include <QStringView>

// The service's screen-name rule, the one place it is written: 1 to 15
// characters, each an ASCII letter, a digit or an underscore. Logins, typed
// user names and account file names are all checked against it.
// Any thread.
namespace ScreenName {

inline constexpr int maxLength = 15;

// Whether `text` is a whole screen name.
bool isValid(QStringView text);

// Whether `text` may still grow into a screen name: empty, or valid so far.
bool isPrefix(QStringView text);

} // namespace ScreenName

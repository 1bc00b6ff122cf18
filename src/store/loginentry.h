#pragma once
#include <QString>
#include <QStringList>

// The rule every login passes where it enters the program (the manage-accounts
// field and Add User, the stored account list, imports): every "@" removed,
// blanks trimmed at both ends, and the whole remaining text a screen name
// (GlobalDb::isValidLogin). A login listed already in any letter case is
// refused, so that no two workers ever run on one account file.
//
// Thread: any (pure functions).
namespace LoginEntry {

enum class Verdict {
    Ok,
    Empty,   // nothing left after the clean-up
    Invalid, // not a screen name
    Taken,   // listed already, letter case ignored
};

// The text with every "@" removed and white space trimmed at both ends.
QString cleaned(const QString &typed);

// The verdict on a cleaned login against the logins listed now.
Verdict check(const QString &login, const QStringList &listed);

// The catalogue key of the message for a refusal; empty for Ok.
QString messageKey(Verdict verdict);

// What the username field holds after one change while it is being typed:
// the cleaned text, or an empty text with `refused` set when that text can no
// longer become a screen name (a character outside letters, digits and "_",
// or more than 15 of them). An empty field is no refusal.
struct Typing
{
    QString text;
    bool refused = false;
};
Typing typing(const QString &text);

} // namespace LoginEntry

#pragma once
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QUrl>

// The texts and addresses a user card derives from its record.
//
// Thread: any; values only.
namespace ListLinks {

// The user's profile page: the service's web host over https, "/" and the
// screen name percent-encoded (so a screen name cannot add a path, query or
// fragment of its own).
QString profileAddress(const QString &screenname);

// An address from a profile or a text as the browser may get it: only http
// and https (any letter case); a text without a scheme gets "http://" in
// front. Any other scheme, or an address without a host, gives an invalid
// QUrl: nothing is opened.
QUrl openable(const QString &text);

// The words of a card's text (split at every blank, U+0020) that begin with
// "http://" (letter case ignored), in text order, repeats kept.
QStringList linkWords(const QString &text);

// A stored date for a card: an SQL date-time text ("yyyy-MM-dd HH:mm:ss")
// as the locale's short date, a blank and its short time; the empty text as
// empty; any other text as it stands.
QString dateText(const QString &stored, const QLocale &locale = QLocale());

// A text for a one-line label: each line break (CR LF, CR, LF, U+2028,
// U+2029) becomes one blank, so a name typed over two lines shows on one
// line instead of two squeezed ones.
QString oneLine(const QString &text);

} // namespace ListLinks

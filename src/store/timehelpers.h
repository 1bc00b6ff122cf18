#pragma once
#include <QDateTime>
#include <QString>

// Reading the service's time texts, writing SQL date-time texts and making
// OAuth time stamps.
//
// Thread: any; no state.
//
// An unreadable time text gives an INVALID QDateTime, never the current time:
// callers treat an invalid value as "unknown" (store no date; do not compare a
// missing Date header with the clock).
namespace Module1 {

// A `created_at` text such as "Mon Dec 10 22:03:43 +0000 2018" (weekday, month,
// day, time, offset, year, separated by single blanks) as local time. The time
// is read as GMT; the written offset and the weekday are not read. A month name
// outside Jan..Dec (any letter case) reads as January. Invalid when the text
// does not split into exactly six fields or its day, time or year do not form
// a date.
QDateTime twittertime(const QString &text);

// An HTTP Date header value in the IMF-fixdate form
// ("Sat, 13 Jul 2019 02:27:47 GMT") as a UTC date-time. The weekday and zone
// fields are not read; months as for twittertime. Invalid for any other form
// (the obsolete "Saturday, 13-Jul-19 ..." and asctime forms included).
QDateTime headertime(const QString &text);

// A date and time as SQL date-time text ("yyyy-MM-dd HH:mm:ss"), the form
// every date of the account database has and that the daily counts compare
// with; empty for an invalid value.
QString sqlDateTime(const QDateTime &at);
// The same, with an invalid value (an unreadable date of the service) taken
// as the moment of writing, as the stored profiles want it.
QString sqlDateTimeOrNow(const QDateTime &at);

// The current Unix time in whole seconds as decimal digits.
QString MakeTimeStamp();

} // namespace Module1

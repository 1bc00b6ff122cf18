#pragma once
#include <QByteArray>
#include <QString>

#include <vector>

// The place search, without a window: one GET of the geocoder's "/search"
// (Endpoints::geocoder, https, verified) for a place name, read into places.
//
// The request has a time-out (a geocoder that does not answer never holds up
// the window for long) and a User-Agent naming the program and a contact, as
// the geocoder's usage policy asks. The reply is read as XML: every `place`
// element gives its `display_name`, and its `lat` and `lon` joined by a comma;
// a missing or empty attribute reads "none". A reply that is not XML gives
// the places read before the fault (usually none).
//
// Thread: search() on a worker thread (it waits for the network); a stop of
// that thread aborts it. parse() and url(): any.
namespace PlaceSearch {

struct Place
{
    QString name;        // the Location column
    QString coordinates; // "lat,lon", the Coordinates column
    bool operator==(const Place &) const = default;
};

struct Result
{
    bool answered = false; // a 200 reply arrived in time
    QByteArray body;       // whatever body arrived
    std::vector<Place> places;
};

constexpr int kTimeOutSeconds = 20;
const char *const kUserAgent = "User-Agent: Plumora4 (support@plumora.invalid)";

// The request's address: the query percent-encoded as one URL component.
QString url(const QString &query);
Result search(const QString &query, int timeOutSeconds = kTimeOutSeconds);
std::vector<Place> parse(const QByteArray &body);

} // namespace PlaceSearch

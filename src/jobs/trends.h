#pragma once
#include "service/request.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

// The trends page's fetch: the account's trend location from its settings,
// then the trends of that place and the worldwide trends (place 1).
//
// Replies are parsed as JSON: the place id is the integer `woeid` of the
// settings' `trend_location`, wherever it stands in its object, and goes out
// through the signer's encoder. A reply that is not JSON, or has no
// "trends", gives no names (the grid keeps what it showed).
//
// Thread: any; fetch() performs its requests on the calling thread.
namespace Trends {

// The place id of a settings reply; nullopt when it names none.
std::optional<qint64> placeId(const QByteArray &settingsBody);
// The trend names of a trends reply, in the reply's order ("none" for an
// element without a name); nullopt when it is not JSON or has no "trends".
std::optional<QStringList> names(const QByteArray &body);

struct Result
{
    bool settingsRead = false;            // the settings request answered 200
    bool localUnavailable = false;        // ... and named no trend location
    std::optional<QStringList> local;     // the trends of the account's place
    std::optional<QStringList> worldwide; // the trends of place 1
};
// The requests of one fetch, made with `build` (the account's signed
// requests). `stopped` ends the fetch between requests.
Result fetch(const RequestBuilder &build, const std::function<bool()> &stopped = {});

} // namespace Trends

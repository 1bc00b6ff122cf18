/*
 * Reads the names of trending topics for the account's own place and for the place 1. fetch first
 * asks for account/settings.json, and placeId takes the place number from its trend_location.
 * trendsOf then requests trends/place.json for each place and hands the body to names. The stopped
 * callback is checked before each trends request, so a stop leaves the matching Result field
 * without a value.
 */
#include "jobs/trends.h"

#include "service/percentencoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Trends {

std::optional<qint64> placeId(const QByteArray &settingsBody)
{
    const QJsonDocument doc = QJsonDocument::fromJson(settingsBody);
    const QJsonValue location = doc.object().value(QStringLiteral("trend_location"));
    // trend_location may be an array, whose first element is used, or a single object; anything
    // else gives an empty object and therefore no place.
    const QJsonObject place = location.isArray() ? location.toArray().at(0).toObject() : location.toObject();
    const QJsonValue woeid = place.value(QStringLiteral("woeid"));
    if (!woeid.isDouble())
        return std::nullopt;
    const double value = woeid.toDouble();
    // Only a whole, positive number in the exact range of a double is a place.
    if (value < 1 || value > 9007199254740992.0 || value != double(qint64(value)))
        return std::nullopt;
    return qint64(value);
}

std::optional<QStringList> names(const QByteArray &body)
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    QJsonValue trends;
    // The reply holds "trends" either in the first element of an array or in a single object;
    // anything else, including invalid JSON, gives no value.
    if (doc.isArray())
        trends = doc.array().at(0).toObject().value(QStringLiteral("trends"));
    else if (doc.isObject())
        trends = doc.object().value(QStringLiteral("trends"));
    if (!trends.isArray())
        return std::nullopt;
    QStringList out;
    for (const QJsonValue &trend : trends.toArray()) {
        const QJsonValue name = trend.toObject().value(QStringLiteral("name"));
        // A trend without a string name keeps its slot as "none", so the list has one entry for
        // each element of the reply's array.
        out.append(name.isString() ? name.toString() : QStringLiteral("none"));
    }
    return out;
}

Result fetch(const RequestBuilder &build, const std::function<bool()> &stopped)
{
    const auto stop = [&] { return stopped && stopped(); };
    const auto trendsOf = [&](qint64 place) -> std::optional<QStringList> {
        const ServiceReply reply = Request::perform(
            build, QStringLiteral("GET"), Request::apiUrl(QStringLiteral("/1.1/trends/place.json")),
            QStringLiteral("id=") + PercentEncoding::oauthencode(QString::number(place)));
        return names(reply.body);
    };

    Result result;
    const ServiceReply settings =
        Request::perform(build, QStringLiteral("GET"),
                         Request::apiUrl(QStringLiteral("/1.1/account/settings.json")), QString());
    // Any status other than 200 leaves settingsRead and localUnavailable false and local without a
    // value; the worldwide request is still made.
    if (settings.status == 200) {
        result.settingsRead = true;
        if (const std::optional<qint64> place = placeId(settings.body)) {
            if (!stop())
                result.local = trendsOf(*place);
        } else {
            result.localUnavailable = true;
        }
    }
    // Asked even when the settings request failed or gave no place.
    if (!stop())
        result.worldwide = trendsOf(1);
    return result;
}

} // namespace Trends

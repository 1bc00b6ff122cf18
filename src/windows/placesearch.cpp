/*
 * Builds the geocoder request, runs it through MyCURL and reads the XML reply into places.
 * search() sends the address from url() and hands a 200 reply's body to parse(); both helpers also
 * work on their own, for example to parse a saved reply.
 */
#include "windows/placesearch.h"

#include "platform/endpoints.h"
#include "platform/mycurl.h"
#include "service/percentencoding.h"

#include <QXmlStreamReader>

namespace PlaceSearch {

QString url(const QString &query)
{
    return Endpoints::get().geocoder + QStringLiteral("/search?q=") +
           PercentEncoding::urlComponentEncode(query) + QStringLiteral("&format=xml&accept-language=en");
}

// The body is kept even when the transfer failed or the status was not 200, so a caller can still
// show what came back; places then stay empty.
Result search(const QString &query, int timeOutSeconds)
{
    MyCURL transfer;
    transfer.setOptionURL(url(query));
    transfer.setOptionHTTPHeader({QString::fromLatin1(kUserAgent)});
    transfer.setOptionTimeOut(timeOutSeconds);
    Result result;
    result.answered = transfer.Perform() == 0 && transfer.GetInfoResponseCode() == 200;
    result.body = transfer.output;
    if (result.answered)
        result.places = parse(transfer.output);
    return result;
}

std::vector<Place> parse(const QByteArray &body)
{
    std::vector<Place> places;
    QXmlStreamReader xml(body);
    const auto value = [](const QXmlStreamAttributes &attributes, const char *name) {
        const QString text = attributes.value(QLatin1String(name)).toString();
        // Example: a place with lat "48.1" and an empty lon gives the coordinates "48.1,none".
        return text.isEmpty() ? QStringLiteral("none") : text;
    };
    // A place element at any depth counts. On malformed XML, atEnd() turns true, so the loop stops
    // with the places read so far.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("place"))
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        places.push_back({value(attributes, "display_name"),
                          value(attributes, "lat") + QLatin1Char(',') + value(attributes, "lon")});
    }
    return places;
}

} // namespace PlaceSearch

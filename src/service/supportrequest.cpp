/*
 * Checks, encodes and posts the support form. complete() decides whether the form may go, and
 * body() turns its six fields into a UTF-8 urlencoded body. send() posts that body to the
 * configured web service only when hosted() finds a host, and judges acceptance by the HTTP status
 * and then the reply text.
 */
#include "service/supportrequest.h"

#include "platform/endpoints.h"
#include "platform/mycurl.h"
#include "service/percentencoding.h"

namespace SupportRequest {

bool complete(const Form &form)
{
    // Operating system and topic are optional; a field of blanks is not empty, so it passes.
    return !form.name.isEmpty() && !form.email.isEmpty() && !form.subject.isEmpty() &&
           !form.message.isEmpty();
}

QByteArray body(const Form &form)
{
    return PercentEncoding::dic2post({{QStringLiteral("name"), form.name},
                                      {QStringLiteral("email"), form.email},
                                      {QStringLiteral("operatingSystem"), form.operatingSystem},
                                      {QStringLiteral("topic"), form.topic},
                                      {QStringLiteral("subject"), form.subject},
                                      {QStringLiteral("message"), form.message}})
        .toUtf8();
}

QString operatingSystemText(const QString &os, int buildNumber)
{
    // The build number is appended in decimal after the fixed label, so os "Linux" with 512 ends
    // in "Build #512".
    return os + QStringLiteral(" / Plumora Build #") + QString::number(buildNumber);
}

bool hosted()
{
    return Endpoints::hosted(Endpoints::get().webService);
}

bool send(const Form &form)
{
    // Checked before a transfer is built, so with no host nothing is prepared or sent.
    if (!hosted())
        return false;
    MyCURL curl;
    curl.setOptionURL(Endpoints::get().webService + QStringLiteral("/plumora/contactsupport.php"));
    curl.setOptionHTTPHeader(
        {QStringLiteral("Content-Type: application/x-www-form-urlencoded; charset=UTF-8")});
    curl.setOptionPostFields(body(form));
    curl.setOptionTimeOut(30);
    if (curl.Perform() != 0)
        return false;
    // A server error is no acceptance, whatever its body says.
    const int status = curl.GetInfoResponseCode();
    if (status < 200 || status > 299)
        return false;
    // Only a 2xx status gets here. The reply is trimmed and compared without letter case, so
    // "Sent\n" counts as accepted and "sent ok" does not.
    return QString::fromUtf8(curl.output).trimmed().compare(QLatin1String("sent"), Qt::CaseInsensitive) == 0;
}

} // namespace SupportRequest

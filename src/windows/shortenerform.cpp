/*
 * Pure functions that map a menu index (0, 1 or 2) to what that shortener service needs: its
 * settings keys, its key page, the hosting check, the fields check, and the values saved or sent.
 * Index 0 is the service without key or login. Most lookups give an empty result for an index
 * outside 0 to 2, and hosted() gives true for one.
 */
#include "windows/shortenerform.h"

#include "platform/endpoints.h"
#include "service/postingcontext.h"

namespace ShortenerForm {

QStringList items()
{
    return {QStringLiteral("goo.gl"), QStringLiteral("bit.ly"), QStringLiteral("su.pr")};
}

int indexOf(const QString &stored)
{
    // Example: a stored "2" reads 2 and returns 2, while a stored "7" or "1.5" matches no index
    // and returns kDefaultService, 1.
    const double number = Posting::leadingNumber(stored);
    for (int index = 0; index < kServices; ++index)
        if (number == index)
            return index;
    return kDefaultService;
}

QString keySetting(int index)
{
    return index == 1 ? QStringLiteral("bitlyapi") : index == 2 ? QStringLiteral("suprapi") : QString();
}

QString loginSetting(int index)
{
    return index == 1 ? QStringLiteral("bitlylogin") : index == 2 ? QStringLiteral("suprlogin") : QString();
}

QUrl keyPage(int index)
{
    if (index == 1)
        return QUrl(QStringLiteral("https://bitly.com/a/your_api_key"));
    if (index == 2)
        return QUrl(QStringLiteral("https://su.pr/settings/"));
    return QUrl();
}

Missing check(int index, const QString &key, const QString &login)
{
    // Service 0 has no fields to check. Any other index, an unknown one too, needs both.
    if (index == 0)
        return Missing::Nothing;
    if (key.isEmpty())
        return Missing::Key;
    if (login.isEmpty())
        return Missing::Login;
    return Missing::Nothing;
}

const char16_t *missingText(Missing missing)
{
    // Meant for Key or Login only: any value other than Key gives the login message.
    return missing == Missing::Key ? u"Windows.API_key_must_be_entered" : u"Windows.Login_must_be_entered";
}

AccountSettings::Pairs settingsToSave(int index, const QString &key, const QString &login)
{
    AccountSettings::Pairs pairs{{QStringLiteral("shortener"), QString::number(index)}};
    // Example: index 1 with key "k" and login "u" gives shortener=1, bitlyapi=k and bitlylogin=u,
    // while index 0 gives only shortener=0.
    if (index != 0) {
        pairs.append({keySetting(index), key});
        pairs.append({loginSetting(index), login});
    }
    return pairs;
}

Posting::ShortenerChoice choice(int index, const QString &key, const QString &login)
{
    Posting::ShortenerChoice c;
    c.shortener = QString::number(index);
    if (index == 1) {
        c.bitlyApiKey = key;
        c.bitlyLogin = login;
    } else if (index == 2) {
        c.suprApiKey = key;
        c.suprLogin = login;
    }
    return c;
}

bool hosted(int index)
{
    const EndpointSet hosts = Endpoints::get();
    switch (index) {
    case 0:
        return Endpoints::hosted(hosts.googleShortener);
    case 1:
        return Endpoints::hosted(hosts.bitly);
    case 2:
        return Endpoints::hosted(hosts.shortener3);
    default:
        return true;
    }
}

bool usable(const QString &shortLink)
{
    return !shortLink.trimmed().isEmpty();
}

} // namespace ShortenerForm

#include "platform/ipaddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>

bool isIPv6Address(const QString &text)
{
    // The zone names an interface; only the address before it is checked.
    const qsizetype zone = text.lastIndexOf(u'%');
    const QStringView address = QStringView(text).left(zone < 0 ? text.size() : zone);
    QByteArray ascii;
    ascii.reserve(address.size());
    for (QChar c : address) {
        if (c.unicode() == 0 || c.unicode() > 0x7f)
            return false;
        ascii.append(char(c.unicode()));
    }
    in6_addr parsed;
    return inet_pton(AF_INET6, ascii.constData(), &parsed) == 1;
}

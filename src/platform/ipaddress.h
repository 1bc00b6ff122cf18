#pragma once
#include <QString>

// Whether `text` is an IPv6 address as written by hand: the eight groups,
// "::" shortenings and a dotted IPv4 tail ("::ffff:10.0.0.1"), with an
// optional zone after the last "%" ("fe80::1%eth0"); no brackets, no spaces
// around it. Read by the system's own parser, so that no network library is
// loaded for it.
//
// Thread: any.
bool isIPv6Address(const QString &text);

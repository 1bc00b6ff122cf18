#pragma once
#include "service/request.h"

#include <QDateTime>
#include <QString>

// The texts of a search that met the service's rate limit. The limit itself
// (RateLimit) is read as every account request reads it; the searches read
// its headers as whole numbers (the default reading).

// "Twitter Rate Limit reached.  The rate limit will be reset in approximately
// N minutes."
QString rateLimitMessage(qint64 reset, qint64 now);

// "Paused.  Waiting for Twitter rate limit to reset at " and the local time of
// day `until` in the long time format.
QString rateLimitWaitText(const QDateTime &until);

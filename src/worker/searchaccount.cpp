#include "worker/searchaccount.h"

#include "platform/mycurl.h"
#include "service/twittercurl.h"
#include "worker/accountauth.h"
#include "worker/userthread.h"

SearchAccount searchAccountOf(const std::shared_ptr<userthread> &worker)
{
    if (!worker)
        return {};
    return {worker->login(),
            [worker](const QString &method, const QString &url, const QString &parameterText) {
                return GetTwitterCURL(AccountAuth::signingState(*worker), method, url, parameterText);
            }};
}

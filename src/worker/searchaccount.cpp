/*
 * Pairs a worker's login with its signed requests for a search run; a null worker gives an empty
 * account.
 */
#include "worker/searchaccount.h"

#include "worker/accountauth.h"
#include "worker/userthread.h"

SearchAccount searchAccountOf(const std::shared_ptr<userthread> &worker)
{
    if (!worker)
        return {};
    return {worker->login(), AccountAuth::signedRequests(worker)};
}

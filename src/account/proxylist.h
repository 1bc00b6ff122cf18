#pragma once
#include "account/dbresult.h"

#include <QString>

#include <vector>

class Database;

// The account's proxies (table `proxies`: address, port, user name and
// password as texts). Every statement on this table lives here; every value is
// bound.
//
// Thread: any; each call works on the connection it is given.
namespace ProxyList {

struct Proxy
{
    QString proxy;
    QString port;
    QString user;
    QString pass;
};

// Every stored proxy, in random order (the order in which they are tried).
DbResult<std::vector<Proxy>> inRandomOrder(Database &db);

} // namespace ProxyList

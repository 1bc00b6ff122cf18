/*
 * Reads every row of `proxies` in random order into Proxy values, or returns the statement's error
 * when the read fails.
 */
#include "account/proxylist.h"

#include "platform/database.h"

namespace ProxyList {

DbResult<std::vector<Proxy>> inRandomOrder(Database &db)
{
    SqlStatement st = db.query(QStringLiteral("select proxy,port,user,pass from proxies order by random()"));
    std::vector<Proxy> rows;
    while (st.next())
        rows.push_back({st.text(0), st.text(1), st.text(2), st.text(3)});
    if (st.failed())
        return st.error();
    return rows;
}

} // namespace ProxyList

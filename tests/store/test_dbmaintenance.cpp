#include "platform/transaction.h"
#include "store/dbmaintenance.h"
#include "support/tempdatadir.h"

#include <gtest/gtest.h>

namespace {

const QByteArray kKey = QByteArrayLiteral("test key");

TEST(VacuumDatabase, CompactsAFileAndReportsARefusal)
{
    TempDataDir tmp;
    const QString path = tmp.file(QStringLiteral("alice.pl3"));
    Database db;
    ASSERT_TRUE(db.open(path, kKey));
    ASSERT_TRUE(db.exec(QStringLiteral("create table t (x text)")));
    EXPECT_TRUE(vacuumDatabase(path, kKey));

    // Another connection in the middle of a write: the VACUUM is refused with
    // the database's own message.
    Transaction tx(db);
    ASSERT_TRUE(db.exec(QStringLiteral("insert into t values (?)"), {"x"}));
    const DbStatus refused = vacuumDatabase(path, kKey, 50);
    ASSERT_FALSE(refused);
    EXPECT_FALSE(refused.error().message().isEmpty());

    EXPECT_FALSE(vacuumDatabase(tmp.file(QStringLiteral("none.pl3")), kKey));
}

} // namespace

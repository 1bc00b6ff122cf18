/*
 * Tests UserLists against the account database that OpenAccountFixture opens: back-filling names
 * and ids, finding stale or missing profiles, adding, importing and clearing entries. The helpers
 * write profiles straight into userinfo. They read a table back as text rows in insertion order.
 * Most tests check both the stored columns and what readProfiles shows.
 */
#include "support/openaccountfixture.h"

#include "account/userlists.h"

namespace {

using UserLists::Table;

class UserListsTest : public OpenAccountFixture
{
protected:
    // A stored profile updated `age` ago ("-10 days"; now by default).
    void profile(qint64 id, const QString &name, const QString &age = QStringLiteral("+0 days"))
    {
        // The age is bound as a datetime modifier, so "+0 days" stamps the profile with the
        // current local time.
        exec("insert into userinfo (id, screenname, lastupdated) values (?, ?, datetime('now', ?, "
             "'localtime'))",
             {id, name, age});
    }
    QStringList rows(const char *table)
    {
        // Each row reads as "txtid id" with "-" for a null, in rowid order, so tests see both
        // insertion order and nulls; for example ('a%', null) reads "a% -". The table name is
        // formatted into the SQL text, so only literal names are passed here.
        return column(
            m_db, QStringLiteral("select ifnull(txtid, '-') || ' ' || ifnull(id, '-') from %1 order by rowid")
                      .arg(QLatin1String(table)));
    }
    QStringList shown(Table table)
    {
        QStringList names;
        const DbStatus st = UserLists::readProfiles(m_db, table, [&](Profiles::PackedProfile &&row) {
            // The screen name is the second packed field, spanning ends[0] to ends[1] of row.text;
            // with text "1a_b" and ends {1, 4} it yields "a_b".
            names.append(QString::fromUtf8(row.text.mid(int(row.ends[0]), int(row.ends[1] - row.ends[0]))));
        });
        EXPECT_TRUE(st);
        return names;
    }
};

// Names are matched as names: exactly, letter case ignored; "_" and "%" are
// characters, not patterns. An id is written only from exactly one profile,
// and a row whose new value would clash with another row keeps its null.
TEST_F(UserListsTest, BackFillMatchesNamesExactlyAndNeverAsPatterns)
{
    profile(1, "a_b");
    profile(2, "axb");
    profile(3, "carol");
    profile(4, "dave");
    profile(5, "Eve");
    profile(6, "eVE");
    for (const char *sql : {"insert into blacklist (txtid, id) values ('a_b', null)",
                            "insert into blacklist (txtid, id) values ('a%', null)",
                            "insert into blacklist (txtid, id) values ('CAROL', null)",
                            "insert into blacklist (txtid, id) values (null, '2')",
                            "insert into blacklist (txtid, id) values (null, '4')",
                            "insert into blacklist (txtid, id) values ('Dave', null)",
                            "insert into blacklist (txtid, id) values ('eve', null)",
                            "insert into blacklist (txtid, id) values (null, '99')",
                            "insert into whitelist (txtid, id) values ('a_b', null)"})
        exec(QString::fromLatin1(sql));
    // The list reads as the back-fill will leave it, before it ran (the
    // loader does not wait for it).
    const QStringList before = shown(Table::Blacklist);

    // Names are filled before ids, and the expected "dave 4" and "Dave -" rows rely on that order.
    ASSERT_TRUE(UserLists::backFillScreenNames(m_db, Table::Blacklist));
    ASSERT_TRUE(UserLists::backFillIds(m_db, Table::Blacklist));

    EXPECT_EQ(rows("blacklist"), (QStringList{"a_b 1", "a% -", "CAROL 3", "axb 2",
                                              "dave 4",  // id 4 got its name first ...
                                              "Dave -",  // ... so this row keeps its null id
                                              "eve -",   // two profiles of that name
                                              "- 99"})); // no profile: unchanged
    // The back-fill touches only the table it is given, so the whitelist row keeps its null id.
    EXPECT_EQ(rows("whitelist"), QStringList{"a_b -"});
    // Shown: the rows with a stored profile, by name without regard to case.
    EXPECT_EQ(shown(Table::Blacklist), (QStringList{"a_b", "axb", "carol", "dave"}));
    // readProfiles already listed the same names before either back-fill ran.
    EXPECT_EQ(before, shown(Table::Blacklist));
}

TEST_F(UserListsTest, StaleEntriesByIdAndByName)
{
    profile(1, "fresh");
    profile(2, "old", QStringLiteral("-10 days"));
    exec("insert into blacklist (txtid, id) values ('FRESH', null), (null, '1'), (null, '2'), ('ghost', "
         "null)");
    // With 7 days, only id 2 (updated 10 days ago) is stale. 'FRESH' matches profile 1 despite its
    // case, so 'ghost' is the only name without a stored profile.
    const auto ids = UserLists::staleIds(m_db, Table::Blacklist, QStringLiteral("7"));
    ASSERT_TRUE(ids.ok());
    EXPECT_EQ(*ids, QStringList{"2"});
    const auto names = UserLists::staleScreenNames(m_db, Table::Blacklist, QStringLiteral("7"));
    ASSERT_TRUE(names.ok());
    EXPECT_EQ(*names, QStringList{"ghost"});
    // An empty or hostile day count makes every profile stale and changes nothing.
    for (const QString &days :
         {QString(), QStringLiteral("7 days')) or ('1"), QStringLiteral("x'); delete from blacklist; --")}) {
        // The day count is handled as data, so empty or hostile text only makes ids 1 and 2 stale;
        // the count after the loop shows no row was deleted.
        const auto all = UserLists::staleIds(m_db, Table::Blacklist, days);
        ASSERT_TRUE(all.ok());
        EXPECT_EQ(*all, (QStringList{"1", "2"}));
    }
    EXPECT_EQ(count(m_db, "select count(*) from blacklist"), 4);
}

TEST_F(UserListsTest, AddRefusesOnlyTheSameNameInTheSameCase)
{
    ASSERT_TRUE(UserLists::addEntry(m_db, Table::Whitelist, QStringLiteral("john"), QString()));
    // The same name in the same case fails with a constraint error, while "John" in another case
    // is accepted.
    const DbStatus again = UserLists::addEntry(m_db, Table::Whitelist, QStringLiteral("john"), QString());
    ASSERT_FALSE(again);
    EXPECT_TRUE(again.error().isConstraint());
    EXPECT_TRUE(UserLists::addEntry(m_db, Table::Whitelist, QStringLiteral("John"), QString()));
    EXPECT_EQ(rows("whitelist"), (QStringList{"john -", "John -"}));
    EXPECT_EQ(rows("blacklist"), QStringList{});
    // Table::Ids is not one of the user lists, so addEntry refuses it.
    EXPECT_FALSE(UserLists::addEntry(m_db, Table::Ids, QStringLiteral("x"), QString())); // not a list
}

TEST_F(UserListsTest, ImportStoresIdsAndNamesAndCountsDuplicates)
{
    using ListImports::User;
    exec("insert into blacklist (txtid, id) values ('bob', null)");
    ListImports::Counts counts;
    // Setting rejected beforehand shows that importEntries leaves that counter as it was.
    counts.rejected = 4; // kept as it was
    ASSERT_TRUE(UserLists::importEntries(m_db, Table::Blacklist,
                                         {User{false, "alice"}, User{false, "bob"}, User{true, "12"},
                                          User{false, "alice"}, User{true, "12"}, User{false, "Bob"}},
                                         counts));
    // Traced: alice added, bob already stored, 12 added, alice and 12 repeated, Bob added because
    // its case differs, giving 3 added and 3 duplicates.
    EXPECT_EQ(counts.added, 3);
    EXPECT_EQ(counts.duplicates, 3);
    EXPECT_EQ(counts.rejected, 4);
    EXPECT_EQ(rows("blacklist"), (QStringList{"bob -", "alice -", "- 12", "Bob -"}));
    EXPECT_EQ(rows("whitelist"), QStringList{});
}

TEST_F(UserListsTest, ImportIntoALockedDatabaseFailsTheBatchAndSaysSo)
{
    exec("insert into whitelist (txtid, id) values ('bob', null)");
    Database other;
    ASSERT_TRUE(AccountDb::openConnection(other, QStringLiteral("erin")));
    // The other connection holds the write lock, and the 50 ms busy timeout makes the import fail
    // with a busy error instead of waiting.
    ASSERT_TRUE(other.exec(QStringLiteral("begin immediate")));
    ASSERT_TRUE(m_db.setBusyTimeout(50));
    ListImports::Counts counts;
    const DbStatus st = UserLists::importEntries(
        m_db, Table::Whitelist, {ListImports::User{false, "carol"}, ListImports::User{false, "bob"}}, counts);
    ASSERT_FALSE(st.ok());
    EXPECT_TRUE(st.error().isBusy()) << st.error().message().toStdString();
    // The whole batch fails: carol is not stored and added stays 0, leaving only the earlier bob
    // row.
    EXPECT_EQ(counts.added, 0);
    ASSERT_TRUE(other.exec(QStringLiteral("rollback")));
    EXPECT_EQ(rows("whitelist"), QStringList{"bob -"});
}

TEST_F(UserListsTest, ClearEmptiesOneTable)
{
    exec("insert into whitelist (txtid, id) values ('a', '1')");
    exec("insert into blacklist (txtid, id) values ('b', '2')");
    // Only the blacklist is emptied; the whitelist row stays.
    ASSERT_TRUE(UserLists::clear(m_db, Table::Blacklist));
    EXPECT_EQ(rows("blacklist"), QStringList{});
    EXPECT_EQ(rows("whitelist"), QStringList{"a 1"});
}

} // namespace

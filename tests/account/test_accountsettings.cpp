/*
 * Checks AccountSettings, which keeps an in-memory cache beside the settings table. saveSetting
 * commits at once. saveSettingFast updates the cache and leaves rows uncommitted until
 * saveSettingCommit. getsetting reads the database and caches what it got, while value, contains
 * and flag read only the cache. loadsettings reads isenabled without regard to case, applies a key
 * override for the run, writes fallbacks and counts followers. A threaded test drives the cache
 * from several threads at once.
 */
#include "support/accountfixture.h"

#include "account/accountdb.h"
#include "account/accountsettings.h"

#include <atomic>
#include <thread>

namespace {

class AccountSettingsTest : public AccountFixture
{
protected:
    void SetUp() override
    {
        AccountFixture::SetUp();
        ASSERT_TRUE(AccountDb::open(m_db, QStringLiteral("erin")).ok());
    }
    void TearDown() override
    {
        // The key probe is set through the class, not an instance, so it is emptied after each
        // test to keep one test's override out of the next.
        AccountSettings::setKeyProbe({});
        AccountFixture::TearDown();
    }
    QString stored(const QString &key)
    {
        const QStringList v = column(m_db, QStringLiteral("select setval from settings where setname='") +
                                               key + QStringLiteral("'"));
        // Reads the row directly, past the cache; "<no row>" tells a missing row apart from an
        // empty value.
        return v.isEmpty() ? QStringLiteral("<no row>") : v.first();
    }

    Database m_db;
    AccountSettings m_settings;
};

TEST_F(AccountSettingsTest, ValuesWithQuotesRoundTripThroughTheDatabase)
{
    // Quotes, a parenthesis, a semicolon and a comment marker come back whole only if the
    // statement does not splice the value into its text.
    const QString value = QStringLiteral("ab\"c'd\"\") ; drop table settings; --");
    ASSERT_TRUE(m_settings.saveSetting(m_db, QStringLiteral("bitlyapi"), value));
    // Emptying the cache makes getsetting read the row back instead of returning what saveSetting
    // cached.
    m_settings.clearCache();
    EXPECT_EQ(m_settings.getsetting(m_db, QStringLiteral("bitlyapi")), value);
    EXPECT_EQ(m_settings.value(QStringLiteral("bitlyapi")), value);

    // Another connection sees it: saveSetting committed.
    Database other;
    // The upper-cased name still reaches erin's file.
    ASSERT_TRUE(AccountDb::openConnection(other, QStringLiteral("ERIN")));
    AccountSettings fresh;
    EXPECT_EQ(fresh.getsetting(other, QStringLiteral("bitlyapi")), value);
}

TEST_F(AccountSettingsTest, MissingKeyReadsEmptyAndEveryGetsettingAsksTheDatabase)
{
    EXPECT_FALSE(m_settings.contains(QStringLiteral("nothing")));
    EXPECT_EQ(m_settings.value(QStringLiteral("nothing")), QString());
    // getsetting caches even the empty answer for a missing key, so contains turns true after it.
    EXPECT_EQ(m_settings.getsetting(m_db, QStringLiteral("nothing")), QString());
    EXPECT_TRUE(m_settings.contains(QStringLiteral("nothing")));

    // The row is written past the settings object, so its cache keeps the earlier empty answer.
    ASSERT_TRUE(m_db.exec(QStringLiteral("insert into settings values ('nothing', 'now')")));
    EXPECT_EQ(m_settings.value(QStringLiteral("nothing")), QString()); // the cache is not the database
    EXPECT_EQ(m_settings.getsetting(m_db, QStringLiteral("nothing")), QStringLiteral("now"));
}

TEST_F(AccountSettingsTest, BatchIsDurableOnlyAtItsCommit)
{
    Database other;
    ASSERT_TRUE(AccountDb::openConnection(other, QStringLiteral("erin")));
    AccountSettings reader;

    // These rows stay uncommitted on m_db, so the other connection reads empty until
    // saveSettingCommit.
    m_settings.saveSettingFast(m_db, QStringLiteral("_tweetlimit"), QStringLiteral("5"));
    m_settings.saveSettingFast(m_db, QStringLiteral("_rsstweetlimit"), QStringLiteral("6"));
    EXPECT_EQ(m_settings.value(QStringLiteral("_tweetlimit")), QStringLiteral("5"));
    EXPECT_EQ(reader.getsetting(other, QStringLiteral("_tweetlimit")), QString());
    ASSERT_TRUE(m_settings.saveSettingCommit(m_db));
    EXPECT_EQ(reader.getsetting(other, QStringLiteral("_tweetlimit")), QStringLiteral("5"));
    EXPECT_EQ(reader.getsetting(other, QStringLiteral("_rsstweetlimit")), QStringLiteral("6"));

    // saveSettings commits on its own, so rows written through other are read at once through
    // m_db.
    ASSERT_TRUE(m_settings.saveSettings(other, {{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(m_settings.getsetting(m_db, QStringLiteral("b")), QStringLiteral("2"));
}

TEST_F(AccountSettingsTest, LoadReadsIsenabledWithoutRegardToCase)
{
    struct Case
    {
        const char *stored; // nullptr: no row
        bool on;
    };
    // No row and an empty value both mean enabled; "False" and "TRUE" match without case, and
    // "yes" is not taken as true.
    for (const Case &c : {Case{nullptr, true}, Case{"", true}, Case{"False", false}, Case{"TRUE", true},
                          Case{"yes", false}}) {
        ASSERT_TRUE(m_db.exec(QStringLiteral("delete from settings where setname='isenabled'")));
        if (c.stored) {
            ASSERT_TRUE(m_db.exec(QStringLiteral("insert into settings values ('isenabled', ?)"),
                                  {QString::fromLatin1(c.stored)}));
        }
        EXPECT_EQ(m_settings.loadsettings(m_db).isenabled, c.on) << (c.stored ? c.stored : "<no row>");
    }
}

TEST_F(AccountSettingsTest, KeyOverrideLastsForTheRunOnly)
{
    struct Case
    {
        const char *stored;
        bool a, x, on;
    };
    // a is the TurnOn answer and x the answer for any other key. Stored "false" with only TurnOn
    // gives on; stored "true" with only the other key gives off; both set gives off; neither keeps
    // stored "true". The row itself never changes.
    for (const Case &c : {Case{"false", true, false, true}, Case{"true", false, true, false},
                          Case{"false", true, true, false}, Case{"true", false, false, true}}) {
        ASSERT_TRUE(m_settings.saveSetting(m_db, QStringLiteral("isenabled"), QString::fromLatin1(c.stored)));
        AccountSettings::setKeyProbe([c](AccountSettings::OverrideKey k) {
            return k == AccountSettings::OverrideKey::TurnOn ? c.a : c.x;
        });
        EXPECT_EQ(m_settings.loadsettings(m_db).isenabled, c.on) << c.stored << c.a << c.x;
        EXPECT_EQ(stored(QStringLiteral("isenabled")), QString::fromLatin1(c.stored));
    }
}

TEST_F(AccountSettingsTest, LoadStoresFallbacksAndGivesEveryDefaultKeyAnEntry)
{
    // _unfollowtalk is stored empty, so loadsettings writes its fallback over it; _datadays and
    // _dataonlogin have no row and get theirs written, while shortener keeps its stored "2".
    ASSERT_TRUE(
        m_db.exec(QStringLiteral("insert into settings values ('_unfollowtalk', ''), "
                                 "('gOAuth_Access_Token', 'tok'), ('gOAuth_Access_Token_Secret', 'sec'), "
                                 "('gScreen_Name', 'Erin'), ('autotweet', 'true'), ('shortener', '2')")));
    ASSERT_TRUE(
        m_db.exec(QStringLiteral("insert into followers (id, status) values (1, 1), (2, 0), (3, 1)")));
    ASSERT_TRUE(m_db.exec(QStringLiteral("insert into following (id) values (7)")));

    const AccountSettings::Loaded loaded = m_settings.loadsettings(m_db);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.accessToken, QStringLiteral("tok"));
    EXPECT_EQ(loaded.accessTokenSecret, QStringLiteral("sec"));
    EXPECT_EQ(loaded.screenName, QStringLiteral("Erin"));
    // Of three followers rows, the two with status 1 are counted.
    EXPECT_EQ(loaded.followers, 2);
    EXPECT_EQ(loaded.following, 1);

    EXPECT_EQ(stored(QStringLiteral("_unfollowtalk")), QStringLiteral("20")); // its fallback, not "30"
    EXPECT_EQ(stored(QStringLiteral("_datadays")), QStringLiteral("7"));
    EXPECT_EQ(stored(QStringLiteral("_dataonlogin")), QStringLiteral("true"));
    EXPECT_EQ(stored(QStringLiteral("shortener")), QStringLiteral("2"));
    EXPECT_EQ(stored(QStringLiteral("_tweetlimit")), QStringLiteral("<no row>")); // no default written here
    // Every defaults() key gets a cache entry even when loadsettings writes no row for it, as with
    // _tweetlimit.
    for (const auto &pair : AccountSettings::defaults())
        EXPECT_TRUE(m_settings.contains(pair.first)) << pair.first.toStdString();
    EXPECT_TRUE(m_settings.flag(QStringLiteral("autotweet")));
    EXPECT_FALSE(m_settings.flag(QStringLiteral("autorss")));
}

TEST_F(AccountSettingsTest, LoadStopsAtADatabaseError)
{
    // With followers gone, the follower count fails and loadsettings returns there, so only keys
    // it reached first are cached.
    ASSERT_TRUE(m_db.exec(QStringLiteral("drop table followers")));
    const AccountSettings::Loaded loaded = m_settings.loadsettings(m_db);
    EXPECT_FALSE(loaded.ok);
    EXPECT_TRUE(loaded.error.isError());
    EXPECT_TRUE(m_settings.contains(QStringLiteral("autoretweet"))); // read before the error
    EXPECT_FALSE(m_settings.contains(QStringLiteral("_tweetlimit")));
}

// Writers store "<key>=<writer>" while a clearer keeps emptying the cache and
// every reader checks that the value it gets belongs to its key. An unguarded
// table loses or mixes entries here (or crashes); the sanitizer run covers
// what this cannot see.
TEST_F(AccountSettingsTest, CacheIsSafeUnderConcurrentReadersAndWriters)
{
    constexpr int kKeys = 300;
    const auto key = [](int i) { return QStringLiteral("k%1").arg(i); };
    std::atomic<int> wrong{0};
    std::atomic_bool clearerDone{false};
    std::thread clearer([&] {
        for (int i = 0; i < 2000; ++i) {
            m_settings.clearCache();
            std::this_thread::yield();
        }
    });
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&, t] {
            // Each writer ends with a full round after the clearer stopped.
            for (bool last = false; !last;) {
                // last is read before the round, so a writer that sees clearerDone still runs one
                // more full round.
                last = clearerDone;
                for (int i = 0; i < kKeys; ++i) {
                    m_settings.setCached(key(i), key(i) + u'=' + QString::number(t));
                    // 7 and 300 share no factor, so j visits every key once per round, in a
                    // different order per writer; for i=1, t=2, j is 9.
                    const int j = (i * 7 + t) % kKeys;
                    const QString v = m_settings.value(key(j));
                    // An empty read is allowed, as the clearer may just have emptied the cache; a
                    // value belonging to another key is not.
                    if (!v.isEmpty() && !v.startsWith(key(j) + u'='))
                        ++wrong;
                }
            }
        });
    clearer.join();
    // Set only after the clearer joined, so a round started after a writer sees true runs with no
    // clearing.
    clearerDone = true;
    for (auto &th : writers)
        th.join();

    EXPECT_EQ(wrong, 0);
    const QHash<QString, QString> cache = m_settings.snapshot();
    // The final rounds leave exactly kKeys entries, each holding a value some writer stored for
    // that same key.
    EXPECT_EQ(cache.size(), kKeys);
    for (auto it = cache.cbegin(); it != cache.cend(); ++it)
        EXPECT_TRUE(it.value().startsWith(it.key() + u'=')) << it.key().toStdString();
}

} // namespace

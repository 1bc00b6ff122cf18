/*
 * Tests SettingsBinding, a table of rows that each give a setting key, its kind of control and its
 * default, and that convert stored texts to typed Values and back. AccountSettings writes those
 * texts to an account database and loads them from it. The fixture opens a database for "erin" and
 * writes the new-account defaults. reloaded reads the settings back through a fresh
 * AccountSettings, as a worker would. The tests check the table against the defaults, the parse
 * and format rules of each kind, a full round trip through the database, and what malformed or
 * missing texts load as.
 */
#include "support/accountfixture.h"

#include "account/accountdb.h"
#include "account/accountsettings.h"
#include "account/settingsbinding.h"

#include <QSet>

namespace {

using SettingsBinding::Kind;
using SettingsBinding::Value;

// A linear search by key. An unknown key records a test failure but still returns the first row,
// so the caller gets a valid reference.
const SettingsBinding::Row &row(const char *key)
{
    for (const SettingsBinding::Row &r : SettingsBinding::rows())
        if (qstrcmp(r.key, key) == 0)
            return r;
    ADD_FAILURE() << "no row " << key;
    return SettingsBinding::rows().front();
}

// An account database with the new-account settings, and its settings as a
// worker loads them.
class SettingsBindingTest : public AccountFixture
{
protected:
    void SetUp() override
    {
        AccountFixture::SetUp();
        ASSERT_TRUE(AccountDb::open(m_db, QStringLiteral("erin")).ok());
        // Each test starts with the defaults stored, so reloaded has a text for every bound key.
        ASSERT_TRUE(m_store.writeDefaultsIfFew(m_db));
    }

    // The settings as a fresh load from the file reads them.
    QHash<QString, QString> reloaded()
    {
        // A separate AccountSettings, so the result comes from the file and not from what m_store
        // holds in memory. The load's status is discarded.
        AccountSettings fresh;
        (void)fresh.loadsettings(m_db);
        return fresh.snapshot();
    }

    Database m_db;
    AccountSettings m_store;
};

} // namespace

TEST(SettingsBindingTable, BindsEachKeyOnceWithAWellFormedDefault)
{
    QSet<QString> keys;
    for (const SettingsBinding::Row &r : SettingsBinding::rows()) {
        keys.insert(QString::fromLatin1(r.key));
        // Stays false if the key has no default or if the default text does not parse as the row's
        // kind.
        bool isDefault = false;
        for (const auto &[k, v] : AccountSettings::defaults())
            if (k == QLatin1String(r.key))
                isDefault = SettingsBinding::parse(r, v).has_value();
        EXPECT_TRUE(isDefault) << r.key;
    }
    // 35 rows and 35 distinct keys together show that no key is bound twice.
    EXPECT_EQ(SettingsBinding::rows().size(), 35u);
    EXPECT_EQ(keys.size(), 35);
}

TEST(SettingsBindingConversion, StoredTextsOfEachKind)
{
    struct Case
    {
        const char *key;
        QString stored;
        std::optional<Value> value; // nullopt: malformed
    } cases[] = {
        {"_useproxies", "true", Value(true)},
        {"_useproxies", "TRUE", Value(true)},
        {"_useproxies", "False", Value(false)},
        {"_useproxies", "", std::nullopt},
        {"_useproxies", "yes", std::nullopt},
        {"_datadays", "", Value(QString())},
        {"_datadays", " 7x\"", Value(QStringLiteral(" 7x\""))},
        {"_dmorder", "2", Value(2)},
        {"_dmorder", "-1", Value(-1)},
        {"_dmorder", "3", std::nullopt},
        {"_dmorder", "", std::nullopt},
        {"_dmorder", "1x", std::nullopt},
        {"_unfollowlang", "28", Value(28)},
        {"_unfollowlang", "29", std::nullopt},
        {"_starttime", "8:0", Value(QTime(8, 0))},
        {"_starttime", "08:05", Value(QTime(8, 5))},
        {"_starttime", "23:59", Value(QTime(23, 59))},
        {"_starttime", "24:00", std::nullopt},
        {"_starttime", "8:60", std::nullopt},
        {"_starttime", "8", std::nullopt},
        {"_starttime", "8:0:0", std::nullopt},
        {"_starttime", "", std::nullopt},
        {"_starttime", "a:b", std::nullopt},
        {"_starttime", "-1:5", std::nullopt},
    };
    // Per kind: a check accepts only true or false in any letter case; a text is kept verbatim,
    // even when empty; a popup takes an integer from -1 to the last index (2 for _dmorder, 28 for
    // _unfollowlang); a time takes hour:minute with hours 0 to 23 and minutes 0 to 59.
    for (const Case &c : cases)
        EXPECT_EQ(SettingsBinding::parse(row(c.key), c.stored), c.value)
            << c.key << " " << c.stored.toStdString();

    // Times are written without leading zeros, so 8:05 becomes "8:5", which parse reads back as
    // QTime(8, 5).
    EXPECT_EQ(SettingsBinding::format(row("_endtime"), Value(QTime(8, 5))), QStringLiteral("8:5"));
    EXPECT_EQ(SettingsBinding::format(row("_tweetorder"), Value(true)), QStringLiteral("true"));
    EXPECT_EQ(SettingsBinding::format(row("_dmorder"), Value(-1)), QStringLiteral("-1"));
    EXPECT_EQ(SettingsBinding::format(row("_datadays"), Value(QStringLiteral(" 9 "))), QStringLiteral(" 9 "));
}

TEST_F(SettingsBindingTest, EveryBoundKeyRoundTripsThroughTheAccountDatabase)
{
    // A new account loads its defaults.
    const QList<Value> loaded = SettingsBinding::load(reloaded());
    ASSERT_EQ(loaded.size(), 35);
    // load gives one Value per row, in the order of rows().
    for (std::size_t i = 0; i < SettingsBinding::rows().size(); ++i)
        EXPECT_EQ(loaded[qsizetype(i)], SettingsBinding::defaultValue(SettingsBinding::rows()[i]));

    // Each control changed, saved in one transaction, read back from the file.
    QList<Value> edited;
    int n = 0;
    for (const SettingsBinding::Row &r : SettingsBinding::rows()) {
        ++n;
        // Each value differs from its default: checks are flipped, texts become 100 + n, popups
        // take their last index, and times get hour n % 24 and minute 7.
        switch (r.kind) {
        case Kind::Check:
            edited.append(!std::get<bool>(SettingsBinding::defaultValue(r)));
            break;
        case Kind::Text:
            edited.append(QString::number(100 + n));
            break;
        case Kind::Popup:
            edited.append(r.popupRows - 1);
            break;
        case Kind::Time:
            edited.append(QTime(n % 24, 7));
            break;
        }
    }
    ASSERT_TRUE(m_store.saveSettings(m_db, SettingsBinding::save(edited)));
    const QHash<QString, QString> stored = reloaded();
    // "2:7" is hour n % 24 = 2, written without leading zeros.
    EXPECT_EQ(stored.value(QStringLiteral("_starttime")), QStringLiteral("2:7"));
    // _dmorder has three entries, so its last index is stored as "2".
    EXPECT_EQ(stored.value(QStringLiteral("_dmorder")), QStringLiteral("2"));
    EXPECT_EQ(SettingsBinding::load(stored), edited);
}

// A malformed or missing value shows the control's default, except that a
// check box shows what the worker reads: off unless the text is "true", so
// the next save keeps it off.
TEST_F(SettingsBindingTest, MalformedStoredValuesShowTheDefaultOrWhatTheWorkerReads)
{
    ASSERT_TRUE(m_store.saveSettings(m_db, {{"_useproxies", "maybe"},
                                            {"_updatelists", ""},
                                            {"_dataonlogin", "yes"},
                                            {"_waittounfollow", "TRUE"},
                                            {"_starttime", "25:00"},
                                            {"_endtime", "20"},
                                            {"_dmorder", "7"},
                                            {"_unfollowlang", "x"},
                                            {"_datadays", "abc"}}));
    // Deleting these rows leaves the two keys missing altogether rather than malformed.
    ASSERT_TRUE(m_db.exec(QStringLiteral("delete from settings where setname='_tweetorder'")));
    ASSERT_TRUE(m_db.exec(QStringLiteral("delete from settings where setname='_whotounfollow'")));
    const QList<Value> loaded = SettingsBinding::load(reloaded());
    const auto at = [&](const char *key) {
        for (std::size_t i = 0; i < SettingsBinding::rows().size(); ++i)
            if (qstrcmp(SettingsBinding::rows()[i].key, key) == 0)
                return loaded[qsizetype(i)];
        return Value();
    };
    // A check box is on only when the text is "true" in any letter case, so "maybe", "" and "yes"
    // load as off and "TRUE" as on.
    EXPECT_EQ(at("_useproxies"), Value(false));
    EXPECT_EQ(at("_updatelists"), Value(false));
    EXPECT_EQ(at("_dataonlogin"), Value(false));
    EXPECT_EQ(at("_waittounfollow"), Value(true));
    EXPECT_EQ(at("_whotounfollow"), Value(false));
    // A malformed time or popup falls back to the row's default: "25:00" and "20" have no valid
    // hour:minute, and 7 and "x" are outside their popups.
    EXPECT_EQ(at("_starttime"), Value(QTime(8, 0)));
    EXPECT_EQ(at("_endtime"), Value(QTime(20, 0)));
    EXPECT_EQ(at("_dmorder"), Value(0));
    EXPECT_EQ(at("_unfollowlang"), Value(3));
    EXPECT_EQ(at("_tweetorder"), Value(false));
    // Texts are the user's to write: kept as stored.
    EXPECT_EQ(at("_datadays"), Value(QStringLiteral("abc")));

    // Saving what was loaded writes "false" for the check boxes that held malformed text, so the
    // file then matches what the worker already read.
    const AccountSettings::Pairs saved = SettingsBinding::save(loaded);
    for (const char *key : {"_updatelists", "_dataonlogin", "_whotounfollow"})
        EXPECT_TRUE(saved.contains({QString::fromLatin1(key), QStringLiteral("false")})) << key;
}

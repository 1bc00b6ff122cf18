/*
 * Tests the account query modules against an open account database. Reads on a closed Database
 * report an error instead of an empty result. The tweet queue hands out its oldest entry and
 * counts sent posts by day and type. An id text binds as an integer only when it is plain digits.
 * User-list tables come only from a fixed set, and screen names match without regard to case, with
 * wildcards taken literally. The tests put rows into the fixture's m_db with exec and check the
 * result with count and column.
 */
#include "support/openaccountfixture.h"

#include "account/directmessages.h"
#include "account/followlists.h"
#include "account/tweetqueue.h"
#include "account/userlists.h"

namespace {

class QueryModulesTest : public OpenAccountFixture
{
};

// A read that cannot run reports its error; it never reads as "no row" or 0,
// which the jobs would take for an empty queue or a day without posts.
TEST_F(QueryModulesTest, AFailedReadIsAnErrorNotAnEmptyResult)
{
    // This Database was never opened, so each read below must return an error result rather than a
    // value.
    Database closed;
    const auto tweet = TweetQueue::next(closed, TweetQueue::Order::InTurn);
    EXPECT_FALSE(tweet.ok());
    EXPECT_EQ(tweet.error().kind(), DbError::Kind::NotOpen);
    EXPECT_FALSE(TweetQueue::sentOn(closed, TweetQueue::SentType::Tweet, QDate(2024, 5, 1)).ok());
    EXPECT_FALSE(FollowLists::nextFollowBack(closed).ok());
    EXPECT_FALSE(DirectMessages::randomMessage(closed, DirectMessages::Pool::Messages).ok());
    // valueOrThrow turns the error result into a thrown DbError, so a caller that unwraps without
    // checking still cannot read 0 followers.
    EXPECT_THROW((void)FollowLists::followerCount(closed).valueOrThrow(), DbError);

    // The same reads on an empty account: success, with nothing found.
    const auto none = TweetQueue::next(m_db, TweetQueue::Order::Random);
    ASSERT_TRUE(none.ok());
    // next nests an optional inside the result: ok() with an empty optional means an empty queue,
    // which is not the same as the failed read above.
    EXPECT_FALSE(none->has_value());
    const auto zero = TweetQueue::sentOn(m_db, TweetQueue::SentType::Tweet, QDate(2024, 5, 1));
    ASSERT_TRUE(zero.ok());
    EXPECT_EQ(*zero, 0);
}

TEST_F(QueryModulesTest, TweetQueueTakesTheOldestInTurnAndCountsPostsByDayAndType)
{
    ASSERT_TRUE(TweetQueue::add(m_db, QStringLiteral("first")));
    ASSERT_TRUE(TweetQueue::add(m_db, QStringLiteral("second")));
    const auto next = TweetQueue::next(m_db, TweetQueue::Order::InTurn);
    ASSERT_TRUE(next.ok() && next->has_value());
    // InTurn gives the row added first, so "first" comes out before "second".
    EXPECT_EQ((*next)->message, QStringLiteral("first"));
    // Removing by the returned rowid leaves only "second", so the count drops from 2 to 1.
    ASSERT_TRUE(TweetQueue::remove(m_db, (*next)->rowid));
    EXPECT_EQ(*TweetQueue::count(m_db), 1);

    // 23:59:59 is the last second of 2024-05-01. The post at 00:00:00 on May 2 must not count for
    // May 1, so the Tweet count for that day is 1, not 2.
    const QString day = QStringLiteral("2024-05-01 23:59:59");
    ASSERT_TRUE(TweetQueue::recordSent(m_db, QStringLiteral("a"), TweetQueue::SentType::Tweet, day));
    ASSERT_TRUE(TweetQueue::recordSent(m_db, QStringLiteral("b"), TweetQueue::SentType::Rss, day));
    ASSERT_TRUE(TweetQueue::recordSent(m_db, QStringLiteral("c"), TweetQueue::SentType::Tweet,
                                       QStringLiteral("2024-05-02 00:00:00")));
    EXPECT_EQ(*TweetQueue::sentOn(m_db, TweetQueue::SentType::Tweet, QDate(2024, 5, 1)), 1);
    // Counts are per type: the Rss post on the same day counts only for Rss, and Retweet, never
    // recorded, gives 0.
    EXPECT_EQ(*TweetQueue::sentOn(m_db, TweetQueue::SentType::Rss, QDate(2024, 5, 1)), 1);
    EXPECT_EQ(*TweetQueue::sentOn(m_db, TweetQueue::SentType::Retweet, QDate(2024, 5, 1)), 0);
}

TEST_F(QueryModulesTest, IdTextsBindAsNumbersOnlyWhenTheyArePlainDigits)
{
    // 17 digits fit in qint64 and bind as an integer. "12a" has a letter and "-5" a sign, so both
    // stay text. Twenty nines exceed qint64's maximum of about 9.22e18, so they stay text too.
    EXPECT_EQ(FollowLists::idValue(QStringLiteral("12345678901234567")), SqlValue(qint64(12345678901234567)));
    EXPECT_EQ(FollowLists::idValue(QStringLiteral("12a")), SqlValue(QStringLiteral("12a")));
    EXPECT_EQ(FollowLists::idValue(QStringLiteral("-5")), SqlValue(QStringLiteral("-5")));
    EXPECT_EQ(FollowLists::idValue(QStringLiteral("99999999999999999999")),
              SqlValue(QStringLiteral("99999999999999999999")));

    // A follow of a queued user keeps the row's source and adds `following` once.
    exec(QStringLiteral(
        "insert into ids (id,txtid,status,source) values (42,'old',0,'Imported from file:x')"));
    // Run twice: the second call must leave the same ids row and still exactly one following row
    // for id 42.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(FollowLists::recordFollow(m_db, QStringLiteral("42"), QStringLiteral("New"),
                                              FollowLists::IdStatus::FollowedBack,
                                              QStringLiteral("2024-05-01 10:00:00")));
    // txtid becomes "New" and status becomes 2 for FollowedBack, while the source written by the
    // import stays as it was.
    EXPECT_EQ(column(m_db, QStringLiteral("select txtid||'|'||status||'|'||source from ids")),
              QStringList{QStringLiteral("New|2|Imported from file:x")});
    EXPECT_EQ(count(m_db, QStringLiteral("select count(*) from following where id = 42")), 1);
}

TEST_F(QueryModulesTest, ListTablesComeFromTheFixedListAndMatchNamesExactly)
{
    // Only exact lowercase names from the fixed list map to a table. "IDS", an empty name, a name
    // with SQL appended and tables outside the list all give nullopt.
    EXPECT_EQ(UserLists::tableNamed(QStringLiteral("blacklist")), UserLists::Table::Blacklist);
    EXPECT_EQ(UserLists::tableNamed(QStringLiteral("following")), UserLists::Table::Following);
    for (const char *other : {"", "IDS", "settings", "ids; drop table ids", "userinfo"})
        EXPECT_FALSE(UserLists::tableNamed(QString::fromLatin1(other)).has_value()) << other;
    // following has no screen-name column but whitelist does; removeEntry and fillScreenName below
    // depend on this check.
    EXPECT_FALSE(UserLists::hasColumn(UserLists::Table::Following, UserLists::Column::ScreenName));
    EXPECT_TRUE(UserLists::hasColumn(UserLists::Table::Whitelist, UserLists::Column::ScreenName));

    exec(
        QStringLiteral("insert into blacklist (txtid,id) values ('Ann_1',NULL), ('ann%',NULL), ('bob','7')"));
    exec(QStringLiteral("insert into following (id) values (7)"));
    // Letter case is ignored; a wildcard is a character like any other.
    ASSERT_TRUE(UserLists::removeEntry(m_db, UserLists::Table::Blacklist, UserLists::Column::ScreenName,
                                       QStringLiteral("ANN_1")));
    // "a%" removes nothing, because % is a literal character here. 'ann%' survives, while 'Ann_1'
    // was already removed by the case-insensitive match above.
    ASSERT_TRUE(UserLists::removeEntry(m_db, UserLists::Table::Blacklist, UserLists::Column::ScreenName,
                                       QStringLiteral("a%")));
    // "ANN%" finds 'ann%' by an exact match that ignores case and sets its id to 9, which the
    // listing below shows as "ann%=9".
    ASSERT_TRUE(
        UserLists::fillId(m_db, UserLists::Table::Blacklist, QStringLiteral("ANN%"), QStringLiteral("9")));
    EXPECT_EQ(column(m_db, QStringLiteral("select txtid||'='||id from blacklist order by txtid")),
              (QStringList{QStringLiteral("ann%=9"), QStringLiteral("bob=7")}));
    // A column the table lacks changes nothing and is no failure.
    EXPECT_TRUE(UserLists::removeEntry(m_db, UserLists::Table::Following, UserLists::Column::ScreenName,
                                       QStringLiteral("bob")));
    // following lacks the column, so this reports success without touching the one row, as the
    // count after it confirms.
    EXPECT_TRUE(UserLists::fillScreenName(m_db, UserLists::Table::Following, QStringLiteral("7"),
                                          QStringLiteral("bob")));
    EXPECT_EQ(count(m_db, QStringLiteral("select count(*) from following")), 1);
}

} // namespace

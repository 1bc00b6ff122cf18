/*
 * Tests what each card button does through runRowAction, and which buttons lookUpGreyedButtons
 * greys, for account "alice" from ListAccountFixture. Checks include rows added to or removed from
 * the account database, rows in the global queue as shown by queue(), and the removeRow, disable,
 * status and message fields of the result. It also fixes each role's buttons and their places
 * through roleTraits and cardButton. The fixture runs writes at once, so every callback has run
 * when its call returns.
 */
#include "account/followlists.h"
#include "account/profiles.h"
#include "account/userlists.h"
#include "listaccountfixture.h"
#include "lists/rowactions.h"
#include "listtestdata.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Status = RowActionResult::Status;

// The action's outcome; the fixture's account writes at once, so it is there
// when the call returns.
RowActionResult act(ListRole role, RowButton button, const itemdata &user, ListAccount *account)
{
    // If the callback never runs, the test fails and gets a default result instead of an empty
    // optional.
    std::optional<RowActionResult> out;
    runRowAction(role, button, user, account, nullptr, [&out](const RowActionResult &r) { out = r; });
    EXPECT_TRUE(out.has_value());
    return out.value_or(RowActionResult{});
}

// The buttons the look-up greys; the fixture's account answers at once.
std::vector<RowButton> greyed(ListRole role, const itemdata &user, ListAccount *account)
{
    // out stays empty if no answer comes, which reads the same as nothing greyed; the fixture
    // answers before the call returns.
    std::vector<RowButton> out;
    lookUpGreyedButtons(role, user, account, nullptr, [&out](const std::vector<RowButton> &g) { out = g; });
    return out;
}

class RowActions : public ListAccountFixture
{
protected:
    // Two search results, bob (42) and carol (43). Counting what is left shows that an action on
    // bob leaves carol's row alone.
    void SetUp() override
    {
        ListAccountFixture::SetUp();
        ASSERT_TRUE(m_db.exec("insert into tempsearch (id, screenname) values (42, 'bob'), (43, 'carol')"));
    }
    const ItemPtr bob = testItem({.id = "42", .screenname = "bob"});
};

// Which buttons each list's cards show.
TEST(RoleMatrix, ButtonsPerList)
{
    // The buttons are collected in the role's own order, so each expected vector fixes both the
    // set and the order.
    auto buttons = [](ListRole role) {
        std::vector<RowButton> out;
        for (const CardButton &b : roleTraits(role).buttons)
            out.push_back(b.button);
        return out;
    };
    using B = RowButton;
    EXPECT_EQ(buttons(ListRole::SearchResults), (std::vector<B>{B::Follow, B::Later, B::Discard}));
    EXPECT_EQ(buttons(ListRole::FollowLater), (std::vector<B>{B::Follow, B::Discard}));
    EXPECT_EQ(buttons(ListRole::Blacklist), (std::vector<B>{B::Remove}));
    EXPECT_EQ(buttons(ListRole::Whitelist), (std::vector<B>{B::Remove}));
    EXPECT_EQ(buttons(ListRole::Friends), (std::vector<B>{B::UnFollow, B::Whitelist}));
    EXPECT_EQ(buttons(ListRole::UnfollowCandidates), (std::vector<B>{B::UnFollow, B::Whitelist}));
    EXPECT_EQ(buttons(ListRole::Followers), (std::vector<B>{B::FollowBack, B::BlackList, B::Block}));
    EXPECT_EQ(buttons(ListRole::FollowBackCandidates),
              (std::vector<B>{B::FollowBack, B::BlackList, B::Block}));
    // place.top() is each button's vertical offset on its card. cardButton gives nullptr for a
    // button the role does not show.
    EXPECT_EQ(cardButton(ListRole::FollowLater, B::Follow)->place.top(), 14);
    EXPECT_EQ(cardButton(ListRole::Blacklist, B::Remove)->place.top(), 30);
    EXPECT_NE(cardButton(ListRole::SearchResults, B::Later), nullptr);
    EXPECT_EQ(cardButton(ListRole::Blacklist, B::Follow), nullptr);
}

TEST_F(RowActions, FollowOnASearchResultQueuesAndDropsTheResult)
{
    const RowActionResult r = act(ListRole::SearchResults, RowButton::Follow, *bob, this);
    EXPECT_EQ(r.status, Status::Done);
    EXPECT_TRUE(r.removeRow);
    // queue() rows read as login, action, screen name and id.
    EXPECT_EQ(queue(), QStringList{"alice Follow bob 42"});
    EXPECT_EQ(rows("select count(*) from tempsearch where id = 42"), 0);
    EXPECT_EQ(rows("select count(*) from tempsearch"), 1);
}

TEST_F(RowActions, LaterAddsAFollowLaterRowOnceAndDropsTheResult)
{
    ASSERT_EQ(act(ListRole::SearchResults, RowButton::Later, *bob, this).status, Status::Done);
    // The new ids row holds the id, the screen name as txtid, status 0, an empty source and no
    // follow date.
    EXPECT_EQ(column(m_db, "select id || ' ' || txtid || ' ' || status || ' [' || source || '] ' || "
                           "ifnull(followdate, 'null') from ids"),
              QStringList{"42 bob 0 [] null"});
    EXPECT_EQ(rows("select count(*) from tempsearch where id = 42"), 0);

    // Already a follow-later entry: the row stays as it is, the result still goes.
    ASSERT_TRUE(m_db.exec("update ids set status = 1"));
    ASSERT_TRUE(m_db.exec("insert into tempsearch (id, screenname) values (42, 'bob')"));
    const RowActionResult again = act(ListRole::SearchResults, RowButton::Later, *bob, this);
    EXPECT_EQ(again.status, Status::Done);
    EXPECT_EQ(column(m_db, "select status from ids"), QStringList{"1"});
    EXPECT_EQ(rows("select count(*) from tempsearch where id = 42"), 0);
}

TEST_F(RowActions, DiscardAndRemoveDeleteFromTheirTables)
{
    ASSERT_TRUE(FollowLists::addFollowLater(m_db, "42", "bob"));
    ASSERT_TRUE(UserLists::addEntry(m_db, UserLists::Table::Blacklist, "bob", "42"));
    ASSERT_TRUE(UserLists::addEntry(m_db, UserLists::Table::Whitelist, "bob", "42"));

    // A search result's Discard deletes only the tempsearch row; the follow-later row in ids
    // stays.
    EXPECT_TRUE(act(ListRole::SearchResults, RowButton::Discard, *bob, this).removeRow);
    EXPECT_EQ(rows("select count(*) from tempsearch where id = 42"), 0);
    EXPECT_EQ(rows("select count(*) from ids"), 1);

    // A follow-later card's Discard deletes its ids row.
    EXPECT_TRUE(act(ListRole::FollowLater, RowButton::Discard, *bob, this).removeRow);
    EXPECT_EQ(rows("select count(*) from ids"), 0);

    // The table follows the list's role, never a text.
    EXPECT_TRUE(act(ListRole::Whitelist, RowButton::Remove, *bob, this).removeRow);
    EXPECT_EQ(rows("select count(*) from whitelist"), 0);
    EXPECT_EQ(rows("select count(*) from blacklist"), 1);
    EXPECT_TRUE(act(ListRole::Blacklist, RowButton::Remove, *bob, this).removeRow);
    EXPECT_EQ(rows("select count(*) from blacklist"), 0);
    // None of these edits puts anything in the queue.
    EXPECT_TRUE(queue().isEmpty());
}

TEST_F(RowActions, ListEditsRemoveOrGreyByRole)
{
    // On Friends, whitelisting keeps the card and greys both of its buttons; the look-up then
    // greys the same pair.
    const RowActionResult friends = act(ListRole::Friends, RowButton::Whitelist, *bob, this);
    EXPECT_FALSE(friends.removeRow);
    EXPECT_EQ(friends.disable, (std::vector<RowButton>{RowButton::UnFollow, RowButton::Whitelist}));
    EXPECT_EQ(greyed(ListRole::Friends, *bob, this), friends.disable);
    // On UnfollowCandidates nothing is greyed, and the same button removes the card instead.
    EXPECT_TRUE(greyed(ListRole::UnfollowCandidates, *bob, this).empty());
    EXPECT_TRUE(act(ListRole::UnfollowCandidates, RowButton::Whitelist, *bob, this).removeRow);
    EXPECT_EQ(rows("select count(*) from whitelist"), 1);

    const RowActionResult black = act(ListRole::Followers, RowButton::BlackList, *bob, this);
    EXPECT_EQ(black.disable, std::vector<RowButton>{RowButton::BlackList});
    EXPECT_TRUE(act(ListRole::FollowBackCandidates, RowButton::BlackList, *bob, this).removeRow);

    const RowActionResult back = act(ListRole::Followers, RowButton::FollowBack, *bob, this);
    EXPECT_EQ(back.disable, std::vector<RowButton>{RowButton::FollowBack});
    // Marking bob as followed makes the look-up grey FollowBack as well as BlackList, since bob
    // was blacklisted above.
    ASSERT_TRUE(m_db.exec("insert into following (id) values (42)"));
    EXPECT_EQ(greyed(ListRole::Followers, *bob, this),
              (std::vector<RowButton>{RowButton::BlackList, RowButton::FollowBack}));
    EXPECT_EQ(queue(), QStringList{"alice FollowBack bob 42"});
}

// Another account's waiting UnFollow of bob makes alice's Block skip the queue. The blacklist row
// is still written, the card still goes, and one activity log line names the skipped action and
// the waiting one.
TEST_F(RowActions, ARefusedQueueRowIsLoggedAndTheWaitingActionStays)
{
    ASSERT_TRUE(m_global.enqueue({"zed", "UnFollow", "bob", 42}));
    const int before = ActivityLog::instance().count();
    const RowActionResult r = act(ListRole::Followers, RowButton::Block, *bob, this);
    EXPECT_EQ(r.status, Status::Done);
    EXPECT_TRUE(r.removeRow);
    EXPECT_EQ(queue(), QStringList{"zed UnFollow bob 42"});
    EXPECT_EQ(rows("select count(*) from blacklist where id = '42'"), 1);
    ASSERT_EQ(ActivityLog::instance().count(), before + 1);
    const QString line = ActivityLog::instance().newest(1).value(0);
    EXPECT_TRUE(line.startsWith(u"alice - ")) << line.toStdString();
    EXPECT_TRUE(line.contains(u"Block @bob not queued - UnFollow")) << line.toStdString();
}

// With tempsearch gone, Discard fails with the database's own message, and the card stays.
TEST_F(RowActions, AFailedStatementKeepsTheCardWithTheDatabasesMessage)
{
    ASSERT_TRUE(m_db.exec("drop table tempsearch"));
    const RowActionResult r = act(ListRole::SearchResults, RowButton::Discard, *bob, this);
    EXPECT_EQ(r.status, Status::Failed);
    EXPECT_FALSE(r.removeRow);
    EXPECT_TRUE(r.message.contains(u"no such table")) << r.message.toStdString();

    // Later is one transaction: the follow-later row goes back with the failure.
    EXPECT_EQ(act(ListRole::SearchResults, RowButton::Later, *bob, this).status, Status::Failed);
    // Later runs in one transaction, so its ids insert is rolled back with the failed delete.
    EXPECT_EQ(rows("select count(*) from ids"), 0);
}

// No account gives NoAccount. An id that is not all digits gives Failed before anything is
// written: no queue row, and both search results remain.
TEST_F(RowActions, NoAccountDoesNothingAndABadIdWritesNothing)
{
    EXPECT_EQ(act(ListRole::SearchResults, RowButton::Follow, *bob, nullptr).status, Status::NoAccount);
    const ItemPtr odd = testItem({.id = "42 or 1=1", .screenname = "x"});
    EXPECT_EQ(act(ListRole::SearchResults, RowButton::Follow, *odd, this).status, Status::Failed);
    EXPECT_TRUE(queue().isEmpty());
    EXPECT_EQ(rows("select count(*) from tempsearch"), 2);
}

} // namespace

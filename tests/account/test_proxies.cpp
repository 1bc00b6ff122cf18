#include "support/accountfixture.h"
#include "support/failingdevice.h"

#include "account/accountdb.h"
#include "account/proxies.h"

namespace {

ProxyEntry entry(const char *proxy, const char *port, const char *user = "", const char *pass = "")
{
    return ProxyEntry{QString::fromUtf8(proxy), QString::fromUtf8(port), QString::fromUtf8(user),
                      QString::fromUtf8(pass), true};
}

class ProxiesTest : public AccountFixture
{
protected:
    void SetUp() override
    {
        AccountFixture::SetUp();
        ASSERT_TRUE(AccountDb::open(m_db, QStringLiteral("erin")).ok());
    }
    Database m_db;
};

} // namespace

TEST(ProxyListFile, ReadsTheTwoFormsAndSkipsEveryOtherLine)
{
    const QByteArray file = " 10.0.0.1 : 8080 \r\n"
                            "host.example:3128:bob:s\"e cret\n"
                            "bare-host\n"
                            "a:1:extra\n"
                            "\n"
                            "a:1:u:p:more\r"
                            "h:x:user:";
    const QList<ProxyEntry> got = ProxyListFile::parse(file);
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0], (ProxyEntry{"10.0.0.1", "8080", "", "", false}));
    EXPECT_EQ(got[1], entry("host.example", "3128", "bob", "s\"e cret"));
    // A non-numeric port is the user's to fix; a user without password keeps the four fields.
    EXPECT_EQ(got[2], entry("h", "x", "user", ""));
}

// A host in brackets is an IPv6 address (read without its brackets), whose
// ":" do not split the line; the files written before read as ever.
TEST(ProxyListFile, ReadsAnIPv6AddressInBrackets)
{
    const QByteArray file = "[::1]:8080\n"
                            " [ 2001:db8::7 ] : 3128 : bob : pw\r\n"
                            "[fe80::1%eth0]:80\n"
                            "[::1]8080\n"
                            "[::1]\n"
                            "[::1]:1:2\n"
                            "10.0.0.1:8080\n";
    const QList<ProxyEntry> got = ProxyListFile::parse(file);
    ASSERT_EQ(got.size(), 4);
    EXPECT_EQ(got[0], (ProxyEntry{"::1", "8080", "", "", false}));
    EXPECT_EQ(got[1], entry("2001:db8::7", "3128", "bob", "pw"));
    EXPECT_EQ(got[2], (ProxyEntry{"fe80::1%eth0", "80", "", "", false}));
    EXPECT_EQ(got[3], (ProxyEntry{"10.0.0.1", "8080", "", "", false}));
    // Written in brackets, whether it was stored with them or not.
    EXPECT_EQ(ProxyListFile::formatLine(entry("::1", "8080")), QStringLiteral("[::1]:8080"));
    EXPECT_EQ(ProxyListFile::formatLine(entry("[::1]", "8080", "bob", "pw")),
              QStringLiteral("[::1]:8080:bob:pw"));
}

// A line too long for a proxy is skipped without being kept whole: the
// lines after it are read as ever.
TEST(ProxyListFile, SkipsALineTooLongForAProxy)
{
    const QByteArray file = "a:1\n" + QByteArray(ProxyListFile::kMaxLineBytes, 'h') + ":2\n" +
                            QByteArray(ProxyListFile::kMaxLineBytes - 2, 'h') + ":3\rb:4";
    const QList<ProxyEntry> got = ProxyListFile::parse(file);
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0].proxy, "a");
    EXPECT_EQ(got[1], (ProxyEntry{QString(ProxyListFile::kMaxLineBytes - 2, u'h'), "3", "", "", false}));
    EXPECT_EQ(got[2].proxy, "b");
}

// A file whose read fails part-way gives no proxies, and says why: the
// import stores nothing of a list it could not read whole.
TEST(ProxyListFile, AReadThatFailsPartWayGivesNoProxies)
{
    QByteArray file;
    for (int i = 0; i < 2000; ++i)
        file += "10.0.0." + QByteArray::number(i % 250) + ":8080\n";
    FailingDevice device(file, file.size() / 2);
    QString error;
    EXPECT_TRUE(ProxyListFile::parse(device, &error).isEmpty());
    EXPECT_EQ(error, QStringLiteral("Input/output error"));
}

TEST(ProxyListFile, WhatTheExportWritesImportsBackToTheSameProxies)
{
    const QList<ProxyEntry> list{entry("10.0.0.1", "8080"), entry("h\u00e9st", "1", "bob", "p\"w"),
                                 entry("h", "2", "user", "")};
    const QByteArray file = ProxyListFile::format(list);
    EXPECT_EQ(file, QByteArray("10.0.0.1:8080\nh\xc3\xa9st:1:bob:p\"w\nh:2:user:\n"));
    const QList<ProxyEntry> back = ProxyListFile::parse(file);
    ASSERT_EQ(back.size(), list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        EXPECT_EQ(back[i].proxy, list[i].proxy);
        EXPECT_EQ(back[i].port, list[i].port);
        EXPECT_EQ(back[i].user, list[i].user);
        EXPECT_EQ(back[i].pass, list[i].pass);
    }
    // A password without a user is not written.
    EXPECT_EQ(ProxyListFile::formatLine(entry("h", "1", " ", "secret")), QStringLiteral("h:1"));
    EXPECT_TRUE(ProxyListFile::format({}).isEmpty());
}

// Every line the export writes reads back as the proxy it came from; a proxy
// the file cannot carry (a written field with ":" or a line break) is left
// out and counted instead of written as a line the import would skip.
TEST(ProxyListFile, OnlyProxiesThatReadBackAreWritten)
{
    struct Case
    {
        const char *name;
        ProxyEntry proxy;
        bool fits;
    } cases[] = {
        {"host and port", entry("10.0.0.1", "8080"), true},
        {"credentials", entry("h", "1", "bob", "pw"), true},
        {"IPv6 host", entry("::1", "8080"), true},
        {"IPv6 host with credentials", entry("2001:db8::7", "3128", "bob", "pw"), true},
        {"host with port", entry("h:80", "8080"), false},
        {"colon in port", entry("h", "1:2"), false},
        {"colon in user", entry("h", "1", "us:er", "pw"), false},
        {"colon in password", entry("h", "1", "bob", "pa:ss"), false},
        {"line break in password", entry("h", "1", "bob", "pa\nss"), false},
        // With a blank user the password is not written, so its colon does not matter.
        {"colon in unwritten password", entry("h", "2", " ", "pa:ss"), true},
    };
    QList<ProxyEntry> all;
    QList<ProxyEntry> written;
    for (const Case &c : cases) {
        EXPECT_EQ(ProxyListFile::fits(c.proxy), c.fits) << c.name;
        all.append(c.proxy);
        if (c.fits)
            written.append(c.proxy);
    }
    int left = -1;
    const QList<ProxyEntry> back = ProxyListFile::parse(ProxyListFile::format(all, &left));
    EXPECT_EQ(left, 5);
    ASSERT_EQ(back.size(), written.size());
    for (qsizetype i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back[i].proxy, written[i].proxy);
        EXPECT_EQ(back[i].port, written[i].port);
        if (!written[i].user.trimmed().isEmpty()) {
            EXPECT_EQ(back[i].user, written[i].user);
            EXPECT_EQ(back[i].pass, written[i].pass);
        }
    }
}

TEST_F(ProxiesTest, RowsKeepTheirOrderRepeatsAndQuotesAndAFailedImportAddsNothing)
{
    ASSERT_TRUE(Proxies::add(m_db, entry("a\"b", "1", "u", "p")));
    const QList<ProxyEntry> file = ProxyListFile::parse("x:2\nx:2\n");
    ASSERT_TRUE(Proxies::addAll(m_db, file));
    auto rows = Proxies::list(m_db);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3);
    EXPECT_EQ(rows->at(0), entry("a\"b", "1", "u", "p"));
    EXPECT_EQ(rows->at(1), (ProxyEntry{"x", "2", "", "", false}));
    EXPECT_EQ(count(m_db, QStringLiteral("select count(*) from proxies where user is null and pass is null")),
              2);

    // A row that cannot be written takes the whole import back.
    ASSERT_TRUE(m_db.exec(QStringLiteral("create trigger refuse before insert on proxies when new.proxy = "
                                         "'bad' begin select raise(abort, 'no'); end")));
    EXPECT_FALSE(Proxies::addAll(m_db, {entry("ok", "1"), entry("bad", "2")}));
    EXPECT_EQ(Proxies::list(m_db)->size(), 3);

    ASSERT_TRUE(Proxies::clear(m_db));
    EXPECT_TRUE(Proxies::list(m_db)->isEmpty());
    ASSERT_TRUE(m_db.exec(QStringLiteral("drop table proxies")));
    DbError error;
    EXPECT_FALSE(Proxies::list(m_db, &error));
    EXPECT_TRUE(error.isError());
}

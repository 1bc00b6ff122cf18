/*
 * Tests PictureCache's mapping of ids to files, the outcome of each fetch and the state the cache
 * folder is left in, and PictureFetcher's merged requests and delivered signals. Every test runs
 * in a DataFolderFixture with its own FakeService. m_fake.on sets the reply for a method and path,
 * and requestCount tells how many requests actually reached it.
 */
#include "lists/picturecache.h"
#include "lists/picturefetcher.h"
#include "listtestdata.h"
#include "support/datafolderfixture.h"
#include "support/fakeservice.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using R = PictureCache::FetchResult;

// Serves the PNG body with an image type; the status lets failure cases send a proper picture with
// a 404 or 500.
FakeReply picture(int status = 200)
{
    return FakeReply::typed("image/png", pngBytes(), status);
}

class PictureCacheTest : public DataFolderFixture
{
protected:
    QString url(const char *path) const { return m_fake.baseUrl() + QString::fromLatin1(path); }
    // Hidden files are listed too, so any dot file left in the folder would also break the
    // comparison with the expected names.
    QStringList cacheFiles() const
    {
        return QDir(PictureCache::folderPath()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    FakeService m_fake;
};

// Ids of one to twenty digits give a file named after the id inside the folder. Every other id,
// including a 21-digit one, gives an empty path.
TEST_F(PictureCacheTest, OnlyIdsOfOneToTwentyDigitsNameAFile)
{
    const QString folder = PictureCache::folderPath();
    EXPECT_EQ(PictureCache::filePath("12345"), folder + "/12345");
    EXPECT_EQ(PictureCache::filePath("12345678901234567890"), folder + "/12345678901234567890");
    for (const QString id : {"", "../x", "123456789012345678901", "12a", " 12", "..", "1/2", "١٢"})
        EXPECT_EQ(PictureCache::filePath(id), QString()) << id.toStdString();
    // An id without a file is neither fetched nor looked for.
    EXPECT_EQ(PictureCache::fetch("../x", url("/pic.png")), R::BadId);
    EXPECT_EQ(PictureCache::load("../x"), PictureCache::Found::None);
    EXPECT_EQ(m_fake.requestCount(), 0u);
    // Neither call creates the cache folder, and the fake service has received no request.
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(PictureCacheTest, AGoodPictureIsStoredAndNeverFetchedAgain)
{
    m_fake.on("GET", "/pic.png", picture());
    QImage got;
    // got receives the decoded 48 x 48 picture as well as the file being stored.
    EXPECT_EQ(PictureCache::fetch("42", url("/pic.png"), 5, &got), R::Stored);
    EXPECT_EQ(got.size(), QSize(48, 48));
    EXPECT_EQ(cacheFiles(), QStringList{"42"});
    // The stored file is exactly as long as the served body.
    EXPECT_EQ(QFile(PictureCache::filePath("42")).size(), qint64(pngBytes().size()));
    EXPECT_EQ(PictureCache::load("42"), PictureCache::Found::Picture);

    // The id already has a file, so the second fetch returns AlreadyThere without a request, and
    // the count stays at 1.
    EXPECT_EQ(PictureCache::fetch("42", url("/pic.png")), R::AlreadyThere);
    EXPECT_EQ(m_fake.requestCount(), 1u);
}

struct FailCase
{
    const char *name;
    FakeReply reply;
    R expected;
};

class PictureFailures : public PictureCacheTest, public ::testing::WithParamInterface<FailCase>
{
};

// Nothing but a complete 2xx picture reaches the cache; the old picture stays.
TEST_P(PictureFailures, LeaveTheCacheAsItWas)
{
    m_fake.on("GET", "/p", GetParam().reply);
    ASSERT_TRUE(PictureCache::ensureFolder());
    // File "7" stands for a picture stored earlier. Each failure must leave it, and only it, in
    // the folder, still loadable.
    QFile old(PictureCache::folderPath() + "/7");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray::fromStdString(pngBytes()));
    old.close();

    EXPECT_EQ(PictureCache::fetch("42", url("/p"), 1), GetParam().expected);
    EXPECT_EQ(cacheFiles(), QStringList{"7"});
    EXPECT_EQ(PictureCache::load("42"), PictureCache::Found::None);
    EXPECT_EQ(PictureCache::load("7"), PictureCache::Found::Picture);
}

// The content type is always image/png, so NotPicture is decided by the bytes and not by the
// header.
FakeReply make(int status, std::string body, bool stall = false, std::vector<std::string> chunks = {})
{
    FakeReply r;
    r.status = status;
    r.body = std::move(body);
    r.stall = stall;
    r.chunks = std::move(chunks);
    r.contentType = "image/png";
    return r;
}

// 404 and 500 fail the transfer, as does a stalled reply. An HTML body and the first 40 bytes of a
// real PNG both give NotPicture. A body of 1024 * 1024 + 10 bytes gives TooLarge.
const FailCase kFailures[] = {
    {"ServerError", picture(500), R::TransferFailed},
    {"NotFound", picture(404), R::TransferFailed},
    {"Stalls", make(200, "", true), R::TransferFailed},
    {"NotAPicture", make(200, "<html>hello</html>"), R::NotPicture},
    {"CutShort", make(200, "", false, {pngBytes().substr(0, 40)}), R::NotPicture},
    {"TooLarge", make(200, std::string(1024 * 1024 + 10, 'x')), R::TooLarge},
};

INSTANTIATE_TEST_SUITE_P(Lists, PictureFailures, ::testing::ValuesIn(kFailures),
                         [](const auto &info) { return std::string(info.param.name); });

// Schemes other than http and https are refused as BadAddress. A 302 from the fake service to a
// file URL ends as TransferFailed, and nothing is stored.
TEST_F(PictureCacheTest, OnlyHttpAndHttpsAreFetched)
{
    EXPECT_EQ(PictureCache::fetch("42", "file:///etc/passwd"), R::BadAddress);
    EXPECT_EQ(PictureCache::fetch("42", "ftp://127.0.0.1/x"), R::BadAddress);
    FakeReply redirect = make(302, "");
    redirect.headers = {{"location", "file:///etc/passwd"}};
    m_fake.on("GET", "/r", redirect);
    EXPECT_EQ(PictureCache::fetch("42", url("/r"), 2), R::TransferFailed);
    EXPECT_TRUE(cacheFiles().isEmpty());
}

// "9" is a link to a PNG outside the cache. load reports NotPicture instead of reading through the
// link. fetch sees the name taken and returns AlreadyThere, and the outside file keeps its
// original size.
TEST_F(PictureCacheTest, LinksInTheCacheAreRefused)
{
    ASSERT_TRUE(PictureCache::ensureFolder());
    const QString outside = m_tmp.file("outside.png");
    QFile f(outside);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(pngBytes()));
    f.close();
    ASSERT_TRUE(QFile::link(outside, PictureCache::folderPath() + "/9"));
    EXPECT_EQ(PictureCache::load("9"), PictureCache::Found::NotPicture);
    m_fake.on("GET", "/pic.png", picture());
    EXPECT_EQ(PictureCache::fetch("9", url("/pic.png")), R::AlreadyThere);
    EXPECT_EQ(QFile(outside).size(), qint64(pngBytes().size()));
}

// The two requests for 42 reach the service once, and 43 fails as not a picture. "../x" is never
// fetched and raises no signal, so the service counts exactly two requests.
TEST_F(PictureCacheTest, TheFetcherDeliversOnTheGuiThreadAndMergesRequests)
{
    m_fake.on("GET", "/pic.png", picture());
    m_fake.on("GET", "/bad", make(200, "nope"));
    PictureFetcher fetcher(2);
    QSignalSpy ready(&fetcher, &PictureFetcher::pictureReady);
    QSignalSpy failed(&fetcher, &PictureFetcher::pictureFailed);
    fetcher.request("42", url("/pic.png"));
    fetcher.request("42", url("/pic.png"));
    fetcher.request("43", url("/bad"));
    fetcher.request("../x", url("/pic.png"));
    // qWaitFor runs the event loop so the fetcher's signals reach the spies on this thread, giving
    // up after ten seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready.count() == 1 && failed.count() == 1; }, 10000));
    EXPECT_EQ(ready.at(0).at(0).toString(), u"42");
    EXPECT_EQ(failed.at(0).at(0).toString(), u"43");
    EXPECT_EQ(m_fake.requestCount(), 2u);
    bool known = false;
    EXPECT_FALSE(fetcher.cached("42", &known).isNull());
    EXPECT_TRUE(known);
    // The failed user shows the placeholder and is not asked for again.
    known = false;
    // A failed id is known but has no picture, so callers show the placeholder.
    EXPECT_TRUE(fetcher.cached("43", &known).isNull());
    EXPECT_TRUE(known);
    EXPECT_TRUE(fetcher.cached("44", &known).isNull());
    EXPECT_FALSE(known); // never asked for: still to be fetched
    EXPECT_EQ(fetcher.pending(), 0);
    // Asking again for the failed id queues nothing and sends no request.
    fetcher.request("43", url("/bad"));
    EXPECT_EQ(fetcher.pending(), 0);
    EXPECT_EQ(m_fake.requestCount(), 2u);
}

} // namespace

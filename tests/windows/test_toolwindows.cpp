// The composer tools, the shortener windows and the help viewer, on a real
// account file and against the fake service.
#include "account/urlhistory.h"
#include "pages/helptopics.h"
#include "pages/page.h"
#include "platform/endpoints.h"
#include "platform/task.h"
#include "platform/widgets/ccolumnresize.h"
#include "platform/widgets/listbox.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/progresswheel.h"
#include "platform/widgets/textfield.h"
#include "support/layoutwalk.h"
#include "support/messagerecorder.h"
#include "support/postingfixture.h"
#include "text/catalogue.h"
#include "windows/frmchars.h"
#include "windows/frmhelp.h"
#include "windows/frmlocation.h"
#include "windows/frmmp3.h"
#include "windows/frmupdate.h"
#include "windows/frmurl.h"
#include "windows/frmurlhistory.h"
#include "windows/frmurlsettings.h"
#include "windows/mp3upload.h"
#include "windows/placesearch.h"
#include "windows/secondarywindows.h"
#include "windows/shortenerform.h"
#include "windows/shortenerpanel.h"
#include "worker/accountsession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <optional>

namespace {

// Each test gets the posting fixture's account database and fake service, a message recorder
// filling m_told, and an open AccountSession for the poster account. m_composer stands for the
// composer field the tools write into.
class ToolWindows : public PostingFixture
{
protected:
    void SetUp() override
    {
        PostingFixture::SetUp();
        m_recorder.emplace(m_told);
        openSession();
    }
    // The window's session of the account, opened again: it reads the
    // stored settings into its cache as it opens.
    void openSession()
    {
        // Destroys any open session before a new one is built on the same account and task list.
        m_session.reset();
        m_session.emplace(QStringLiteral("poster"), nullptr, m_tasks);
        m_session->open();
        // Waits up to 10 s for the session to report ready before a test uses it.
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_session->isReady(); }, 10000));
    }
    // A setting stored as the account held it before the window's session
    // opened.
    void stored(const QString &key, const QString &value)
    {
        set(key, value);
        // Without reopening, the session's cache would keep the value it read before set() wrote
        // this one.
        openSession();
    }
    // Runs the events until the session's queued writes ended.
    bool settled()
    {
        // Returns false if writes are still queued after 10 s.
        return QTest::qWaitFor([this] { return !m_session->writing(); }, 10000);
    }
    void TearDown() override
    {
        // These are torn down in the reverse order of SetUp, before the fixture's own TearDown
        // runs.
        m_recorder.reset();
        m_session.reset();
        PostingFixture::TearDown();
    }

    QStringList history()
    {
        // Each stored link becomes "long > short", in the order UrlHistory::all returns them, so a
        // test compares the whole table with one list of strings.
        QStringList out;
        const DbResult<std::vector<UrlHistory::Link>> links = UrlHistory::all(m_db);
        for (const UrlHistory::Link &link : *links)
            out << link.longurl + QStringLiteral(" > ") + link.shorturl;
        return out;
    }

    TaskList m_tasks;
    std::optional<AccountSession> m_session;
    QStringList m_told;
    std::optional<MessageRecorder> m_recorder;
    // A real line edit used as fieldtoedit: the text the tools insert shows up here.
    QLineEdit m_composer;
};

} // namespace

TEST(SymbolPicker, ListsTheFixedRangesInOrder)
{
    const QStringList symbols = frmChars::symbolList();
    // 210 entries, with U+263A first and U+2935 last.
    ASSERT_EQ(symbols.size(), 210);
    EXPECT_EQ(symbols.front(), QString(QChar(0x263A)));
    EXPECT_EQ(symbols.back(), QString(QChar(0x2935)));
    // Six code points inside that span are left out of the list.
    for (char16_t absent : {0x2705, 0x270A, 0x2728, 0x274C, 0x2757, 0x27B0})
        EXPECT_FALSE(symbols.contains(QString(QChar(absent)))) << int(absent);
}

TEST(SymbolPicker, InsertAppendsTheSelectedCharacterAtTheEnd)
{
    QLineEdit composer(QStringLiteral("Hello"));
    // The cursor is put at the start, yet the character lands at the end, so insert appends
    // whatever the cursor position.
    composer.setCursorPosition(0);
    QPointer<frmChars> window = new frmChars;
    window->target.fieldtoedit = &composer;
    window->doinsert(); // nothing selected: stays open
    ASSERT_TRUE(window);
    EXPECT_EQ(composer.text(), QStringLiteral("Hello"));
    // Row 209 is the last of the 210 entries, U+2935.
    window->c.characterList->setListIndex(209);
    window->doinsert();
    QTest::qWait(0);
    // The window removes itself with a deferred delete; flushing those events makes the QPointer
    // null if it did.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_EQ(composer.text(), QStringLiteral("Hello") + QChar(0x2935));
}

TEST(HelpViewer, IconsNameTheirTopicsAndTheSharedWindowShowsTheLatestText)
{
    EXPECT_EQ(HelpTopics::key(QStringLiteral("Canvas30")), QStringLiteral("Strings.helpTweets"));
    EXPECT_EQ(HelpTopics::key(QStringLiteral("Canvas36")), QStringLiteral("Strings.helpOverview"));
    // An icon without a topic yields an empty key.
    EXPECT_TRUE(HelpTopics::key(QStringLiteral("Canvas1")).isEmpty());
    for (const char *icon :
         {"Canvas15", "Canvas22", "Canvas29", "Canvas17", "Canvas31", "Canvas33", "Canvas50"})
        EXPECT_TRUE(Text::contains(HelpTopics::key(QString::fromLatin1(icon)))) << icon;

    frmhelp::showText(nullptr, QStringLiteral("first"));
    frmhelp &window = frmhelp::shared(nullptr);
    // A second call reuses the one shared window and replaces its text instead of opening another
    // window.
    frmhelp::showText(nullptr, QStringLiteral("second"));
    EXPECT_EQ(&frmhelp::shared(nullptr), &window);
    EXPECT_EQ(window.c.helpArea->toPlainText(), QStringLiteral("second"));
    EXPECT_TRUE(window.c.helpArea->isReadOnly());
    window.c.closeButton->click(); // Close hides and keeps it
    EXPECT_FALSE(window.isVisible());
    // The same window is handed out again after Close.
    EXPECT_EQ(&frmhelp::shared(nullptr), &window);
}

TEST(ShortenerForm, ReadsTheStoredChoiceAndChecksTheFields)
{
    using ShortenerForm::Missing;
    // The leading number; empty or non-numeric text reads as 0.
    constexpr int outside = ShortenerForm::kDefaultService;
    // Worked cases: " 2 " reads 2, "1abc" reads 1 and "x1" reads 0. "7" and "-1" lie outside 0 to
    // 2 and give kDefaultService, and so does "1.5".
    const std::pair<const char *, int> stored[] = {
        {"0", 0},  {" 2 ", 2}, {"1abc", 1}, {"", 0},        {"  ", 0},       {"abc", 0},
        {"x1", 0}, {"+2", 2},  {"-0", 0},   {"7", outside}, {"-1", outside}, {"1.5", outside},
    };
    for (const auto &[text, index] : stored)
        EXPECT_EQ(ShortenerForm::indexOf(QString::fromLatin1(text)), index) << '"' << text << '"';
    // Service 0 needs neither field. Here service 1 lacks its key and service 2 its login, and a
    // key made only of blanks counts as given.
    EXPECT_EQ(ShortenerForm::check(0, {}, {}), Missing::Nothing);
    EXPECT_EQ(ShortenerForm::check(1, {}, {}), Missing::Key);
    EXPECT_EQ(ShortenerForm::check(2, QStringLiteral("k"), {}), Missing::Login);
    EXPECT_EQ(ShortenerForm::check(1, QStringLiteral("   "), QStringLiteral("l")), Missing::Nothing);
    // Service 0 stores only the choice. The others also store their key and login under that
    // service's own setting names, suprapi and suprlogin for service 2.
    EXPECT_EQ(ShortenerForm::settingsToSave(0, QStringLiteral("k"), QStringLiteral("l")),
              (AccountSettings::Pairs{{"shortener", "0"}}));
    EXPECT_EQ(ShortenerForm::settingsToSave(2, QStringLiteral("k"), QStringLiteral("l")),
              (AccountSettings::Pairs{{"shortener", "2"}, {"suprapi", "k"}, {"suprlogin", "l"}}));
    // A null or all-blank short link is not usable.
    EXPECT_FALSE(ShortenerForm::usable(QString()));
    EXPECT_FALSE(ShortenerForm::usable(QStringLiteral("  ")));
    EXPECT_TRUE(ShortenerForm::usable(QStringLiteral("https://s.example/1")));
}

// The settings window: opens on the stored service with its stored key and
// login; a missing field stores nothing; Save stores the choice, key and login.
TEST_F(ToolWindows, ShortenerSettingsOpenOnTheStoredServiceAndSaveIt)
{
    stored(QStringLiteral("shortener"), QStringLiteral("2"));
    stored(QStringLiteral("suprapi"), QStringLiteral("skey"));
    stored(QStringLiteral("suprlogin"), QStringLiteral("slogin"));
    m_settings.clearCache();
    QPointer<frmurlsettings> window = new frmurlsettings(&*m_session, {});
    ShortenerPanel &panel = window->panel();
    EXPECT_EQ(panel.selected(), 2);
    EXPECT_EQ(panel.key(), QStringLiteral("skey"));
    EXPECT_EQ(panel.login(), QStringLiteral("slogin"));
    EXPECT_EQ(panel.c.keyField->echoMode(), QLineEdit::Password);
    // While service 2 is selected, only the link for service 2's key is shown.
    EXPECT_FALSE(panel.c.bitlyKeyLinkLabel->isVisibleTo(window));
    EXPECT_TRUE(panel.c.suprKeyLinkLabel->isVisibleTo(window));

    // Switching to service 1 and clearing its key leaves that key missing.
    panel.c.serviceMenu->setCurrentIndex(1);
    panel.c.keyField->clear();
    // Service 1 with no key is refused with a message, and the stored choice stays 2.
    window->saveSettings();
    EXPECT_EQ(m_told, QStringList{QStringLiteral("API key must be entered")});
    EXPECT_EQ(m_session->setting(QStringLiteral("shortener")), QStringLiteral("2"));
    panel.c.keyField->setText(QStringLiteral("bkey"));
    panel.c.loginField->setText(QStringLiteral("blogin"));
    window->saveSettings(); // closes once the choice is stored, off the GUI thread
    // The window deletes itself once the save is stored, so a null QPointer marks the end of the
    // save; the wait is bounded at 10 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window; }, 10000));
    EXPECT_EQ(m_session->setting(QStringLiteral("shortener")), QStringLiteral("1"));
    EXPECT_EQ(m_settings.getsetting(m_db, QStringLiteral("shortener")), QStringLiteral("1"));
    EXPECT_EQ(m_settings.getsetting(m_db, QStringLiteral("bitlyapi")), QStringLiteral("bkey"));
    // Service 1's key is written, and service 2's earlier key is left as it was.
    EXPECT_EQ(m_settings.getsetting(m_db, QStringLiteral("suprapi")), QStringLiteral("skey"));
}

struct ShortenCase
{
    const char *name;
    const char *stored; // the account's `shortener`
    int service;        // the service the window selects and the fake records
};

// Runs the ToolWindows setup once for each ShortenCase listed below.
class ShortenWith : public ToolWindows, public ::testing::WithParamInterface<ShortenCase>
{
};

// Each service, and no usable stored service (the default is used): the link
// is shortened, recorded and appended; the service's settings are stored.
TEST_P(ShortenWith, InsertShortensRecordsAndAppends)
{
    stored(QStringLiteral("shortener"), QString::fromLatin1(GetParam().stored));
    m_settings.clearCache();
    m_composer.setText(QStringLiteral("Read this "));
    QPointer<frmurl> window = new frmurl(&*m_session, m_tasks, {});
    window->target.fieldtoedit = &m_composer;
    ShortenerPanel &panel = window->panel();
    // A stored value from 0 to 2 selects that service. "9" is out of range and selects the
    // default, which is service 1 in the NoneChosen case.
    ASSERT_EQ(panel.selected(), GetParam().service);
    // The key holds a quote, an ampersand and a backslash, and all three must arrive unchanged.
    panel.c.keyField->setText(QStringLiteral("key \"&\\"));
    panel.c.loginField->setText(QStringLiteral("me"));
    const QString longUrl = QStringLiteral("https://example.com/a?b=\"c\"&d=\\");
    // The blanks around the link are trimmed, so the fake records longUrl without them.
    window->c.longLinkField->setText(QStringLiteral("  ") + longUrl + QStringLiteral(" "));
    window->shortenLink();
    // On a time-out, the recorded messages are printed along with the failure.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window; }, 10000)) << m_told.join(u'|').toStdString();
    ASSERT_TRUE(settled()); // the link is recorded off the GUI thread

    const auto shortenings = m_fake.shortenings();
    ASSERT_EQ(shortenings.size(), 1u);
    EXPECT_EQ(shortenings[0].service, GetParam().service);
    EXPECT_EQ(shortenings[0].longUrl, longUrl.toStdString());
    // The short link the fake hands out for its first shortening.
    const QString link = QString::fromStdString(FakePosting::shortLink(1));
    EXPECT_EQ(m_composer.text(), QStringLiteral("Read this ") + link);
    EXPECT_EQ(history(), QStringList{longUrl + QStringLiteral(" > ") + link});
    // The service that was used becomes the stored choice, even when the stored one was out of
    // range.
    EXPECT_EQ(m_settings.getsetting(m_db, QStringLiteral("shortener")), QString::number(GetParam().service));
    // Service 0 takes no key, so the key is checked only for services 1 and 2.
    if (GetParam().service != 0) {
        EXPECT_EQ(shortenings[0].apiKey, "key \"&\\"); // percent-encoded on the way, intact at the service
        EXPECT_EQ(m_settings.getsetting(m_db, ShortenerForm::keySetting(GetParam().service)),
                  QStringLiteral("key \"&\\"));
    }
}

// The last argument names each case after its name field.
INSTANTIATE_TEST_SUITE_P(Services, ShortenWith,
                         ::testing::Values(ShortenCase{"Google", "0", 0}, ShortenCase{"Bitly", "1", 1},
                                           ShortenCase{"Third", "2", 2}, ShortenCase{"NoneChosen", "9", 1}),
                         [](const auto &info) { return std::string(info.param.name); });

// A build without a host for the third service: Insert and Save say so
// before asking for its key and login, send nothing and store nothing.
TEST_F(ToolWindows, WithoutAHostTheThirdShortenerSaysSo)
{
    // The shortener3 host is set back to that of a default-built EndpointSet, so the third service
    // has no host.
    EndpointSet hosts = Endpoints::get();
    hosts.shortener3 = EndpointSet{}.shortener3;
    Endpoints::set(hosts);
    QPointer<frmurl> window = new frmurl(&*m_session, m_tasks, {});
    window->panel().c.serviceMenu->setCurrentIndex(2);
    window->c.longLinkField->setText(QStringLiteral("https://example.com/long"));
    window->shortenLink();
    // The key and login are empty here, yet the missing host is what gets reported.
    EXPECT_EQ(m_told, QStringList{Text::displayText(u"App.kNo_such_service")});
    ASSERT_TRUE(window);
    // Insert stays usable for another try.
    EXPECT_TRUE(window->c.insertButton->isEnabled());
    // The window is deleted directly, since it was never shown or closed.
    delete window.data();

    m_told.clear();
    QPointer<frmurlsettings> settings = new frmurlsettings(&*m_session, {});
    settings->panel().c.serviceMenu->setCurrentIndex(2);
    settings->panel().c.keyField->setText(QStringLiteral("k"));
    settings->panel().c.loginField->setText(QStringLiteral("l"));
    // The key and login are filled in, so only the missing host stops the save.
    settings->saveSettings();
    EXPECT_EQ(m_told, QStringList{Text::displayText(u"App.kNo_such_service")});
    ASSERT_TRUE(settled());
    // The choice of service 2 was not written.
    EXPECT_NE(m_settings.getsetting(m_db, QStringLiteral("shortener")), QStringLiteral("2"));
    // The fake service saw no request at all.
    EXPECT_EQ(m_service.requestCount(), 0u);
    delete settings.data();
}

// A service that refuses, then one that answers the word "none" for the
// short link: each time the message, no history row, the composer as it was,
// the window open for another try.
TEST_F(ToolWindows, AFailedShorteningStoresNothingAndKeepsTheWindow)
{
    // Service 0 is stored and chosen, so these tries need no key.
    stored(QStringLiteral("shortener"), QStringLiteral("0"));
    m_settings.clearCache();
    m_composer.setText(QStringLiteral("Look: "));
    QPointer<frmurl> window = new frmurl(&*m_session, m_tasks, {});
    window->target.fieldtoedit = &m_composer;
    window->c.longLinkField->setText(QStringLiteral("https://example.com/long"));
    // The first failure makes every shortener fail. The other two answer with the id "none", once
    // in lower case and once in upper case, and both are taken as no short link.
    const std::function<void()> failures[] = {
        [this] { m_fake.setShortenersFail(true); },
        [this] {
            m_service.on("POST", "/urlshortener/v1/url",
                         FakeReply::json(R"({"kind": "urlshortener#url", "id": "none"})"));
        },
        [this] {
            m_service.on("POST", "/urlshortener/v1/url",
                         FakeReply::json(R"({"kind": "urlshortener#url", "id": "NONE"})"));
        }};
    // All three failures run against the same window, which must still be usable after each one.
    for (const std::function<void()> &fail : failures) {
        fail();
        // Cleared before each try, so the wait below sees only this try's message.
        m_told.clear();
        window->shortenLink();
        // The answer arrives asynchronously, so the test waits for the message.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_told.isEmpty(); }, 10000));
        EXPECT_EQ(m_told, QStringList{Text::displayText(u"Module1.Error_shortening_URL_pl")});
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->c.insertButton->isEnabled());
        EXPECT_TRUE(history().isEmpty());
        EXPECT_EQ(m_composer.text(), QStringLiteral("Look: "));
    }

    // "http://" alone closes the window and sends nothing.
    const size_t sent = m_fake.shortenings().size();
    window->c.longLinkField->setText(QStringLiteral("http://"));
    window->shortenLink();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_EQ(m_fake.shortenings().size(), sent);
}

// Closing the window while the service does not answer: the request stops,
// nothing is recorded or appended, nothing crashes.
TEST_F(ToolWindows, ClosingTheShortenerDuringItsRequestDropsTheResult)
{
    // The reply to service 1's request never comes.
    FakeReply stall;
    stall.stall = true;
    m_service.on("GET", "/v3/shorten", stall);
    // Service 1 is stored with a key and a login, so the request can go out.
    stored(QStringLiteral("shortener"), QStringLiteral("1"));
    stored(QStringLiteral("bitlyapi"), QStringLiteral("k"));
    stored(QStringLiteral("bitlylogin"), QStringLiteral("l"));
    m_settings.clearCache();
    QPointer<frmurl> window = new frmurl(&*m_session, m_tasks, {});
    window->target.fieldtoedit = &m_composer;
    window->c.longLinkField->setText(QStringLiteral("https://example.com/long"));
    window->shortenLink();
    // The choice is stored first; the request follows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window && window->isShortening(); }, 10000));
    // The request has reached the fake before the window closes.
    ASSERT_TRUE(m_service.waitForRequests(1));
    EXPECT_TRUE(window->isShortening());
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    // Once every task has ended, 50 ms more let any late result show up in the composer, the
    // history or the messages.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_tasks.allEnded(); }, 10000));
    QTest::qWait(50);
    EXPECT_TRUE(m_composer.text().isEmpty());
    EXPECT_TRUE(history().isEmpty());
    EXPECT_TRUE(m_told.isEmpty());
}

// Remove deletes the selected row only, by its rowid: an equal long link in
// another row stays, in the table and in the list.
TEST_F(ToolWindows, LinkHistoryRemovesTheSelectedRowOnly)
{
    // Three rows share one long link, which contains a quote, and differ only in their short link.
    for (const char *shortLink : {"https://s/1", "https://s/2", "https://s/3"})
        ASSERT_TRUE(
            UrlHistory::add(m_db, QStringLiteral("https://same\"long"), QString::fromLatin1(shortLink)));
    m_composer.setText(QStringLiteral("x"));
    QPointer<frmurlhistory> window = new frmurlhistory(&*m_session);
    window->target.fieldtoedit = &m_composer;
    // The list fills from the database asynchronously.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->c.linkList->rowCount() == 3; }, 10000));
    window->removeLink(); // nothing selected
    ASSERT_TRUE(settled());
    EXPECT_EQ(history().size(), 3);
    window->c.linkList->setListIndex(1);
    window->removeLink();
    ASSERT_TRUE(settled());
    EXPECT_EQ(history(), (QStringList{QStringLiteral("https://same\"long > https://s/1"),
                                      QStringLiteral("https://same\"long > https://s/3")}));
    // The list reloads after the removal, again asynchronously.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->c.linkList->rowCount() == 2; }, 10000));
    window->c.linkList->setListIndex(1);
    window->appendlink();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    // The link is appended right after the existing text, with no blank, and the window closes.
    EXPECT_EQ(m_composer.text(), QStringLiteral("xhttps://s/3"));
}

namespace {

class Mp3Windows : public ToolWindows
{
protected:
    // The file's name contains a space; the upload still sends the file as song.mp3.
    QString writeFile(const QByteArray &bytes)
    {
        const QString path = m_tmp.path() + QStringLiteral("/any name.mp3");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Fills every required field (an artist with quotes, song B, genre item 2 and downloads off),
    // so a test only has to supply the file.
    QPointer<frmmp3> open(const QString &path)
    {
        QPointer<frmmp3> window = new frmmp3(&*m_session, m_tasks);
        window->target.fieldtoedit = &m_composer;
        window->c.artistField->setText(QStringLiteral("A \"q\""));
        window->c.songField->setText(QStringLiteral("B"));
        window->c.genreMenu->setCurrentIndex(2);
        window->c.allowDownloadsCheck->setChecked(false);
        window->c.fileField->setText(path);
        return window;
    }
    // A window whose upload waits on a host that does not answer.
    QPointer<frmmp3> uploadingWindow()
    {
        // The stalled reply keeps the POST unanswered, so the window stays in its uploading state.
        FakeReply stall;
        stall.stall = true;
        m_service.on("POST", "/savemp32.php", stall);
        QPointer<frmmp3> window = open(writeFile(QByteArray(4096, 'x')));
        window->startUpload();
        EXPECT_TRUE(m_service.waitForRequests(1));
        return window;
    }
    // A plain-text reply, the form in which the host returns the link.
    static FakeReply link(const char *text) { return FakeReply::typed("text/plain", text); }
};

} // namespace

TEST(Mp3Form, RequiredFieldsAndDescriptionDefault)
{
    const QStringList genres = Mp3Upload::genreItems();
    // 127 items: an empty first one, names that keep their leading blanks, and items 119 and 120
    // equal to each other.
    ASSERT_EQ(genres.size(), 127);
    EXPECT_EQ(genres[0], QString());
    EXPECT_EQ(genres[1], QStringLiteral("  2-step"));
    EXPECT_EQ(genres[119], genres[120]);
    Mp3Upload::Form form{QStringLiteral("me"),
                         QStringLiteral(" "),
                         QStringLiteral("B"),
                         {},
                         {},
                         QStringLiteral("  Jazz"),
                         true,
                         QStringLiteral("/x.mp3")};
    EXPECT_TRUE(Mp3Upload::complete(form)); // blanks count as filled
    // Without a genre the form is incomplete, while the empty fields above did not count against
    // it.
    form.genre.clear();
    EXPECT_FALSE(Mp3Upload::complete(form));
    // An empty third part still leaves the trailing blank: "A - B ".
    EXPECT_EQ(Mp3Upload::descriptionDefault(QStringLiteral("A"), QStringLiteral("B"), QString()),
              QStringLiteral("A - B "));
}

// A small file: one multipart request with the file streamed as song.mp3;
// the link is appended after a blank and recorded; the window closes.
TEST_F(Mp3Windows, ASmallFileIsUploadedAndItsLinkInserted)
{
    // The bytes of the file arrive unchanged, a line that looks like the
    // boundary included.
    static const char bytes[] = "ID3\0\x01\xff\r\n--PLUMORA\r\nnot a boundary";
    // sizeof minus one drops only the terminating NUL; the NUL inside the data is kept because the
    // length is given.
    const QByteArray song(bytes, sizeof bytes - 1);
    // The blanks and the newline around the link are trimmed before it is inserted.
    m_service.on("POST", "/savemp32.php", link("  https://mp3.example/abcd  \n"));
    m_composer.setText(QStringLiteral("Hello"));
    QPointer<frmmp3> window = open(writeFile(song));
    window->startUpload();
    // While the upload runs, Upload is disabled and the wait text is shown.
    EXPECT_FALSE(window->c.uploadButton->isEnabled());
    EXPECT_TRUE(window->c.waitLabel->isVisibleTo(window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window; }, 10000)) << m_told.join(u'|').toStdString();
    ASSERT_TRUE(settled()); // the link is recorded off the GUI thread
    EXPECT_EQ(m_composer.text(), QStringLiteral("Hello https://mp3.example/abcd"));
    // The history records the artist and the song, joined by a hyphen, as the long side.
    EXPECT_EQ(history(), QStringList{QStringLiteral("A \"q\"-B > https://mp3.example/abcd")});

    // The last request is the upload, which the fake splits into its form parts.
    const FakeRequest r = m_service.lastRequest();
    // rfind at position 0 checks that the header starts with this text.
    EXPECT_EQ(r.header("content-type").rfind("multipart/form-data; boundary=PLUMORA", 0), 0u);
    std::vector<std::string> parts;
    for (const FakePart &part : r.parts)
        parts.push_back(part.name + "|" + part.filename + "|" + part.contentType + "|" + part.data);
    // Genre item 2 is sent as "  A'cappella", the unchecked downloads box as 0, and the user as
    // the session's account.
    EXPECT_EQ(parts, (std::vector<std::string>{
                         "user|||poster", "artistname|||A \"q\"", "songname|||B", "albumname|||",
                         "description|||", "genre|||  A'cappella", "allowdownloads|||0",
                         "Filedata|song.mp3|audio/mpeg|" + song.toStdString(), "submit|||Upload"}));
}

struct Mp3Failure
{
    const char *name;
    // Stored into the window's maxFileBytes.
    qint64 limit;
    bool missingFile;
    const char *reply; // with status 200
    // Whether the case reaches the fake service with one request.
    bool sends;
};

class Mp3Refused : public Mp3Windows, public ::testing::WithParamInterface<Mp3Failure>
{
};

// Above the limit, an unreadable file, a reply that is no link: the failure
// message, nothing inserted or recorded, Upload available again.
TEST_P(Mp3Refused, ShowsTheFailureAndChangesNothing)
{
    m_service.on("POST", "/savemp32.php", link(GetParam().reply));
    const QString path = GetParam().missingFile ? m_tmp.path() + QStringLiteral("/gone.mp3")
                                                : writeFile(QByteArray(2048, 'x'));
    QPointer<frmmp3> window = open(path);
    window->maxFileBytes = GetParam().limit;
    window->startUpload();
    // Every case ends with the same message, whatever failed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_told.isEmpty(); }, 10000));
    EXPECT_EQ(m_told, QStringList{Text::displayText(u"Module1.There_was_an_error_while")});
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->c.uploadButton->isEnabled());
    // The wheel is hidden again after the failure.
    EXPECT_FALSE(window->c.uploadWheel->isVisibleTo(window));
    EXPECT_TRUE(m_composer.text().isEmpty());
    EXPECT_TRUE(history().isEmpty());
    EXPECT_EQ(m_service.requestCount(), GetParam().sends ? 1u : 0u);
    delete window;
}

// The 2048-byte file is above the 1024 limit and is never sent, and neither is the missing file.
// The 20- and 25-character replies are refused after one request, while the 24-character link in
// the small-file test was accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, Mp3Refused,
    ::testing::Values(Mp3Failure{"AboveTheLimit", 1024, false, "https://mp3.example/abcd", false},
                      Mp3Failure{"Unreadable", 1024, true, "https://mp3.example/abcd", false},
                      Mp3Failure{"ReplyOf20Characters", 4096, false, "https://mp3.example/", true},
                      Mp3Failure{"ReplyOf25Characters", 4096, false, "https://mp3.example/abcde", true}),
    [](const auto &info) { return std::string(info.param.name); });

// A build without an MP3 host says so before the user fills in anything: the
// composer's MP3 button opens no window, and Upload in a window already open
// says so at once, without the wait text, sending nothing.
TEST_F(Mp3Windows, WithoutAnMp3HostNothingIsSentAndTheWindowSaysSo)
{
    // The MP3 host is set back to a default-built EndpointSet's value.
    EndpointSet hosts = Endpoints::get();
    hosts.mp3Host = EndpointSet{}.mp3Host;
    Endpoints::set(hosts);
    QWidget mainWindow;
    PageContext context;
    // mainWindow is handed to the installed secondary windows, so the check below looks for an MP3
    // window among its children.
    SecondaryWindows::install(context, {&mainWindow, &m_tasks, {}, {}});
    context.openComposerTool(ComposerTool::Mp3, &m_composer, &*m_session);
    EXPECT_EQ(m_told, QStringList{Text::displayText(u"App.kNo_such_service")});
    EXPECT_TRUE(mainWindow.findChildren<frmmp3 *>().isEmpty());

    m_told.clear();
    QPointer<frmmp3> window = new frmmp3(&*m_session, m_tasks);
    window->startUpload(); // nothing filled in
    EXPECT_EQ(m_told, QStringList{Text::displayText(u"App.kNo_such_service")});
    ASSERT_TRUE(window);
    // It is not uploading and shows no wait text, because the host check comes before anything is
    // shown.
    EXPECT_FALSE(window->isUploading());
    EXPECT_FALSE(window->c.waitLabel->isVisibleTo(window));
    EXPECT_TRUE(window->c.uploadButton->isEnabled());
    EXPECT_TRUE(m_composer.text().isEmpty());
    EXPECT_EQ(m_service.requestCount(), 0u);
    delete window;
}

// No tool window has a default or a cancel button: Return and Escape, pressed
// in the window or in any of its text fields, leave it open as it was.
TEST_F(Mp3Windows, ReturnAndEscapeLeaveEveryToolWindowOpen)
{
    // One window that is already uploading is included.
    QPointer<frmmp3> uploading = uploadingWindow();
    ASSERT_TRUE(uploading && uploading->isUploading());

    const std::pair<const char *, std::function<ToolWindow *()>> windows[] = {
        {"frmChars", [] { return new frmChars; }},
        {"frmhelp", [] { return &frmhelp::shared(nullptr); }},
        {"frmlocation", [this] { return new frmlocation(m_tasks); }},
        {"frmmp3", [this] { return new frmmp3(&*m_session, m_tasks); }},
        {"frmmp3 uploading", [&uploading] { return uploading.data(); }},
        {"frmupdate", [] { return &frmupdate::shared(nullptr, {}); }},
        {"frmurl", [this] { return new frmurl(&*m_session, m_tasks, {}); }},
        {"frmurlhistory", [this] { return new frmurlhistory(&*m_session); }},
        {"frmurlsettings", [this] { return new frmurlsettings(&*m_session, {}); }},
    };
    for (const auto &[name, make] : windows) {
        // make either builds a new window or hands out a shared one.
        QPointer<ToolWindow> window = make();
        ASSERT_TRUE(window) << name;
        window->show();
        std::vector<QWidget *> targets{window};
        // Every line edit in the window is a target, as well as the window itself.
        for (QLineEdit *field : window->findChildren<QLineEdit *>())
            targets.push_back(field);
        for (QWidget *target : targets)
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
                QTest::keyClick(target, key);
        // A window that scheduled its own deletion is gone after this flush, so the check below
        // catches it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(window) << name;
        EXPECT_TRUE(window->isVisible()) << name;
        window->close();
    }
    EXPECT_TRUE(m_composer.text().isEmpty());
}

// The description takes its default when the field gets the focus empty,
// and keeps what the user typed otherwise.
TEST_F(Mp3Windows, TheDescriptionFillsInWhenItGetsTheFocusEmpty)
{
    QPointer<frmmp3> window = new frmmp3(&*m_session, m_tasks);
    window->c.artistField->setText(QStringLiteral("Artist"));
    window->c.songField->setText(QStringLiteral("Song"));
    window->c.albumField->setText(QStringLiteral("Album"));
    // The focus-in event is sent straight to the field, without the window being shown.
    QFocusEvent focusIn(QEvent::FocusIn);
    QCoreApplication::sendEvent(window->c.descriptionField, &focusIn);
    EXPECT_EQ(window->c.descriptionField->text(),
              Mp3Upload::descriptionDefault(QStringLiteral("Artist"), QStringLiteral("Song"),
                                            QStringLiteral("Album")));
    window->c.descriptionField->setText(QStringLiteral("mine"));
    // A second focus-in leaves the typed text alone.
    QCoreApplication::sendEvent(window->c.descriptionField, &focusIn);
    EXPECT_EQ(window->c.descriptionField->text(), QStringLiteral("mine"));
    delete window.data();
}

// Cancel while the host does not answer: the upload stops, nothing arrives.
TEST_F(Mp3Windows, CancelDuringTheUploadAbortsIt)
{
    QPointer<frmmp3> window = uploadingWindow();
    ASSERT_TRUE(window);
    window->c.cancelButton->click();
    // Cancel removes the window at once with a deferred delete.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    // After the tasks end, 50 ms more give a late link the chance to reach the composer, or a
    // message the chance to reach the recorder.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_tasks.allEnded(); }, 10000));
    QTest::qWait(50);
    EXPECT_TRUE(m_composer.text().isEmpty());
    EXPECT_TRUE(m_told.isEmpty());
}

TEST(PlaceSearchReply, ReadsEveryPlaceWithNoneForWhatIsMissing)
{
    const QByteArray body = R"(<?xml version="1.0"?>
<searchresults querystring="x"><place place_id="1" lat="51.5" lon="-0.12" display_name="London, &amp; more"/>
<place place_id="2" lon="2.35" display_name=""/><place lat="1" lon="2" display_name="Half)";
    // The second place has no lat and an empty name, and each is read as "none". The third is cut
    // off and yields no place.
    const std::vector<PlaceSearch::Place> places = PlaceSearch::parse(body);
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0],
              (PlaceSearch::Place{QStringLiteral("London, & more"), QStringLiteral("51.5,-0.12")}));
    EXPECT_EQ(places[1], (PlaceSearch::Place{QStringLiteral("none"), QStringLiteral("none,2.35")}));
    EXPECT_TRUE(PlaceSearch::parse("<html>error</html>").empty());
    // The query is UTF-8 percent-encoded, comma and space included, and more parameters follow it.
    EXPECT_TRUE(PlaceSearch::url(QStringLiteral("Z\u00fcrich, CH"))
                    .contains(QStringLiteral("q=Z%C3%BCrich%2C%20CH&")));
}

namespace {

class PlaceWindow : public ::testing::Test
{
protected:
    // There is no account or session: the window needs only the task list and the endpoints
    // pointed at the fake service.
    void SetUp() override
    {
        Endpoints::pointAllAt(m_service.baseUrl());
        m_recorder.emplace(m_told);
        m_recorder->dismissAtOnce = false;
        m_window = new frmlocation(m_tasks);
        m_window->input = &m_input;
        // rawReply hands the test the reply body as received.
        m_window->rawReply = [this](const QByteArray &body) { m_raw = body; };
        // The field starts non-empty so that any write to it shows.
        m_input.setText(QStringLiteral("before"));
    }
    void TearDown() override
    {
        delete m_window.data();
        m_recorder.reset();
        // Puts the endpoints back after pointAllAt changed them.
        Endpoints::reset();
    }
    FakeService m_service;
    TaskList m_tasks;
    QPointer<frmlocation> m_window;
    QLineEdit m_input;
    QStringList m_told;
    std::optional<MessageRecorder> m_recorder;
    QByteArray m_raw;
};

FakeReply xml(const char *body, int status = 200)
{
    return FakeReply::typed("text/xml", body, status);
}

} // namespace

// The geocoder answers: the places fill the grid; Insert writes the selected
// row's coordinates into the caller's field and closes.
TEST_F(PlaceWindow, AnsweringFillsTheGridAndInsertWritesTheCoordinates)
{
    const char *reply = R"(<searchresults><place lat="1.5" lon="2.5" display_name="A"/>)"
                        R"(<place lat="3" lon="4" display_name="B"/></searchresults>)";
    m_service.on("GET", "/search", xml(reply));
    m_window->c.placeField->setText(QStringLiteral("Paris, FR"));
    m_window->searchPlaces();
    // The search runs asynchronously, and isSearching turns false when it ends, whether it
    // succeeded or failed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_window->isSearching(); }, 10000));
    EXPECT_EQ(m_service.lastRequest().queryValue("q"), "Paris, FR");
    EXPECT_EQ(m_service.lastRequest().queryValue("format"), "xml");
    EXPECT_EQ(m_service.lastRequest().header("user-agent").rfind("Plumora4 ", 0), 0u);
    // The window passes the body on unchanged.
    EXPECT_EQ(m_raw, QByteArray(reply));
    CColumnResize *grid = m_window->c.placeGrid;
    ASSERT_EQ(grid->Rows(), 2);
    EXPECT_EQ(grid->CellText(1, 2), QStringLiteral("B"));
    m_window->Doinsert(); // nothing selected
    EXPECT_EQ(m_input.text(), QStringLiteral("before"));
    // Rows count from 1, so row 2 is place B, whose coordinates are written as "3,4".
    grid->SelectRow(2);
    m_window->Doinsert();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(m_window);
    EXPECT_EQ(m_input.text(), QStringLiteral("3,4"));
    EXPECT_TRUE(m_told.isEmpty());
}

// A failing geocoder: the grid stays empty and the user is told.
TEST_F(PlaceWindow, FailingLeavesTheGridEmptyAndSaysSo)
{
    m_service.on("GET", "/search", xml("<html>busy</html>", 503));
    m_window->searchPlaces();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_window->isSearching(); }, 10000));
    EXPECT_EQ(m_window->c.placeGrid->Rows(), 0);
    EXPECT_EQ(m_told, QStringList{Text::get(u"Windows.Place_search_failed")});
    m_window->clearInput(); // Clear empties the field
    EXPECT_TRUE(m_input.text().isEmpty());
}

// A stalling geocoder: the time-out ends the search; a window closed during a
// stalled search drops it and leaves the field alone.
TEST_F(PlaceWindow, StallingEndsByTheTimeOutOrWithTheWindow)
{
    FakeReply stall;
    stall.stall = true;
    m_service.on("GET", "/search", stall);
    // A one-second time-out against a reply that never comes.
    m_window->timeOutSeconds = 1;
    m_window->searchPlaces();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_window->isSearching(); }, 10000));
    EXPECT_EQ(m_told, QStringList{Text::get(u"Windows.Place_search_failed")});

    m_window->timeOutSeconds = 60;
    m_window->searchPlaces();
    // The count includes the first search, so 2 means the second request arrived.
    ASSERT_TRUE(m_service.waitForRequests(2));
    // Cancel closes the window while the request is still unanswered.
    m_window->c.cancelButton->click(); // Cancel
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(m_window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_tasks.allEnded(); }, 10000));
    QTest::qWait(50);
    EXPECT_EQ(m_input.text(), QStringLiteral("before"));
    // Only the time-out's message was shown; the cancelled search added none.
    EXPECT_EQ(m_told.size(), 1);
}

// Every event that the tool windows' tables list reaches a handler in the
// windows as their own code builds them.
TEST_F(ToolWindows, EveryListedEventReachesAHandler)
{
    std::vector<QPointer<ToolWindow>> windows{
        &frmhelp::shared(nullptr),
        new frmChars,
        new frmurlhistory(&*m_session),
        new frmurlsettings(&*m_session, {}),
        new frmurl(&*m_session, m_tasks, {}),
        new frmmp3(&*m_session, m_tasks),
        new frmlocation(m_tasks),
        &frmupdate::shared(nullptr, {}),
    };
    for (const QPointer<ToolWindow> &w : windows) {
        // Failures name the window's class.
        SCOPED_TRACE(w->metaObject()->className());
        EXPECT_GT(w->controls().names().size(), 0);
        EXPECT_EQ(LayoutWalk::unwiredEvents(w->controls()), QStringList());
        LayoutWalk::checkEvents(w->controls(), LayoutWalk::Wiring::Checked);
    }
    // Deletes each window through its QPointer, the shared ones included.
    for (const QPointer<ToolWindow> &w : windows)
        delete w.data();
}

// Renders every secondary window into $PLUMORA_SCREENSHOTS_DIR (for a look
// under a real display: xvfb-run with QT_QPA_PLATFORM=xcb); skipped without it.
TEST_F(ToolWindows, RenderScreenshots)
{
    const QString dir = qEnvironmentVariable("PLUMORA_SCREENSHOTS_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "PLUMORA_SCREENSHOTS_DIR not set";
    // A history row and stored service 1 give the windows content to show.
    ASSERT_TRUE(UrlHistory::add(m_db, QStringLiteral("https://example.com/a/long/link"),
                                QStringLiteral("https://s.example/1")));
    stored(QStringLiteral("shortener"), QStringLiteral("1"));
    m_settings.clearCache();
    const auto shoot = [&dir](QWidget *window, const char *name) {
        window->show();
        // 300 ms of events let the window lay out and paint before it is grabbed.
        QTest::qWait(300);
        EXPECT_TRUE(
            window->grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
    };
    frmhelp::showText(nullptr, Text::displayText(u"Strings.helpTweets"));
    shoot(&frmhelp::shared(nullptr), "frmhelp");
    // The shared help window is hidden again, not deleted.
    frmhelp::shared(nullptr).hide();
    std::vector<QPointer<QWidget>> windows;
    // keep returns its argument after noting it, so each window can be shot at once and deleted at
    // the end.
    const auto keep = [&windows](QWidget *w) {
        windows.emplace_back(w);
        return w;
    };
    shoot(keep(new frmChars), "frmChars");
    shoot(keep(new frmurlhistory(&*m_session)), "frmurlhistory");
    shoot(keep(new frmurlsettings(&*m_session, {})), "frmurlsettings");
    shoot(keep(new frmurl(&*m_session, m_tasks, {})), "frmurl");
    auto *mp3 = new frmmp3(&*m_session, m_tasks);
    // The wait text and wheel are shown by hand, to picture the uploading state without an upload.
    mp3->c.waitLabel->show();
    mp3->c.uploadWheel->show();
    shoot(keep(mp3), "frmmp3_uploading");
    auto *location = new frmlocation(m_tasks);
    // One row, so the grid is not pictured empty.
    location->c.placeGrid->AddRow(
        {QStringLiteral("London, Greater London, England"), QStringLiteral("51.5,-0.12")});
    shoot(keep(location), "frmlocation");
    for (const QPointer<QWidget> &w : windows)
        delete w.data();
}

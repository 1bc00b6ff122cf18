// The composer tools, the shortener windows and the help viewer, on a real
// account file and against the fake service.
#include "account/urlhistory.h"
#include "pages/helptopics.h"
#include "platform/task.h"
#include "platform/widgets/listbox.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/textfield.h"
#include "support/postingfixture.h"
#include "text/catalogue.h"
#include "windows/frmchars.h"
#include "windows/frmhelp.h"
#include "windows/frmurl.h"
#include "windows/frmurlhistory.h"
#include "windows/frmurlsettings.h"
#include "windows/shortenerform.h"
#include "windows/shortenerpanel.h"
#include "windows/windowmessages.h"
#include "worker/accountsession.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <optional>

namespace {

class ToolWindows : public PostingFixture
{
protected:
    void SetUp() override
    {
        PostingFixture::SetUp();
        WindowMessages::setFunction([this](QWidget *, const QString &text, std::function<void()> dismissed) {
            m_told << text;
            if (dismissed)
                dismissed();
        });
        m_session.emplace(QStringLiteral("poster"), nullptr, m_tasks);
        m_session->open();
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_session->isReady(); }, 10000));
    }
    void TearDown() override
    {
        WindowMessages::setFunction({});
        m_session.reset();
        PostingFixture::TearDown();
    }

    QStringList history()
    {
        QStringList out;
        const DbResult<std::vector<UrlHistory::Link>> links = UrlHistory::all(m_db);
        for (const UrlHistory::Link &link : *links)
            out << link.longurl + QStringLiteral(" > ") + link.shorturl;
        return out;
    }

    TaskList m_tasks;
    std::optional<AccountSession> m_session;
    QStringList m_told;
    QLineEdit m_composer;
};

} // namespace

TEST(SymbolPicker, ListsTheFixedRangesInOrder)
{
    const QStringList symbols = frmChars::symbolList();
    ASSERT_EQ(symbols.size(), 210);
    EXPECT_EQ(symbols.front(), QString(QChar(0x263A)));
    EXPECT_EQ(symbols.back(), QString(QChar(0x2935)));
    for (char16_t absent : {0x2705, 0x270A, 0x2728, 0x274C, 0x2757, 0x27B0})
        EXPECT_FALSE(symbols.contains(QString(QChar(absent)))) << int(absent);
}

TEST(SymbolPicker, InsertAppendsTheSelectedCharacterAtTheEnd)
{
    QLineEdit composer(QStringLiteral("Hello"));
    composer.setCursorPosition(0);
    QPointer<frmChars> window = new frmChars;
    window->target.fieldtoedit = &composer;
    window->PictureButton1_Action(); // nothing selected: stays open
    ASSERT_TRUE(window);
    EXPECT_EQ(composer.text(), QStringLiteral("Hello"));
    window->c.Listbox1->setListIndex(209);
    window->PictureButton1_Action();
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_EQ(composer.text(), QStringLiteral("Hello") + QChar(0x2935));
}

TEST(HelpViewer, IconsNameTheirTopicsAndTheSharedWindowShowsTheLatestText)
{
    EXPECT_EQ(HelpTopics::key(QStringLiteral("Canvas30")), QStringLiteral("Strings.helpTweets"));
    EXPECT_EQ(HelpTopics::key(QStringLiteral("Canvas36")), QStringLiteral("Strings.helpOverview"));
    EXPECT_TRUE(HelpTopics::key(QStringLiteral("Canvas1")).isEmpty());
    for (const char *icon : {"Canvas15", "Canvas22", "Canvas29", "Canvas17", "Canvas31", "Canvas33", "Canvas50"})
        EXPECT_TRUE(Text::contains(HelpTopics::key(QString::fromLatin1(icon)))) << icon;

    frmhelp::showText(nullptr, QStringLiteral("first"));
    frmhelp &window = frmhelp::shared(nullptr);
    frmhelp::showText(nullptr, QStringLiteral("second"));
    EXPECT_EQ(&frmhelp::shared(nullptr), &window);
    EXPECT_EQ(window.c.TextField1->toPlainText(), QStringLiteral("second"));
    EXPECT_TRUE(window.c.TextField1->isReadOnly());
    window.PictureButton1_Action(); // Close hides and keeps it
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(&frmhelp::shared(nullptr), &window);
}

TEST(ShortenerForm, ReadsTheStoredChoiceAndChecksTheFields)
{
    using ShortenerForm::Missing;
    EXPECT_EQ(ShortenerForm::indexOf(QStringLiteral("0")), 0);
    EXPECT_EQ(ShortenerForm::indexOf(QStringLiteral(" 2 ")), 2);
    for (const char *none : {"", "7", "-1", "abc"})
        EXPECT_EQ(ShortenerForm::indexOf(QString::fromLatin1(none)), ShortenerForm::kDefaultService) << none;
    EXPECT_EQ(ShortenerForm::check(0, {}, {}), Missing::Nothing);
    EXPECT_EQ(ShortenerForm::check(1, {}, {}), Missing::Key);
    EXPECT_EQ(ShortenerForm::check(2, QStringLiteral("k"), {}), Missing::Login);
    EXPECT_EQ(ShortenerForm::check(1, QStringLiteral("   "), QStringLiteral("l")), Missing::Nothing);
    EXPECT_EQ(ShortenerForm::settingsToSave(0, QStringLiteral("k"), QStringLiteral("l")),
              (AccountSettings::Pairs{{"shortener", "0"}}));
    EXPECT_EQ(ShortenerForm::settingsToSave(2, QStringLiteral("k"), QStringLiteral("l")),
              (AccountSettings::Pairs{{"shortener", "2"}, {"suprapi", "k"}, {"suprlogin", "l"}}));
    EXPECT_FALSE(ShortenerForm::usable(QStringLiteral("none")));
    EXPECT_FALSE(ShortenerForm::usable(QStringLiteral("  ")));
    EXPECT_TRUE(ShortenerForm::usable(QStringLiteral("https://s.example/1")));
}

// The settings window: opens on the stored service with its stored key and
// login; a missing field stores nothing; Save stores the choice, key and login.
TEST_F(ToolWindows, ShortenerSettingsOpenOnTheStoredServiceAndSaveIt)
{
    set(QStringLiteral("shortener"), QStringLiteral("2"));
    set(QStringLiteral("suprapi"), QStringLiteral("skey"));
    set(QStringLiteral("suprlogin"), QStringLiteral("slogin"));
    m_settings.clearCache();
    QPointer<frmurlsettings> window = new frmurlsettings(&*m_session, {});
    ShortenerPanel &panel = window->panel();
    EXPECT_EQ(panel.selected(), 2);
    EXPECT_EQ(panel.key(), QStringLiteral("skey"));
    EXPECT_EQ(panel.login(), QStringLiteral("slogin"));
    EXPECT_EQ(panel.c.TextField1->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(panel.c.Label3->isVisibleTo(window));
    EXPECT_TRUE(panel.c.Label4->isVisibleTo(window));

    panel.c.PopupMenu1->setCurrentIndex(1);
    panel.c.TextField1->clear();
    window->PictureButton2_Action();
    EXPECT_EQ(m_told, QStringList{QStringLiteral("API key must be entered")});
    EXPECT_EQ(m_session->setting(QStringLiteral("shortener")), QStringLiteral("2"));
    panel.c.TextField1->setText(QStringLiteral("bkey"));
    panel.c.TextField2->setText(QStringLiteral("blogin"));
    window->PictureButton2_Action();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_EQ(m_settings.getsetting(m_db, QStringLiteral("shortener")), QStringLiteral("1"));
    EXPECT_EQ(m_settings.getsetting(m_db, QStringLiteral("bitlyapi")), QStringLiteral("bkey"));
    EXPECT_EQ(m_settings.getsetting(m_db, QStringLiteral("suprapi")), QStringLiteral("skey"));
}

struct ShortenCase
{
    const char *name;
    const char *stored; // the account's `shortener`
    int service;        // the service the window selects and the fake records
};

class ShortenWith : public ToolWindows, public ::testing::WithParamInterface<ShortenCase>
{
};

// Each service, and no usable stored service (the default is used): the link
// is shortened, recorded and appended; the service's settings are stored.
TEST_P(ShortenWith, InsertShortensRecordsAndAppends)
{
    set(QStringLiteral("shortener"), QString::fromLatin1(GetParam().stored));
    m_settings.clearCache();
    m_composer.setText(QStringLiteral("Read this "));
    QPointer<frmurl> window = new frmurl(&*m_session, m_tasks, {});
    window->target.fieldtoedit = &m_composer;
    ShortenerPanel &panel = window->panel();
    ASSERT_EQ(panel.selected(), GetParam().service);
    panel.c.TextField1->setText(QStringLiteral("key \"&\\"));
    panel.c.TextField2->setText(QStringLiteral("me"));
    const QString longUrl = QStringLiteral("https://example.com/a?b=\"c\"&d=\\");
    window->c.TextField3->setText(QStringLiteral("  ") + longUrl + QStringLiteral(" "));
    window->PictureButton2_Action();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window; }, 10000)) << m_told.join(u'|').toStdString();

    const auto shortenings = m_fake.shortenings();
    ASSERT_EQ(shortenings.size(), 1u);
    EXPECT_EQ(shortenings[0].service, GetParam().service);
    EXPECT_EQ(shortenings[0].longUrl, longUrl.toStdString());
    const QString link = QString::fromStdString(FakePosting::shortLink(1));
    EXPECT_EQ(m_composer.text(), QStringLiteral("Read this ") + link);
    EXPECT_EQ(history(), QStringList{longUrl + QStringLiteral(" > ") + link});
    EXPECT_EQ(m_settings.getsetting(m_db, QStringLiteral("shortener")), QString::number(GetParam().service));
    if (GetParam().service != 0) {
        EXPECT_EQ(shortenings[0].apiKey, "key \"&\\"); // percent-encoded on the way, intact at the service
        EXPECT_EQ(m_settings.getsetting(m_db, ShortenerForm::keySetting(GetParam().service)),
                  QStringLiteral("key \"&\\"));
    }
}

INSTANTIATE_TEST_SUITE_P(Services, ShortenWith,
                         ::testing::Values(ShortenCase{"Google", "0", 0}, ShortenCase{"Bitly", "1", 1},
                                           ShortenCase{"Third", "2", 2}, ShortenCase{"NoneChosen", "9", 1}),
                         [](const auto &info) { return std::string(info.param.name); });

// A service that refuses: the message, no history row, the composer as it
// was, the window open for another try.
TEST_F(ToolWindows, AFailedShorteningStoresNothingAndKeepsTheWindow)
{
    m_fake.setShortenersFail(true);
    set(QStringLiteral("shortener"), QStringLiteral("0"));
    m_settings.clearCache();
    QPointer<frmurl> window = new frmurl(&*m_session, m_tasks, {});
    window->target.fieldtoedit = &m_composer;
    window->c.TextField3->setText(QStringLiteral("https://example.com/long"));
    window->PictureButton2_Action();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_told.isEmpty(); }, 10000));
    EXPECT_EQ(m_told, QStringList{Text::displayText(u"Module1.Error_shortening_URL_pl")});
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->c.PictureButton2->isEnabled());
    EXPECT_TRUE(history().isEmpty());
    EXPECT_TRUE(m_composer.text().isEmpty());

    // "http://" alone closes the window and sends nothing.
    const size_t sent = m_fake.shortenings().size();
    window->c.TextField3->setText(QStringLiteral("http://"));
    window->PictureButton2_Action();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_EQ(m_fake.shortenings().size(), sent);
}

// Closing the window while the service does not answer: the request stops,
// nothing is recorded or appended, nothing crashes.
TEST_F(ToolWindows, ClosingTheShortenerDuringItsRequestDropsTheResult)
{
    FakeReply stall;
    stall.stall = true;
    m_service.on("GET", "/v3/shorten", stall);
    set(QStringLiteral("shortener"), QStringLiteral("1"));
    set(QStringLiteral("bitlyapi"), QStringLiteral("k"));
    set(QStringLiteral("bitlylogin"), QStringLiteral("l"));
    m_settings.clearCache();
    QPointer<frmurl> window = new frmurl(&*m_session, m_tasks, {});
    window->target.fieldtoedit = &m_composer;
    window->c.TextField3->setText(QStringLiteral("https://example.com/long"));
    window->PictureButton2_Action();
    ASSERT_TRUE(m_service.waitForRequests(1));
    EXPECT_TRUE(window->isShortening());
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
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
    for (const char *shortLink : {"https://s/1", "https://s/2", "https://s/3"})
        ASSERT_TRUE(UrlHistory::add(m_db, QStringLiteral("https://same\"long"), QString::fromLatin1(shortLink)));
    m_composer.setText(QStringLiteral("x"));
    QPointer<frmurlhistory> window = new frmurlhistory(m_session->db());
    window->target.fieldtoedit = &m_composer;
    ASSERT_EQ(window->c.ListBox1->rowCount(), 3);
    window->PictureButton3_Action(); // nothing selected
    EXPECT_EQ(history().size(), 3);
    window->c.ListBox1->setListIndex(1);
    window->PictureButton3_Action();
    EXPECT_EQ(history(), (QStringList{QStringLiteral("https://same\"long > https://s/1"),
                                      QStringLiteral("https://same\"long > https://s/3")}));
    ASSERT_EQ(window->c.ListBox1->rowCount(), 2);
    window->c.ListBox1->setListIndex(1);
    window->PictureButton2_Action();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_EQ(m_composer.text(), QStringLiteral("xhttps://s/3"));
}

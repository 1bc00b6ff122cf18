/*
 * Tests the text catalogue through its public functions: the English table's keys, groups and
 * exact texts, how entries split into items, display text, counted texts, unknown keys, and
 * translations loaded from JSON files. Every test reads the one shared catalogue. CatalogueTest's
 * TearDown clears loaded translations so that one test's loads do not reach the next. The
 * translation tests write JSON into a TempDataDir, load it under a language code, then read texts
 * either by naming the language or after setLanguage. The last test reads from four threads while
 * the main thread reloads a translation.
 */
#include "text/catalogue.h"

#include "support/tempdatadir.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Data files sit beside the tests, under the directory the build passes in as PLUMORA_TESTS_DIR.
QString dataFile(const QString &name)
{
    return QStringLiteral(PLUMORA_TESTS_DIR "/text/data/") + name;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A failed open ends only this helper; the calling test then fails when it loads the file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class CatalogueTest : public ::testing::Test
{
protected:
    // Loaded translations are shared by the whole process, so they are dropped after each test.
    void TearDown() override { Text::clearTranslations(); }
};

TEST_F(CatalogueTest, TableHoldsEveryEntryOnceInItsGroup)
{
    const QStringList keys = Text::keys();
    // A set drops repeats, so any duplicate key makes the set smaller than the list.
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size()) << "duplicate keys";

    int module1 = 0, strings = 0, app = 0, lists = 0, windows = 0;
    for (const QString &key : keys) {
        if (key.startsWith(u"Module1."))
            ++module1;
        else if (key.startsWith(u"Strings.help"))
            ++strings;
        else if (key.startsWith(u"App.k"))
            ++app;
        else if (key.startsWith(u"Lists."))
            ++lists;
        else if (key.startsWith(u"Windows."))
            ++windows;
        else
            ADD_FAILURE() << "key outside the groups: " << key.toStdString();
        // Every text has 2 to 1204 characters; 1204 is the exact length that helpTweetSearch is
        // given below.
        const qsizetype length = Text::english(key).size();
        EXPECT_TRUE(length >= 2 && length <= 1204) << key.toStdString() << " has " << length << " characters";
        EXPECT_FALSE(Text::english(key).contains(QLatin1Char('\n'))) << key.toStdString();
    }
    // The Module1 and help groups are fixed tables, so their sizes are checked exactly.
    EXPECT_EQ(module1, 303);
    EXPECT_EQ(strings, 27);
    // The program's own groups grow with its windows: each holds some texts.
    EXPECT_GT(app, 0);
    EXPECT_GT(lists, 0);
    EXPECT_GT(windows, 0);
}

struct ExactText
{
    const char *key;
    const char16_t *text;
};

TEST_F(CatalogueTest, TextsAreExactToTheCharacter)
{
    // Texts are compared whole, keeping '&' mnemonics, double spaces and the '\r' line breaks. The
    // same text may sit under two keys, as "E&xit" does.
    const ExactText cases[] = {
        {"Module1.File", u"&File"},
        {"Module1.Cut", u"Cu&t"},
        {"Module1.Exit1", u"E&xit"},
        {"App.kFileQuit", u"E&xit"},
        {"Module1.Copy", u"&Copy"},
        {"Module1.Copy1", u"Copy"},
        {"Module1.Following", u"Friends"},
        {"Module1.Loggin_Successful", u"Login Successful"},
        {"Module1.left_remaining", u"left"},
        {"Module1.Please_wait", u". Please wait..."},
        {"Module1.If_you_switch_users_t", u". If you switch users, this will be cancelled."},
        {"Module1.You_must_be_logged_in_to",
         u"You must be logged in to do this.  To login with this account, return to the \"Overview\" screen, "
         u"select your account, and click the \"Turn Account On\" button, or the \"Retry Login\" button."},
        {"Module1.You_must_fill_out_all_fo", u"You must fill out all form fields before submtting"},
        {"Module1.Sorry_but_there_has_bee",
         u"Sorry, but there has been an error and Plumora needs to be closed.  \r\rPlease take a moment and "
         u"describe what you were doing when you encountered this error so that we can fix it!      Thank "
         u"You!"},
        {"Module1.➸_Draw_some_extra_attent",
         u"➸ Draw some extra attention to your Tweets with these popular special characters!"},
        {"Module1.Imported_from_file", u"Imported from file:"},
        {"Module1.N_A", u"N/A"},
        {"Strings.helpFindFollowing", u"Find users followed by a User\r\rThis feature will find users who "
                                      u"are being followed by another user.  "},
        {"Strings.helpFindFollowers",
         u"Find Followers of a User\r\rThis feature will find users who are followers of another user.  \r"},
        {"Strings.helpUnFollow7",
         u"UnFollow Users - Talkative\r\rThis feature will help you decide what users you may want to stop "
         u"following.\r\rThis feature will only show you users who you are following who Tweet too often.\r\r"
         u"You can choose how many Tweets per day is too many (make sure you press the Apply button)\r"},
    };
    for (const ExactText &c : cases)
        EXPECT_EQ(Text::get(QString::fromUtf8(c.key)), QString::fromUtf16(c.text)) << c.key;

    // Checked by code point, so a text that was not read as UTF-8 shows up here.
    EXPECT_EQ(Text::get(u"Module1.➸_Draw_some_extra_attent").front(), QChar(0x27B8));
}

TEST_F(CatalogueTest, HelpPagesKeepTheirLinesAndTrailingEmptyLines)
{
    // Items split at each '\r'. The four trailing returns of the overview page must survive in the
    // raw text.
    const QStringList overview = Text::items(u"Strings.helpOverview");
    ASSERT_EQ(overview.size(), 15);
    EXPECT_EQ(overview.front(), u"Overview Screen");
    EXPECT_TRUE(Text::get(u"Strings.helpOverview").endsWith(u"\"Open User\" button.\r\r\r\r"));

    const QString tweetSearch = Text::get(u"Strings.helpTweetSearch");
    EXPECT_EQ(tweetSearch.size(), 1204);
    // The 1204 characters of helpTweetSearch give 30 items, and items that end in spaces keep
    // them.
    const QStringList lines = Text::items(u"Strings.helpTweetSearch");
    ASSERT_EQ(lines.size(), 30);
    EXPECT_EQ(lines[10], u"Exact phrase:  \"twitter marketing\"");
    EXPECT_EQ(lines[26], u"Result Types:  ");
    EXPECT_EQ(lines[29], u"mix - returns a mix of recent and popular tweets");

    const QStringList rename = Text::items(u"Module1.Update_your_Twitter_User");
    ASSERT_EQ(rename.size(), 4);
    // Empty items inside an entry are kept, both between lines and at the end.
    EXPECT_TRUE(rename[1].isEmpty());
    EXPECT_TRUE(rename[2].endsWith(u".  "));
    EXPECT_TRUE(rename[3].isEmpty());
}

TEST_F(CatalogueTest, ListEntriesSplitIntoItemsWithEmptyItemsKept)
{
    const QStringList languages = Text::items(u"Module1.Any_Language_Chinese_Dut");
    ASSERT_EQ(languages.size(), 30);
    EXPECT_EQ(languages.front(), u"Any Language");
    EXPECT_EQ(languages[1], u"Arabic");
    EXPECT_EQ(languages[23], u"Simplified Chinese");
    EXPECT_EQ(languages.back(), u"Urdu");

    // A leading empty item is kept, so yes_no gives three items, the first of them empty.
    EXPECT_EQ(Text::items(u"Module1.yes_no"), (QStringList{QString(), u"yes"_qs, u"no"_qs}));
    EXPECT_EQ(Text::items(u"Module1.Unspecified_Yes_No"),
              (QStringList{u"Unspecified"_qs, u"Yes"_qs, u"No"_qs}));
    EXPECT_EQ(Text::items(u"Module1.Send_to_Oldest_Followers"),
              (QStringList{u"Send to Oldest Followers First"_qs, u"Send to Newest Followers First"_qs,
                           u"Send in Random Order"_qs}));

    const QStringList topics = Text::items(u"Module1.Pre_Sales_Technical_Supp");
    ASSERT_EQ(topics.size(), 7);
    EXPECT_EQ(topics[5], u"Billing");
    // A trailing empty item is kept: seven items, the last one empty.
    EXPECT_TRUE(topics[6].isEmpty());
}

TEST_F(CatalogueTest, DisplayTextTurnsReturnsIntoLineFeeds)
{
    // displayText is get() with every '\r' turned into '\n'.
    EXPECT_EQ(Text::displayText(u"Module1.Warning_You_are_not_us"),
              Text::get(u"Module1.Warning_You_are_not_us").replace(u'\r', u'\n'));
    EXPECT_TRUE(Text::displayText(u"Module1.Warning_You_are_not_us").endsWith(u"resolved.\n\nThank you"));
    EXPECT_FALSE(Text::displayText(u"Strings.helpRss").contains(u'\r'));
}

// A count of one takes the entry in the singular where there is one.
TEST_F(CatalogueTest, CountsAgreeWithTheirNumber)
{
    // Only a count of 1 takes the singular; 0 and 2 both take the plural. The number is written
    // into the text.
    EXPECT_EQ(Text::count(u"App.kImport_listed", 1), u"1 was in the list already.");
    EXPECT_EQ(Text::count(u"App.kImport_listed", 0), u"0 were in the list already.");
    EXPECT_EQ(Text::count(u"App.kImport_listed", 2), u"2 were in the list already.");
    // An entry with no singular form gives the same text for a count of 1.
    EXPECT_EQ(Text::count(u"App.kList_not_read", 1), u"The list could not be read: 1");
}

TEST_F(CatalogueTest, UnknownKeyYieldsTheKeyAndIsNoted)
{
    // An unknown key comes back as the key itself, from both get and english, and is recorded in
    // unknownKeys; a known key is never recorded there.
    EXPECT_EQ(Text::get(u"Module1.No_such_entry"), u"Module1.No_such_entry");
    EXPECT_EQ(Text::english(u"Strings.helpNothing"), u"Strings.helpNothing");
    EXPECT_FALSE(Text::contains(u"Module1.No_such_entry"));
    EXPECT_TRUE(Text::unknownKeys().contains(u"Module1.No_such_entry"));
    EXPECT_TRUE(Text::unknownKeys().contains(u"Strings.helpNothing"));
    EXPECT_FALSE(Text::unknownKeys().contains(u"Module1.File"));
}

TEST_F(CatalogueTest, EveryReferencedKeyResolves)
{
    QFile file(dataFile(QStringLiteral("referenced_keys.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << file.fileName().toStdString();
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    int count = 0;
    while (!in.atEnd()) {
        // The file holds one key per line; blank lines are skipped.
        const QString key = in.readLine().trimmed();
        if (key.isEmpty())
            continue;
        ++count;
        EXPECT_TRUE(Text::contains(key)) << key.toStdString();
    }
    // More than 300 keys must be read, so an empty or cut-off file cannot pass.
    EXPECT_GT(count, 300);
}

TEST_F(CatalogueTest, TranslationChangesTextsButNeverValueEntries)
{
    TempDataDir dir;
    const QString path = dir.file(QStringLiteral("de.json"));
    // Nine entries: three plain texts, four entries that keep their English below, one key the
    // table lacks, and one value that is a number rather than text.
    writeFile(path, R"({
        "Module1.File": "&Datei",
        "Module1.Warning_You_are_not_us": "Warnung\n\nDanke",
        "Module1.Unspecified_Yes_No": "Egal\nJa\nNein",
        "Module1.Any_Language_Chinese_Dut": "Jede Sprache\nArabisch",
        "Module1.yes_no": "\nja\nnein",
        "Module1.N_A": "k. A.",
        "Module1.Imported_from_file": "Importiert aus Datei:",
        "Module1.No_such_entry": "gibt es nicht",
        "Module1.Quit": 7
    })");

    const Text::TranslationLoad load = Text::loadTranslation(QStringLiteral("de"), path);
    ASSERT_TRUE(load.ok) << load.error.toStdString();
    // Only File, Warning_You_are_not_us and Unspecified_Yes_No are taken; the other six are listed
    // as rejected.
    EXPECT_EQ(load.loaded, 3);
    EXPECT_EQ(
        QSet<QString>(load.rejected.begin(), load.rejected.end()),
        (QSet<QString>{u"Module1.Any_Language_Chinese_Dut"_qs, u"Module1.yes_no"_qs, u"Module1.N_A"_qs,
                       u"Module1.Imported_from_file"_qs, u"Module1.No_such_entry"_qs, u"Module1.Quit"_qs}));

    // Asked for by name, the language applies; the current language is still English.
    EXPECT_EQ(Text::get(u"Module1.File", QStringLiteral("de")), u"&Datei");
    EXPECT_EQ(Text::get(u"Module1.File"), u"&File");
    // A language with no loaded translation falls back to English.
    EXPECT_EQ(Text::get(u"Module1.File", QStringLiteral("fr")), u"&File");

    Text::setLanguage(QStringLiteral("de"));
    EXPECT_EQ(Text::language(), u"de");
    EXPECT_EQ(Text::get(u"Module1.File"), u"&Datei");
    // A translation's '\n' is stored as '\r', matching the English table, so "Warnung\n\nDanke"
    // reads back as "Warnung\r\rDanke".
    EXPECT_EQ(Text::get(u"Module1.Warning_You_are_not_us"), u"Warnung\r\rDanke");
    EXPECT_EQ(Text::items(u"Module1.Unspecified_Yes_No"), (QStringList{u"Egal"_qs, u"Ja"_qs, u"Nein"_qs}));
    EXPECT_EQ(Text::get(u"Module1.Quit"), u"Quit");
    // Rejected entries keep their English items and texts even with German current.
    EXPECT_EQ(Text::items(u"Module1.Any_Language_Chinese_Dut").size(), 30);
    EXPECT_EQ(Text::items(u"Module1.yes_no"), (QStringList{QString(), u"yes"_qs, u"no"_qs}));
    EXPECT_EQ(Text::get(u"Module1.N_A"), u"N/A");
    EXPECT_EQ(Text::get(u"Module1.Imported_from_file"), u"Imported from file:");
    // english() ignores the current language.
    EXPECT_EQ(Text::english(u"Module1.File"), u"&File");

    // Switching back to "en" restores the English texts while the German translation stays loaded.
    Text::setLanguage(QStringLiteral("en"));
    EXPECT_EQ(Text::get(u"Module1.File"), u"&File");
}

TEST_F(CatalogueTest, UnreadableTranslationChangesNothing)
{
    TempDataDir dir;
    const QString good = dir.file(QStringLiteral("good.json"));
    // A good French translation is loaded first, so the failed loads below can be seen to leave it
    // in place.
    writeFile(good, R"({"Module1.File": "&Fichier"})");
    ASSERT_TRUE(Text::loadTranslation(QStringLiteral("fr"), good).ok);

    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    // One file is cut-off JSON; the other is valid JSON but an array, where an object is needed.
    const Case cases[] = {
        {"broken", R"({"Module1.File": )"},
        {"array", R"(["Module1.File", "&Datei"])"},
    };
    for (const Case &c : cases) {
        const QString path = dir.file(QString::fromLatin1(c.name));
        writeFile(path, c.bytes);
        const Text::TranslationLoad load = Text::loadTranslation(QStringLiteral("fr"), path);
        EXPECT_FALSE(load.ok) << c.name;
        EXPECT_FALSE(load.error.isEmpty()) << c.name;
    }
    EXPECT_FALSE(Text::loadTranslation(QStringLiteral("fr"), dir.file(QStringLiteral("missing.json"))).ok);
    // English is the base table and cannot be loaded as a translation.
    EXPECT_FALSE(Text::loadTranslation(QStringLiteral("en"), good).ok);
    // None of the failed loads replaced or cleared the French text.
    EXPECT_EQ(Text::get(u"Module1.File", QStringLiteral("fr")), u"&Fichier");
    EXPECT_EQ(Text::get(u"Module1.File", QStringLiteral("en")), u"&File");
}

TEST_F(CatalogueTest, WorkersReadWhileATranslationLoads)
{
    TempDataDir dir;
    const QString path = dir.file(QStringLiteral("nl.json"));
    writeFile(path, R"({"Module1.Idle1": "Inactief"})");
    // Dutch is current before any load, so readers see English "Idle" until the first load lands.
    Text::setLanguage(QStringLiteral("nl"));

    std::atomic_bool stop{false};
    std::atomic_int wrong{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                const QString idle = Text::get(u"Module1.Idle1");
                // Each read must give the old text or the new one; anything else counts as wrong.
                if (idle != u"Idle" && idle != u"Inactief")
                    ++wrong;
                // N_A is not in the file, so it must stay English throughout the reloads.
                if (Text::get(u"Module1.N_A") != u"N/A")
                    ++wrong;
            }
        });
    }
    // Reloading the same file 200 times keeps the loads overlapping with the readers.
    for (int i = 0; i < 200; ++i)
        EXPECT_TRUE(Text::loadTranslation(QStringLiteral("nl"), path).ok);
    // The flag ends the reader loops; the joins come before `wrong` is read.
    stop = true;
    for (std::thread &t : readers)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(Text::get(u"Module1.Idle1"), u"Inactief");
}

} // namespace

#include "support/accountfixture.h"

#include "account/accountdb.h"
#include "account/accountsettings.h"
#include "pages/accountsettings.h"
#include "pages/boundsettings.h"
#include "pages/navigation.h"
#include "pages/pagelist.h"
#include "pages/pageregistry.h"
#include "platform/task.h"
#include "platform/widgets/listbox.h"
#include "platform/widgets/pagepanel.h"
#include "platform/widgets/timecontrol.h"
#include "support/guithreaduses.h"
#include "support/messagerecorder.h"
#include "text/catalogue.h"
#include "worker/accountsession.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>

namespace {

// The work panel with the registered pages, the Account Settings page built,
// and an account database with the new-account settings.
class AccountSettingsPageTest : public AccountFixture
{
protected:
    void SetUp() override
    {
        AccountFixture::SetUp();
        top.resize(800, 530);
        panel = new PagePanel(Nav::WorkPageCount, &top);
        panel->setGeometry(Nav::kWorkPanelRect);
        recorder.emplace(told);
        registry = std::make_unique<PageRegistry>(panel, Nav::kWorkPanelRect, &context, Nav::titleRows);
        registerWorkPages(*registry);
        page = qobject_cast<AccountSettingsPage *>(registry->ensure(Nav::AccountSettings));
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(AccountDb::open(db, QStringLiteral("erin")).ok());
        ASSERT_TRUE(store.writeDefaultsIfFew(db));
    }

    void TearDown() override
    {
        if (page)
            page->accountSwitched(nullptr);
        shown.reset();
        AccountFixture::TearDown();
    }

    // Shows the account through a session of its own, as the window does;
    // false when it did not open.
    bool showAccount()
    {
        if (shown)
            return true;
        context.tasks = &tasks;
        shown = std::make_unique<AccountSession>(QStringLiteral("erin"), nullptr, tasks);
        QSignalSpy ready(shown.get(), &AccountSession::ready);
        shown->open();
        if (!ready.wait(10000))
            return false;
        page->accountSwitched(shown.get());
        return settle();
    }
    // True once the page's reads and writes ended and the list shows them.
    bool settle()
    {
        QElapsedTimer waited;
        waited.start();
        while ((page->busy() || (shown && shown->writing())) && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return !page->busy();
    }

    // Imports `file` as the page does (the file is read on a task, stored on
    // the account's write queue); true once the list shows what was stored.
    bool importAndWait(const QString &file)
    {
        if (!showAccount())
            return false;
        QSignalSpy imported(page, &AccountSettingsPage::imported);
        page->importFile(file);
        return imported.wait(10000) && settle();
    }

    // Exports as the page does (the file is written on a task); true once
    // it was written.
    bool exportAndWait(const QString &file)
    {
        QSignalSpy exported(page, &AccountSettingsPage::exported);
        return page->exportFile(file) && exported.wait(10000) && exported.first().first().toBool();
    }

    // Another account, "fay", with one proxy of its own, opened.
    std::unique_ptr<AccountSession> openOther()
    {
        {
            Database other;
            EXPECT_TRUE(AccountDb::open(other, QStringLiteral("fay")).ok());
            EXPECT_TRUE(Proxies::addAll(other, {ProxyEntry{"10.9.9.9", "3128", "", "", true}}));
        }
        auto fay = std::make_unique<AccountSession>(QStringLiteral("fay"), nullptr, tasks);
        QSignalSpy ready(fay.get(), &AccountSession::ready);
        fay->open();
        EXPECT_TRUE(ready.wait(10000));
        return fay;
    }

    QHash<QString, QString> reloaded()
    {
        AccountSettings fresh;
        (void)fresh.loadsettings(db);
        return fresh.snapshot();
    }
    template <class T> T *control(const char *name) const
    {
        return page->controls().get<T>(QString::fromLatin1(name));
    }

    QWidget top;
    PagePanel *panel = nullptr;
    PageContext context;
    QStringList told;
    std::optional<MessageRecorder> recorder;
    std::unique_ptr<PageRegistry> registry;
    AccountSettingsPage *page = nullptr;
    Database db;
    AccountSettings store;
    TaskList tasks;
    std::unique_ptr<AccountSession> shown;
};

} // namespace

// Before any account is shown the controls hold the layout's own values.
TEST_F(AccountSettingsPageTest, ControlsStartWithTheLayoutValues)
{
    EXPECT_EQ(control<TimeControl>("TimeControl2")->time(), QTime(8, 0));
    EXPECT_EQ(control<TimeControl>("TimeControl1")->time(), QTime(20, 0));
    const std::pair<const char *, const char *> fields[] = {
        {"TextField81", "90"}, {"TextField80", "180"}, {"TextField97", "7"}};
    for (const auto &[name, text] : fields)
        EXPECT_EQ(control<QLineEdit>(name)->text(), QString::fromLatin1(text)) << name;
}

TEST_F(AccountSettingsPageTest, BoundControlsShowTheAccountAndSaveBackInOneBatch)
{
    ASSERT_TRUE(store.saveSettings(db, {{"_bool_automatedtimes", "TRUE"},
                                        {"_starttime", "08:05"},
                                        {"_endtime", "7"},
                                        {"_datadays", "12"},
                                        {"_unfollowdays", "9"}}));
    // A previous account left other values in the controls.
    control<TimeControl>("TimeControl1")->setTime(QTime(3, 3));
    const std::vector<BoundSettings::PageControls> maps{{&page->controls(), page->boundSettings()}};
    BoundSettings::show(maps, reloaded());
    EXPECT_TRUE(control<QCheckBox>("CheckBox10")->isChecked());
    EXPECT_EQ(control<TimeControl>("TimeControl2")->time(), QTime(8, 5));
    // A malformed time shows the default, not the previous account's.
    EXPECT_EQ(control<TimeControl>("TimeControl1")->time(), QTime(20, 0));
    EXPECT_EQ(control<QLineEdit>("TextField97")->text(), QStringLiteral("12"));
    EXPECT_TRUE(control<QCheckBox>("CheckBox14")->isChecked());

    control<QCheckBox>("CheckBox15")->setChecked(true);
    control<QLineEdit>("TextField81")->setText(QStringLiteral("99"));
    control<TimeControl>("TimeControl1")->setTime(QTime(21, 30));
    ASSERT_TRUE(store.saveSettings(db, BoundSettings::collect(maps, reloaded())));
    const QHash<QString, QString> after = reloaded();
    EXPECT_EQ(after.value("_useproxies"), QStringLiteral("true"));
    EXPECT_EQ(after.value("_updatelistsmindelay"), QStringLiteral("99"));
    EXPECT_EQ(after.value("_starttime"), QStringLiteral("8:5"));
    EXPECT_EQ(after.value("_endtime"), QStringLiteral("21:30"));
    // A setting whose page is not built keeps its stored value.
    EXPECT_EQ(after.value("_unfollowdays"), QStringLiteral("9"));
}

TEST_F(AccountSettingsPageTest, ProxiesAreStoredAtOnceWithTheirPasswordMaskedInTheList)
{
    // The GUI thread never touches the account's file: every statement runs
    // on the reader or the write queue.
    GuiThreadUses onGui;
    onGui.exempt(db); // the test's own connection
    ASSERT_TRUE(showAccount());
    EXPECT_EQ(control<QLineEdit>("TextField88")->echoMode(), QLineEdit::Password);
    control<QLineEdit>("TextField82")->setText(QStringLiteral(" 10.0.0.1 "));
    control<QLineEdit>("TextField83")->setText(QStringLiteral(" 8080"));
    control<QLineEdit>("TextField87")->setText(QStringLiteral("bob"));
    control<QLineEdit>("TextField88")->setText(QStringLiteral("s3cret"));
    page->addProxy();
    ASSERT_TRUE(settle());
    ASSERT_EQ(page->proxies().size(), 1);
    EXPECT_EQ(page->proxies()[0], (ProxyEntry{"10.0.0.1", "8080", "bob", "s3cret", true}));
    auto *list = control<ListBox>("Listbox3");
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->cell(0, 0), QStringLiteral("10.0.0.1"));
    EXPECT_FALSE(list->cell(0, 3).contains(QStringLiteral("s3cret")));
    EXPECT_TRUE(control<QLineEdit>("TextField82")->text().isEmpty());

    // Without a port nothing is added.
    control<QLineEdit>("TextField82")->setText(QStringLiteral("h"));
    page->addProxy();
    ASSERT_TRUE(settle());
    EXPECT_EQ(page->proxies().size(), 1);

    // Export, clear, import: the same proxies, the password as entered.
    const QString file = m_tmp.file(QStringLiteral("proxies.txt"));
    ASSERT_TRUE(exportAndWait(file));
    page->clearProxies();
    ASSERT_TRUE(settle());
    EXPECT_EQ(list->rowCount(), 0);
    ASSERT_TRUE(importAndWait(file)) << told.join(" | ").toStdString();
    ASSERT_EQ(page->proxies().size(), 1);
    EXPECT_EQ(page->proxies()[0].pass, QStringLiteral("s3cret"));
    EXPECT_EQ(list->rowCount(), 1);
    EXPECT_TRUE(told.isEmpty());

    // A write the database refuses is reported and the list stays as stored.
    ASSERT_TRUE(db.exec(
        QStringLiteral("create trigger no before insert on proxies begin select raise(abort, 'x'); end")));
    page->importFile(file);
    control<QLineEdit>("TextField82")->setText(QStringLiteral("10.0.0.9"));
    control<QLineEdit>("TextField83")->setText(QStringLiteral("1"));
    page->addProxy();
    QElapsedTimer waited;
    waited.start();
    while (told.size() < 2 && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(settle());
    EXPECT_EQ(told.size(), 2);
    EXPECT_EQ(list->rowCount(), 1);
    EXPECT_EQ(page->proxies().size(), 1);
    EXPECT_EQ(control<QLineEdit>("TextField82")->text(), QStringLiteral("10.0.0.9"))
        << "the typed proxy stays";
    EXPECT_EQ(Proxies::list(db)->size(), 1);
    EXPECT_TRUE(onGui.uses().isEmpty()) << onGui.text();
}

// Adds and a Clear asked for in a row, while another connection holds the
// file: the window goes on meanwhile, and the table and the list end in the
// order they were asked for (an Add after the Clear stays, in its place).
TEST_F(AccountSettingsPageTest, ProxyWritesKeepTheirOrderWhileTheFileIsHeld)
{
    ASSERT_TRUE(showAccount());
    auto *list = control<ListBox>("Listbox3");
    const auto add = [&](const char *host) {
        control<QLineEdit>("TextField82")->setText(QString::fromLatin1(host));
        control<QLineEdit>("TextField83")->setText(QStringLiteral("80"));
        page->addProxy();
    };
    ASSERT_TRUE(db.exec(QStringLiteral("begin immediate")));
    add("a");
    add("b");
    page->clearProxies();
    add("c");
    add("d");
    page->load(); // shown again while the writes wait: it reads after them
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(page->busy());
    EXPECT_EQ(list->rowCount(), 0);
    ASSERT_TRUE(db.exec(QStringLiteral("commit")));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(told.isEmpty()) << told.join(" | ").toStdString();
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->cell(0, 0), QStringLiteral("c"));
    EXPECT_EQ(list->cell(1, 0), QStringLiteral("d"));
    const QList<ProxyEntry> stored = *Proxies::list(db);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[1].proxy, QStringLiteral("d"));

    // Shown again after the table changed elsewhere: the list shows the
    // table as it is now, longer or shorter.
    for (const auto &[change, rows] : std::vector<std::pair<QString, QStringList>>{
             {QStringLiteral("insert into proxies (proxy, port) values ('e', '1')"), {"c", "d", "e"}},
             {QStringLiteral("delete from proxies where proxy in ('c', 'd')"), {"e"}}}) {
        ASSERT_TRUE(db.exec(change));
        page->load();
        ASSERT_TRUE(settle());
        QStringList shown;
        for (int r = 0; r < list->rowCount(); ++r)
            shown << list->cell(r, 0);
        EXPECT_EQ(shown, rows) << change.toStdString();
    }
}

// A proxy whose line the import would skip is not exported; the user is told
// how many were left out, and the file imports back to the others.
TEST_F(AccountSettingsPageTest, ExportLeavesOutWhatTheFileCannotCarryAndSaysSo)
{
    ASSERT_TRUE(Proxies::addAll(db, {ProxyEntry{"10.0.0.1", "8080", "bob", "pa:ss", true},
                                     ProxyEntry{"10.0.0.2", "3128", "ann", "pw", true}}));
    ASSERT_TRUE(showAccount());
    const QString file = m_tmp.file(QStringLiteral("proxies.txt"));
    ASSERT_TRUE(exportAndWait(file));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("1 "))) << told[0].toStdString();
    page->clearProxies();
    ASSERT_TRUE(importAndWait(file));
    ASSERT_EQ(page->proxies().size(), 1);
    EXPECT_EQ(page->proxies()[0], (ProxyEntry{"10.0.0.2", "3128", "ann", "pw", true}));
    EXPECT_EQ(control<ListBox>("Listbox3")->rowCount(), 1);
}

// Right after a switch the list shows none of the previous account's
// proxies, and Export writes none of them: it waits for the shown account's
// own read, then writes that account's proxies only.
TEST_F(AccountSettingsPageTest, ASwitchEmptiesTheListAndExportWritesOnlyTheShownAccount)
{
    ASSERT_TRUE(Proxies::addAll(db, {ProxyEntry{"10.0.0.1", "8080", "bob", "s3cret", true}}));
    ASSERT_TRUE(showAccount());
    auto *list = control<ListBox>("Listbox3");
    ASSERT_EQ(list->rowCount(), 1);
    const std::unique_ptr<AccountSession> fay = openOther();
    ASSERT_TRUE(fay->isReady());

    page->accountSwitched(fay.get());
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_TRUE(page->proxies().isEmpty());
    const QString file = m_tmp.file(QStringLiteral("proxies.txt"));
    EXPECT_FALSE(page->exportFile(file));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(told, QStringList{Text::get(u"App.kList_still_loading")});

    QElapsedTimer waited;
    waited.start();
    while ((page->busy() || fay->writing()) && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->cell(0, 0), QStringLiteral("10.9.9.9"));
    ASSERT_TRUE(exportAndWait(file));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray contents = written.readAll();
    EXPECT_TRUE(contents.contains("10.9.9.9")) << contents.toStdString();
    EXPECT_FALSE(contents.contains("10.0.0.1")) << contents.toStdString();
    page->accountSwitched(nullptr);
}

// An import asked for just before the user shows another account is stored
// on the account it was asked on, whole; the other account's list shows none
// of it. What went wrong is told with the account's name: a file that cannot
// be read, a write the database refuses.
TEST_F(AccountSettingsPageTest, AnImportBeforeASwitchIsStoredOnItsOwnAccountAndItsFailureNamesIt)
{
    const QString good = m_tmp.file(QStringLiteral("good.txt"));
    {
        QFile file(good);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("10.0.0.1:8080\n10.0.0.2:3128:ann:pw\n");
    }
    const QString missing = m_tmp.file(QStringLiteral("missing.txt"));
    const QString refuse = QStringLiteral(
        "create trigger refuse before insert on proxies begin select raise(abort, 'refused'); end");
    struct Case
    {
        const char *name;
        QString file;
        bool refused;
        int stored;
        QString told; // the start of what is told
    };
    const Case cases[] = {
        {"stored", good, false, 2, QString()},
        {"file not read", missing, false, 0,
         QStringLiteral("erin: ") + Text::displayText(u"App.kFile_not_read")},
        {"write refused", good, true, 0,
         QStringLiteral("erin: ") + Text::displayText(u"App.kProxies_not_stored")},
    };
    const std::unique_ptr<AccountSession> fay = openOther();
    ASSERT_TRUE(fay->isReady());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        ASSERT_TRUE(Proxies::clear(db));
        if (c.refused) {
            ASSERT_TRUE(db.exec(refuse));
        }
        ASSERT_TRUE(showAccount());
        page->accountSwitched(shown.get());
        ASSERT_TRUE(settle());
        page->importFile(c.file);
        page->accountSwitched(fay.get()); // before the import's outcome comes back
        QElapsedTimer waited;
        waited.start();
        while ((page->busy() || shown->writing() || fay->writing()) && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_FALSE(page->busy());
        EXPECT_EQ(Proxies::list(db)->size(), c.stored);
        auto *list = control<ListBox>("Listbox3");
        ASSERT_EQ(list->rowCount(), 1);
        EXPECT_EQ(list->cell(0, 0), QStringLiteral("10.9.9.9"));
        if (c.told.isEmpty()) {
            EXPECT_TRUE(told.isEmpty()) << told.join(" | ").toStdString();
        } else {
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told[0].startsWith(c.told)) << told[0].toStdString();
        }
        if (c.refused) {
            ASSERT_TRUE(db.exec(QStringLiteral("drop trigger refuse")));
        }
    }
    page->accountSwitched(nullptr);
}

#include "pages/followlater.h"

#include "account/peoplelists.h"
#include "lists/userlistview.h"
#include "platform/widgets/picturebutton.h"
#include "text/catalogue.h"

#include <QFileInfo>

FollowLaterPage::FollowLaterPage(const PageSetup &setup)
    : PeopleListPage(setup, ListRole::FollowLater, "Follow Later")
{
    prepareList(QStringLiteral("flist"));
    build(rows());
    c.bind(controls());
    adoptList(c.userList);
    connect(c.importButton, &PictureButton::Action, this, &FollowLaterPage::importChosenFile);
    connect(c.removeAllButton, &PictureButton::Action, this, &FollowLaterPage::removeAll);
    connect(c.exportButton, &PictureButton::Action, this, [this] { exportList(); });
}

void FollowLaterPage::load()
{
    beginLoad();
    emptyList();
    if (!sessionToLoad())
        return;
    const std::optional<qint64> days = ageLimit();
    step<QStringList>(
        [days](Database &db) { return PeopleLists::followLaterStaleIds(db, days); },
        [this, days](const QStringList &staleIds) {
            refresh({.ids = staleIds, .numeric = true, .db = QStringLiteral("ids"), .deletebad = true},
                    [this, days](bool cancelled) { afterIdRefresh(days, cancelled); });
        });
}

void FollowLaterPage::afterIdRefresh(std::optional<qint64> days, bool cancelled)
{
    // A user who cancelled the refresh by id wants no second download: the
    // pass by screen name is skipped, and the list shows what is stored.
    // Only this load's own Cancel counts.
    if (cancelled) {
        fillQueue();
        return;
    }
    step<QStringList>([days](Database &db) { return PeopleLists::followLaterStaleNames(db, days); },
                      [this](const QStringList &staleNames) {
                          refresh({.ids = staleNames,
                                   .numeric = false,
                                   .db = QStringLiteral("ids"),
                                   .deletebad = true,
                                   .dbfield = QStringLiteral("txtid")},
                                  [this] { fillQueue(); });
                      });
}

void FollowLaterPage::fillQueue()
{
    // The queue is brought up to date on the ordered path: the missing
    // halves of its entries from the stored profiles, and the users the
    // account follows already out of it. The list reads it as it will be,
    // without waiting for that write.
    queueUpkeep(
        [](Database &db) -> DbStatus {
            if (DbResult<int> names = PeopleLists::backFillScreenNames(db); !names)
                return names.error();
            if (DbResult<int> ids = PeopleLists::backFillIds(db); !ids)
                return ids.error();
            return PeopleLists::markQueuedFollowed(db);
        },
        u"App.kList_upkeep_failed");
    fill([](Database &db, const SpareConnections &, const Profiles::ProfileVisitor &visit,
            const std::atomic_bool &stop) { return PeopleLists::readFollowLater(db, visit, &stop); });
}

void FollowLaterPage::importChosenFile()
{
    const QString path = askImportFile();
    if (!path.isEmpty())
        importFile(path);
}

void FollowLaterPage::importFile(const QString &path)
{
    const QString prefix = Text::get(u"Module1.Imported_from_file");
    const QString fileName = QFileInfo(path).fileName();
    // An id names its file right after the colon, a screen name after a
    // blank, as the queue's sources always did.
    const QString idSource = prefix + fileName;
    const QString nameSource = prefix + QLatin1Char(' ') + fileName;
    importList(
        path,
        [idSource, nameSource](Database &db, const std::vector<ListImports::User> &users,
                               ListImports::Counts &counts) {
            return PeopleLists::queueImported(db, users, idSource, nameSource, counts);
        },
        u"App.kImport_added_later", ImportReport::Refusals);
}

void FollowLaterPage::removeAll()
{
    if (!openSession())
        return;
    beginLoad();
    store<int>(
        [](Database &db) -> DbResult<int> {
            if (DbStatus st = PeopleLists::removeAllFollowLater(db); !st)
                return st.error();
            return 0;
        },
        [this](int) { emptyList(); }, u"App.kFollow_later_remove_failed");
}

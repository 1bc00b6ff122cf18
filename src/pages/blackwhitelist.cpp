/*
 * Runs the black-list or white-list page on top of PeopleListPage, with the list picked from the
 * page value through kindOf. Loading is a chain: the stale ids are refreshed first. byName then
 * refreshes the stale screen names, queues the back-fill of missing names and ids, and fills the
 * list from the stored profiles. Adding and clearing go through store on the account's ordered
 * path, then reload or empty the list. Import and export are handed to the base page.
 */
#include "pages/blackwhitelist.h"

#include "lists/userlistview.h"
#include "pages/navigation.h"
#include "pages/usernamefield.h"
#include "platform/database.h"
#include "platform/widgets/editmenu.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/textfield.h"
#include "text/catalogue.h"
#include "worker/accountsession.h"

namespace {

// The list of one page: the black list or the white list.
struct ListKind
{
    UserLists::Table table;
    const char *tableName;
    const char *listName; // the export's name, after the account's login
};

constexpr ListKind kBlack{UserLists::Table::Blacklist, "blacklist", "Blacklist"};
constexpr ListKind kWhite{UserLists::Table::Whitelist, "whitelist", "Whitelist"};

// Any page value other than the two list pages throws. The constructor calls this while building
// its base, so no page is built for another value.
const ListKind &kindOf(int page)
{
    if (page == Nav::BlackList)
        return kBlack;
    if (page == Nav::WhiteList)
        return kWhite;
    throw std::logic_error("not a black or white list page: " + std::to_string(page));
}

} // namespace

BlackWhiteListPage::BlackWhiteListPage(const PageSetup &setup)
    : PeopleListPage(setup, setup.value == Nav::WhiteList ? ListRole::Whitelist : ListRole::Blacklist,
                     kindOf(setup.value).listName),
      m_table(kindOf(setup.value).table)
{
    // adoptList takes c.userList, which bind fills, so build, bind and adoptList must keep this
    // order.
    prepareList(QStringLiteral("UserListView"));
    build(rows(value()));
    c.bind(controls(), value());
    adoptList(c.userList);
    connect(c.userNameField, &QLineEdit::textChanged, this, &BlackWhiteListPage::checkUserName);
    EditMenu::attach(c.userNameField);
    connect(c.addButton, &PictureButton::Action, this, &BlackWhiteListPage::addUser);
    connect(c.clearButton, &PictureButton::Action, this, &BlackWhiteListPage::clearList);
    connect(c.importButton, &PictureButton::Action, this, &BlackWhiteListPage::importUsers);
    connect(c.exportButton, &PictureButton::Action, this, &BlackWhiteListPage::exportUsers);
}

void BlackWhiteListPage::load()
{
    if (!sessionToLoad())
        return;
    beginLoad();
    emptyList();
    const UserLists::Table table = m_table;
    const QString name = QString::fromLatin1(kindOf(value()).tableName);
    const std::optional<qint64> limit = ageLimit();
    // No age limit gives an empty text; a limit of 30 gives "30".
    const QString days = limit ? QString::number(*limit) : QString();
    // By id: refresh (entries the service does not know go), then the names
    // from the stored profiles; by name: the same, then the ids; then the list.
    step<QStringList>([table, days](Database &db) { return UserLists::staleIds(db, table, days); },
                      [=, this](const QStringList &ids) {
                          // byName runs only after the refresh by id has finished.
                          refresh({ids, true, name, true, QStringLiteral("id")}, [=, this] { byName(); });
                      });
}

void BlackWhiteListPage::byName()
{
    const UserLists::Table table = m_table;
    const QString name = QString::fromLatin1(kindOf(value()).tableName);
    const std::optional<qint64> limit = ageLimit();
    const QString days = limit ? QString::number(*limit) : QString();
    step<QStringList>([table, days](Database &db) { return UserLists::staleScreenNames(db, table, days); },
                      [=, this](const QStringList &names) {
                          refresh({names, false, name, true, QStringLiteral("txtid")}, [=, this] {
                              // The missing halves of the entries are stored on the
                              // ordered path; the list reads them as they will be, without
                              // waiting for that write.
                              queueUpkeep(
                                  [table](Database &db) {
                                      // The names are filled first; a failure stops there and the
                                      // ids are not filled.
                                      if (DbStatus st = UserLists::backFillScreenNames(db, table); !st)
                                          return st;
                                      return UserLists::backFillIds(db, table);
                                  },
                                  u"App.kList_upkeep_failed");
                              fill([table](Database &db, const SpareConnections &,
                                           const Profiles::ProfileVisitor &visit,
                                           const std::atomic_bool &stop) {
                                  // The reader gets the stop flag so a read can end early.
                                  return UserLists::readProfiles(db, table, visit, &stop);
                              });
                          });
                      });
}

void BlackWhiteListPage::checkUserName()
{
    checkUserNameField(*c.userNameField);
}

void BlackWhiteListPage::addUser()
{
    const QString name = c.userNameField->text().trimmed();
    // A name of only spaces trims to empty and adds nothing, as does a press with no open session.
    if (!openSession() || name.isEmpty())
        return;
    // Stored on the account's ordered path: a database the worker holds
    // locked is waited for there, not on the GUI thread, and a switch meanwhile
    // does not drop it.
    enum Added { Stored, Listed };
    beginLoad();
    const UserLists::Table table = m_table;
    store<int>(
        [table, name](Database &db) -> DbResult<int> {
            const DbStatus st = UserLists::addEntry(db, table, name, QString());
            if (st)
                return int(Stored);
            // Only the table's refusal of a duplicate means the user is listed.
            if (st.error().isDuplicate())
                return int(Listed);
            return st.error();
        },
        [this, name](int added) {
            // A user already listed is told so, and the list is not reloaded.
            if (added == Listed) {
                tell(Text::get(u"Module1.This_user_is_already_in"));
                return;
            }
            // The field is cleared only if it still holds the added name. For example, if the user
            // added alice and then typed bob meanwhile, bob stays.
            if (c.userNameField->text().trimmed() == name)
                c.userNameField->clear();
            load();
        },
        u"App.kList_add_failed");
}

void BlackWhiteListPage::clearList()
{
    if (!openSession())
        return;
    beginLoad();
    const UserLists::Table table = m_table;
    store<int>(
        [table](Database &db) -> DbResult<int> {
            if (DbStatus st = UserLists::clear(db, table); !st)
                return st.error();
            return 0;
        },
        [this](int) { emptyList(); }, u"App.kList_clear_failed");
}

void BlackWhiteListPage::importUsers()
{
    const QString path = askImportFile();
    if (!path.isEmpty())
        importFile(path);
}

void BlackWhiteListPage::importFile(const QString &path)
{
    const UserLists::Table table = m_table;
    importList(
        path,
        [table](Database &db, const std::vector<ListImports::User> &users, ListImports::Counts &counts) {
            return UserLists::importEntries(db, table, users, counts);
        },
        u"App.kImport_added_list", ImportReport::Counts);
}

void BlackWhiteListPage::exportUsers()
{
    exportList();
}

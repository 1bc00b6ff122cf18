#include "pages/blackwhitelist.h"

#include "lists/userlistview.h"
#include "pages/usernamefield.h"
#include "pages/navigation.h"
#include "platform/database.h"
#include "platform/widgets/editmenu.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/textfield.h"
#include "text/catalogue.h"
#include "worker/accountsession.h"


namespace {

// The names of one page's controls: the Black List page's, or their twins.
struct ListControls
{
    UserLists::Table table;
    const char *tableName;
    const char *help, *list, *field, *add, *clear, *import, *exportButton;
    const char *listName; // the export's name, after the account's login
};

// clang-format off
constexpr ListControls kBlack{UserLists::Table::Blacklist, "blacklist", "Canvas41", "rlist1", "TextField94",
                              "PictureButton151", "PictureButton66", "PictureButton81", "PictureButton137", "Blacklist"};
constexpr ListControls kWhite{UserLists::Table::Whitelist, "whitelist", "Canvas42", "rlist2", "TextField95",
                              "PictureButton152", "PictureButton65", "PictureButton82", "PictureButton138", "Whitelist"};
// clang-format on

const ListControls &controlsOf(int page)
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
                     controlsOf(setup.value).listName),
      m_table(controlsOf(setup.value).table)
{
    const ListControls &n = controlsOf(value());
    prepareList(QStringLiteral("UserListView"));
    build(rows(value()));
    ControlBinder binder(controls());
    UserListView *view = nullptr;
    binder.take(view, n.list);
    adoptList(view);
    binder.take(c.Canvas41, n.help);
    binder.take(c.TextField94, n.field);
    binder.take(c.PictureButton151, n.add);
    binder.take(c.PictureButton66, n.clear);
    binder.take(c.PictureButton81, n.import);
    binder.take(c.PictureButton137, n.exportButton);
    connect(c.TextField94, &QLineEdit::textChanged, this, &BlackWhiteListPage::TextField94_TextChange);
    EditMenu::attach(c.TextField94);
    connect(c.PictureButton151, &PictureButton::Action, this, &BlackWhiteListPage::PictureButton151_Action);
    connect(c.PictureButton66, &PictureButton::Action, this, &BlackWhiteListPage::PictureButton66_Action);
    connect(c.PictureButton81, &PictureButton::Action, this, &BlackWhiteListPage::PictureButton81_Action);
    connect(c.PictureButton137, &PictureButton::Action, this, &BlackWhiteListPage::PictureButton137_Action);
}

void BlackWhiteListPage::load()
{
    if (!openSession())
        return;
    beginLoad();
    emptyList();
    const UserLists::Table table = m_table;
    const QString name = QString::fromLatin1(controlsOf(value()).tableName);
    const std::optional<qint64> limit = ageLimit();
    const QString days = limit ? QString::number(*limit) : QString();
    // By id: refresh (entries the service does not know go), then the names
    // from the stored profiles; by name: the same, then the ids; then the list.
    step<QStringList>([table, days](Database &db) { return UserLists::staleIds(db, table, days); },
                      [=, this](const QStringList &ids) {
                          refresh({ids, true, name, true, QStringLiteral("id")}, [=, this] { byName(); });
                      });
}

void BlackWhiteListPage::byName()
{
    const UserLists::Table table = m_table;
    const QString name = QString::fromLatin1(controlsOf(value()).tableName);
    const std::optional<qint64> limit = ageLimit();
    const QString days = limit ? QString::number(*limit) : QString();
    step<QStringList>(
        [table, days](Database &db) -> DbResult<QStringList> {
            if (DbStatus st = UserLists::backFillScreenNames(db, table); !st)
                return st.error();
            return UserLists::staleScreenNames(db, table, days);
        },
        [=, this](const QStringList &names) {
            refresh({names, false, name, true, QStringLiteral("txtid")}, [=, this] {
                fill([table](Database &db, const Profiles::ProfileVisitor &visit, const std::atomic_bool &stop) {
                    if (DbStatus st = UserLists::backFillIds(db, table); !st)
                        return st;
                    return UserLists::readProfiles(db, table, visit, &stop);
                });
            });
        });
}

void BlackWhiteListPage::TextField94_TextChange()
{
    checkUserNameField(*c.TextField94, [this](const QString &text) { tell(text); });
}

void BlackWhiteListPage::PictureButton151_Action()
{
    const QString name = c.TextField94->text().trimmed();
    if (!openSession() || name.isEmpty())
        return;
    // Stored on a connection of its own: a database the worker holds locked
    // is waited for there, not on the GUI thread.
    enum Added { Stored, Listed };
    beginLoad();
    const UserLists::Table table = m_table;
    step<int>(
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
            if (added == Listed) {
                tell(Text::get(u"Module1.This_user_is_already_in"));
                return;
            }
            if (c.TextField94->text().trimmed() == name)
                c.TextField94->clear();
            load();
        });
}

void BlackWhiteListPage::PictureButton66_Action()
{
    if (!openSession())
        return;
    beginLoad();
    const UserLists::Table table = m_table;
    step<int>(
        [table](Database &db) -> DbResult<int> {
            if (DbStatus st = UserLists::clear(db, table); !st)
                return st.error();
            return 0;
        },
        [this](int) { emptyList(); });
}

void BlackWhiteListPage::PictureButton81_Action()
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
        u"App.kList_import_counts");
}

void BlackWhiteListPage::PictureButton137_Action()
{
    exportList();
}

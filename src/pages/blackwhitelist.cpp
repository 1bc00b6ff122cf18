#include "pages/blackwhitelist.h"

#include "csv/listimport.h"
#include "lists/userlistview.h"
#include "pages/usernamefield.h"
#include "pages/navigation.h"
#include "platform/database.h"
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
    AccountSession *shown = openSession();
    const QString name = c.TextField94->text().trimmed();
    if (!shown || name.isEmpty())
        return;
    const DbStatus st = UserLists::addEntry(shown->db(), m_table, name, QString());
    if (!st) {
        // Only the table's refusal of a duplicate means the user is listed.
        if (st.error().isDuplicate())
            tell(Text::get(u"Module1.This_user_is_already_in"));
        else
            showFailure(st.error());
        return;
    }
    c.TextField94->clear();
    load();
}

void BlackWhiteListPage::PictureButton66_Action()
{
    AccountSession *shown = openSession();
    if (!shown)
        return;
    if (DbStatus st = UserLists::clear(shown->db(), m_table); !st)
        return showFailure(st.error());
    beginLoad();
    emptyList();
}

void BlackWhiteListPage::PictureButton81_Action()
{
    const QString path = askImportFile();
    if (!path.isEmpty())
        importFile(path);
}

bool BlackWhiteListPage::importFile(const QString &path)
{
    if (!openSession())
        return false;
    ImportedList imported;
    QString error;
    if (!readImportListFile(path, &imported, &error)) {
        tell(Text::get(u"App.kFile_not_read") + u' ' + error);
        return false;
    }
    // Stored on a connection of its own: a locked database waits there, not
    // on the GUI thread.
    beginLoad();
    const UserLists::Table table = m_table;
    step<QStringList>(
        [table, imported](Database &db) -> DbResult<QStringList> {
            const DbResult<UserLists::ImportCount> stored =
                UserLists::importEntries(db, table, imported.values, imported.numeric);
            if (!stored.ok())
                return stored.error();
            return QStringList();
        },
        [this](const QStringList &) { load(); });
    return true;
}

void BlackWhiteListPage::PictureButton137_Action()
{
    exportList();
}

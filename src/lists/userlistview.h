#pragma once
#include "account/profiles.h"
#include "lists/listrole.h"
#include "lists/rowactions.h"
#include "lists/userlistcore.h"
#include "platform/task.h"
#include "platform/widgets/layoutbuilder.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

class GlobalSettings;
class PictureFetcher;
class QComboBox;
class QLabel;
class QScrollBar;

class UserRowCard;
struct UserRecord;

// A user list on a page: a header with the Display and Order By menus and the
// number of users, and a column of row cards beside a scroll bar. It shows
// any number of users through a pool of 15 cards reused while scrolling; only
// the cards that fit are shown, and a card is made the first time it is (or,
// while a load reads, ahead of its first rows).
//
// One class serves every list; its role (ListRole) decides which buttons the
// cards show and what they do. The pages that show lists use it so:
//
//     auto *list = new UserListView(ListRole::FollowLater, page);
//     list->setAccount(account);        // null: no account shown, buttons do nothing
//     list->setPictureFetcher(fetcher); // the program's one fetcher; null: placeholders only
//     list->setPictureSwitch(settings); // the program's settings; null: pictures on
//     list->load([login](const Profiles::ProfileVisitor &visit, const std::atomic_bool &stop) {
//         Database db;
//         if (DbStatus st = AccountDb::openConnection(db, login); !st)
//             return st;
//         return Profiles::readUserinfo(db, visit, &stop);
//     });
//
// load() empties the list, puts the Order By menu back to its first row and
// runs the reader as a Task (setTaskList()); the rows reach the list in batches
// (the user may scroll, sort and press buttons meanwhile) and loadFinished()
// follows. A headed reader shows a screenful from a quick statement first,
// while its full statement still runs. A later load() or Removeall() drops the batches of an earlier one.
// setRecords() fills the list at once from records in memory. Choosing an
// order sorts a list of up to UserListCore::kSortInPlaceLimit users at once
// and a longer one on a task (the Order By menu shows the new order at once,
// the cards when the sort is back; core().sorting() says it is under way).
// An emptied list's records are freed on a task too. records()
// hands the users, in display order, to the CSV export.
//
// The scroll bar's value is the cursor (the user on the top card), or the
// bar's maximum while the cursor lies past it: the down arrow goes on until
// the top card shows the third user from the end, past the bar's end when
// more than three cards fit. Every redraw keeps the bar's value so (a new
// range, users arrived or gone, a resize). A redraw whose range no longer
// reaches the bar's value (users removed near the end, a taller list) brings
// the bar to its new end and the cursor with it, however the cursor got
// there, so the cards that fit show the last users. A step at its limit
// (the wheel at the bar's end, the down arrow at its own) changes nothing.
//
// Pictures follow the setting `loadimages` of the settings model it is given
// (setPictureSwitch): off, every card shows the placeholder; turning it off
// or on changes the shown cards at once.
//
// Row buttons run their statements through runRowAction() with the account
// given; the card's buttons are greyed while they are on their way (a second
// press would act again). Then the user leaves the list by identity (the
// record the card shows), or the card's buttons are greyed, as the role
// says. A failed statement keeps the card, gives its buttons back and shows
// the database's message.
//
// Thread: GUI thread only.
class UserListView final : public QWidget
{
    Q_OBJECT
public:
    using Reader =
        std::function<DbStatus(const Profiles::ProfileVisitor &visit, const std::atomic_bool &stop)>;
    // A reader that hands the list's first rows (at most kFirstBatch, read
    // without waiting for the whole list) to `head`, then every row of the
    // list, the first ones again, in the same order to `all`.
    using HeadedReader =
        std::function<DbStatus(const Profiles::ProfileVisitor &head, const Profiles::ProfileVisitor &all,
                               const std::atomic_bool &stop)>;
    using Opener = std::function<void(const QUrl &)>;

    explicit UserListView(ListRole role, QWidget *parent = nullptr);
    // What its table (userListViewLayout) is laid out in.
    static constexpr QSize kDesignSize{575, 339};
    ~UserListView() override;
    // Rows a load hands to the GUI thread at a time; the first batch is one
    // screenful, so that the list shows before the rest is read.
    static constexpr int kBatch = 2000;
    static constexpr int kFirstBatch = UserListCore::kPoolSize;
    // How long one turn of the event loop appends arrived batches at most.
    static constexpr int kFillStepMs = 6;

    ListRole role() const { return m_role; }
    void setAccount(ListAccount *account) { m_account = account; }
    ListAccount *account() const { return m_account; }
    void setPictureFetcher(PictureFetcher *fetcher);
    // The settings whose `loadimages` the pictures follow (null: shown).
    void setPictureSwitch(const GlobalSettings *settings);
    // The task list that runs the list's loads (the main window's, which
    // stops and joins them at shutdown); without one the list keeps its own.
    void setTaskList(TaskList *tasks) { m_tasks = tasks; }
    // How addresses open (the default browser unless set).
    void setOpener(Opener opener);

    // Filling.
    void load(Reader reader);
    // A load that shows the first rows as soon as `head` has them; the rows
    // of `all` that the list shows already are not added again. Should `all`
    // begin otherwise than `head` did (or end before all of them), the first
    // rows from the first that differs leave the list and `all` goes on from
    // there. A reader that gives no row to `all` leaves the first rows shown
    // (a load that ends after its head).
    void load(HeadedReader reader);
    void setRecords(std::vector<ItemPtr> records);
    void AddItem(const itemdata::Columns &columns) { m_core.AddItem(columns); }
    void Removeall();
    bool loading() const { return m_core.filling(); }

    // Redraws the cards from the scroll position.
    void listupdate();

    QList<UserRecord> records() const;
    int count() const { return m_core.count(); }
    const UserListCore &core() const { return m_core; }

    // The controls, for tests and pages.
    const ControlMap &controls() const { return m_controls; }
    // Card `j` of the pool (0 to 14), made on first use: the list makes only
    // the cards it shows (those that fit, ahead, while a load reads). The
    // const form gives null for a card not made yet.
    UserRowCard *card(int j);
    const UserRowCard *card(int j) const { return m_cards[size_t(j)]; }
    QScrollBar *scrollBar() const { return c.scrollBar; }
    QComboBox *orderMenu() const { return c.orderMenu; }
    QComboBox *displayMenu() const { return c.displayMenu; }
    QLabel *countLabel() const { return c.countLabel; }
    // The cards that fit the list's height now.
    int fittingRows() const { return UserListCore::fittingRows(height()); }
    // A picture-hold-off tick, as the list's timer gives every 100 ms.
    void tick();

signals:
    void loadFinished(const DbStatus &status);
    void rowActed(RowButton button, const ItemPtr &user);
    void actionFailed(const QString &message);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class TaskList;
    void scrolled(int value);
    void syncScrollBar();
    void pressed(UserRowCard *card, RowButton button);
    // Which of a card's buttons are enabled (a button the role lacks: false).
    using ButtonStates = std::array<bool, kRowButtonCount>;
    static ButtonStates buttonStates(const UserRowCard *card);
    static void setButtonsEnabled(UserRowCard *card, const ButtonStates &states);
    // What a row button's statements did to `user`, once they are stored.
    void acted(const ItemPtr &user, RowButton button, const RowActionResult &result);
    void showPicture(UserRowCard *card);
    void requestPictures();
    // The profile-picture setting changed: the shown cards follow at once.
    void picturesSwitched();
    bool picturesOn() const;
    void pictureReady(const QString &id, const QImage &picture);
    // A batch of the load `token`; `withdrawn` (records of an earlier batch)
    // leave the list as it is appended; `room` as for UserListCore::appendFill().
    void batchArrived(quint64 token, std::vector<ItemPtr> batch, const std::vector<ItemPtr> &withdrawn,
                      std::vector<ItemPtr> room);
    // Appends queued batches for up to kFillStepMs, then redraws once; runs
    // again on a later turn of the event loop while batches wait, and ends
    // the fill after the last one.
    void appendArrived();
    // Makes the first card not made yet of the `rows` first ones that fit;
    // false when they are all made.
    bool makeCardAhead(int rows);
    // Makes those that fit, one per turn of the event loop.
    void makeCardsAhead();
    void loadEnded(quint64 token, const DbStatus &status);
    // The Order By row chose `order`: a long list is sorted on a task, a
    // short one at once.
    void chooseOrder(SortOrder order);
    void startSort(SortOrder order);
    // Frees the records the list dropped: a long list's on a task.
    void dispose();
    TaskList &taskList();

    ListRole m_role;
    UserListCore m_core;
    ListAccount *m_account = nullptr;
    QPointer<PictureFetcher> m_fetcher;
    QPointer<const GlobalSettings> m_settings;
    Opener m_opener;
    ControlMap m_controls;
    struct Controls
    {
        QWidget *cardCanvas = nullptr; // the cards lie on it
        QScrollBar *scrollBar = nullptr;
        QLabel *countLabel = nullptr; // the number of users
        QComboBox *orderMenu = nullptr;
        QComboBox *displayMenu = nullptr;
        void bind(const ControlMap &map); // userlistview_layout.cpp
    } c;
    QTimer m_timer;
    bool m_loadimages = true; // the setting the shown pictures follow, as last seen
    std::array<UserRowCard *, UserListCore::kPoolSize> m_cards{}; // null until made (card())
    std::array<bool, UserListCore::kPoolSize> m_wantsPicture{};
    // The users whose row-button write is on its way, with their card's
    // buttons as they were before the press (greyed until it ends).
    std::map<const itemdata *, ButtonStates> m_acting;
    QPointer<TaskList> m_tasks;
    // The list's own loads, under a name no other list shares.
    const QString m_slot;
    bool m_redrawing = false;
    bool m_appendPending = false; // appendArrived() is due
    // The end of the fill whose batches still wait (its token and status).
    std::optional<std::pair<quint64, DbStatus>> m_fillEnd;
};

// The control table of a list of `role` (list coordinates, design size 575 x
// 339); its rows are the tab order.
std::vector<ControlRow> userListViewLayout(ListRole role);

#include "lists/userlistview.h"

#include "lists/picturefetcher.h"
#include "lists/userrowcard.h"
#include "platform/task.h"
#include "platform/uibridge.h"
#include "platform/usermessages.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/pictures.h"
#include "store/globalsettings.h"
#include "text/catalogue.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

UserListView::UserListView(ListRole role, QWidget *parent)
    : QWidget(parent), m_role(role), m_opener([](const QUrl &url) { QDesktopServices::openUrl(url); }),
      m_controls(this, kDesignSize), m_slot(QStringLiteral("user list %1").arg(quintptr(this), 0, 16))
{
    setObjectName(QString::fromLatin1(roleTraits(role).cardClass)
                      .replace(QStringLiteral("item"), QStringLiteral("list")));
    setFocusPolicy(Qt::NoFocus);
    m_controls.setTextResolver([](const QString &key) { return Text::get(key); });
    m_controls.addFactory(QStringLiteral("ScrollBar"),
                          [](QWidget *p) { return new QScrollBar(Qt::Vertical, p); });
    const std::vector<ControlRow> rows = userListViewLayout(role);
    m_controls.build(rows);
    c.bind(m_controls);
    c.cardCanvas->setFocusPolicy(Qt::StrongFocus);
    c.scrollBar->setRange(0, 100);
    c.scrollBar->setSingleStep(1);
    c.scrollBar->setPageStep(20);
    c.scrollBar->setTracking(true);
    c.scrollBar->setFocusPolicy(Qt::NoFocus);

    connect(c.scrollBar, &QScrollBar::valueChanged, this, &UserListView::scrolled);
    connect(c.orderMenu, &QComboBox::currentIndexChanged, this, [this](int row) {
        chooseOrder(row >= 0 && row < kSortOrderCount ? SortOrder(row) : SortOrder::None);
    });
    connect(c.displayMenu, &QComboBox::currentIndexChanged, this, [this](int row) {
        m_core.setDisplayMode(row);
        listupdate();
    });
    m_timer.setInterval(UserListCore::kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &UserListView::tick);
    m_timer.start();
}

UserRowCard *UserListView::card(int j)
{
    UserRowCard *&slot = m_cards[size_t(j)];
    if (slot)
        return slot;
    // Made on first use: a page's first open builds only the cards its list
    // shows (a dozen cards more would take most of the page's making).
    auto *made = new UserRowCard(m_role, c.cardCanvas);
    made->setObjectName(made->objectName() + QString::number(j));
    made->setGeometry(0, j * UserListCore::kCardHeight, c.cardCanvas->width(), UserListCore::kCardHeight);
    made->setOpener([this](const QUrl &url) {
        if (m_opener)
            m_opener(url);
    });
    connect(made, &UserRowCard::buttonPressed, this, [this, made](RowButton b) { pressed(made, b); });
    made->hide(); // until a redraw gives it a user
    slot = made;
    return made;
}

void UserListView::setPictureSwitch(const GlobalSettings *settings)
{
    if (m_settings)
        disconnect(m_settings, nullptr, this, nullptr);
    m_settings = settings;
    if (settings)
        connect(settings, &GlobalSettings::changed, this, &UserListView::picturesSwitched);
    picturesSwitched();
}

bool UserListView::picturesOn() const
{
    return !m_settings || m_settings->loadimages();
}

void UserListView::picturesSwitched()
{
    const bool on = picturesOn();
    if (on == m_loadimages)
        return;
    m_loadimages = on;
    // Only the pictures change: the cards, the scroll position and the
    // keyboard focus stay as they are.
    for (UserRowCard *card : m_cards)
        if (card && !card->isHidden() && card->data())
            showPicture(card);
    if (m_core.loaddelay() == 0)
        requestPictures();
}

UserListView::~UserListView()
{
    if (m_tasks) {
        m_tasks->stop(m_slot);
        m_tasks->stop(m_slot + QStringLiteral(" sort"));
    }
}

void UserListView::setPictureFetcher(PictureFetcher *fetcher)
{
    if (m_fetcher)
        disconnect(m_fetcher, nullptr, this, nullptr);
    m_fetcher = fetcher;
    if (fetcher)
        connect(fetcher, &PictureFetcher::pictureReady, this, &UserListView::pictureReady);
}

void UserListView::setOpener(Opener opener)
{
    m_opener = std::move(opener);
}

TaskList &UserListView::taskList()
{
    if (!m_tasks)
        m_tasks = new TaskList(this);
    return *m_tasks;
}

void UserListView::load(Reader reader)
{
    load(HeadedReader(
        [reader = std::move(reader)](const Profiles::ProfileVisitor &, const Profiles::ProfileVisitor &all,
                                     const std::atomic_bool &stop) { return reader(all, stop); }));
}

void UserListView::load(HeadedReader reader)
{
    taskList();
    const quint64 token = m_core.beginFill();
    dispose();
    {
        const QSignalBlocker block(c.orderMenu);
        c.orderMenu->setCurrentIndex(0);
    }
    m_core.resetOrder();
    syncScrollBar();
    listupdate();
    // The reader runs on the task's thread and posts its rows in batches; a
    // newer load overtakes this one (same slot), and its batches are dropped
    // by the token.
    const QPointer<QObject> context(this);
    const QPointer<UserListView> self(this);
    m_tasks->start(
        m_slot, this,
        [reader = std::move(reader), context, self, token](Task &task) {
            using Batch = std::vector<ItemPtr>;
            auto batch = std::make_shared<Batch>();
            auto withdrawn = std::make_shared<Batch>();
            int limit = kFirstBatch;
            // The rows posted so far, and the room the list has for them as
            // it grows its array (by doubling, as UserListCore does): when a
            // batch needs more, the larger array is made and touched here.
            size_t posted = 0, listRoom = 0;
            auto flush = [&] {
                if (batch->empty() && withdrawn->empty())
                    return;
                auto room = std::make_shared<Batch>();
                posted += batch->size();
                if (posted > listRoom) {
                    listRoom = std::max(posted, 2 * listRoom);
                    room->resize(listRoom);
                    room->clear();
                }
                UiBridge::post(context, [self, token, batch, withdrawn, room] {
                    if (self)
                        self->batchArrived(token, std::move(*batch), *withdrawn, std::move(*room));
                });
                batch = std::make_shared<Batch>();
                withdrawn = std::make_shared<Batch>();
                limit = kBatch;
            };
            auto add = [&](ItemPtr item) {
                batch->push_back(std::move(item));
                if (int(batch->size()) >= limit)
                    flush();
            };
            // The first rows as the head gave them (the list shows them),
            // and how many of them the full read has given again so far.
            std::vector<std::pair<Profiles::PackedProfile, ItemPtr>> first;
            // The fill's records and their texts, in memory of their own that
            // is given back once the last of them is gone.
            const auto arena = std::make_shared<MemoryArena>();
            size_t matched = 0;
            bool fullBegun = false;
            // The first rows from `from` on leave the list: the full read
            // does not give them there.
            auto withdraw = [&](size_t from) {
                for (size_t i = from; i < first.size(); ++i)
                    withdrawn->push_back(first[i].second);
                first.clear();
                matched = 0;
            };
            const DbStatus status = reader(
                [&](Profiles::PackedProfile &&row) {
                    if (fullBegun || first.size() >= size_t(kFirstBatch))
                        return;
                    ItemPtr item = makeItem(row, arena);
                    first.emplace_back(std::move(row), item);
                    add(std::move(item));
                },
                [&](Profiles::PackedProfile &&row) {
                    if (!fullBegun) {
                        fullBegun = true;
                        flush(); // a head shorter than a screenful
                    }
                    if (matched < first.size()) {
                        const Profiles::PackedProfile &shown = first[matched].first;
                        if (row.text == shown.text && row.ends == shown.ends) {
                            ++matched;
                            return;
                        }
                        withdraw(matched);
                    }
                    add(makeItem(row, arena));
                },
                task.stopFlag());
            // A full read that ended before giving every first row again (a
            // reader that stops before its full read leaves them shown).
            if (fullBegun && matched < first.size())
                withdraw(matched);
            flush();
            return status;
        },
        [this, token](DbStatus status) { loadEnded(token, status); });
    // While the reader reads, the cards that will show its first rows are
    // made, one per turn of the event loop: made all at once with the first
    // rows, they would hold the window for longer than a frame.
    QTimer::singleShot(0, this, &UserListView::makeCardsAhead);
}

bool UserListView::makeCardAhead(int rows)
{
    const int wanted = std::min({fittingRows(), rows, int(UserListCore::kPoolSize)});
    for (int j = 0; j < wanted; ++j) {
        if (!m_cards[size_t(j)]) {
            card(j)->ensurePolished();
            return true;
        }
    }
    return false;
}

void UserListView::makeCardsAhead()
{
    if (makeCardAhead(UserListCore::kPoolSize))
        QTimer::singleShot(0, this, &UserListView::makeCardsAhead);
}

void UserListView::batchArrived(quint64 token, std::vector<ItemPtr> batch,
                                const std::vector<ItemPtr> &withdrawn, std::vector<ItemPtr> room)
{
    // Batches that queued up while the window was busy arrive back to back;
    // they are appended on the following turns of the event loop, a few at a
    // time, with the window's other events in between.
    if (!m_core.queueFill(token, std::move(batch), withdrawn, std::move(room)) || m_appendPending)
        return;
    m_appendPending = true;
    QTimer::singleShot(0, this, &UserListView::appendArrived);
}

void UserListView::appendArrived()
{
    // The first rows wait for the cards that show them, made one per turn
    // (a few milliseconds each) rather than all in the turn that shows them.
    if (m_core.count() == 0 && makeCardAhead(int(m_core.nextQueuedSize()))) {
        QTimer::singleShot(0, this, &UserListView::appendArrived);
        return;
    }
    m_appendPending = false;
    QElapsedTimer spent;
    spent.start();
    bool appended = false;
    while (spent.elapsed() < kFillStepMs && m_core.appendQueued())
        appended = true;
    if (appended)
        listupdate();
    if (m_core.hasQueued()) {
        m_appendPending = true;
        QTimer::singleShot(0, this, &UserListView::appendArrived);
    } else if (m_fillEnd) {
        const auto [token, status] = *std::exchange(m_fillEnd, std::nullopt);
        loadEnded(token, status);
    }
}

void UserListView::loadEnded(quint64 token, const DbStatus &status)
{
    if (m_core.hasQueued()) {
        m_fillEnd.emplace(token, status);
        return;
    }
    if (!m_core.endFill(token))
        return;
    if (status && m_account)
        m_account->listLoaded();
    emit loadFinished(status);
}

void UserListView::setRecords(std::vector<ItemPtr> records)
{
    if (m_tasks)
        m_tasks->stop(m_slot);
    m_core.setRecords(std::move(records));
    dispose();
    listupdate();
}

void UserListView::Removeall()
{
    if (m_tasks)
        m_tasks->stop(m_slot);
    m_core.Removeall();
    dispose();
    syncScrollBar();
}

void UserListView::dispose()
{
    std::vector<ItemPtr> dropped = m_core.takeDropped();
    if (dropped.size() < size_t(kBatch))
        return; // freed here, at once
    // Freed on a task: the records the cards still show live on in them.
    taskList().start(
        QString(), nullptr,
        [dropped = std::move(dropped)](Task &) mutable {
            dropped.clear();
            dropped.shrink_to_fit();
        },
        [] {});
}

void UserListView::chooseOrder(SortOrder order)
{
    if (order == SortOrder::None || m_core.count() <= UserListCore::kSortInPlaceLimit) {
        m_core.setOrder(order);
        listupdate();
        return;
    }
    startSort(order);
}

void UserListView::startSort(SortOrder order)
{
    UserListCore::SortRequest request = m_core.requestSort(order);
    // The task lets go of the records as soon as it has their order, before
    // its result is posted: the list then puts them in order in place. The
    // result reaches the list unless a newer sort, fill or emptying came since.
    taskList().start(
        m_slot + QStringLiteral(" sort"), this,
        [records = std::move(request.records), order](Task &) mutable {
            std::vector<quint32> permutation = sortPermutation(records.records(), order);
            records.release();
            return permutation;
        },
        [this, token = request.token, order](const std::vector<quint32> &permutation) {
            switch (m_core.applySort(token, permutation)) {
            case UserListCore::SortResult::Applied:
                listupdate();
                break;
            case UserListCore::SortResult::Again:
                startSort(order);
                break;
            case UserListCore::SortResult::Dropped:
                break;
            }
        });
}

QList<UserRecord> UserListView::records() const
{
    QList<UserRecord> out;
    out.reserve(m_core.count());
    for (const ItemPtr &item : m_core.tidata())
        out.append(item->toUserRecord());
    return out;
}

void UserListView::scrolled(int value)
{
    m_core.holdOff();
    m_core.setCursor(value);
    listupdate();
}

// Writes the cursor into the scroll bar; a value that changes runs the
// scroll bar's own handling (hold-off and redraw), as the user's would.
void UserListView::syncScrollBar()
{
    c.scrollBar->setValue(m_core.cursor());
}

void UserListView::listupdate()
{
    if (m_redrawing)
        return;
    m_redrawing = true;
    const int fitting = fittingRows();
    const int maximum = m_core.scrollMaximum(fitting);
    // The bar keeps its value within its new range: a value past the new
    // end (a taller list, users gone) comes back to it, and the cursor with
    // it, as with any move of the bar. The bar stands at its old end while
    // the down arrow has taken the cursor past it; that place stays as long
    // as the new range still reaches the bar.
    if (c.scrollBar->value() > maximum && m_core.cursor() > maximum) {
        m_core.holdOff();
        m_core.setCursor(maximum);
    }
    // Nor does the top card stay past the furthest place the keys reach.
    if (const int furthest = m_core.furthestCursor(fitting); m_core.cursor() > furthest) {
        m_core.holdOff();
        m_core.setCursor(furthest);
    }
    {
        // The bar shows the cursor, or its end while the cursor is past it.
        // Its value follows every new range here: a value left behind (the
        // bar clamped it to a shorter range, or a longer one kept it) would
        // read as a move at the next step's write of the cursor, and pull
        // the cursor back.
        const QSignalBlocker block(c.scrollBar);
        c.scrollBar->setMaximum(maximum);
        c.scrollBar->setValue(qMin(m_core.cursor(), maximum));
    }
    for (int j = 0; j < UserListCore::kPoolSize; ++j) {
        const int i = m_core.indexForCard(j, fitting);
        if (i < 0) {
            if (UserRowCard *unused = m_cards[size_t(j)]) {
                unused->hide();
                // A record kept by a hidden card would keep its whole fill's
                // memory (an emptied list of 100,000 users) until the card
                // shows another.
                unused->fill(nullptr, -1, m_core.displayMode());
            }
            m_wantsPicture[size_t(j)] = false;
            continue;
        }
        UserRowCard *card = this->card(j);
        const ItemPtr user = m_core.at(i);
        card->fill(user, i, m_core.displayMode());
        lookUpGreyedButtons(m_role, *user, m_account, card,
                            [card, user](const std::vector<RowButton> &greyed) {
                                // The card may show another user by the time the look-up ends.
                                if (card->data() == user)
                                    for (const RowButton b : greyed)
                                        card->setButtonEnabled(b, false);
                            });
        if (m_acting.contains(user.get()))
            setButtonsEnabled(card, {}); // its write is on its way
        showPicture(card);
        card->show();
    }
    c.countLabel->setText(QString::number(m_core.count()));
    // Only a list the user sees takes the keyboard focus: a batch arriving
    // for a page the user has left must not take it from the field being
    // typed in.
    if (isVisible())
        c.cardCanvas->setFocus();
    m_redrawing = false;
    if (m_core.loaddelay() == 0)
        requestPictures();
}

void UserListView::showPicture(UserRowCard *card)
{
    const size_t j = size_t(std::find(m_cards.begin(), m_cards.end(), card) - m_cards.begin());
    m_wantsPicture[j] = false;
    if (!m_fetcher || !picturesOn()) {
        card->setPicture(QPixmap());
        return;
    }
    bool known = false;
    card->setPicture(m_fetcher->cached(card->data()->id(), &known));
    m_wantsPicture[j] = !known;
}

void UserListView::requestPictures()
{
    if (!m_fetcher)
        return;
    for (int j = 0; j < UserListCore::kPoolSize; ++j) {
        if (!m_wantsPicture[size_t(j)] || m_cards[size_t(j)]->isHidden())
            continue;
        m_wantsPicture[size_t(j)] = false;
        const ItemPtr &user = m_cards[size_t(j)]->data();
        m_fetcher->request(user->id(), user->imageurl());
    }
}

void UserListView::pictureReady(const QString &id, const QImage &picture)
{
    if (!picturesOn())
        return;
    for (UserRowCard *card : m_cards) {
        // Only a card that still shows the user gets the picture.
        if (card && !card->isHidden() && card->data() && card->data()->id() == id)
            card->setPicture(QPixmap::fromImage(picture));
    }
}

void UserListView::tick()
{
    const bool waiting = m_core.loaddelay() > 0;
    m_core.tick();
    if (waiting && m_core.loaddelay() == 0)
        requestPictures();
}

UserListView::ButtonStates UserListView::buttonStates(const UserRowCard *card)
{
    ButtonStates states{};
    for (int b = 0; b < kRowButtonCount; ++b)
        if (const PictureButton *button = card->button(RowButton(b)))
            states[size_t(b)] = button->isEnabled();
    return states;
}

void UserListView::setButtonsEnabled(UserRowCard *card, const ButtonStates &states)
{
    for (int b = 0; b < kRowButtonCount; ++b)
        card->setButtonEnabled(RowButton(b), states[size_t(b)]);
}

void UserListView::pressed(UserRowCard *card, RowButton button)
{
    m_core.holdOff();
    const ItemPtr user = card->data();
    if (!user || card->isHidden() || m_acting.contains(user.get()))
        return;
    // The card stays until its write is stored: its buttons are greyed
    // meanwhile, as a second press would act on the user again.
    m_acting.emplace(user.get(), buttonStates(card));
    setButtonsEnabled(card, {});
    runRowAction(m_role, button, *user, m_account, this,
                 [this, user, button](const RowActionResult &result) { acted(user, button, result); });
}

void UserListView::acted(const ItemPtr &user, RowButton button, const RowActionResult &result)
{
    ButtonStates before{};
    if (const auto it = m_acting.find(user.get()); it != m_acting.end()) {
        before = it->second;
        m_acting.erase(it);
    }
    // The card that shows the user now, if any (the list may have moved while
    // the account's statements ran), gets its buttons back as they were.
    const auto restore = [&](const std::vector<RowButton> &greyed) {
        for (UserRowCard *card : m_cards) {
            if (!card || card->data() != user)
                continue;
            setButtonsEnabled(card, before);
            for (const RowButton b : greyed)
                card->setButtonEnabled(b, false);
        }
    };
    switch (result.status) {
    case RowActionResult::Status::NoAccount:
        restore({});
        return;
    case RowActionResult::Status::Failed: {
        restore({});
        emit actionFailed(result.message);
        UserMessages::show(this, Text::displayText(u"Lists.Action_failed").arg(result.message));
        return;
    }
    case RowActionResult::Status::Done:
        break;
    }
    if (result.removeRow) {
        m_core.remove(user.get());
        // A removal near the end scrolls back to the new maximum instead of
        // leaving an empty card slot below the last user.
        if (const int maximum = m_core.scrollMaximum(fittingRows()); m_core.cursor() > maximum) {
            m_core.holdOff();
            m_core.setCursor(maximum);
        }
        listupdate();
    } else {
        restore(result.disable);
    }
    emit rowActed(button, user);
}

void UserListView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (UserRowCard *card : m_cards)
        if (card)
            card->resize(c.cardCanvas->width(), UserListCore::kCardHeight);
    listupdate();
}

void UserListView::wheelEvent(QWheelEvent *event)
{
    // Qt counts a turn towards the user as negative; the list moves down then.
    const int deltaY = -event->angleDelta().y();
    // A step holds pictures off before its redraw, not only through the
    // scroll bar's change afterwards: the first step after a pause would
    // otherwise ask for the pictures of the cards it passes.
    if (m_core.wheel(deltaY, fittingRows())) {
        m_core.holdOff();
        listupdate();
    }
    syncScrollBar();
    event->ignore();
}

void UserListView::keyPressEvent(QKeyEvent *event)
{
    bool moved = false;
    if (event->key() == Qt::Key_Down)
        moved = m_core.arrowDown();
    else if (event->key() == Qt::Key_Up)
        moved = m_core.arrowUp();
    if (moved) {
        m_core.holdOff(); // as for a wheel step
        listupdate();
    }
    syncScrollBar();
    event->ignore();
}

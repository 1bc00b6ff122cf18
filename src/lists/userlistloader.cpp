/*
 * Runs a list's reader on the worker thread and gathers its rows into batches of kBatch items.
 * Each full batch is posted to the GUI thread with the loader's token, and the list gets it only
 * if it still exists. Once the reader returns, the last partial batch and then loadEnded with the
 * reader's status are posted, unless a stop was requested.
 */
#include "lists/userlistloader.h"

#include "platform/uibridge.h"

UserListLoader::UserListLoader(UserListView *list, quint64 token, UserListView::Reader reader)
    : m_list(list), m_token(token), m_reader(std::move(reader))
{
    setName(QStringLiteral("list loader"));
}

UserListLoader::~UserListLoader()
{
    // The stop is requested before the wait so that the reader can see stopFlag() and return
    // early.
    requestStop();
    wait(-1);
}

void UserListLoader::run()
{
    const QPointer<UserListView> list = m_list;
    const quint64 token = m_token;
    auto batch = std::make_shared<std::vector<ItemPtr>>();
    batch->reserve(kBatch);
    auto flush = [&] {
        if (batch->empty())
            return;
        UiBridge::post(QPointer<QObject>(list.data()), [list, token, batch] {
            if (list)
                list->batchArrived(token, std::move(*batch));
        });
        // A new vector is needed because the posted lambda shares the old one, and the GUI thread
        // moves from it later.
        batch = std::make_shared<std::vector<ItemPtr>>();
        batch->reserve(kBatch);
    };
    const DbStatus status = m_reader(
        [&](ListRows::PackedProfile &&row) {
            batch->push_back(makeItem(std::move(row)));
            if (int(batch->size()) >= kBatch)
                flush();
        },
        stopFlag());
    // A stopped load posts neither its partial batch nor loadEnded.
    if (stopRequested())
        return;
    flush();
    UiBridge::post(QPointer<QObject>(list.data()), [list, token, status] {
        if (list)
            list->loadEnded(token, status);
    });
}

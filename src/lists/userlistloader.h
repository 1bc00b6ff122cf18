#pragma once
#include "lists/userlistview.h"
#include "platform/workerthread.h"

// Runs one list's reader off the GUI thread and hands its rows to the list
// in batches, each tagged with the fill's token so that the list drops the
// batches of a fill it has given up. A new load stops the previous reader.
//
// Thread: made, started and destroyed on the GUI thread; run() on its own.
class UserListLoader final : public WorkerThread
{
public:
    static constexpr int kBatch = 2000;

    UserListLoader(UserListView *list, quint64 token, UserListView::Reader reader);
    ~UserListLoader() override;

protected:
    void run() override;

private:
    QPointer<UserListView> m_list;
    quint64 m_token;
    UserListView::Reader m_reader;
};

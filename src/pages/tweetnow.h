#pragma once
// Tweet Now: the composer's text posted at once through the account, off the
// GUI thread.
//
// The post runs as a Task (the service may take its whole time-out). When the
// service accepted it, the sent tweet is recorded in `senttweets` (type 1, so
// it counts toward the daily limit) and the composer is emptied; a refused
// post keeps the text and records nothing (the activity log has the
// service's message).
//
// Thread: GUI thread only (the post itself runs on the task's thread).
#include "platform/sqlstatement.h"
#include "service/postingcontext.h"

#include <QString>

#include <functional>

class Database;
class QObject;
class TaskList;
class TextField;

namespace TweetNow {

// Whether Tweet Now posts this composer text: more than 5 characters once
// trimmed.
bool postable(const QString &composer);

// Where the outcome goes, on the GUI thread.
struct Target
{
    // Queues a write on the posting account's ordered path (off the GUI
    // thread, behind its writes queued before) and hands its status to the
    // second function on the GUI thread; false when nothing was queued (the
    // account is gone or not open).
    std::function<bool(std::function<DbStatus(Database &db)> work,
                       std::function<void(const DbStatus &status)> done)>
        write;
    TextField *composer = nullptr;
    std::function<void()> finished; // the post ended either way
};

// Posts the composer's trimmed text with `ctx` (whose request builder must be
// usable on another thread) on a task in `tasks`. Nothing reaches `target`
// when `context` is gone by then.
void post(TaskList &tasks, QObject *context, PostingContext ctx, Target target);

} // namespace TweetNow

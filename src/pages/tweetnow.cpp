/*
 * Posts the composer's trimmed text as a task, then handles the outcome on the GUI thread. The
 * text and a timestamp are captured before the task starts, so later typing cannot change what is
 * posted or recorded. A post that went out is recorded through target.write and the composer is
 * cleared; finished runs in every outcome.
 */
#include "pages/tweetnow.h"

#include "account/tweetqueue.h"
#include "jobs/tweetactions.h"
#include "platform/task.h"
#include "platform/usermessages.h"
#include "platform/widgets/textfield.h"

#include <QPointer>

namespace TweetNow {

bool postable(const QString &composer)
{
    // Only the trimmed length counts: "  hello  " trims to 5 characters and is refused, while
    // "hello!" has 6 and passes.
    return composer.trimmed().size() > 5;
}

void post(TaskList &tasks, QObject *context, PostingContext ctx, Target target)
{
    const QString text = target.composer->text().trimmed();
    const QString stamp = ctx.stamp();
    // No slot: a second post never drops the outcome of the first, whose
    // tweet must be recorded once it went out.
    tasks.start(
        QString(), context, [ctx = std::move(ctx), text](Task &) { return Posting::DoTweet(ctx, text); },
        [target = std::move(target), text, stamp](bool posted) {
            if (posted) {
                if (target.write)
                    target.write(
                        [text, stamp](Database &db) {
                            return TweetQueue::recordSent(db, text, TweetQueue::SentType::Tweet, stamp);
                        },
                        [composer = QPointer<TextField>(target.composer)](const DbStatus &status) {
                            // The composer is held through a QPointer, so a composer destroyed
                            // before the write ends reads as null rather than dangling.
                            if (!status.ok())
                                UserMessages::showModal(composer, status.error().message());
                        });
                // Cleared as soon as the write is queued, without waiting for its status, because
                // the text is already captured in the write's lambda.
                target.composer->clear();
            }
            if (target.finished)
                target.finished();
        });
}

} // namespace TweetNow

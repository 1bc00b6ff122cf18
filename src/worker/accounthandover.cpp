#include "worker/accounthandover.h"

#include "platform/fileholders.h"
#include "worker/userthread.h"

namespace AccountHandOver {

void run(const QString &file, const std::shared_ptr<userthread> &worker, const std::function<void()> &work)
{
    const FileHolders::Bar bar(file);
    // Joins the worker's thread, which closes its connection as it ends.
    if (worker)
        worker->close();
    if (!file.isEmpty())
        (void)FileHolders::waitUntilClosed(file);
    if (work)
        work();
}

} // namespace AccountHandOver

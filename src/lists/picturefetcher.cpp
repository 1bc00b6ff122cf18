/*
 * Fetches missing profile pictures on a lazily made pool of worker threads and hands each result
 * back to the GUI thread. request() de-duplicates ids and queues them in a bounded
 * PictureFetchQueue that the fetcher and every thread share through a shared_ptr under one mutex.
 * Each thread pops a job, fetches it without the lock, and posts finished() to the GUI thread.
 * finished() fills the in-memory cache or the failed set and emits a signal. cached() reads the
 * memory cache first, then the cache file.
 */
#include "lists/picturefetcher.h"

#include "platform/uibridge.h"
#include "platform/workerthread.h"
#include "store/activitylog.h"
#include "text/catalogue.h"

#include <QPointer>

#include <atomic>
#include <deque>
#include <mutex>
#include <set>

namespace {
// Cap on waiting jobs: the 61st push drops the oldest job and erases its id from `asked`, so a
// later redraw can queue it again.
constexpr int kMaxWaiting = 60;
// QCache maximum cost; each insert here uses the default cost of 1, so up to 512 pixmaps stay in
// memory.
constexpr int kMemoryPictures = 512;
} // namespace

struct PictureFetchQueue
{
    struct Job
    {
        QString id;
        QString url;
    };
    // Guards `waiting` and `asked`; `timeOutSeconds` is atomic instead, so a worker reads it
    // without the lock.
    mutable std::mutex mutex;
    std::deque<Job> waiting;
    // Waiting, running, or finished and not yet delivered: a redraw between
    // a fetch's end and its delivery must not ask again.
    std::set<QString> asked;
    // Set on the GUI thread and read once per job as it starts, so a change affects only jobs
    // taken afterwards.
    std::atomic_int timeOutSeconds{PictureCache::kTimeOutSeconds};
};

class PictureFetchThread final : public WorkerThread
{
public:
    PictureFetchThread(std::shared_ptr<PictureFetchQueue> queue, QPointer<PictureFetcher> owner)
        : m_queue(std::move(queue)), m_owner(std::move(owner))
    {
        setName(QStringLiteral("picture fetch"));
    }
    ~PictureFetchThread() override
    {
        requestStop();
        wait(-1);
    }

protected:
    void run() override
    {
        // The queue is polled; request() calls wake() on every thread after queueing, so a new job
        // need not wait out the one-second sleep.
        while (!stopRequested()) {
            std::optional<PictureFetchQueue::Job> job;
            {
                // The lock covers only the pop: the fetch itself runs unlocked, so the other
                // threads can take jobs meanwhile.
                std::lock_guard lock(m_queue->mutex);
                if (!m_queue->waiting.empty()) {
                    job = m_queue->waiting.front();
                    m_queue->waiting.pop_front();
                }
            }
            if (!job) {
                sleepMs(1000);
                continue;
            }
            QImage picture;
            const auto result =
                PictureCache::fetch(job->id, job->url, m_queue->timeOutSeconds.load(), &picture);
            // A thread told to stop delivers nothing for the job it just ran.
            if (stopRequested())
                return;
            // `id` and `owner` are copied into the lambda because `job` ends with this turn of the
            // loop; `owner` is checked again on the GUI thread because the fetcher may be
            // destroyed between the post and the call.
            const QPointer<PictureFetcher> owner = m_owner;
            const QString id = job->id;
            UiBridge::post(QPointer<QObject>(owner.data()), [owner, id, result, picture] {
                if (owner)
                    owner->finished(id, result, picture);
            });
        }
    }

private:
    std::shared_ptr<PictureFetchQueue> m_queue;
    QPointer<PictureFetcher> m_owner;
};

// At least one thread per pool, but none is started until the first request().
PictureFetcher::PictureFetcher(int threads, QObject *parent)
    : QObject(parent), m_queue(std::make_shared<PictureFetchQueue>()), m_poolSize(qMax(1, threads)),
      m_memory(kMemoryPictures)
{
}

PictureFetcher::~PictureFetcher()
{
    stop();
}

void PictureFetcher::setTimeOutSeconds(int seconds)
{
    m_queue->timeOutSeconds = qMax(1, seconds);
}

void PictureFetcher::stop()
{
    m_stopped = true;
    for (auto &t : m_threads)
        t->requestStop();
    // Clearing the vector runs each thread's destructor in turn, so stop() returns only once every
    // thread has ended.
    m_threads.clear(); // each destructor joins its thread
}

QPixmap PictureFetcher::cached(const QString &id, bool *known)
{
    if (const QPixmap *p = m_memory.object(id)) {
        if (known)
            *known = true;
        return *p;
    }
    QImage image;
    const PictureCache::Found found = PictureCache::load(id, &image);
    if (known)
        *known = found != PictureCache::Found::None || m_failed.contains(id);
    if (found != PictureCache::Found::Picture)
        return QPixmap();
    // QCache takes ownership of the pixmap and may delete it at a later eviction, so the returned
    // value is copied before the insert.
    auto *pixmap = new QPixmap(QPixmap::fromImage(image));
    const QPixmap copy = *pixmap;
    m_memory.insert(id, pixmap);
    return copy;
}

void PictureFetcher::request(const QString &id, const QString &url)
{
    if (m_stopped || m_failed.contains(id) || PictureCache::filePath(id).isEmpty())
        return;
    {
        std::lock_guard lock(m_queue->mutex);
        // A second request for an id that is waiting, running or undelivered stops here.
        if (!m_queue->asked.insert(id).second)
            return;
        m_queue->waiting.push_back({id, url});
        while (int(m_queue->waiting.size()) > kMaxWaiting) {
            m_queue->asked.erase(m_queue->waiting.front().id);
            m_queue->waiting.pop_front();
        }
    }
    // The pool is made on the first accepted request only, never in the constructor.
    if (m_threads.empty()) {
        for (int i = 0; i < m_poolSize; ++i) {
            m_threads.push_back(
                std::make_unique<PictureFetchThread>(m_queue, QPointer<PictureFetcher>(this)));
            m_threads.back()->start();
        }
    }
    for (auto &t : m_threads)
        t->wake();
}

int PictureFetcher::pending() const
{
    std::lock_guard lock(m_queue->mutex);
    return int(m_queue->asked.size());
}

void PictureFetcher::finished(const QString &id, PictureCache::FetchResult result, const QImage &picture)
{
    using R = PictureCache::FetchResult;
    {
        std::lock_guard lock(m_queue->mutex);
        m_queue->asked.erase(id);
    }
    // A Stored or AlreadyThere result with a null image falls through and counts as a failure.
    if ((result == R::Stored || result == R::AlreadyThere) && !picture.isNull()) {
        m_memory.insert(id, new QPixmap(QPixmap::fromImage(picture)));
        emit pictureReady(id, picture);
        return;
    }
    if (result == R::IoError)
        doActivity(Text::get(u"Lists.Error_downloading_icon"), m_logSource ? m_logSource() : QString());
    // Every result that gives no picture is remembered, so request() ignores this id until the
    // program ends.
    m_failed.insert(id);
    emit pictureFailed(id, result);
}

#pragma once
#include "lists/picturecache.h"

#include <QCache>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class PictureFetchThread;
struct PictureFetchQueue;

// The one profile-picture fetcher of the program, shared by every user list:
// a small pool of worker threads that fetch missing pictures into the cache
// (PictureCache) off the GUI thread, and a small in-memory cache of pictures
// already shown, so a scroll step reads no file twice.
//
// A list asks for the pictures of the users it shows once its hold-off has
// run out (it does not ask while the user scrolls). Requests for a user
// already asked for are merged; when more are waiting than the pool can use,
// the oldest are dropped (their users have scrolled away; a later redraw asks
// again). Each result reaches the GUI thread as pictureReady(); the list puts
// it on a card only if that card still shows that user. A fetch that stored
// nothing is remembered until the program ends: that user shows the
// placeholder and is not asked for again, however often the lists redraw.
//
// The pool's threads are made at the first request: a run that shows no
// user list (most starts show the accounts overview) makes none.
//
// Thread: GUI thread only, apart from the pool's own threads. The destructor
// stops the threads (a running transfer is aborted) and joins them.
class PictureFetcher final : public QObject
{
    Q_OBJECT
public:
    explicit PictureFetcher(int threads = 4, QObject *parent = nullptr);
    ~PictureFetcher() override;

    // Time-out of one transfer (PictureCache::kTimeOutSeconds by default).
    void setTimeOutSeconds(int seconds);
    // The source of the activity-log line written when the cache cannot be
    // written (the login of the account shown).
    void setLogSource(std::function<QString()> source) { m_logSource = std::move(source); }

    // The picture to show for a user now: from memory or from the cache
    // file. `known` is false when the picture is still to be fetched: no
    // cache file and no failed fetch. A file that is no picture, and a user
    // whose fetch failed, give a null pixmap (the placeholder) and are known.
    QPixmap cached(const QString &id, bool *known = nullptr);
    // Asks for the picture of `id` from `url`; returns at once. A user whose
    // fetch failed is not asked for again.
    void request(const QString &id, const QString &url);
    // Requests waiting, running, or finished but not yet delivered.
    int pending() const;
    // The pool's threads made so far: none before the first request.
    int threads() const { return int(m_threads.size()); }

    // Stops the threads and joins them; later requests are ignored.
    void stop();

signals:
    // A picture that is in the cache now.
    void pictureReady(const QString &id, const QImage &picture);
    // A fetch that stored nothing; the user is not asked for again.
    void pictureFailed(const QString &id, PictureCache::FetchResult result);

private:
    friend class PictureFetchThread;
    void finished(const QString &id, PictureCache::FetchResult result, const QImage &picture);

    std::shared_ptr<PictureFetchQueue> m_queue;
    int m_poolSize;
    std::vector<std::unique_ptr<PictureFetchThread>> m_threads;
    QCache<QString, QPixmap> m_memory;
    QSet<QString> m_failed; // users whose fetch stored nothing
    std::function<QString()> m_logSource;
    bool m_stopped = false;
};

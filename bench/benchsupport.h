#pragma once
// What the benchmarks share: milliseconds since a start, the median of the
// rounds, made-up profiles of the usual sizes for an account's tables, and
// the longest step of the GUI thread while something runs, a writer that
// writes as an account's worker does, one that holds the file as a worker's
// long write does, and the figures of the rounds.
#include "account/accountdb.h"
#include "platform/database.h"
#include "store/datafolder.h"
#include "support/tempdatadir.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace Bench {

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// With PLUMORA_BENCH_TRACE set: every event the GUI thread delivers, with
// the time until the next one began, so that a long step can be told apart
// by what ran in it (an event's own time includes the events it sent on).
// An event costs the trace a few shared texts, and the entries never move
// (a deque), so the trace adds no long step of its own.
// Where the longest gap of the last guiGapUntil() lay.
inline Clock::time_point longestGapBegan, longestGapEnded;

class EventTrace final : public QObject
{
public:
    struct Entry
    {
        Clock::time_point at;
        const QMetaObject *kind;
        QString name;
        const QMetaObject *parentKind;
        QString parentName;
        int type;
        QString what() const
        {
            QString text = QString::fromLatin1(kind->className()) + QLatin1Char('/') + name +
                           QLatin1Char(' ') + QString::number(type);
            if (parentKind)
                text += QStringLiteral(" in ") + QString::fromLatin1(parentKind->className()) +
                        QLatin1Char('/') + parentName;
            return text;
        }
    };
    std::deque<Entry> entries;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (QThread::currentThread() == thread()) {
            const QObject *parent = watched->parent();
            entries.push_back({Clock::now(), watched->metaObject(), watched->objectName(),
                               parent ? parent->metaObject() : nullptr,
                               parent ? parent->objectName() : QString(), int(event->type())});
        }
        return false;
    }
    // The events from `from` on, longest first, above 1 ms.
    void print(Clock::time_point from) const
    {
        std::map<QString, double> spent;
        for (size_t i = 0; i + 1 < entries.size(); ++i)
            if (entries[i].at >= from)
                spent[entries[i].what()] +=
                    std::chrono::duration<double, std::milli>(entries[i + 1].at - entries[i].at).count();
        std::vector<std::pair<double, QString>> sorted;
        for (const auto &[what, ms] : spent)
            if (ms > 1)
                sorted.emplace_back(ms, what);
        std::sort(sorted.rbegin(), sorted.rend());
        for (const auto &[ms, what] : sorted)
            std::printf("    %6.1f ms  %s\n", ms, qPrintable(what));
    }
    // The events within the longest gap of the last guiGapUntil() (or from
    // `began` to `ended`): those of 0.3 ms or more in their order, then the
    // time of each kind of event.
    void printLongestGap(Clock::time_point began = longestGapBegan,
                         Clock::time_point ended = longestGapEnded) const
    {
        std::printf("    the longest gap (%.1f ms):\n",
                    std::chrono::duration<double, std::milli>(ended - began).count());
        std::map<QString, std::pair<double, int>> spent;
        for (size_t i = 0; i + 1 < entries.size(); ++i) {
            if (entries[i].at < began || entries[i].at > ended)
                continue;
            const double ms =
                std::chrono::duration<double, std::milli>(entries[i + 1].at - entries[i].at).count();
            auto &s = spent[QString::fromLatin1(entries[i].kind->className()) + QLatin1Char(' ') +
                            QString::number(entries[i].type)];
            s.first += ms;
            ++s.second;
            if (ms >= 0.3)
                std::printf("      +%6.2f ms: %6.2f ms  %s\n",
                            std::chrono::duration<double, std::milli>(entries[i].at - began).count(), ms,
                            qPrintable(entries[i].what()));
        }
        std::vector<std::pair<double, QString>> sorted;
        for (const auto &[what, s] : spent)
            if (s.first > 0.2)
                sorted.emplace_back(s.first, what + QStringLiteral(" x") + QString::number(s.second));
        std::sort(sorted.rbegin(), sorted.rend());
        for (const auto &[ms, what] : sorted)
            std::printf("      %6.2f ms in all  %s\n", ms, qPrintable(what));
    }
    // The events from `from` on, in their order, that took at least `minMs`
    // until the next one began, with when they began (ms after `from`).
    void printSteps(Clock::time_point from, double minMs) const
    {
        for (size_t i = 0; i + 1 < entries.size(); ++i) {
            if (entries[i].at < from)
                continue;
            const double ms =
                std::chrono::duration<double, std::milli>(entries[i + 1].at - entries[i].at).count();
            if (ms >= minMs)
                std::printf("    at %7.1f ms: %6.1f ms  %s\n",
                            std::chrono::duration<double, std::milli>(entries[i].at - from).count(), ms,
                            qPrintable(entries[i].what()));
        }
    }
};

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A data folder of its own for one run.
struct Folder
{
    Folder() { DataFolder::setOverride(dir.path() + QStringLiteral("/Plumora3")), DataFolder::ensure(); }
    ~Folder() { DataFolder::setOverride(QString()); }
    QString file(const char *name) const { return dir.file(QString::fromLatin1(name)); }
    TempDataDir dir;
};

// Writes a file at `path` through `fill`; false when it cannot be made.
inline bool writeFile(const QString &path, const std::function<void(QFile &)> &fill)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    fill(f);
    return true;
}

// The ids first, first + 1, ... (count of them).
inline std::vector<qint64> idRange(qint64 first, int count)
{
    std::vector<qint64> ids(size_t(std::max(count, 0)));
    std::iota(ids.begin(), ids.end(), first);
    return ids;
}

// One profile per id into `table` (userinfo or a table of its columns):
// names, pictures (every seventh the default one), dates, languages, places
// and a description and last tweet of 40 to 140 characters, every profile
// fresh. The caller holds the transaction.
inline bool addProfiles(Database &db, const char *table, const std::vector<qint64> &ids, std::mt19937 &random)
{
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    SqlStatement st = db.prepare(
        QStringLiteral(
            "insert into %1 (id, screenname, name, imageurl, joined, url, lang, location, description, "
            "followers, friends, updates, listed, protect, verified, lasttweet, lasttweetdate, "
            "lastupdated, txnid) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,'')")
            .arg(QLatin1String(table)));
    static const char *langs[] = {"en", "de", "fr", "es", "ja"};
    const QString words = QStringLiteral("coffee travel code music photos news running books cats design ");
    for (size_t i = 0; i < ids.size(); ++i) {
        const qint64 id = ids[i];
        const QString text = words.repeated(2).mid(int(random() % 60), 40 + int(random() % 100));
        const SqlParams values{id,
                               QStringLiteral("user_%1").arg(id),
                               QStringLiteral("Person %1").arg(random() % 100000),
                               i % 7 ? QStringLiteral("https://pbs.example.com/%1/pic_normal.jpg").arg(id)
                                     : QStringLiteral("https://abs.example.com/default_profile.png"),
                               QStringLiteral("20%1-0%2-1%3 12:34:56")
                                   .arg(10 + random() % 10)
                                   .arg(1 + random() % 9)
                                   .arg(random() % 10),
                               i % 3 ? QStringLiteral("http://example.com/u%1").arg(id) : QString(),
                               QString::fromLatin1(langs[random() % 5]),
                               QStringLiteral("City %1, Country").arg(random() % 500),
                               text,
                               qint64(random() % 1000000),
                               qint64(random() % 5000),
                               qint64(random() % 100000),
                               qint64(random() % 300),
                               int(random() % 10 == 0),
                               0,
                               text,
                               QStringLiteral("2024-0%1-1%2 08:%3:00")
                                   .arg(1 + random() % 9)
                                   .arg(random() % 10)
                                   .arg(10 + random() % 50),
                               now};
        (void)st.reset();
        if (!st.bindAll(values) || !st.exec())
            return false;
    }
    return true;
}

// The calling thread's own processor time, in milliseconds.
inline double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Runs `start` in the event loop, then spins it until `until` holds; the
// longest time between two ticks of a 0 ms timer meanwhile (a zero-interval
// timer fires between every two events the GUI thread handles, so the gap
// between two ticks is the step in between; `start` included), in
// milliseconds. `ok` (when given) is false when `until` did not come within
// `timeoutMs`. `cpuMs` (when given) gets the longest step in the GUI thread's
// own processor time: on a loaded machine a step's wall time holds the time
// the thread waited for a processor, its processor time does not.
inline double guiGapUntil(const std::function<void()> &start, const std::function<bool()> &until,
                          bool *ok = nullptr, int timeoutMs = 600000, double *cpuMs = nullptr)
{
    double longestMs = 0;
    Clock::time_point gapBegan = Clock::now();
    double cpuAt = threadCpuMs();
    if (cpuMs)
        *cpuMs = 0;
    QElapsedTimer gap;
    QEventLoop loop;
    QTimer probe;
    probe.setInterval(0);
    QElapsedTimer total;
    total.start();
    gap.start();
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const double ms = double(gap.nsecsElapsed()) / 1e6;
        if (ms > longestMs) {
            longestMs = ms;
            longestGapBegan = gapBegan;
            longestGapEnded = Clock::now();
        }
        gap.restart();
        gapBegan = Clock::now();
        if (cpuMs) {
            const double cpu = threadCpuMs();
            *cpuMs = std::max(*cpuMs, cpu - cpuAt);
            cpuAt = cpu;
        }
        if (until() || total.elapsed() > timeoutMs)
            loop.quit();
    });
    probe.start();
    QTimer::singleShot(0, &loop, [&] {
        if (start)
            start();
    });
    loop.exec();
    probe.stop();
    if (ok)
        *ok = until();
    return longestMs;
}

// Writes as the account's worker does: one short write every 20 ms on a
// connection of its own (a new follower row, ids from 1 up); the longest
// wait of one.
class Writer
{
public:
    explicit Writer(const QString &login)
    {
        m_thread = std::thread([this, login] {
            Database db;
            if (!AccountDb::openConnection(db, login))
                return;
            qint64 id = 1;
            while (!m_stop) {
                const auto t = Clock::now();
                if (!db.exec(QStringLiteral("insert or replace into followers (id, status) values (?, 1)"),
                             {id++}))
                    ++m_failed;
                m_longest = std::max(m_longest.load(), msSince(t));
                ++m_writes;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~Writer() { stop(); }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    double longestMs() const { return m_longest; }
    int failed() const { return m_failed; }
    int writes() const { return m_writes; }

private:
    std::atomic_bool m_stop{false};
    std::atomic<double> m_longest{0};
    std::atomic_int m_failed{0};
    std::atomic_int m_writes{0};
    std::thread m_thread;
};

// Holds the account's database the way a worker's long write does, for `ms`:
// `held` turns true once the write lock is taken.
inline std::thread holdDatabase(const QString &login, int ms, std::atomic_bool &held)
{
    return std::thread([login, ms, &held] {
        Database worker;
        (void)AccountDb::openConnection(worker, login);
        (void)worker.exec(QStringLiteral("begin immediate"));
        held = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        (void)worker.exec(QStringLiteral("commit"));
    });
}

// The figures of a benchmark's rounds, by name.
struct Rounds
{
    std::map<std::string, std::vector<double>> values;

    // Runs `start` in the event loop, waits for `until`, and records and
    // prints the time until then ("<name>_ready_ms") and the longest step of
    // the GUI thread meanwhile ("<name>_gui_gap_ms").
    void measure(const std::string &name, const std::function<void()> &start,
                 const std::function<bool()> &until, int timeoutMs = 120000)
    {
        Clock::time_point t;
        bool ok = false;
        const double gap = guiGapUntil(
            [&] {
                t = Clock::now();
                start();
            },
            until, &ok, timeoutMs);
        const double ms = msSince(t);
        values[name + "_ready_ms"].push_back(ms);
        values[name + "_gui_gap_ms"].push_back(gap);
        std::printf("%-28s ready %7.0f ms, GUI gap %7.1f ms%s\n", name.c_str(), ms, gap,
                    ok ? "" : " (timed out)");
    }
    // Prints the median of each figure and hands it to `counter`.
    void printMedians(int rounds,
                      const std::function<void(const std::string &key, double median)> &counter) const
    {
        std::printf("\nmedians of %d:\n", rounds);
        for (const auto &[key, figures] : values) {
            const double m = median(figures);
            counter(key, m);
            std::printf("  %-36s %9.1f\n", key.c_str(), m);
        }
    }
};

} // namespace Bench

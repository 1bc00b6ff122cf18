#include "account/splitread.h"

#include "platform/cancel.h"
#include "platform/database.h"
#include "platform/threadgroup.h"
#include "platform/transaction.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace Profiles {
namespace {

// At most this many parts: past four, the walk of the list's order that
// every part makes costs more than the parts save.
constexpr int kMaxParts = 4;
// Files smaller than this are read whole.
constexpr qint64 kDefaultThreshold = qint64(32) << 20;
std::atomic<qint64> g_threshold{kDefaultThreshold};
// Rows handed from a part to the merge at a time.
constexpr size_t kBlockRows = 128;
// How often a waiting merge looks at its stop flag.
constexpr std::chrono::milliseconds kStopCheck{20};
// Tries to start the parts at one moment of the file.
constexpr int kSnapshotTries = 3;
constexpr int kMaxKeys = 3;

// A key column's value, ordered as SQLite orders values: null, then
// numbers (by value, integers exactly), then texts (byte by byte, as the
// BINARY collation), then blobs.
struct Key
{
    int rank = 0; // 0 null, 1 number, 2 text, 3 blob
    bool integral = true;
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes;

    static Key of(const SqlStatement &row, int column)
    {
        Key key;
        switch (row.type(column)) {
        case SqlValue::Type::Null:
            break;
        case SqlValue::Type::Integer:
            key.rank = 1;
            key.integer = row.integer(column);
            break;
        case SqlValue::Type::Real:
            key.rank = 1;
            key.integral = false;
            key.real = row.real(column);
            break;
        case SqlValue::Type::Text:
            key.rank = 2;
            key.bytes = row.utf8(column).toByteArray();
            break;
        case SqlValue::Type::Blob:
            key.rank = 3;
            key.bytes = row.bytes(column);
            break;
        }
        return key;
    }

    // <0, 0 or >0 as this key orders before, with or after `other`.
    int compare(const Key &other) const
    {
        if (rank != other.rank)
            return rank < other.rank ? -1 : 1;
        if (rank == 1) {
            if (integral && other.integral)
                return integer < other.integer ? -1 : integer > other.integer ? 1 : 0;
            // A long double holds every 64-bit integer exactly.
            const long double a = integral ? (long double)integer : real;
            const long double b = other.integral ? (long double)other.integer : other.real;
            return a < b ? -1 : a > b ? 1 : 0;
        }
        if (rank >= 2) {
            const int common = int(std::min(bytes.size(), other.bytes.size()));
            if (const int c =
                    common ? std::memcmp(bytes.constData(), other.bytes.constData(), size_t(common)) : 0)
                return c;
            return bytes.size() < other.bytes.size() ? -1 : bytes.size() > other.bytes.size() ? 1 : 0;
        }
        return 0;
    }
};

struct Row
{
    PackedProfile profile;
    std::array<Key, kMaxKeys> keys;
};

bool before(const Row &a, const Row &b, int keys)
{
    for (int k = 0; k < keys; ++k)
        if (const int c = a.keys[size_t(k)].compare(b.keys[size_t(k)]))
            return c < 0;
    return false;
}

// The parts' rows on their way to the merge.
class Parts
{
public:
    explicit Parts(int count) : m_parts(size_t(count)) {}

    // A part's next rows (the part's thread).
    void hand(int part, std::vector<Row> &&rows)
    {
        {
            std::lock_guard lock(m_lock);
            m_parts[size_t(part)].blocks.push_back(std::move(rows));
        }
        m_arrived.notify_one();
    }
    // The part read its last row, or failed (the part's thread).
    void end(int part, DbStatus status)
    {
        {
            std::lock_guard lock(m_lock);
            m_parts[size_t(part)].ended = true;
            m_parts[size_t(part)].status = std::move(status);
        }
        m_arrived.notify_one();
    }
    // The part's next block: empty once the part ended (its status in
    // `status`) or `stop` turned true (the merge's thread).
    std::vector<Row> take(int part, DbStatus &status, const std::atomic_bool *stop)
    {
        std::unique_lock lock(m_lock);
        Part &p = m_parts[size_t(part)];
        while (p.blocks.empty() && !p.ended) {
            if (stop && stop->load(std::memory_order_acquire))
                return {};
            m_arrived.wait_for(lock, kStopCheck);
        }
        if (p.blocks.empty()) {
            status = p.status;
            return {};
        }
        std::vector<Row> rows = std::move(p.blocks.front());
        p.blocks.pop_front();
        return rows;
    }

private:
    struct Part
    {
        std::deque<std::vector<Row>> blocks;
        bool ended = false;
        DbStatus status;
    };
    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::vector<Part> m_parts;
};

// Reads part `part` of `count` on `db` (a thread of its group, whose stop,
// once the merge ended, is the thread's Cancel flag).
void readPartRows(Database &db, const SplitQuery &query, int part, int count, Parts &parts,
                  const std::atomic_bool *stop)
{
    SqlStatement rows = db.query(query.part, {count, part});
    std::vector<Row> block;
    block.reserve(kBlockRows);
    const auto halted = [&] {
        return Cancel::requested() || (stop && stop->load(std::memory_order_relaxed));
    };
    while (!halted() && rows.next()) {
        Row &row = block.emplace_back();
        row.profile = packProfile(rows);
        for (int k = 0; k < query.keys; ++k)
            row.keys[size_t(k)] = Key::of(rows, PackedProfile::kColumns + k);
        if (block.size() == kBlockRows) {
            parts.hand(part, std::move(block));
            block = {};
            block.reserve(kBlockRows);
        }
    }
    if (!block.empty())
        parts.hand(part, std::move(block));
    parts.end(part, rows.status());
}

void readPart(Database &db, const SplitQuery &query, int part, int count, Parts &parts,
              const std::atomic_bool *stop)
{
    try {
        readPartRows(db, query, part, count, parts, stop);
    } catch (const std::exception &e) {
        parts.end(part, DbError(DbError::Kind::Usage, 0, QString::fromUtf8(e.what())));
    } catch (...) { // the merge waits for every part's end
        parts.end(part, DbError(DbError::Kind::Usage, 0, QStringLiteral("unknown exception")));
    }
}

std::optional<qint64> dataVersion(Database &db)
{
    const std::optional<SqlValue> v = db.scalar(QStringLiteral("PRAGMA data_version"));
    return v ? std::optional<qint64>(v->toInt64()) : std::nullopt;
}

// Starts a read transaction on each of `dbs`, all at one moment of the file:
// the first connection's count of the file's changes, taken before the
// others start and again once it started last, did not move (a commit
// between the two would have moved it). False when the file changed each
// time it was tried, or a statement failed.
bool startTogether(const std::vector<Database *> &dbs, std::vector<std::unique_ptr<Transaction>> &reads)
{
    for (int attempt = 0; attempt < kSnapshotTries; ++attempt) {
        reads.clear();
        const std::optional<qint64> first = dataVersion(*dbs.front());
        if (!first)
            return false;
        bool ok = true;
        for (size_t i = 1; i <= dbs.size() && ok; ++i) {
            Database &db = *dbs[i % dbs.size()]; // the first one last
            reads.push_back(std::make_unique<Transaction>(db, Transaction::Mode::Deferred));
            ok = reads.back()->ok() && dataVersion(db).has_value();
        }
        if (!ok)
            break;
        if (dataVersion(*dbs.front()) == first)
            return true;
    }
    reads.clear();
    return false;
}

// Merges the parts' rows in the list's order as they come.
DbStatus merge(Parts &parts, int count, int keys, const ProfileVisitor &visit, const std::atomic_bool *stop)
{
    std::vector<std::vector<Row>> blocks(static_cast<size_t>(count));
    std::vector<size_t> at(static_cast<size_t>(count), 0);
    std::vector<bool> ended(static_cast<size_t>(count), false);
    const auto stopped = [&] { return stop && stop->load(std::memory_order_acquire); };
    for (;;) {
        int next = -1;
        for (int p = 0; p < count; ++p) {
            const auto i = size_t(p);
            if (ended[i])
                continue;
            if (at[i] == blocks[i].size()) {
                DbStatus status;
                blocks[i] = parts.take(p, status, stop);
                at[i] = 0;
                if (blocks[i].empty()) {
                    if (stopped())
                        return {};
                    if (!status)
                        return status;
                    ended[i] = true;
                    continue;
                }
            }
            if (next < 0 || before(blocks[i][at[i]], blocks[size_t(next)][at[size_t(next)]], keys))
                next = p;
        }
        if (next < 0)
            return {};
        visit(std::move(blocks[size_t(next)][at[size_t(next)]++].profile));
        if (stopped())
            return {};
    }
}

} // namespace

int splitParts(Database &db)
{
    const int cores = int(std::thread::hardware_concurrency());
    const int parts = std::min(kMaxParts, cores);
    if (parts < 2)
        return 1;
    const std::optional<SqlValue> pages = db.scalar(QStringLiteral("PRAGMA page_count"));
    const std::optional<SqlValue> pageSize = db.scalar(QStringLiteral("PRAGMA page_size"));
    const qint64 bytes = pages && pageSize ? pages->toInt64() * pageSize->toInt64() : 0;
    if (bytes < g_threshold.load() || db.cacheBytes() >= bytes / 2)
        return 1;
    return parts;
}

void setSplitThresholdForTests(qint64 bytes)
{
    g_threshold = bytes < 0 ? kDefaultThreshold : bytes;
}

DbStatus readProfilesSplit(Database &db, const SpareConnections &spares, const SplitQuery &query,
                           const ProfileVisitor &visit, const std::atomic_bool *stop)
{
    const int count = spares && query.keys > 0 && query.keys <= kMaxKeys ? splitParts(db) : 1;
    if (count < 2)
        return readProfiles(db, query.whole, {}, visit, stop);
    const DbResult<std::vector<Database *>> lent = spares(count);
    std::vector<std::unique_ptr<Transaction>> reads;
    if (!lent || int(lent->size()) != count || !startTogether(*lent, reads))
        return readProfiles(db, query.whole, {}, visit, stop);

    Parts parts(count);
    // The parts end with the merge, however it ends (a visit may throw): the
    // group stops its threads and joins them as it goes.
    ThreadGroup threads(QStringLiteral("split read"));
    for (int p = 0; p < count; ++p)
        threads.start([&, p] { readPart(*(*lent)[size_t(p)], query, p, count, parts, stop); });
    return merge(parts, count, query.keys, visit, stop);
}

} // namespace Profiles

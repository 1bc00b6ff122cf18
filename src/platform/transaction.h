#pragma once
#include "platform/database.h"

// A transaction as an object: begins in the constructor, commit() makes it
// durable, and the destructor rolls it back unless it was committed. A batch
// of writes is one Transaction, so a failure part-way leaves nothing behind:
//
//     Transaction tx(db);
//     if (!tx.ok()) return tx.status();
//     for (...) if (auto st = db.exec(..., {...}); !st) return st; // rolled back
//     return tx.commit();
//
// Thread: that of its Database. Transactions do not nest: a Transaction begun
// while another is open on the connection fails (ok() is false).
class Transaction final
{
public:
    enum class Mode {
        Immediate, // takes the write lock at once (waits up to the busy time-out); for writers
        Deferred,  // takes locks as statements need them; for readers
    };

    explicit Transaction(Database &db, Mode mode = Mode::Immediate);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Whether BEGIN succeeded; its error otherwise.
    bool ok() const { return m_status.ok(); }
    const DbStatus &status() const { return m_status; }
    // True from a successful begin until commit or rollback.
    bool isActive() const { return m_active; }

    // Commits. On failure (for instance a busy database) the transaction stays
    // open, so it may be tried again; the destructor rolls it back otherwise.
    DbStatus commit();
    DbStatus rollback();

private:
    Database &m_db;
    DbStatus m_status;
    bool m_active = false;
};

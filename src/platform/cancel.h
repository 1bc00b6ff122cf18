#pragma once
#include <atomic>

// The stop flag of the thread that is running now. A worker thread installs its
// own stop flag when it starts; every transfer made on that thread reads it and
// aborts as soon as it is set. Threads without a worker have no flag.
//
// Thread: any; each thread sees only the flag it installed.
namespace Cancel {
const std::atomic_bool *currentFlag();
void setCurrentFlag(const std::atomic_bool *flag);
// The flag is read with acquire order: whatever the thread that set it did
// before is then ordered before what this thread does after it saw the stop.
inline bool requested()
{
    const std::atomic_bool *f = currentFlag();
    return f && f->load(std::memory_order_acquire);
}

// Installs a flag for the lifetime of the object (tests, one-off threads).
class Scope final
{
public:
    explicit Scope(const std::atomic_bool *flag) : m_previous(currentFlag()) { setCurrentFlag(flag); }
    ~Scope() { setCurrentFlag(m_previous); }
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

private:
    const std::atomic_bool *m_previous;
};
} // namespace Cancel

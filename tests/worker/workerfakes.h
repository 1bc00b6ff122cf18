#pragma once
#include "platform/clock.h"

#include <QDateTime>

#include <algorithm>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

// A random source that records each draw's bounds and answers with a rule
// (by default the lower bound).
class FakeRandom final : public RandomSource
{
public:
    using Rule = std::function<int(int low, int high)>;
    explicit FakeRandom(Rule rule = [](int low, int) { return low; }) : m_rule(std::move(rule)) {}

    int between(int low, int high) override
    {
        std::lock_guard lock(m_mutex);
        m_draws.emplace_back(low, high);
        return m_rule(std::min(low, high), std::max(low, high));
    }
    double fraction() override { return 0.5; }

    std::vector<std::pair<int, int>> draws() const
    {
        std::lock_guard lock(m_mutex);
        return m_draws;
    }

private:
    mutable std::mutex m_mutex;
    Rule m_rule;
    std::vector<std::pair<int, int>> m_draws;
};

// A clock whose time moves only by the sleeps made on it (or not at all when frozen): each sleep adds its
// length to the time, is recorded, and really lasts `realMs` (a long real
// sleep lets a test cut it short with wake()).
class FakeClock final : public Clock
{
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2024, 5, 6), QTime(12, 0, 0)), int realMs = 1)
        : m_now(std::move(start)), m_realMs(realMs)
    {
    }

    QDateTime now() const override
    {
        std::lock_guard lock(m_mutex);
        return m_now;
    }
    int realSleepMs(int ms) override
    {
        std::lock_guard lock(m_mutex);
        m_sleeps.push_back(ms);
        if (!m_frozen)
            m_now = m_now.addMSecs(ms);
        if (m_held && ms > 0)
            return kHeldMs;
        return std::min(ms, m_realMs);
    }

    void set(const QDateTime &t)
    {
        std::lock_guard lock(m_mutex);
        m_now = t;
    }
    // A frozen clock keeps its time through sleeps.
    void setFrozen(bool frozen)
    {
        std::lock_guard lock(m_mutex);
        m_frozen = frozen;
    }
    void setRealMs(int ms)
    {
        std::lock_guard lock(m_mutex);
        m_realMs = ms;
    }
    // A held clock's sleeps (of more than 0 ms) last until a wake or a stop
    // ends them: a test then sees what cuts a sleep short and what does not.
    void setHeld(bool held)
    {
        std::lock_guard lock(m_mutex);
        m_held = held;
    }
    std::vector<int> sleeps() const
    {
        std::lock_guard lock(m_mutex);
        return m_sleeps;
    }

private:
    mutable std::mutex m_mutex;
    QDateTime m_now;
    int m_realMs;
    bool m_frozen = false;
    bool m_held = false;
    std::vector<int> m_sleeps;
    static constexpr int kHeldMs = 3600 * 1000;
};

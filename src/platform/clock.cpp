/*
 * Gives the process-wide clock and random source as function-local statics; SystemRandom guards
 * one Mersenne Twister with a mutex.
 */
#include "platform/clock.h"

#include <utility>

namespace {

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    int realSleepMs(int ms) override { return ms; }
};

} // namespace

Clock &Clock::system()
{
    static SystemClock clock;
    return clock;
}

RandomSource &RandomSource::system()
{
    static SystemRandom random;
    return random;
}

SystemRandom::SystemRandom() : m_engine(std::random_device{}()) {}

int SystemRandom::between(int low, int high)
{
    // between(9, 2) draws as between(2, 9) would.
    if (low > high)
        std::swap(low, high);
    // The lock lets one generator serve several threads.
    std::lock_guard lock(m_mutex);
    return std::uniform_int_distribution<int>(low, high)(m_engine);
}

double SystemRandom::fraction()
{
    std::lock_guard lock(m_mutex);
    return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine);
}

#pragma once
#include <QDateTime>

#include <mutex>
#include <random>

// The time and the random numbers a worker uses, behind interfaces so that a
// test can replace them (a loop that sleeps a minute per pass then runs in
// milliseconds, and draws become predictable).
//
// Thread: any. The system instances are safe to share between threads; a
// replacement must be too when it is given to several workers.

class Clock
{
public:
    virtual ~Clock() = default;
    // The local date and time now.
    virtual QDateTime now() const = 0;
    // How many real milliseconds a sleep of `ms` milliseconds of this clock
    // takes. A test clock moves its own time on by `ms` and returns less.
    virtual int realSleepMs(int ms) = 0;

    // The system's clock: real time, real sleeps.
    static Clock &system();
};

class RandomSource
{
public:
    virtual ~RandomSource() = default;
    // A whole number from `low` to `high`, both included. Bounds given the
    // wrong way round are swapped.
    virtual int between(int low, int high) = 0;
    // A number from 0 (included) to 1 (excluded).
    virtual double fraction() = 0;

    // A generator seeded from the system's entropy source, shared by callers
    // that need no generator of their own.
    static RandomSource &system();
};

// A generator of its own, seeded from the system's entropy source.
class SystemRandom final : public RandomSource
{
public:
    SystemRandom();
    int between(int low, int high) override;
    double fraction() override;

private:
    std::mutex m_mutex;
    std::mt19937 m_engine;
};

#pragma once

#include "account/accountreader.h"

#include <atomic>
#include <chrono>
#include <thread>

// Holds an account's reader from a thread of its own, as a long list read
// does, from construction until release() (or the end of scope).
class HeldAccountReader
{
public:
    explicit HeldAccountReader(AccountReader &reader)
        : m_thread([this, &reader] {
              (void)reader.use(nullptr, [this](Database &) {
                  m_inside = true;
                  while (!m_release)
                      std::this_thread::sleep_for(std::chrono::milliseconds(1));
                  return DbStatus();
              });
          })
    {
        while (!m_inside)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~HeldAccountReader() { release(); }
    HeldAccountReader(const HeldAccountReader &) = delete;
    HeldAccountReader &operator=(const HeldAccountReader &) = delete;

    void release()
    {
        m_release = true;
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::atomic_bool m_inside{false};
    std::atomic_bool m_release{false};
    std::thread m_thread; // last: it starts once the flags are made
};

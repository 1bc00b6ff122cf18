#pragma once

#include "account/pageconnection.h"

#include <atomic>
#include <chrono>
#include <thread>

// Holds an account's page connection from a thread of its own, as a long
// list read does, from construction until release() (or the end of scope).
class HeldPageConnection
{
public:
    explicit HeldPageConnection(PageConnection &pages)
        : m_thread([this, &pages] {
              (void)pages.use(nullptr, [this](Database &) {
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
    ~HeldPageConnection() { release(); }
    HeldPageConnection(const HeldPageConnection &) = delete;
    HeldPageConnection &operator=(const HeldPageConnection &) = delete;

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

/*
 * Holds the threaded-perform choice in a relaxed atomic: any thread may read or set it, and it
 * orders nothing else.
 */
#include "platform/transfersettings.h"

#include <atomic>

namespace {
std::atomic_bool g_multithread{false};
}

bool TransferSettings::multithread()
{
    return g_multithread.load(std::memory_order_relaxed);
}

void TransferSettings::setMultithread(bool on)
{
    g_multithread.store(on, std::memory_order_relaxed);
}

/*
 * Multiplies test wait bounds by a factor read once from the environment.
 */
#include "support/waitbound.h"

#include <cstdlib>

namespace {
int scale()
{
    static const int factor = [] {
        const char *text = std::getenv("PLUMORA_TEST_WAIT_SCALE");
        const int n = text ? std::atoi(text) : 1;
        // atoi turns text that is not a number into 0, which falls back to 1, like any value
        // outside 1 to 100.
        return n >= 1 && n <= 100 ? n : 1;
    }();
    return factor;
}
} // namespace

int waitBoundMs(int ms)
{
    return ms * scale();
}

std::chrono::milliseconds waitBound(std::chrono::milliseconds bound)
{
    return bound * scale();
}

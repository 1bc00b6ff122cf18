#pragma once
#include <chrono>

// The bound of a test's wait for something another thread does. A bound only
// ends a test that would otherwise hang: no test depends on it being short.
// Code built with a sanitizer runs several times slower, so the sanitizer run
// stretches every bound by the whole number in PLUMORA_TEST_WAIT_SCALE
// (scripts/sanitize sets it); without it a bound stays as written.
int waitBoundMs(int ms);
std::chrono::milliseconds waitBound(std::chrono::milliseconds bound);

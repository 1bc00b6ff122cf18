/*
 * Keeps each thread's stop flag in a thread-local pointer, null until that thread sets one.
 */
#include "platform/cancel.h"

namespace {
thread_local const std::atomic_bool *t_flag = nullptr;
}

const std::atomic_bool *Cancel::currentFlag()
{
    return t_flag;
}

void Cancel::setCurrentFlag(const std::atomic_bool *flag)
{
    t_flag = flag;
}

#pragma once
// The control has two behaviour sets: one for OS X and one for every other
// system. The choice is fixed for the whole process.

inline bool navrailRunsOnOSX()
{
#ifdef Q_OS_MACOS
    return true;
#else
    return false;
#endif
}

#pragma once
// Whether the process has loaded the shared library `soname` (without
// loading it), for the tests of the libraries loaded on first use.
#include <dlfcn.h>

inline bool libraryLoaded(const char *soname)
{
    void *library = dlopen(soname, RTLD_LAZY | RTLD_NOLOAD);
    if (library)
        dlclose(library);
    return library != nullptr;
}

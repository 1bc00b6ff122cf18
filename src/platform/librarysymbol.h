#pragma once
// A function of a library opened with dlopen, for the libraries the program
// loads when first needed instead of linking them.
#include <dlfcn.h>

// Sets `out` to the library's function `name`, typed as `out` is (the type of
// the function's declaration in the library's header); false, with `out`
// null, when the library has no such function.
template <typename F> bool findLibraryFunction(void *library, const char *name, F &out)
{
    out = reinterpret_cast<F>(dlsym(library, name));
    return out != nullptr;
}

#pragma once

#include <dlfcn.h>

#include <cstdlib>
#include <iostream>

/// The exported function of that name, looked up in the built library as a host would.
#define EXPORTED(function) reinterpret_cast<decltype(&function)>(Testing::exported(#function))

namespace Testing {

/// Loads the library on first use; ends the process when that or the lookup fails.
inline void* exported(const char* name) {
    static void* const library = dlopen(KORVEX_LIBRARY_PATH, RTLD_NOW);
    void* const symbol = library ? dlsym(library, name) : nullptr;
    if (!symbol) {
        std::cerr << "cannot load " << name << " from " << KORVEX_LIBRARY_PATH << "\n";
        std::abort();
    }
    return symbol;
}

}  // namespace Testing

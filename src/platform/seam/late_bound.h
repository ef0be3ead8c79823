// System libraries that only some commands need (the file dialogs, the shell, COM for the
// management service) are bound at their first call, so that start-up does not load them.
#pragma once
#include "platform/seam/win32.h"

#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#endif

namespace platform {

// The entry `name` of the system library `library`, loaded from the system directory only
// and kept for the life of the process; null when either cannot be had.
template <class F>
F* LateBound(const char* library, const char* name) {
    HMODULE module = ::LoadLibraryExA(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module) return nullptr;
    return reinterpret_cast<F*>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

}  // namespace platform

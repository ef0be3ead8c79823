// System libraries that only some commands need (the file dialogs, the shell, COM for the
// management service) are bound at their first call, so that start-up does not load them.
#pragma once
#include "seam/win32.h"

#include <string>

namespace platform {

// The entry `name` of the system library `library`, loaded by its full path in the system
// folder (never from the search path) and kept for the life of the process; null when
// either cannot be had.
template <class F>
F* LateBound(const char* library, const char* name) {
    char folder[MAX_PATH] = {};
    UINT length = ::GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    HMODULE module = ::LoadLibraryA((std::string(folder) + "\\" + library).c_str());
    if (!module) return nullptr;
    return reinterpret_cast<F*>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

}  // namespace platform

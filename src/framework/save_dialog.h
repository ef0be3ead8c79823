// The system's Save dialog, kept to names that it and the file calls after it can take: the
// whole name, folder and added extension included, stays under MAX_PATH characters.
#pragma once
#include "seam/win32.h"

#include <string>

namespace fw {

struct SaveChoice {
    bool chosen = false;
    std::string path;  // chosen: the full name
    DWORD error = 0;   // not chosen: the dialog's error code, 0 when the user cancelled
};

// Shows the Save dialog over `owner`: `filter` as the dialog takes it (pairs of texts, each
// ended by a NUL), `extension` added to a name typed without one, `suggested` as the name
// offered. It asks before a file is overwritten and wants a folder that exists.
SaveChoice AskSaveName(HWND owner, const std::string& filter, const char* extension, const std::string& suggested);

}  // namespace fw

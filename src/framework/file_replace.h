// Writes a file whole or not at all: the bytes go to a new file next to it, which replaces
// it only once it is complete and on the disk. A failure leaves the old file as it was and no
// new one; a replaced file keeps its attributes and security; a read-only file is not replaced.
#pragma once
#include "seam/win32.h"

#include <string>

namespace fw {

// Returns 0, or the system's error code of the step that failed (ERROR_FILE_READ_ONLY for a
// read-only file).
DWORD ReplaceFileContents(const std::string& path, const std::string& bytes);

}  // namespace fw

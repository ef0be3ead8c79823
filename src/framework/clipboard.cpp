#include "framework/clipboard.h"

#include "seam/handle.h"
#include "seam/platform.h"

#include <cstring>

namespace fw {
namespace {

// The error of the call that just failed; never 0, which would read as success.
DWORD LastError() {
    DWORD error = sys().GetLastError();
    return error != 0 ? error : ERROR_GEN_FAILURE;
}

// The text in movable global memory, as the clipboard takes it; none when it cannot be made.
UniqueGlobal GlobalText(const std::wstring& text) {
    const size_t bytesNeeded = (text.size() + 1) * sizeof(wchar_t);
    UniqueGlobal memory(sys().GlobalAlloc(GMEM_MOVEABLE, bytesNeeded));
    if (!memory) return memory;
    void* bytes = sys().GlobalLock(memory.get());
    if (!bytes) return UniqueGlobal();
    std::memcpy(bytes, text.c_str(), bytesNeeded);
    sys().GlobalUnlock(memory.get());
    return memory;
}

DWORD Fill(const std::wstring& text) {
    if (!sys().EmptyClipboard()) return LastError();
    UniqueGlobal memory = GlobalText(text);
    if (!memory) return LastError();
    if (!sys().SetClipboardData(CF_UNICODETEXT, memory.get())) return LastError();
    memory.release();
    return 0;
}

}  // namespace

DWORD PutTextOnClipboard(HWND owner, const std::wstring& text) {
    if (!sys().OpenClipboard(owner)) return LastError();
    DWORD error = Fill(text);
    sys().CloseClipboard();
    return error;
}

}  // namespace fw

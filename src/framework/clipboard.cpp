#include "framework/clipboard.h"

#include "platform/seam/platform.h"

#include <cstring>

namespace fw {
namespace {

// The error of the call that just failed; never 0, which would read as success.
DWORD LastError() {
    DWORD error = sys().GetLastError();
    return error != 0 ? error : ERROR_GEN_FAILURE;
}

// The memory handed to the clipboard, freed unless the clipboard took it.
class GlobalText {
public:
    explicit GlobalText(const std::string& text) : memory_(sys().GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
        if (!memory_) return;
        void* bytes = sys().GlobalLock(memory_);
        if (!bytes) {
            Free();
            return;
        }
        std::memcpy(bytes, text.c_str(), text.size() + 1);
        sys().GlobalUnlock(memory_);
    }
    ~GlobalText() { Free(); }
    GlobalText(const GlobalText&) = delete;
    GlobalText& operator=(const GlobalText&) = delete;

    HGLOBAL get() const { return memory_; }
    void release() { memory_ = nullptr; }

private:
    void Free() {
        if (memory_) sys().GlobalFree(memory_);
        memory_ = nullptr;
    }
    HGLOBAL memory_;
};

DWORD Fill(const std::string& text) {
    if (!sys().EmptyClipboard()) return LastError();
    GlobalText memory(text);
    if (!memory.get()) return LastError();
    if (!sys().SetClipboardData(CF_TEXT, memory.get())) return LastError();
    memory.release();
    return 0;
}

}  // namespace

DWORD PutTextOnClipboard(HWND owner, const std::string& text) {
    if (!sys().OpenClipboard(owner)) return LastError();
    DWORD error = Fill(text);
    sys().CloseClipboard();
    return error;
}

}  // namespace fw

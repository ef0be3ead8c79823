// The conventions that every network management call shares: wide names in fixed buffers,
// narrow texts cut to their buffers, results, the batch loop and the release of buffers.
#pragma once
#include "framework/handle.h"
#include "framework/strings.h"

#include <algorithm>
#include <string>

namespace netapi {

// A machine, share, group or user name as a wide string in a buffer of N wide characters.
template <int N = 200>
class WideName {
public:
    explicit WideName(const std::string& narrow) { fw::ToWide(narrow, text_, N); }
    LPWSTR get() { return text_; }
    const wchar_t* c_str() const { return text_; }

private:
    wchar_t text_[N];
};

// A returned wide text as narrow text of at most `capacity` bytes with its terminator.
inline std::string Narrow(const wchar_t* text, int capacity) { return fw::ToNarrow(text, capacity); }

inline bool Succeeded(NET_API_STATUS status) { return status == NERR_Success; }
// Success, or entries returned with more to follow.
inline bool Delivered(NET_API_STATUS status) { return status == NERR_Success || status == ERROR_MORE_DATA; }

// How many entries of `read` the buffer can really hold: a count from the machine is not
// trusted beyond the bytes it returned.
template <class Entry>
DWORD TrustedCount(const fw::NetBuffer<Entry>& buffer, DWORD read) {
    if (!buffer) return 0;
    DWORD bytes = 0;
    if (sys().NetApiBufferSize(buffer.get(), &bytes) != NERR_Success) return 0;
    return std::min<DWORD>(read, bytes / sizeof(Entry));
}

// The batch loop: `call(buffer, read, total)` makes one call (carrying its own resume
// handle); `use(entries, count)` takes each batch. Stops on a failure, on a batch without
// buffer or entries, once the running count reaches the total, or once it passes `limit`.
// Every buffer is released before the next call. Returns the running count.
template <class Entry, class Call, class Use>
DWORD EnumerateBatches(Call call, Use use, DWORD limit = MAXDWORD) {
    DWORD running = 0;
    for (;;) {
        fw::NetBuffer<Entry> buffer;
        DWORD read = 0, total = 0;
        NET_API_STATUS status = call(buffer, read, total);
        if (!Delivered(status) || !buffer || read == 0) break;
        use(buffer.get(), TrustedCount(buffer, read));
        running += read;
        if (running >= total || running > limit || status == NERR_Success) break;
    }
    return running;
}

}  // namespace netapi

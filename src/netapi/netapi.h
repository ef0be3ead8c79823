// The conventions that every network management call shares: names passed exactly as the
// machine gave them or the user typed them, results, the batch loop and the release of buffers.
#pragma once
#include "seam/handle.h"
#include "framework/strings.h"

#include <algorithm>
#include <string>

namespace netapi {

// A machine, share, group or user name for a call whose parameter is not const: the
// network management calls only read it.
inline LPWSTR Arg(const std::wstring& name) { return const_cast<LPWSTR>(name.c_str()); }

// A text a machine returned, whole; the empty text for none.
inline std::wstring Text(const wchar_t* text) { return text ? std::wstring(text) : std::wstring(); }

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

// The most entries one enumeration takes from a machine, whatever the machine claims: a
// machine that hands out batches for ever, or one huge batch, must not fill the memory.
constexpr DWORD kEntryCeiling = 1000000;

namespace detail {
inline DWORD entryCeiling = kEntryCeiling;
}

// Lowers the ceiling while it lives. For tests only: a million rows take minutes to show.
class ScopedEntryCeiling {
public:
    explicit ScopedEntryCeiling(DWORD ceiling) : m_nSaved(detail::entryCeiling) { detail::entryCeiling = ceiling; }
    ScopedEntryCeiling(const ScopedEntryCeiling&) = delete;
    ScopedEntryCeiling& operator=(const ScopedEntryCeiling&) = delete;
    ~ScopedEntryCeiling() { detail::entryCeiling = m_nSaved; }

private:
    DWORD m_nSaved;
};

// The entries of a list read in one call that are used: no more than the ceiling.
inline DWORD WithinCeiling(DWORD count) { return std::min(count, detail::entryCeiling); }

// Counts the entries that one enumeration takes, up to the ceiling, and tells a batch loop
// whether to call again: only after a batch that brought entries and moved the resume
// handle, while the ceiling is not reached. What was taken stays on show.
class EntryGuard {
public:
    // How many of the `offered` entries may be taken; they count as taken.
    DWORD Take(DWORD offered) {
        DWORD taken = std::min(offered, m_nCeiling - m_nTaken);
        m_nTaken += taken;
        return taken;
    }
    bool Full() const { return m_nTaken >= m_nCeiling; }
    template <class Resume>
    bool MayCallAgain(DWORD taken, Resume before, Resume after) const {
        return taken > 0 && before != after && !Full();
    }

private:
    DWORD m_nCeiling = detail::entryCeiling;
    DWORD m_nTaken = 0;
};

// The batch loop: `call(buffer, read, total, resume)` makes one call with the resume handle,
// which starts at 0; `use(entries, count)` takes each batch. Stops on a failure, on a batch
// without buffer or entries, once the running count reaches the total or passes `limit`,
// when the resume handle did not move, and at the ceiling. Every buffer is released before
// the next call. Returns the running count.
template <class Entry, class Resume = DWORD, class Call, class Use>
DWORD EnumerateBatches(Call call, Use use, DWORD limit = MAXDWORD) {
    EntryGuard guard;
    Resume resume = 0;
    DWORD running = 0;
    for (;;) {
        fw::NetBuffer<Entry> buffer;
        DWORD read = 0, total = 0;
        const Resume before = resume;
        NET_API_STATUS status = call(buffer, read, total, resume);
        if (!Delivered(status) || !buffer || read == 0) break;
        DWORD taken = guard.Take(TrustedCount(buffer, read));
        use(buffer.get(), taken);
        running += read;
        if (running >= total || running > limit || status == NERR_Success) break;
        if (!guard.MayCallAgain(taken, before, resume)) break;
    }
    return running;
}

}  // namespace netapi

// What the parts of the simulated network share (a private header: only its own files
// include it): text helpers, the records behind every buffer and handle it hands out, and
// the building blocks of the network management calls that answer in batches.
#pragma once
#include "seam/sim/sim_network.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cwctype>
#include <unordered_set>

namespace sim {

// Texts.

// A wide text as the call log and the records keep it: UTF-8, exactly as the call got it.
inline std::string Utf8(const wchar_t* w) {
    if (!w || !*w) return std::string();
    int n = ::WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n > 0 ? n : 1), '\0');
    if (n > 0) ::WideCharToMultiByte(CP_UTF8, 0, w, -1, &s[0], n, nullptr, nullptr);
    s.resize(s.size() - 1);
    return s;
}
inline std::string Utf8(const std::wstring& w) { return Utf8(w.c_str()); }

// UTF-8 as wide text: how the tests and the lab write their names.
inline std::wstring FromUtf8(const std::string& s) {
    if (s.empty()) return std::wstring();
    int n = ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), &w[0], n);
    return w;
}

// Names as Windows compares them: ignoring case, unit by unit; a full-width letter is never
// its ASCII look-alike.
inline bool SameNoCase(const std::wstring& a, const wchar_t* b) {
    if (!b) return a.empty();
    size_t n = std::wcslen(b);
    return n == a.size() && ::CompareStringOrdinal(a.data(), static_cast<int>(n), b, static_cast<int>(n), TRUE) == CSTR_EQUAL;
}
inline bool SameNoCase(const std::wstring& a, const std::wstring& b) { return SameNoCase(a, b.c_str()); }

// NAME of "\\\\NAME" (or NAME), empty for null.
std::wstring ServerName(LPCWSTR server);

inline DWORD WideBytes(const std::wstring& s) { return static_cast<DWORD>((s.size() + 1) * sizeof(wchar_t)); }

// The domain that qualifies a computer's own accounts: its account domain, or its own name.
inline std::wstring AccountDomainOf(const Computer& c) { return c.accountDomain.empty() ? c.name : c.accountDomain; }

// The records behind buffers and handles. Each area keeps its own here, so that the core
// can account for all of them (OpenResources) and free them with the network.

// A buffer handed out by a network management call (sim_netapi.cpp).
struct Network::Buffer {
    virtual ~Buffer() = default;
    std::string call;
    DWORD bytes = 0;
};

// A buffer of entries and the strings they point to, spoilt as the network asks. Entries
// with the same text share it, so that a large batch costs little to make.
template <class T>
struct EntryBuffer : Network::Buffer {
    explicit EntryBuffer(Network::TextFault f) : fault(f) {}
    Network::TextFault fault;
    std::vector<T> entries;
    std::unordered_set<std::wstring> strings;  // elements keep their place as the set grows
    LPWSTR Str(const std::wstring& s) {
        switch (fault) {
        case Network::TextFault::kNull: return nullptr;
        case Network::TextFault::kEmpty: return Keep(L"");
        case Network::TextFault::kLong: return Keep(std::wstring(1000, L'W'));
        default: return Keep(s);
        }
    }
    LPWSTR Keep(const std::wstring& s) { return const_cast<LPWSTR>(strings.insert(s).first->c_str()); }
};

template <class T>
std::unique_ptr<EntryBuffer<T>> NewBuffer(Network::TextFault fault) {
    return std::make_unique<EntryBuffer<T>>(fault);
}

// A network browsing enumeration (sim_browsing.cpp).
struct Network::Enumeration {
    std::vector<std::pair<std::wstring, DWORD>> entries;  // remote name, display type
    size_t next = 0;
};

// A service control manager or service handle (sim_services.cpp).
struct Network::ScHandle {
    Computer* computer;
    std::wstring service;  // empty for a manager handle
    DWORD access = 0;     // the rights it was opened with
};

// A registry connection or opened key (sim_registry.cpp).
struct Network::RegKey {
    Computer* computer;
    enum Kind { kLocalMachine, kPerformance, kCounters } kind;
    REGSAM access = KEY_ALL_ACCESS;  // an opened key: the rights it was opened with
};

// What the simulated network keeps of the sockets, address lists and global memory it hands
// out (sim_system.cpp).
struct Network::AddressList {
    std::vector<ADDRINFOW> entries;
    std::vector<sockaddr_storage> addresses;
    std::wstring canonicalName;
};

struct Network::Socket {
    int family;
    bool nonBlocking = false;
    bool pending = false;
    PortAnswer answer = PortAnswer::kSilent;  // of the connection under way
    int error = 0;                            // SO_ERROR
};

struct Network::Memory {
    std::vector<char> bytes;
    int locks = 0;
};

// An LSA policy handle and the rights it was opened with (sim_lsa.cpp).
struct Network::LsaPolicy {
    Computer* computer;
    ACCESS_MASK access;
};

// Batches that fill a caller's buffer (browsing and services).

// Packs entries into a caller's buffer of `size` bytes from list position `position` on: the
// entries from the buffer's start, the wide texts they point to from its end, while they fit and
// fewer than `most` are packed. Positions past the end of the list of `count` come round to
// its start again when `comesRound`. `texts(index)` gives the texts of the entry at that
// index of the list, in the order they are laid down from the end; `make(index, copies)`
// makes the entry that points to their copies. Returns how many were packed; `position`
// moves past them.
template <class Entry, size_t kTexts, class Texts, class Make>
DWORD PackEntries(void* buffer, DWORD size, size_t& position, size_t count, bool comesRound, DWORD most, Texts texts,
                  Make make) {
    auto* entries = static_cast<Entry*>(buffer);
    char* end = static_cast<char*>(buffer) + size;
    DWORD n = 0;
    for (; n < most && (comesRound || position < count); ++position) {
        const std::array<const std::wstring*, kTexts> from = texts(position % count);
        size_t need = 0;
        for (const std::wstring* text : from) need += WideBytes(*text);
        if (reinterpret_cast<char*>(entries + n + 1) + need > end) break;
        std::array<wchar_t*, kTexts> copies{};
        for (size_t k = 0; k < kTexts; ++k) {
            end -= WideBytes(*from[k]);
            std::memcpy(end, from[k]->c_str(), WideBytes(*from[k]));
            copies[k] = reinterpret_cast<wchar_t*>(end);
        }
        entries[n++] = make(position % count, copies);
    }
    return n;
}

// Batches of the network management calls.

// How many entries from `first` fit into `prefmax` bytes: at least one.
template <class Size>
size_t FitCount(size_t first, size_t count, DWORD prefmax, Size bytesOf) {
    size_t used = 0, n = 0;
    for (size_t i = first; i < count; ++i) {
        size_t need = bytesOf(i);
        if (n > 0 && used + need > prefmax) break;
        used += need;
        ++n;
    }
    return n;
}

template <class B>
void Network::Register(std::unique_ptr<B> buffer, DWORD count, LPBYTE* out, DWORD* read) {
    buffer->bytes = static_cast<DWORD>(buffer->entries.size() * sizeof(buffer->entries[0]));
    buffer->call = calls.empty() ? std::string() : calls.back().name;
    void* data = buffer->entries.data();
    *out = static_cast<LPBYTE>(data);
    if (read) *read = count + static_cast<DWORD>(count > 0 ? overstateCounts : 0);
    m_mapBuffers[data] = std::move(buffer);
}

template <class Size>
size_t Network::BatchCount(size_t first, size_t count, DWORD prefmax, Size bytesOf) const {
    if (count == 0) return 0;
    size_t left = endless == Endless::kForever ? SIZE_MAX : (first < count ? count - first : 0);
    if (batchEntries) return std::min<size_t>(batchEntries, left);
    size_t used = 0, n = 0;
    for (; n < left; ++n) {
        size_t need = bytesOf((first + n) % count);
        if (n > 0 && used + need > prefmax) break;
        used += need;
    }
    return n;
}

template <class Resume>
NET_API_STATUS Network::EndBatch(size_t first, size_t n, size_t count, Resume* resume, DWORD* total) const {
    *total = endless == Endless::kNone ? static_cast<DWORD>(count) : MAXDWORD;
    if (resume && endless != Endless::kStuck) *resume = static_cast<Resume>(first + n);
    return endless != Endless::kNone || first + n < count ? ERROR_MORE_DATA : NERR_Success;
}

template <class Resume, class Size>
Network::Batch Network::ResumeBatch(size_t count, DWORD prefmax, Resume* resume, DWORD* total, Size bytesOf) const {
    Batch batch;
    batch.first = resume ? *resume : 0;
    batch.n = BatchCount(batch.first, count, prefmax, bytesOf);
    *total = static_cast<DWORD>(count);
    if (batch.n > 0) batch.status = EndBatch(batch.first, batch.n, count, resume, total);
    return batch;
}

template <class Size>
Network::Batch Network::FirstBatch(size_t count, DWORD prefmax, DWORD* total, Size bytesOf) const {
    Batch batch;
    batch.n = FitCount(0, count, prefmax, bytesOf);
    *total = static_cast<DWORD>(count);
    batch.status = batch.n < count ? ERROR_MORE_DATA : NERR_Success;
    return batch;
}

template <class Entry, class Fill>
NET_API_STATUS Network::HandOutBatch(const Batch& batch, LPBYTE* out, DWORD* read, Fill fill) {
    auto buffer = NewBuffer<Entry>(textFault);
    for (size_t position = batch.first; position < batch.first + batch.n; ++position) {
        buffer->entries.push_back(fill(*buffer, position));
    }
    if (buffer->entries.empty()) return NERR_Success;
    Register(std::move(buffer), static_cast<DWORD>(batch.n), out, read);
    return batch.status;
}

// The module handle of this computer's netmsg.dll, when it has one (hasNetMessages).
inline const HMODULE kNetMessageLibrary = reinterpret_cast<HMODULE>(static_cast<INT_PTR>(0x5B0));

}  // namespace sim

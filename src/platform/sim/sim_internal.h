// What the simulated network's files share: text helpers and the buffers that network
// management calls hand out.
#pragma once
#include "platform/sim/sim_network.h"

#include <cwchar>
#include <cwctype>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace sim {
namespace internal {

inline std::string Narrow(const wchar_t* w) {
    std::string s;
    if (!w) return s;
    for (; *w; ++w) s.push_back(*w < 0x80 ? static_cast<char>(*w) : '?');
    return s;
}

inline std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

inline bool SameNoCase(const std::wstring& a, const wchar_t* b) {
    if (!b) return a.empty();
    size_t n = std::wcslen(b);
    if (n != a.size()) return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    }
    return true;
}

inline DWORD WideBytes(const std::wstring& s) { return static_cast<DWORD>((s.size() + 1) * sizeof(wchar_t)); }

}  // namespace internal

struct Network::Buffer {
    virtual ~Buffer() = default;
    std::string call;
    DWORD bytes = 0;
};

namespace internal {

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

}  // namespace internal

template <class B>
void Network::Register(std::unique_ptr<B> buffer, DWORD count, LPBYTE* out, DWORD* read) {
    buffer->bytes = static_cast<DWORD>(buffer->entries.size() * sizeof(buffer->entries[0]));
    buffer->call = calls.empty() ? std::string() : calls.back().name;
    void* data = buffer->entries.data();
    *out = static_cast<LPBYTE>(data);
    if (read) *read = count + static_cast<DWORD>(count > 0 ? overstateCounts : 0);
    m_mapBuffers[data] = std::move(buffer);
}

}  // namespace sim

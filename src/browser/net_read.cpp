#include "browser/net_read.h"

#include "netapi/netapi.h"

#include <algorithm>
#include <memory>

namespace {

constexpr DWORD kEnumBufferSize = 1600;
constexpr DWORD kEntriesThatFit = kEnumBufferSize / sizeof(NETRESOURCEW);
constexpr DWORD kFirstRequest = 50;
constexpr DWORD kNetworkUsage = 0x80000013;  // RESOURCEUSAGE_ALL with RESOURCEUSAGE_RESERVED

}  // namespace

std::wstring NetText(const std::wstring& remoteName) {
    size_t slash = remoteName.rfind(L'\\');
    return slash == std::wstring::npos ? remoteName : remoteName.substr(slash + 1);
}

namespace {

bool Expandable(const NetEntry& entry) {
    return entry.m_dwDisplayType == RESOURCEDISPLAYTYPE_NETWORK || entry.m_dwDisplayType == RESOURCEDISPLAYTYPE_DOMAIN;
}

// Reads, among `entries`, the level of each item that a path names at `depth`, and under it
// the levels further down the same paths.
void ReadLevelsOnPaths(const std::vector<NetEntry>& entries, const std::vector<std::vector<std::wstring>>& paths,
                       size_t depth, NetLevels& levels) {
    for (const NetEntry& entry : entries) {
        if (!Expandable(entry) || levels.count(entry.m_strRemoteName)) continue;
        const std::wstring text = NetText(entry.m_strRemoteName);
        std::vector<std::vector<std::wstring>> under;
        for (const std::vector<std::wstring>& path : paths) {
            if (path.size() > depth && path[depth] == text) under.push_back(path);
        }
        if (under.empty()) continue;
        const NetParent parent{entry.m_strRemoteName, entry.m_dwDisplayType};
        NetRead& read = levels[entry.m_strRemoteName] = ReadNetLevel(&parent);
        ReadLevelsOnPaths(read.m_vecEntries, under, depth + 1, levels);
    }
}

}  // namespace

NetLevels ReadNetLevels(const std::vector<NetEntry>& top, const std::vector<std::vector<std::wstring>>& paths) {
    NetLevels levels;
    ReadLevelsOnPaths(top, paths, 0, levels);
    return levels;
}

NetRead ReadNetLevel(const NetParent* parent) {
    NetRead read;
    NETRESOURCEW resource{};
    std::wstring remote;  // the call takes a writable string
    if (parent) {
        resource.dwScope = RESOURCE_GLOBALNET;
        resource.dwType = RESOURCETYPE_ANY;
        resource.dwDisplayType = RESOURCEDISPLAYTYPE_GENERIC;
        resource.dwUsage = parent->m_dwDisplayType == RESOURCEDISPLAYTYPE_NETWORK ? kNetworkUsage : RESOURCEUSAGE_ALL;
        remote = parent->m_strRemoteName;
        resource.lpRemoteName = &remote[0];
    }
    fw::UniqueNetEnum enumeration;
    read.m_dwError = sys().WNetOpenEnumW(RESOURCE_GLOBALNET, RESOURCETYPE_ANY, RESOURCEUSAGE_ALL,
                                         parent ? &resource : nullptr, enumeration.put());
    if (read.m_dwError != NO_ERROR) return read;
    // Entries and the strings they point to share one buffer; keep it aligned for them.
    auto buffer = std::make_unique<NETRESOURCEW[]>(kEntriesThatFit + 1);
    DWORD count = kFirstRequest;
    // The enumeration has no resume handle to watch: the ceiling ends one that never does.
    netapi::EntryGuard guard;
    while (!guard.Full()) {
        DWORD size = kEnumBufferSize;
        const DWORD error = sys().WNetEnumResourceW(enumeration.get(), &count, buffer.get(), &size);
        if (error != NO_ERROR) {
            if (error != ERROR_NO_MORE_ITEMS) read.m_dwError = error;
            break;
        }
        if (count == 0) break;
        read.m_nTotal += count;
        // A count beyond what the buffer can hold is not believed.
        DWORD taken = guard.Take(std::min(count, kEntriesThatFit));
        for (DWORD i = 0; i < taken; ++i) {
            const NETRESOURCEW& entry = buffer[i];
            read.m_vecEntries.push_back({entry.lpRemoteName ? entry.lpRemoteName : L"", entry.dwDisplayType});
        }
    }
    return read;
}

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
    if (sys().WNetOpenEnumW(RESOURCE_GLOBALNET, RESOURCETYPE_ANY, RESOURCEUSAGE_ALL, parent ? &resource : nullptr,
                            enumeration.put()) != NO_ERROR) {
        return read;
    }
    // Entries and the strings they point to share one buffer; keep it aligned for them.
    auto buffer = std::make_unique<NETRESOURCEW[]>(kEntriesThatFit + 1);
    DWORD count = kFirstRequest;
    // The enumeration has no resume handle to watch: the ceiling ends one that never does.
    netapi::EntryGuard guard;
    while (!guard.Full()) {
        DWORD size = kEnumBufferSize;
        if (sys().WNetEnumResourceW(enumeration.get(), &count, buffer.get(), &size) != NO_ERROR || count == 0) break;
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

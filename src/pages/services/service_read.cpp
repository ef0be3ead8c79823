#include "pages/services/service_read.h"

#include "netapi/netapi.h"
#include "seam/handle.h"

#include <algorithm>
#include <cwchar>

namespace {

// A batch that needs more than this is not believed.
constexpr DWORD kLargestBatch = 256 * 1024;

// A NUL-terminated wide string that lies wholly inside [begin, begin + size).
bool InsideBuffer(const wchar_t* text, const BYTE* begin, DWORD size) {
    const BYTE* start = reinterpret_cast<const BYTE*>(text);
    if (!text || start < begin || start >= begin + size) return false;
    return wcsnlen(text, static_cast<size_t>(begin + size - start) / sizeof(wchar_t)) <
           static_cast<size_t>(begin + size - start) / sizeof(wchar_t);
}

// Takes the entries of one batch whose names lie inside the buffer; returns how many.
int AddBatch(const BYTE* buffer, DWORD size, DWORD returned, std::vector<ServiceRow>& rows) {
    const auto* entries = reinterpret_cast<const ENUM_SERVICE_STATUSW*>(buffer);
    DWORD fits = size / sizeof(ENUM_SERVICE_STATUSW);
    int usable = 0;
    for (DWORD i = 0; i < returned && i < fits; ++i) {
        const ENUM_SERVICE_STATUSW& e = entries[i];
        if (!InsideBuffer(e.lpServiceName, buffer, size) || !InsideBuffer(e.lpDisplayName, buffer, size)) continue;
        ++usable;
        rows.push_back({e.lpServiceName, e.lpDisplayName, e.ServiceStatus.dwCurrentState});
    }
    return usable;
}

}  // namespace

ServiceRead ReadServices(const std::wstring& machine, DWORD batchBytes) {
    ServiceRead read;
    fw::UniqueServiceHandle manager(sys().OpenSCManagerW(machine.c_str(), nullptr, SC_MANAGER_ENUMERATE_SERVICE));
    if (!manager) {
        read.m_outcome.Fail(sys().GetLastError(), 0);
        return read;
    }
    read.m_bManagerOpened = true;
    std::vector<BYTE> fixed(batchBytes);
    std::vector<BYTE> larger;  // only for a batch whose one entry does not fit the fixed buffer
    DWORD resume = 0;
    netapi::EntryGuard guard;
    for (;;) {
        BYTE* buffer = larger.empty() ? fixed.data() : larger.data();
        DWORD size = larger.empty() ? batchBytes : static_cast<DWORD>(larger.size());
        DWORD needed = 0, returned = 0, before = resume;
        BOOL ok = sys().EnumServicesStatusW(manager.get(), SERVICE_WIN32, SERVICE_STATE_ALL,
                                            reinterpret_cast<LPENUM_SERVICE_STATUSW>(buffer), size, &needed, &returned,
                                            &resume);
        if (!ok) {
            DWORD error = sys().GetLastError();
            if (error != ERROR_MORE_DATA) {
                read.m_outcome.Fail(error, read.m_vecRows.size());
                break;
            }
        }
        // A batch that did not move the resume handle on is read again, once, from the same place with
        // room for what it held and what the call asks for: an entry too long for the fixed buffer, or
        // a manager that never moves it (Wine's hands out its first batch again and again).
        if (!ok && resume == before && larger.empty() && needed > 0 && size + needed <= kLargestBatch) {
            larger.assign(size + needed + sizeof(ENUM_SERVICE_STATUSW), 0);
            continue;
        }
        DWORD offered = std::min<DWORD>(returned, size / sizeof(ENUM_SERVICE_STATUSW));
        int usable = AddBatch(buffer, size, guard.Take(offered), read.m_vecRows);
        // A manager that does not move on would hand out the same batch again.
        if (ok || guard.Full() || resume == before) break;
        if (usable > 0) {
            larger.clear();
            continue;
        }
        // Not one entry fit: read the rest once with the size the call asks for, then give up.
        if (!larger.empty() || needed <= size || needed > kLargestBatch) break;
        larger.assign(needed + sizeof(ENUM_SERVICE_STATUSW), 0);
    }
    return read;
}

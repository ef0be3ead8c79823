#include "framework/unanswered.h"

#include "seam/platform.h"

#include <algorithm>

namespace fw {
namespace {

bool SameMachine(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

}  // namespace

bool IsNoAnswer(DWORD error) {
    // An HRESULT that wraps a Win32 code (a management call's) stands for that code.
    if ((error & 0xFFFF0000) == 0x80070000) error &= 0xFFFF;
    switch (error) {
    case ERROR_BAD_NETPATH:            // 53: the network path was not found (no such computer)
    case ERROR_REM_NOT_LIST:           // 51: Windows cannot find the network path
    case ERROR_NETNAME_DELETED:        // 64: the machine went away in the middle of the call
    case ERROR_UNEXP_NET_ERR:          // 59
    case ERROR_SEM_TIMEOUT:            // 121: the connection timed out
    case WAIT_TIMEOUT:                 // 258
    case ERROR_TIMEOUT:                // 1460
    case ERROR_NETWORK_UNREACHABLE:    // 1231
    case ERROR_HOST_UNREACHABLE:       // 1232
    case RPC_S_SERVER_UNAVAILABLE:     // 1722
    case RPC_S_CALL_FAILED:            // 1726: the machine dropped the call
    case WSAETIMEDOUT:                 // 10060
    case WSAEHOSTUNREACH:              // 10065
    case WSAHOST_NOT_FOUND:            // 11001: the name resolves to no computer
    case 0x80041015:                   // WBEM_E_TRANSPORT_FAILURE: the management service's
        return true;
    default: return false;
    }
}

std::vector<Unanswered::Silence>::iterator Unanswered::Find(const std::wstring& machine) {
    return std::find_if(m_vecSilences.begin(), m_vecSilences.end(),
                        [&](const Silence& s) { return SameMachine(s.machine, machine); });
}

void Unanswered::Note(const std::wstring& machine, DWORD error) {
    const ULONGLONG now = sys().GetTickCount64();
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = Find(machine);
    if (!IsNoAnswer(error)) {
        if (it != m_vecSilences.end()) m_vecSilences.erase(it);
    } else if (it != m_vecSilences.end()) {
        *it = {machine, error, now};
    } else {
        m_vecSilences.push_back({machine, error, now});
    }
}

DWORD Unanswered::NoAnswer(const std::wstring& machine) const {
    const ULONGLONG now = sys().GetTickCount64();
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = const_cast<Unanswered*>(this)->Find(machine);
    if (it == m_vecSilences.end() || now - it->since >= kRememberedMilliseconds) return 0;
    return it->error;
}

void Unanswered::Forget(const std::wstring& machine) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = Find(machine);
    if (it != m_vecSilences.end()) m_vecSilences.erase(it);
}

}  // namespace fw

/*
 * Reads a service's settings and dependents through the platform seam into plain values. Each
 * query runs its call through Handshake, which sizes the buffer, and all but the delayed-start one
 * pass the resulting bytes to the svcconfig reader. Errors travel as return codes in which 0 means
 * success, which is why LastError never returns 0. COpenService supplies a service handle of the
 * kind these queries take.
 */
#include "pages/services/service_query.h"

#include "pages/services/recovery_settings.h"

#include <cstddef>
#include <type_traits>

namespace svcquery {
namespace {

// The reader's mirrors must be the manager's records.
static_assert(sizeof(svcconfig::RawConfig) == sizeof(QUERY_SERVICE_CONFIGW), "QUERY_SERVICE_CONFIGW");
// Equal sizes alone would not catch fields that changed places, so the offsets of selected fields
// are compared as well.
static_assert(offsetof(svcconfig::RawConfig, dependencies) == offsetof(QUERY_SERVICE_CONFIGW, lpDependencies),
              "QUERY_SERVICE_CONFIGW");
static_assert(offsetof(svcconfig::RawConfig, display) == offsetof(QUERY_SERVICE_CONFIGW, lpDisplayName),
              "QUERY_SERVICE_CONFIGW");
static_assert(sizeof(svcconfig::RawDescription) == sizeof(SERVICE_DESCRIPTIONW), "SERVICE_DESCRIPTIONW");
static_assert(sizeof(svcconfig::RawAction) == sizeof(SC_ACTION), "SC_ACTION");
static_assert(sizeof(svcconfig::RawFailureActions) == sizeof(SERVICE_FAILURE_ACTIONSW), "SERVICE_FAILURE_ACTIONSW");
static_assert(offsetof(svcconfig::RawFailureActions, actions) == offsetof(SERVICE_FAILURE_ACTIONSW, lpsaActions),
              "SERVICE_FAILURE_ACTIONSW");
static_assert(sizeof(svcconfig::RawEntry) == sizeof(ENUM_SERVICE_STATUSW), "ENUM_SERVICE_STATUSW");
static_assert(std::is_same<svcconfig::Text, std::wstring>::value, "the reader's texts are the wide calls' texts");
// Action types are plain numbers in the manager's records, so both sets of constants must agree or
// one action would be taken for another.
static_assert(SC_ACTION_NONE == svcconfig::kNoAction && SC_ACTION_RESTART == svcconfig::kRestart &&
                  SC_ACTION_REBOOT == svcconfig::kReboot && SC_ACTION_RUN_COMMAND == svcconfig::kRunCommand,
              "SC_ACTION_TYPE");

// Calls `call(buffer, size, &needed)` with a growing buffer; 0 or the error code.
template <class Call>
DWORD Handshake(std::vector<uint8_t>& buffer, Call call) {
    buffer.assign(kFirstBytes, 0);
    // Three calls at most: one with 512 bytes and two with the size asked for. A record of 700
    // bytes fails the first call with needed at 700 and fits on the second.
    for (int attempt = 0; attempt < 3; ++attempt) {
        DWORD needed = 0;
        if (call(buffer.data(), static_cast<DWORD>(buffer.size()), &needed)) return 0;
        DWORD error = LastError();
        // Either code can mean a short buffer, depending on the call; EnumDependentServicesW uses
        // ERROR_MORE_DATA. Other errors end the handshake at once.
        if (error != ERROR_INSUFFICIENT_BUFFER && error != ERROR_MORE_DATA) return error;
        // A size that is no larger than the buffer would only repeat the same failure, and one
        // above kMostBytes is refused before memory is allocated for it.
        if (needed <= buffer.size() || needed > kMostBytes) return ERROR_INSUFFICIENT_BUFFER;
        buffer.assign(needed, 0);
    }
    return ERROR_INSUFFICIENT_BUFFER;
}

// The records hold absolute pointers into their own buffer, so its address goes along with the
// bytes. Keep the buffer alive and unresized while the view is in use.
svcconfig::Bytes View(const std::vector<uint8_t>& buffer) {
    return svcconfig::Bytes(buffer.data(), buffer.size(), reinterpret_cast<uintptr_t>(buffer.data()));
}

DWORD QueryConfig2(SC_HANDLE service, DWORD level, std::vector<uint8_t>& buffer) {
    return Handshake(buffer, [&](uint8_t* data, DWORD size, DWORD* needed) {
        return sys().QueryServiceConfig2W(service, level, data, size, needed);
    });
}

}  // namespace

// Call it right after the failed call. A last error of 0 becomes ERROR_GEN_FAILURE, because
// callers would take 0 for success.
DWORD LastError() {
    DWORD error = sys().GetLastError();
    return error ? error : ERROR_GEN_FAILURE;
}

DWORD QueryConfig(SC_HANDLE service, svcconfig::Config& out) {
    std::vector<uint8_t> buffer;
    DWORD error = Handshake(buffer, [&](uint8_t* data, DWORD size, DWORD* needed) {
        return sys().QueryServiceConfigW(service, reinterpret_cast<LPQUERY_SERVICE_CONFIGW>(data), size, needed);
    });
    if (error) return error;
    // The call succeeded but the reader turned the record down, which is reported as an error code
    // like any other failure.
    return svcconfig::ReadConfig(View(buffer), out) ? 0 : ERROR_INVALID_DATA;
}

DWORD QueryDescription(SC_HANDLE service, std::wstring& out) {
    std::vector<uint8_t> buffer;
    if (DWORD error = QueryConfig2(service, SERVICE_CONFIG_DESCRIPTION, buffer)) return error;
    return svcconfig::ReadDescription(View(buffer), out) ? 0 : ERROR_INVALID_DATA;
}

DWORD QueryFailureActions(SC_HANDLE service, svcconfig::FailureActions& out) {
    std::vector<uint8_t> buffer;
    if (DWORD error = QueryConfig2(service, SERVICE_CONFIG_FAILURE_ACTIONS, buffer)) return error;
    return svcconfig::ReadFailureActions(View(buffer), out) ? 0 : ERROR_INVALID_DATA;
}

DWORD QueryDelayedStart(SC_HANDLE service, bool& out) {
    std::vector<uint8_t> buffer;
    if (DWORD error = QueryConfig2(service, SERVICE_CONFIG_DELAYED_AUTO_START_INFO, buffer)) return error;
    SERVICE_DELAYED_AUTO_START_INFO info{};
    // The record is a single flag at offset 0 with no pointers, so it is read directly; out is
    // untouched on failure.
    if (!View(buffer).Read(0, info)) return ERROR_INVALID_DATA;
    out = info.fDelayedAutostart != FALSE;
    return 0;
}

DWORD QueryDependents(SC_HANDLE service, std::vector<svcconfig::Entry>& out) {
    std::vector<uint8_t> buffer;
    DWORD returned = 0;
    DWORD error = Handshake(buffer, [&](uint8_t* data, DWORD size, DWORD* needed) {
        // Cleared for each attempt, so a count left by a call that ran short cannot be taken for
        // the final one.
        returned = 0;
        return sys().EnumDependentServicesW(service, SERVICE_STATE_ALL, reinterpret_cast<LPENUM_SERVICE_STATUSW>(data),
                                            size, needed, &returned);
    });
    if (error) return error;
    // The count comes from the call and not from the buffer's size, since the buffer usually has
    // unused bytes after the last entry.
    out = svcconfig::ReadEntries(View(buffer), returned);
    return 0;
}

// Failure is kept, not thrown: test the object before using Get, and read Error for the reason.
// The service handle is declared after the manager's and so is closed first.
COpenService::COpenService(const std::wstring& machine, const std::wstring& service, DWORD rights) {
    m_hManager.reset(sys().OpenSCManagerW(machine.c_str(), nullptr, SC_MANAGER_CONNECT));
    if (!m_hManager) {
        m_nError = LastError();
        return;
    }
    m_hService.reset(sys().OpenServiceW(m_hManager.get(), service.c_str(), rights));
    if (!m_hService) m_nError = LastError();
}

}  // namespace svcquery

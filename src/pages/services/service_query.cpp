#include "pages/services/service_query.h"

#include "pages/services/recovery_settings.h"
#include "framework/error_text.h"

#include <cstddef>

namespace svcquery {
namespace {

// The reader's mirrors must be the manager's records.
static_assert(sizeof(svcconfig::RawConfig) == sizeof(QUERY_SERVICE_CONFIGA), "QUERY_SERVICE_CONFIGA");
static_assert(offsetof(svcconfig::RawConfig, dependencies) == offsetof(QUERY_SERVICE_CONFIGA, lpDependencies),
              "QUERY_SERVICE_CONFIGA");
static_assert(offsetof(svcconfig::RawConfig, display) == offsetof(QUERY_SERVICE_CONFIGA, lpDisplayName),
              "QUERY_SERVICE_CONFIGA");
static_assert(sizeof(svcconfig::RawDescription) == sizeof(SERVICE_DESCRIPTIONA), "SERVICE_DESCRIPTIONA");
static_assert(sizeof(svcconfig::RawAction) == sizeof(SC_ACTION), "SC_ACTION");
static_assert(sizeof(svcconfig::RawFailureActions) == sizeof(SERVICE_FAILURE_ACTIONSA), "SERVICE_FAILURE_ACTIONSA");
static_assert(offsetof(svcconfig::RawFailureActions, actions) == offsetof(SERVICE_FAILURE_ACTIONSA, lpsaActions),
              "SERVICE_FAILURE_ACTIONSA");
static_assert(sizeof(svcconfig::RawEntry) == sizeof(ENUM_SERVICE_STATUSA), "ENUM_SERVICE_STATUSA");
static_assert(SC_ACTION_NONE == svcconfig::kNoAction && SC_ACTION_RESTART == svcconfig::kRestart &&
                  SC_ACTION_REBOOT == svcconfig::kReboot && SC_ACTION_RUN_COMMAND == svcconfig::kRunCommand,
              "SC_ACTION_TYPE");

// Calls `call(buffer, size, &needed)` with a growing buffer; 0 or the error code.
template <class Call>
DWORD Handshake(std::vector<uint8_t>& buffer, Call call) {
    buffer.assign(kFirstBytes, 0);
    for (int attempt = 0; attempt < 3; ++attempt) {
        DWORD needed = 0;
        if (call(buffer.data(), static_cast<DWORD>(buffer.size()), &needed)) return 0;
        DWORD error = LastError();
        if (error != ERROR_INSUFFICIENT_BUFFER && error != ERROR_MORE_DATA) return error;
        if (needed <= buffer.size() || needed > kMostBytes) return ERROR_INSUFFICIENT_BUFFER;
        buffer.assign(needed, 0);
    }
    return ERROR_INSUFFICIENT_BUFFER;
}

svcconfig::Bytes View(const std::vector<uint8_t>& buffer) {
    return svcconfig::Bytes(buffer.data(), buffer.size(), reinterpret_cast<uintptr_t>(buffer.data()));
}

DWORD QueryConfig2(SC_HANDLE service, DWORD level, std::vector<uint8_t>& buffer) {
    return Handshake(buffer, [&](uint8_t* data, DWORD size, DWORD* needed) {
        return sys().QueryServiceConfig2A(service, level, data, size, needed);
    });
}

}  // namespace

DWORD LastError() {
    DWORD error = sys().GetLastError();
    return error ? error : ERROR_GEN_FAILURE;
}

std::string SystemText(DWORD code) {
    char text[512];
    DWORD length = sys().FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                        0, text, sizeof text, nullptr);
    if (length == 0 || length >= sizeof text) {
        const char* own = fw::OwnErrorText(code);
        return own ? own : "Error " + std::to_string(code);
    }
    std::string result(text, length);
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r' || result.back() == ' ')) result.pop_back();
    return result.empty() ? "Error " + std::to_string(code) : result;
}

DWORD QueryConfig(SC_HANDLE service, svcconfig::Config& out) {
    std::vector<uint8_t> buffer;
    DWORD error = Handshake(buffer, [&](uint8_t* data, DWORD size, DWORD* needed) {
        return sys().QueryServiceConfigA(service, reinterpret_cast<LPQUERY_SERVICE_CONFIGA>(data), size, needed);
    });
    if (error) return error;
    return svcconfig::ReadConfig(View(buffer), out) ? 0 : ERROR_INVALID_DATA;
}

DWORD QueryDescription(SC_HANDLE service, std::string& out) {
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
    if (!View(buffer).Read(0, info)) return ERROR_INVALID_DATA;
    out = info.fDelayedAutostart != FALSE;
    return 0;
}

DWORD QueryDependents(SC_HANDLE service, std::vector<svcconfig::Entry>& out) {
    std::vector<uint8_t> buffer;
    DWORD returned = 0;
    DWORD error = Handshake(buffer, [&](uint8_t* data, DWORD size, DWORD* needed) {
        returned = 0;
        return sys().EnumDependentServicesA(service, SERVICE_STATE_ALL, reinterpret_cast<LPENUM_SERVICE_STATUSA>(data),
                                            size, needed, &returned);
    });
    if (error) return error;
    out = svcconfig::ReadEntries(View(buffer), returned);
    return 0;
}

COpenService::COpenService(const std::string& machine, const std::string& service, DWORD rights) {
    m_hManager.reset(sys().OpenSCManagerA(machine.c_str(), nullptr, SC_MANAGER_CONNECT));
    if (!m_hManager) {
        m_nError = LastError();
        return;
    }
    m_hService.reset(sys().OpenServiceA(m_hManager.get(), service.c_str(), rights));
    if (!m_hService) m_nError = LastError();
}

}  // namespace svcquery

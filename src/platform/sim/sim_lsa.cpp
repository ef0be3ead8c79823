// The simulated network's local security authority: policy handles with the rights they were
// opened with, the audit policy, and the buffers it hands out, each accounted for.
#include "platform/sim/sim_internal.h"

namespace sim {

using namespace internal;

namespace {

// The hexadecimal values don't fit a signed 32-bit NTSTATUS as they are written, hence the casts.
// The results are negative, which is how NTSTATUS marks errors.
constexpr NTSTATUS kAccessDenied = static_cast<NTSTATUS>(0xC0000022L);
constexpr NTSTATUS kUnsuccessful = static_cast<NTSTATUS>(0xC0000001L);
constexpr NTSTATUS kInvalidHandle = static_cast<NTSTATUS>(0xC0000008L);
constexpr NTSTATUS kInvalidParameter = static_cast<NTSTATUS>(0xC000000DL);
constexpr NTSTATUS kNotSupported = static_cast<NTSTATUS>(0xC00000BBL);
constexpr NTSTATUS kServerUnavailable = static_cast<NTSTATUS>(0xC0020017L);

// Length counts bytes and the text need not end in a NUL, so the characters are taken by count: a
// Length of 8 is 4 characters at 2 bytes each. A null string or buffer gives an empty name.
std::string Machine(PLSA_UNICODE_STRING system) {
    if (!system || !system->Buffer) return std::string();
    return Narrow(std::wstring(system->Buffer, system->Length / sizeof(wchar_t)).c_str());
}

}  // namespace

// Turns the Win32 errors from Enter into the status codes LSA calls return. Those not listed
// become kUnsuccessful, so their exact cause is lost.
NTSTATUS Network::AsStatus(DWORD error) {
    switch (error) {
    case ERROR_ACCESS_DENIED: return kAccessDenied;
    case ERROR_INVALID_PARAMETER: return kInvalidParameter;
    case RPC_S_SERVER_UNAVAILABLE: return kServerUnavailable;
    default: return kUnsuccessful;
    }
}

NTSTATUS Network::LsaOpenPolicy(PLSA_UNICODE_STRING system, PLSA_OBJECT_ATTRIBUTES, ACCESS_MASK access,
                                PLSA_HANDLE policy) {
    *policy = nullptr;
    const std::string machine = Machine(system);
    if (DWORD e = Enter("LsaOpenPolicy", machine + " " + std::to_string(access))) return AsStatus(e);
    Computer* c = TargetA(machine.c_str());
    if (!c) return kServerUnavailable;
    // Refuses the call if any requested bit lies outside what the computer allows. Asking for 0x3
    // where 0x1 is allowed leaves 0x2, so no handle is made.
    if ((access & ~c->lsaAccess) != 0) return kAccessDenied;
    LSA_HANDLE h = reinterpret_cast<LSA_HANDLE>(nextHandle_++);
    // The access is kept with the handle because the query and set calls check it again.
    lsaPolicies_[h] = {c, access};
    *policy = h;
    return 0;
}

NTSTATUS Network::LsaClose(LSA_HANDLE handle) {
    // The result of Enter isn't used, so the handle is released whatever it returns.
    Enter("LsaClose");
    // erase returns the number removed, so closing a handle twice gives kInvalidHandle the second
    // time.
    return lsaPolicies_.erase(handle) ? 0 : kInvalidHandle;
}

NTSTATUS Network::LsaFreeMemory(PVOID buffer) {
    Enter("LsaFreeMemory");
    // The options array was stored under the same address as its structure, so both go together.
    lsaOptions_.erase(buffer);
    return lsaBuffers_.erase(buffer) ? 0 : kInvalidParameter;
}

NTSTATUS Network::LsaQueryInformationPolicy(LSA_HANDLE policy, POLICY_INFORMATION_CLASS kind, PVOID* buffer) {
    *buffer = nullptr;
    if (DWORD e = Enter("LsaQueryInformationPolicy", std::to_string(kind))) return AsStatus(e);
    auto it = lsaPolicies_.find(policy);
    if (it == lsaPolicies_.end()) return kInvalidHandle;
    if (kind != PolicyAuditEventsInformation) return kNotSupported;
    if (!(it->second.access & POLICY_VIEW_AUDIT_INFORMATION)) return kAccessDenied;
    const AuditPolicy& audit = it->second.computer->audit;
    auto info = std::make_unique<POLICY_AUDIT_EVENTS_INFO>();
    // A copy, so later changes to the policy don't alter a buffer the caller still holds.
    std::vector<ULONG> options = audit.options;
    info->AuditingMode = audit.on;
    info->MaximumAuditEventCount = static_cast<ULONG>(options.size());
    PVOID key = info.get();
    // The structure's address is the key for both maps, and LsaFreeMemory finds them by it. The
    // vector is moved in before its data pointer is taken, so that the pointer refers to the array
    // that is kept.
    lsaOptions_[key] = std::move(options);
    info->EventAuditingOptions = lsaOptions_[key].data();
    *buffer = key;
    // Moving the unique_ptr leaves the structure where it is, so the address given to the caller
    // stays valid until it is freed.
    lsaBuffers_[key] = std::move(info);
    return 0;
}

NTSTATUS Network::LsaSetInformationPolicy(LSA_HANDLE policy, POLICY_INFORMATION_CLASS kind, PVOID buffer) {
    std::string detail = std::to_string(kind);
    const auto* info = static_cast<const POLICY_AUDIT_EVENTS_INFO*>(buffer);
    if (kind == PolicyAuditEventsInformation && info) {
        detail += std::string(" ") + (info->AuditingMode ? "on" : "off");
        for (ULONG i = 0; i < info->MaximumAuditEventCount; ++i) detail += " " + std::to_string(info->EventAuditingOptions[i]);
    }
    if (DWORD e = Enter("LsaSetInformationPolicy", detail)) return AsStatus(e);
    auto it = lsaPolicies_.find(policy);
    if (it == lsaPolicies_.end()) return kInvalidHandle;
    if (kind != PolicyAuditEventsInformation) return kNotSupported;
    if (!(it->second.access & POLICY_SET_AUDIT_REQUIREMENTS)) return kAccessDenied;
    AuditPolicy& audit = it->second.computer->audit;
    // Fewer options than the policy holds are accepted, and the rest stay as they were; more would
    // run past the array.
    if (info->MaximumAuditEventCount > audit.options.size()) return kInvalidParameter;
    audit.on = info->AuditingMode != FALSE;
    for (ULONG i = 0; i < info->MaximumAuditEventCount; ++i) {
        ULONG o = info->EventAuditingOptions[i];
        if (o & POLICY_AUDIT_EVENT_UNCHANGED) continue;
        // NONE clears the old setting before the new bits are added. Without it the bits
        // accumulate: success stored and failure given leaves both, while NONE with failure leaves
        // failure alone.
        if (o & POLICY_AUDIT_EVENT_NONE) audit.options[i] = 0;
        audit.options[i] |= o & (POLICY_AUDIT_EVENT_SUCCESS | POLICY_AUDIT_EVENT_FAILURE);
    }
    return 0;
}

// The leading :: picks the system's function; without it the method would call itself without end.
ULONG Network::LsaNtStatusToWinError(NTSTATUS status) { return ::LsaNtStatusToWinError(status); }

}  // namespace sim

#include "pages/users/lsa_policy.h"

#include "platform/netapi.h"

DWORD LsaError(NTSTATUS status) { return status == 0 ? 0 : sys().LsaNtStatusToWinError(status); }

DWORD OpenLsaPolicy(const std::wstring& machine, ACCESS_MASK access, UniqueLsaPolicy& policy) {
    // A counted string holds at most 32766 characters and its end: no machine name is that
    // long, and one that were would be refused rather than cut.
    if (machine.size() > 32766) return ERROR_INVALID_NAME;
    LSA_UNICODE_STRING name{};
    name.Buffer = netapi::Arg(machine);
    name.Length = static_cast<USHORT>(machine.size() * sizeof(wchar_t));
    name.MaximumLength = static_cast<USHORT>(name.Length + sizeof(wchar_t));
    LSA_OBJECT_ATTRIBUTES attributes{};
    attributes.Length = sizeof attributes;
    LSA_HANDLE handle = nullptr;
    NTSTATUS status = sys().LsaOpenPolicy(machine.empty() ? nullptr : &name, &attributes, access, &handle);
    if (status != 0) return LsaError(status);
    policy = UniqueLsaPolicy(handle);
    return 0;
}

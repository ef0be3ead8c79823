#include "pages/users/lsa_policy.h"

#include "platform/netapi.h"

#include <cwchar>

DWORD LsaError(NTSTATUS status) { return status == 0 ? 0 : sys().LsaNtStatusToWinError(status); }

DWORD OpenLsaPolicy(const std::string& machine, ACCESS_MASK access, UniqueLsaPolicy& policy) {
    netapi::WideName<> server(machine);
    LSA_UNICODE_STRING name{};
    name.Buffer = server.get();
    name.Length = static_cast<USHORT>(std::wcslen(server.c_str()) * sizeof(wchar_t));
    name.MaximumLength = static_cast<USHORT>(name.Length + sizeof(wchar_t));
    LSA_OBJECT_ATTRIBUTES attributes{};
    attributes.Length = sizeof attributes;
    LSA_HANDLE handle = nullptr;
    NTSTATUS status = sys().LsaOpenPolicy(machine.empty() ? nullptr : &name, &attributes, access, &handle);
    if (status != 0) return LsaError(status);
    policy = UniqueLsaPolicy(handle);
    return 0;
}

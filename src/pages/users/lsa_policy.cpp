/*
 * Reads and changes the security policy of a machine. OpenLsaPolicy gives the handle that
 * GrantAccountRight and ReadAccountDomain work with, each asking only for the access it needs.
 * LsaView and LsaText convert between strings and the counted strings of the calls, and LsaError
 * turns each status into a Windows error, with 0 for success.
 */
#include "pages/users/lsa_policy.h"

#include "netapi/netapi.h"

#include <cwchar>

namespace {

constexpr NTSTATUS kNoneMapped = static_cast<NTSTATUS>(0xC0000073L);

}  // namespace

DWORD LsaError(NTSTATUS status) { return status == 0 ? 0 : sys().LsaNtStatusToWinError(status); }

DWORD OpenLsaPolicy(const std::wstring& machine, ACCESS_MASK access, fw::UniqueLsaHandle& policy) {
    // A counted string holds at most 32766 characters and its end: no machine name is that
    // long, and one that were would be refused rather than cut.
    if (machine.size() > 32766) return ERROR_INVALID_NAME;
    LSA_UNICODE_STRING name{};
    name.Buffer = netapi::Arg(machine);
    // The lengths count bytes, and Length leaves out the end: 7 characters give 14 and 16. The
    // longest name allowed gives 65532 and 65534, which still fit a USHORT.
    name.Length = static_cast<USHORT>(machine.size() * sizeof(wchar_t));
    name.MaximumLength = static_cast<USHORT>(name.Length + sizeof(wchar_t));
    LSA_OBJECT_ATTRIBUTES attributes{};
    attributes.Length = sizeof attributes;
    LSA_HANDLE handle = nullptr;
    NTSTATUS status = sys().LsaOpenPolicy(machine.empty() ? nullptr : &name, &attributes, access, &handle);
    if (status != 0) return LsaError(status);
    policy = fw::UniqueLsaHandle(handle);
    return 0;
}

DWORD GrantAccountRight(const std::wstring& machine, const std::wstring& account, const wchar_t* right) {
    fw::UniqueLsaHandle policy;
    // LsaAddAccountRights creates the policy's account object if there is none, which needs
    // POLICY_CREATE_ACCOUNT.
    if (DWORD error = OpenLsaPolicy(machine, POLICY_LOOKUP_NAMES | POLICY_CREATE_ACCOUNT, policy)) return error;
    if (account.size() > 32766) return ERROR_INVALID_NAME;  // no counted string holds it
    LSA_UNICODE_STRING name = LsaView(account);
    PLSA_REFERENCED_DOMAIN_LIST domainData = nullptr;
    PLSA_TRANSLATED_SID2 sidData = nullptr;
    NTSTATUS status = sys().LsaLookupNames2(policy.get(), 0, 1, &name, &domainData, &sidData);
    // Both buffers get their owners before the status is looked at, so each return below frees
    // them.
    fw::UniqueLsaMemory domains(domainData), sids(sidData);
    // A lookup that succeeds without a usable SID is turned into an error here, because the SID is
    // passed on below.
    if (status == 0 && (!sidData || !sidData[0].Sid || sidData[0].Use == SidTypeUnknown)) status = kNoneMapped;
    if (status != 0) return LsaError(status);
    std::wstring rightName = right;
    LSA_UNICODE_STRING rights = LsaView(rightName);
    // The SID lies in the memory that `sids` owns, which therefore has to last through this call.
    return LsaError(sys().LsaAddAccountRights(policy.get(), sidData[0].Sid, &rights, 1));
}

// The result points at the characters of `s` and owns nothing, so `s` must outlive it unchanged.
// The caller keeps `s` to 32766 characters, as longer ones would overflow the lengths.
LSA_UNICODE_STRING LsaView(const std::wstring& s) {
    LSA_UNICODE_STRING u{};
    u.Buffer = const_cast<PWSTR>(s.c_str());
    u.Length = static_cast<USHORT>(s.size() * sizeof(wchar_t));
    u.MaximumLength = static_cast<USHORT>(u.Length + sizeof(wchar_t));
    return u;
}

std::wstring LsaText(const LSA_UNICODE_STRING& s) {
    if (!s.Buffer || s.Length == 0) return std::wstring();
    // Length is in bytes and the text need not end in a null, so the count is passed: 10 bytes
    // make 5 characters.
    return std::wstring(s.Buffer, s.Length / sizeof(wchar_t));
}

DWORD ReadAccountDomain(const std::wstring& machine, std::wstring& domain) {
    fw::UniqueLsaHandle policy;
    if (DWORD error = OpenLsaPolicy(machine, POLICY_VIEW_LOCAL_INFORMATION, policy)) return error;
    PVOID data = nullptr;
    NTSTATUS status = sys().LsaQueryInformationPolicy(policy.get(), PolicyAccountDomainInformation, &data);
    fw::UniqueLsaMemory info(data);
    if (status != 0) return LsaError(status);
    if (!info) return ERROR_INVALID_DATA;
    domain = LsaText(static_cast<const POLICY_ACCOUNT_DOMAIN_INFO*>(info.get())->DomainName);
    // An empty name counts as a failure, so 0 means that `domain` holds a name. On the earlier
    // errors `domain` is left as it was.
    return domain.empty() ? ERROR_INVALID_DATA : 0;
}

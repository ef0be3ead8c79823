#include "pages/users/lsa_policy.h"

#include "framework/strings.h"
#include "platform/netapi.h"

#include <cwchar>

namespace {

constexpr NTSTATUS kNoneMapped = static_cast<NTSTATUS>(0xC0000073L);

}  // namespace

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

DWORD GrantAccountRight(const std::string& machine, const std::string& account, const wchar_t* right) {
    UniqueLsaPolicy policy;
    if (DWORD error = OpenLsaPolicy(machine, POLICY_LOOKUP_NAMES | POLICY_CREATE_ACCOUNT, policy)) return error;
    wchar_t wide[260];
    fw::ToWide(account, wide, 260);
    std::wstring accountName = wide;
    LSA_UNICODE_STRING name = LsaView(accountName);
    PLSA_REFERENCED_DOMAIN_LIST domainData = nullptr;
    PLSA_TRANSLATED_SID2 sidData = nullptr;
    NTSTATUS status = sys().LsaLookupNames2(policy.get(), 0, 1, &name, &domainData, &sidData);
    UniqueLsaBuffer domains(domainData), sids(sidData);
    if (status == 0 && (!sidData || !sidData[0].Sid || sidData[0].Use == SidTypeUnknown)) status = kNoneMapped;
    if (status != 0) return LsaError(status);
    std::wstring rightName = right;
    LSA_UNICODE_STRING rights = LsaView(rightName);
    return LsaError(sys().LsaAddAccountRights(policy.get(), sidData[0].Sid, &rights, 1));
}

LSA_UNICODE_STRING LsaView(const std::wstring& s) {
    LSA_UNICODE_STRING u{};
    u.Buffer = const_cast<PWSTR>(s.c_str());
    u.Length = static_cast<USHORT>(s.size() * sizeof(wchar_t));
    u.MaximumLength = static_cast<USHORT>(u.Length + sizeof(wchar_t));
    return u;
}

std::string LsaText(const LSA_UNICODE_STRING& s) {
    if (!s.Buffer || s.Length == 0) return std::string();
    int chars = s.Length / static_cast<int>(sizeof(wchar_t));
    int n = ::WideCharToMultiByte(CP_ACP, 0, s.Buffer, chars, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) ::WideCharToMultiByte(CP_ACP, 0, s.Buffer, chars, &text[0], n, nullptr, nullptr);
    return text;
}

DWORD ReadAccountDomain(const std::string& machine, std::string& domain) {
    UniqueLsaPolicy policy;
    if (DWORD error = OpenLsaPolicy(machine, POLICY_VIEW_LOCAL_INFORMATION, policy)) return error;
    PVOID data = nullptr;
    NTSTATUS status = sys().LsaQueryInformationPolicy(policy.get(), PolicyAccountDomainInformation, &data);
    UniqueLsaBuffer info(data);
    if (status != 0) return LsaError(status);
    if (!info) return ERROR_INVALID_DATA;
    domain = LsaText(static_cast<const POLICY_ACCOUNT_DOMAIN_INFO*>(info.get())->DomainName);
    return domain.empty() ? ERROR_INVALID_DATA : 0;
}

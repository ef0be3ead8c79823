#include "pages/users/user_rights_dialog.h"

#include "framework/strings.h"
#include "framework/ui.h"
#include "pages/users/account_error.h"
#include "platform/machine_name.h"
#include "res/resource.h"

#include <cwchar>

namespace {

constexpr NTSTATUS kNoMoreEntries = static_cast<NTSTATUS>(0x8000001AL);
constexpr NTSTATUS kSomeNotMapped = static_cast<NTSTATUS>(0x00000107L);
constexpr NTSTATUS kNoneMapped = static_cast<NTSTATUS>(0xC0000073L);

struct Right {
    const wchar_t* name;
    const char* display;
};
// The rights and privileges of Windows NT, by the names the system gives them.
constexpr Right kRights[] = {
    {L"SeNetworkLogonRight", "Access this computer from the network"},
    {L"SeTcbPrivilege", "Act as part of the operating system"},
    {L"SeMachineAccountPrivilege", "Add workstations to domain"},
    {L"SeBackupPrivilege", "Back up files and directories"},
    {L"SeChangeNotifyPrivilege", "Bypass traverse checking"},
    {L"SeSystemtimePrivilege", "Change the system time"},
    {L"SeCreatePagefilePrivilege", "Create a pagefile"},
    {L"SeCreateTokenPrivilege", "Create a token object"},
    {L"SeCreatePermanentPrivilege", "Create permanent shared objects"},
    {L"SeDebugPrivilege", "Debug programs"},
    {L"SeDenyNetworkLogonRight", "Deny access to this computer from the network"},
    {L"SeDenyInteractiveLogonRight", "Deny logon locally"},
    {L"SeRemoteShutdownPrivilege", "Force shutdown from a remote system"},
    {L"SeAuditPrivilege", "Generate security audits"},
    {L"SeIncreaseQuotaPrivilege", "Increase quotas"},
    {L"SeIncreaseBasePriorityPrivilege", "Increase scheduling priority"},
    {L"SeLoadDriverPrivilege", "Load and unload device drivers"},
    {L"SeLockMemoryPrivilege", "Lock pages in memory"},
    {L"SeBatchLogonRight", "Log on as a batch job"},
    {L"SeServiceLogonRight", "Log on as a service"},
    {L"SeInteractiveLogonRight", "Log on locally"},
    {L"SeSecurityPrivilege", "Manage auditing and security log"},
    {L"SeSystemEnvironmentPrivilege", "Modify firmware environment values"},
    {L"SeProfileSingleProcessPrivilege", "Profile single process"},
    {L"SeSystemProfilePrivilege", "Profile system performance"},
    {L"SeAssignPrimaryTokenPrivilege", "Replace a process level token"},
    {L"SeRestorePrivilege", "Restore files and directories"},
    {L"SeShutdownPrivilege", "Shut down the system"},
    {L"SeTakeOwnershipPrivilege", "Take ownership of files or other objects"},
};

// A counted string from the machine as narrow text.
std::string Narrow(const LSA_UNICODE_STRING& s) {
    if (!s.Buffer || s.Length == 0) return std::string();
    int chars = s.Length / static_cast<int>(sizeof(wchar_t));
    int n = ::WideCharToMultiByte(CP_ACP, 0, s.Buffer, chars, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) ::WideCharToMultiByte(CP_ACP, 0, s.Buffer, chars, &text[0], n, nullptr, nullptr);
    return text;
}

// "DOMAIN\name" of a translated name, or "Account Unknown".
std::string AccountText(const LSA_TRANSLATED_NAME& name, const LSA_REFERENCED_DOMAIN_LIST* domains) {
    if (name.Use == SidTypeUnknown || name.Use == SidTypeInvalid) return "Account Unknown";
    std::string account = Narrow(name.Name);
    bool known = domains && name.DomainIndex >= 0 && static_cast<ULONG>(name.DomainIndex) < domains->Entries;
    std::string domain = known ? Narrow(domains->Domains[name.DomainIndex].Name) : std::string();
    return domain.empty() ? account : domain + "\\" + account;
}

}  // namespace

CUserRightsDlg::CUserRightsDlg(const std::string& machine, UniqueLsaPolicy policy)
    : WithHandlers(IDD_USER_RIGHTS), m_strMachine(machine), m_hPolicy(std::move(policy)) {}

bool CUserRightsDlg::OnInitDialog() {
    ::SetWindowTextA(Handle(), ("User Rights Policies on " + netapi::ShownComputerName(m_strMachine)).c_str());
    HWND combo = Item(IDC_UR_RIGHT);
    for (const Right& r : kRights) {
        std::string text = std::string(r.display) + " (" + fw::ToNarrow(r.name, 64) + ")";
        ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    ::SendMessageA(combo, CB_SETCURSEL, 0, 0);
    ShowHolders();
    return true;
}

std::wstring CUserRightsDlg::CurrentRight() const {
    LRESULT index = ::SendMessageA(Item(IDC_UR_RIGHT), CB_GETCURSEL, 0, 0);
    if (index < 0 || index >= static_cast<LRESULT>(sizeof kRights / sizeof kRights[0])) index = 0;
    return kRights[index].name;
}

void CUserRightsDlg::ShowHolders() {
    HWND list = Item(IDC_UR_HOLDERS);
    ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
    m_holders.clear();
    std::wstring right = CurrentRight();
    LSA_UNICODE_STRING name = LsaString(right);
    PVOID data = nullptr;
    ULONG count = 0;
    NTSTATUS status = sys().LsaEnumerateAccountsWithUserRight(m_hPolicy.get(), &name, &data, &count);
    UniqueLsaBuffer accounts(data);
    if (status == kNoMoreEntries) return;  // nobody holds it
    if (status != 0 || !accounts) {
        ShowAccountError("Unable to read who holds " + ItemText(IDC_UR_RIGHT) + " on " +
                             netapi::ShownComputerName(m_strMachine),
                         status != 0 ? LsaError(status) : ERROR_INVALID_DATA);
        return;
    }
    const auto* entries = static_cast<const LSA_ENUMERATION_INFORMATION*>(accounts.get());
    std::vector<PSID> sids;
    for (ULONG i = 0; i < count; ++i) {
        if (!entries[i].Sid || !::IsValidSid(entries[i].Sid)) continue;
        const BYTE* bytes = static_cast<const BYTE*>(entries[i].Sid);
        m_holders.emplace_back(bytes, bytes + ::GetLengthSid(entries[i].Sid));
    }
    for (auto& sid : m_holders) sids.push_back(sid.data());
    if (sids.empty()) return;
    PLSA_REFERENCED_DOMAIN_LIST domainData = nullptr;
    PLSA_TRANSLATED_NAME nameData = nullptr;
    status = sys().LsaLookupSids(m_hPolicy.get(), static_cast<ULONG>(sids.size()), sids.data(), &domainData, &nameData);
    UniqueLsaBuffer domains(domainData), names(nameData);
    const bool named = (status == 0 || status == kSomeNotMapped || status == kNoneMapped) && names;
    if (!named) {
        ShowAccountError("Unable to name the holders of " + ItemText(IDC_UR_RIGHT) + " on " +
                             netapi::ShownComputerName(m_strMachine),
                         status != 0 ? LsaError(status) : ERROR_INVALID_DATA);
    }
    for (size_t i = 0; i < m_holders.size(); ++i) {
        std::string text = named ? AccountText(nameData[i], domainData) : "Account Unknown";
        LRESULT row = ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        ::SendMessageA(list, LB_SETITEMDATA, row, static_cast<LPARAM>(i));
    }
}

void CUserRightsDlg::OnAdd() {
    const std::string account = ItemText(IDC_UR_ACCOUNT);
    if (account.empty()) {
        fw::AppMessageBox("Account: enter the name of the account to grant the right to.", MB_OK);
        ::SetFocus(Item(IDC_UR_ACCOUNT));
        return;
    }
    DWORD error = GrantAccountRight(m_strMachine, account, CurrentRight().c_str());
    if (error != 0) {
        // A name the machine does not know is the Account field's.
        fw::AppMessageBox("Unable to grant " + ItemText(IDC_UR_RIGHT) + " to " + account + " on " +
                              netapi::ShownComputerName(m_strMachine) + ":\n" + AccountErrorText(error) +
                              (error == ERROR_NONE_MAPPED ? "\nCheck the name in the Account field." : ""),
                          MB_OK | MB_ICONSTOP);
        ::SetFocus(Item(IDC_UR_ACCOUNT));
        return;
    }
    SetItemText(IDC_UR_ACCOUNT, "");
    ShowHolders();
}

void CUserRightsDlg::OnRemove() {
    HWND list = Item(IDC_UR_HOLDERS);
    LRESULT row = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (row < 0) {
        sys().MessageBeep(MB_OK);
        return;
    }
    size_t index = static_cast<size_t>(::SendMessageA(list, LB_GETITEMDATA, row, 0));
    if (index >= m_holders.size()) return;
    UniqueLsaPolicy policy;
    DWORD error = OpenLsaPolicy(m_strMachine, POLICY_LOOKUP_NAMES, policy);
    if (error == 0) {
        std::wstring right = CurrentRight();
        LSA_UNICODE_STRING rightName = LsaString(right);
        error = LsaError(sys().LsaRemoveAccountRights(policy.get(), m_holders[index].data(), FALSE, &rightName, 1));
    }
    if (error != 0) {
        char holder[300] = {};
        if (::SendMessageA(list, LB_GETTEXTLEN, row, 0) < static_cast<LRESULT>(sizeof holder)) {
            ::SendMessageA(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(holder));
        }
        ShowAccountError("Unable to take " + ItemText(IDC_UR_RIGHT) + " from " + holder + " on " +
                             netapi::ShownComputerName(m_strMachine),
                         error);
        return;
    }
    ShowHolders();
}

fw::HandlerTable<CUserRightsDlg> CUserRightsDlg::Handlers() {
    static constexpr fw::Handler<CUserRightsDlg> rows[] = {
        fw::OnControl<&CUserRightsDlg::ShowHolders>(IDC_UR_RIGHT, CBN_SELCHANGE),
        fw::OnControl<&CUserRightsDlg::OnAdd>(IDC_UR_ADD),
        fw::OnControl<&CUserRightsDlg::OnRemove>(IDC_UR_REMOVE),
    };
    return rows;
}

void ShowUserRights(HWND owner, const std::string& machine) {
    UniqueLsaPolicy policy;
    if (DWORD error = OpenLsaPolicy(machine, POLICY_LOOKUP_NAMES | POLICY_VIEW_LOCAL_INFORMATION, policy)) {
        ShowAccountError("Unable to read the user rights of " + netapi::ShownComputerName(machine), error);
        return;
    }
    CUserRightsDlg dialog(machine, std::move(policy));
    dialog.DoModal(owner);
}

/*
 * Lets the user see, grant and revoke account rights through the Local Security Authority. The
 * combo box row picks an entry of kRights, whose system name goes into the LSA calls. ShowHolders
 * fills the list and m_holders together, and the item data of each row leads back to the SID that
 * OnRemove needs. The handle held by the dialog serves for reading; OnAdd and OnRemove each open
 * their own, then read the holders again after a successful change.
 */
#include "pages/users/user_rights_dialog.h"

#include "framework/strings.h"
#include "framework/ui.h"
#include "pages/text_limits.h"
#include "pages/users/account_error.h"
#include "res/resource.h"

#include <cwchar>

namespace {

constexpr NTSTATUS kNoMoreEntries = static_cast<NTSTATUS>(0x8000001AL);
// A lookup that ends with this status or the next one still counts as usable in ShowHolders, where
// the accounts without a name get a substitute text.
constexpr NTSTATUS kSomeNotMapped = static_cast<NTSTATUS>(0x00000107L);
constexpr NTSTATUS kNoneMapped = static_cast<NTSTATUS>(0xC0000073L);

// The name goes to the system and the display text to the user. CurrentRight uses the combo box
// row as an index into the table, so the rows must stay in table order.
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

// Borrows the string's buffer, so the string must outlive the result; pass a named variable, not a
// temporary. Lengths are in bytes: "SeTcbPrivilege" has 14 characters, which gives Length 28 and
// MaximumLength 30 with the terminator. The fields are 16 bits wide, so the text has to be short.
LSA_UNICODE_STRING View(const std::wstring& s) {
    LSA_UNICODE_STRING u{};
    u.Buffer = const_cast<PWSTR>(s.c_str());
    u.Length = static_cast<USHORT>(s.size() * sizeof(wchar_t));
    u.MaximumLength = static_cast<USHORT>(u.Length + sizeof(wchar_t));
    return u;
}

// A counted string from the machine, whole.
std::wstring Text(const LSA_UNICODE_STRING& s) {
    if (!s.Buffer || s.Length == 0) return std::wstring();
    // Length counts bytes and the buffer need not end in a null, so the copy goes by count.
    return std::wstring(s.Buffer, s.Length / sizeof(wchar_t));
}

// "DOMAIN\name" of a translated name, or "Account Unknown".
std::wstring AccountText(const LSA_TRANSLATED_NAME& name, const LSA_REFERENCED_DOMAIN_LIST* domains) {
    if (name.Use == SidTypeUnknown || name.Use == SidTypeInvalid) return L"Account Unknown";
    std::wstring account = Text(name.Name);
    // DomainIndex is negative for a name without a domain, so it is tested before the cast to
    // unsigned. Such a name is shown alone, as "Everyone", while one with a domain reads
    // "BUILTIN\Administrators".
    bool known = domains && name.DomainIndex >= 0 && static_cast<ULONG>(name.DomainIndex) < domains->Entries;
    std::wstring domain = known ? Text(domains->Domains[name.DomainIndex].Name) : std::wstring();
    return domain.empty() ? account : domain + L"\\" + account;
}

}  // namespace

CUserRightsDlg::CUserRightsDlg(const std::wstring& machine, UniqueLsaPolicy policy)
    : WithHandlers(IDD_USER_RIGHTS), m_strMachine(machine), m_hPolicy(std::move(policy)) {}

bool CUserRightsDlg::OnInitDialog() {
    HWND combo = Item(IDC_UR_RIGHT);
    for (const Right& r : kRights) {
        // A row reads, for example, "Debug programs (SeDebugPrivilege)".
        std::wstring text = fw::Widen(r.display) + L" (" + r.name + L")";
        ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    ::SendMessageA(combo, CB_SETCURSEL, 0, 0);
    LimitField(Handle(), IDC_UR_ACCOUNT, kQualifiedNameLimit);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the holders of the first right must be read by a
    // direct call.
    ShowHolders();
    return true;
}

std::wstring CUserRightsDlg::CurrentRight() const {
    LRESULT index = ::SendMessageA(Item(IDC_UR_RIGHT), CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives -1 when nothing is selected; that falls back to the first right and keeps
    // the index inside the table.
    if (index < 0 || index >= static_cast<LRESULT>(sizeof kRights / sizeof kRights[0])) index = 0;
    return kRights[index].name;
}

void CUserRightsDlg::ShowHolders() {
    HWND list = Item(IDC_UR_HOLDERS);
    ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
    // Cleared together with the list box, whose item data are indexes into this vector.
    m_holders.clear();
    std::wstring right = CurrentRight();
    LSA_UNICODE_STRING name = View(right);
    PVOID data = nullptr;
    ULONG count = 0;
    NTSTATUS status = sys().LsaEnumerateAccountsWithUserRight(m_hPolicy.get(), &name, &data, &count);
    // Takes ownership at once, so that each return below frees what the call allocated.
    UniqueLsaBuffer accounts(data);
    if (status == kNoMoreEntries) return;  // nobody holds it
    if (status != 0 || !accounts) {
        // Success without a buffer has no error code of its own and is reported as invalid data.
        ShowAccountError(status != 0 ? LsaError(status) : ERROR_INVALID_DATA);
        return;
    }
    const auto* entries = static_cast<const LSA_ENUMERATION_INFORMATION*>(accounts.get());
    std::vector<PSID> sids;
    for (ULONG i = 0; i < count; ++i) {
        if (!entries[i].Sid || !::IsValidSid(entries[i].Sid)) continue;
        const BYTE* bytes = static_cast<const BYTE*>(entries[i].Sid);
        // The SIDs are copied because the system's buffer is freed on return, while OnRemove needs
        // them later. Entries without a valid SID are left out, so m_holders can be shorter than
        // `count`.
        m_holders.emplace_back(bytes, bytes + ::GetLengthSid(entries[i].Sid));
    }
    // Same order as m_holders, so that nameData[i] belongs to m_holders[i].
    for (auto& sid : m_holders) sids.push_back(sid.data());
    if (sids.empty()) return;
    PLSA_REFERENCED_DOMAIN_LIST domainData = nullptr;
    PLSA_TRANSLATED_NAME nameData = nullptr;
    status = sys().LsaLookupSids(m_hPolicy.get(), static_cast<ULONG>(sids.size()), sids.data(), &domainData, &nameData);
    UniqueLsaBuffer domains(domainData), names(nameData);
    // Unmapped SIDs are no error here. Even when the whole lookup fails, the loop below lists a
    // row for each holder, so the right can still be removed from it.
    const bool named = (status == 0 || status == kSomeNotMapped || status == kNoneMapped) && names;
    if (!named) ShowAccountError(status != 0 ? LsaError(status) : ERROR_INVALID_DATA);
    for (size_t i = 0; i < m_holders.size(); ++i) {
        std::wstring text = named ? AccountText(nameData[i], domainData) : L"Account Unknown";
        // LB_ADDSTRING returns the row where the text landed, which in a sorted list need not be
        // i. The index is therefore stored as item data.
        LRESULT row = ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        ::SendMessageA(list, LB_SETITEMDATA, row, static_cast<LPARAM>(i));
    }
}

void CUserRightsDlg::OnAdd() {
    const std::wstring account = ItemText(IDC_UR_ACCOUNT);
    if (account.empty()) {
        fw::AppMessageBox("Enter the name of the account to grant the right to.", MB_OK);
        ::SetFocus(Item(IDC_UR_ACCOUNT));
        return;
    }
    if (!FieldFits(Handle(), IDC_UR_ACCOUNT, "account name", kQualifiedNameLimit)) return;
    UniqueLsaPolicy policy;
    // The dialog's own handle was opened for lookup and viewing. Granting a right may have to
    // create the account's entry in the policy database, which takes POLICY_CREATE_ACCOUNT.
    DWORD error = OpenLsaPolicy(m_strMachine, POLICY_LOOKUP_NAMES | POLICY_CREATE_ACCOUNT, policy);
    if (error == 0) {
        LSA_UNICODE_STRING name = View(account);
        PLSA_REFERENCED_DOMAIN_LIST domainData = nullptr;
        PLSA_TRANSLATED_SID2 sidData = nullptr;
        NTSTATUS status = sys().LsaLookupNames2(policy.get(), 0, 1, &name, &domainData, &sidData);
        // sidData[0].Sid points into this buffer, so the owner must live until the right has been
        // added.
        UniqueLsaBuffer domains(domainData), sids(sidData);
        // A success without a usable SID is turned into a failure, so that the grant below is not
        // tried with it.
        if (status == 0 && (!sidData || !sidData[0].Sid || sidData[0].Use == SidTypeUnknown)) status = kNoneMapped;
        if (status == 0) {
            std::wstring right = CurrentRight();
            LSA_UNICODE_STRING rightName = View(right);
            status = sys().LsaAddAccountRights(policy.get(), sidData[0].Sid, &rightName, 1);
        }
        error = LsaError(status);
    }
    // On failure the typed name stays in the field, with the focus on it, ready to be corrected.
    if (error != 0) {
        ShowAccountError(error);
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
    // If the message fails, its -1 becomes a huge size_t, which the range check below turns away.
    size_t index = static_cast<size_t>(::SendMessageA(list, LB_GETITEMDATA, row, 0));
    if (index >= m_holders.size()) return;
    UniqueLsaPolicy policy;
    DWORD error = OpenLsaPolicy(m_strMachine, POLICY_LOOKUP_NAMES, policy);
    if (error == 0) {
        std::wstring right = CurrentRight();
        LSA_UNICODE_STRING rightName = View(right);
        // FALSE limits the removal to the one right passed; TRUE would take all rights from the
        // account.
        error = LsaError(sys().LsaRemoveAccountRights(policy.get(), m_holders[index].data(), FALSE, &rightName, 1));
    }
    if (error != 0) {
        ShowAccountError(error);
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

void ShowUserRights(HWND owner, const std::wstring& machine) {
    UniqueLsaPolicy policy;
    // Opened before the dialog exists, so a machine that refuses shows its error and no empty
    // dialog.
    if (DWORD error = OpenLsaPolicy(machine, POLICY_LOOKUP_NAMES | POLICY_VIEW_LOCAL_INFORMATION, policy)) {
        ShowAccountError(error);
        return;
    }
    CUserRightsDlg dialog(machine, std::move(policy));
    dialog.DoModal(owner);
}

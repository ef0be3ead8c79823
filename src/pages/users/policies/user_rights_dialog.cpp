#include "pages/users/policies/user_rights_dialog.h"

#include "framework/controls.h"
#include "framework/focus.h"
#include "framework/strings.h"
#include "framework/ui.h"
#include "pages/text_limits.h"
#include "framework/error_text.h"
#include "netapi/machine_name.h"
#include "pages/users/failure_report.h"
#include "res/resource.h"

#include <algorithm>

namespace {

constexpr NTSTATUS kNoMoreEntries = static_cast<NTSTATUS>(0x8000001AL);
constexpr NTSTATUS kSomeNotMapped = static_cast<NTSTATUS>(0x00000107L);
constexpr NTSTATUS kNoneMapped = static_cast<NTSTATUS>(0xC0000073L);

// "DOMAIN\name" of a translated name, or "Account Unknown".
std::wstring TranslatedText(const LSA_TRANSLATED_NAME& name, const LSA_REFERENCED_DOMAIN_LIST* domains) {
    if (name.Use == SidTypeUnknown || name.Use == SidTypeInvalid) return L"Account Unknown";
    std::wstring account = LsaText(name.Name);
    bool known = domains && name.DomainIndex >= 0 && static_cast<ULONG>(name.DomainIndex) < domains->Entries;
    std::wstring domain = known ? LsaText(domains->Domains[name.DomainIndex].Name) : std::wstring();
    return domain.empty() ? account : domain + L"\\" + account;
}

// A lookup that named some or all of its SIDs.
bool Translated(NTSTATUS status) { return status == 0 || status == kSomeNotMapped || status == kNoneMapped; }

// The holders of `from` that `of` lacks.
template <class Holder>
std::vector<Holder> Missing(const std::vector<Holder>& from, const std::vector<Holder>& of) {
    std::vector<Holder> missing;
    for (const Holder& h : from) {
        bool found = std::any_of(of.begin(), of.end(), [&](const Holder& o) { return o.m_sid == h.m_sid; });
        if (!found) missing.push_back(h);
    }
    return missing;
}

}  // namespace

CUserRightsDlg::CUserRightsDlg(const std::wstring& machine, fw::UniqueLsaHandle policy)
    : WithHandlers(IDD_USER_RIGHTS), m_strMachine(machine), m_hPolicy(std::move(policy)) {}

bool CUserRightsDlg::OnInitDialog() {
    SetTitle(L"User Rights Policies on " + netapi::ShownComputerName(m_strMachine));
    m_vecRights = MachineRights(m_strMachine);
    fw::ComboBox combo(Item(IDC_UR_RIGHT));
    for (size_t i = 0; i < m_vecRights.size(); ++i) {
        const CRightName& r = m_vecRights[i];
        combo.AddString(r.m_strDisplay + L" (" + r.m_strName + L")", static_cast<LPARAM>(i));
    }
    combo.SetCurSel(0);
    LimitField(Handle(), IDC_UR_ACCOUNT, kQualifiedNameLimit);
    ShowHolders();
    return true;
}

size_t CUserRightsDlg::CurrentRight() const {
    LPARAM index = fw::ComboBox(Item(IDC_UR_RIGHT)).SelectedData();
    return index >= 0 && static_cast<size_t>(index) < m_vecRights.size() ? static_cast<size_t>(index) : 0;
}

std::wstring CUserRightsDlg::AccountText(PSID sid) {
    PLSA_REFERENCED_DOMAIN_LIST domainData = nullptr;
    PLSA_TRANSLATED_NAME nameData = nullptr;
    NTSTATUS status = sys().LsaLookupSids(m_hPolicy.get(), 1, &sid, &domainData, &nameData);
    fw::UniqueLsaMemory domains(domainData), names(nameData);
    return Translated(status) && names ? TranslatedText(nameData[0], domainData) : std::wstring();
}

std::vector<CUserRightsDlg::CHolder> CUserRightsDlg::ReadHolders(const std::wstring& right) {
    std::vector<CHolder> holders;
    LSA_UNICODE_STRING name = LsaView(right);
    PVOID data = nullptr;
    ULONG count = 0;
    NTSTATUS status = sys().LsaEnumerateAccountsWithUserRight(m_hPolicy.get(), &name, &data, &count);
    fw::UniqueLsaMemory accounts(data);
    if (status == kNoMoreEntries) return holders;  // nobody holds it
    if (status != 0 || !accounts) {
        fw::ShowError(L"Unable to read who holds " + ItemText(IDC_UR_RIGHT) + L" on " +
                             netapi::ShownComputerName(m_strMachine),
                         status != 0 ? LsaError(status) : ERROR_INVALID_DATA);
        return holders;
    }
    const auto* entries = static_cast<const LSA_ENUMERATION_INFORMATION*>(accounts.get());
    for (ULONG i = 0; i < count; ++i) {
        if (!entries[i].Sid || !::IsValidSid(entries[i].Sid)) continue;
        const BYTE* bytes = static_cast<const BYTE*>(entries[i].Sid);
        holders.push_back({std::vector<BYTE>(bytes, bytes + ::GetLengthSid(entries[i].Sid)), L"Account Unknown"});
    }
    if (holders.empty()) return holders;
    std::vector<PSID> sids;
    for (CHolder& h : holders) sids.push_back(h.m_sid.data());
    PLSA_REFERENCED_DOMAIN_LIST domainData = nullptr;
    PLSA_TRANSLATED_NAME nameData = nullptr;
    status = sys().LsaLookupSids(m_hPolicy.get(), static_cast<ULONG>(sids.size()), sids.data(), &domainData, &nameData);
    fw::UniqueLsaMemory domains(domainData), names(nameData);
    if (!Translated(status) || !names) {
        fw::ShowError(L"Unable to name the holders of " + ItemText(IDC_UR_RIGHT) + L" on " +
                             netapi::ShownComputerName(m_strMachine),
                         status != 0 ? LsaError(status) : ERROR_INVALID_DATA);
        return holders;
    }
    for (size_t i = 0; i < holders.size(); ++i) holders[i].m_strText = TranslatedText(nameData[i], domainData);
    return holders;
}

CUserRightsDlg::CHolders& CUserRightsDlg::Current() {
    size_t right = CurrentRight();
    auto it = m_mapHolders.find(right);
    if (it != m_mapHolders.end()) return it->second;
    CHolders& holders = m_mapHolders[right];
    holders.m_read = ReadHolders(m_vecRights[right].m_strName);
    holders.m_now = holders.m_read;
    return holders;
}

void CUserRightsDlg::ShowHolders() {
    fw::ListBox list(Item(IDC_UR_HOLDERS));
    list.ResetContent();
    if (m_vecRights.empty()) return;
    const std::vector<CHolder>& now = Current().m_now;
    for (size_t i = 0; i < now.size(); ++i) list.AddString(now[i].m_strText, static_cast<LPARAM>(i));
}

void CUserRightsDlg::OnAdd() {
    const std::wstring account = ItemText(IDC_UR_ACCOUNT);
    if (account.empty()) {
        fw::AppMessageBox("Account: enter the name of the account to grant the right to.", MB_OK);
        fw::FocusField(Item(IDC_UR_ACCOUNT));
        return;
    }
    if (m_vecRights.empty()) return;
    if (!FieldFits(Handle(), IDC_UR_ACCOUNT, "account name", kQualifiedNameLimit)) return;
    LSA_UNICODE_STRING name = LsaView(account);
    PLSA_REFERENCED_DOMAIN_LIST domainData = nullptr;
    PLSA_TRANSLATED_SID2 sidData = nullptr;
    NTSTATUS status = sys().LsaLookupNames2(m_hPolicy.get(), 0, 1, &name, &domainData, &sidData);
    fw::UniqueLsaMemory domains(domainData), sids(sidData);
    if (status == 0 && (!sidData || !sidData[0].Sid || sidData[0].Use == SidTypeUnknown || !::IsValidSid(sidData[0].Sid))) {
        status = kNoneMapped;
    }
    if (status != 0) {
        // A name the machine does not know is the Account field's.
        DWORD error = LsaError(status);
        fw::AppMessageBox(L"Unable to grant " + ItemText(IDC_UR_RIGHT) + L" to " + account + L" on " +
                              netapi::ShownComputerName(m_strMachine) + L":\n" + fw::Widen(fw::ErrorSentence(error)) +
                              (error == ERROR_NONE_MAPPED ? L"\nCheck the name in the Account field." : L""),
                          MB_OK | MB_ICONSTOP);
        fw::FocusField(Item(IDC_UR_ACCOUNT));
        return;
    }
    const BYTE* bytes = static_cast<const BYTE*>(sidData[0].Sid);
    CHolder added{std::vector<BYTE>(bytes, bytes + ::GetLengthSid(sidData[0].Sid)), std::wstring()};
    added.m_strText = AccountText(sidData[0].Sid);
    if (added.m_strText.empty()) added.m_strText = account;
    std::vector<CHolder>& now = Current().m_now;
    auto held = std::find_if(now.begin(), now.end(), [&](const CHolder& h) { return h.m_sid == added.m_sid; });
    const LPARAM row = held - now.begin();  // each row's item data is its holder's place
    if (held == now.end()) now.push_back(added);
    ShowHolders();
    fw::ListBox(Item(IDC_UR_HOLDERS)).SelectData(row);
    SetItemText(IDC_UR_ACCOUNT, "");
    UpdateApply();
}

void CUserRightsDlg::OnRemove() {
    fw::ListBox list(Item(IDC_UR_HOLDERS));
    int row = list.CurSel();
    if (row < 0 || m_vecRights.empty()) {
        sys().MessageBeep(MB_OK);
        return;
    }
    size_t index = static_cast<size_t>(list.ItemData(row));
    std::vector<CHolder>& now = Current().m_now;
    if (index >= now.size()) return;
    now.erase(now.begin() + static_cast<std::ptrdiff_t>(index));
    ShowHolders();
    UpdateApply();
}

bool CUserRightsDlg::HasChanges(bool grantsOnly) const {
    for (const auto& [right, holders] : m_mapHolders) {
        if (!Missing(holders.m_now, holders.m_read).empty()) return true;
        if (!grantsOnly && !Missing(holders.m_read, holders.m_now).empty()) return true;
    }
    return false;
}

bool CUserRightsDlg::Write() {
    if (!HasChanges(false)) return true;
    const bool granting = HasChanges(true);
    // Granting a right may make an account object of the policy; taking one needs only the lookup right.
    fw::UniqueLsaHandle policy;
    if (DWORD error = OpenLsaPolicy(m_strMachine, POLICY_LOOKUP_NAMES | (granting ? POLICY_CREATE_ACCOUNT : 0), policy)) {
        fw::ShowError(L"Unable to change the user rights of " + netapi::ShownComputerName(m_strMachine), error);
        return false;
    }
    std::vector<std::wstring> failures;
    for (auto& [right, holders] : m_mapHolders) {
        const CRightName& name = m_vecRights[right];
        LSA_UNICODE_STRING rightName = LsaView(name.m_strName);
        for (CHolder& h : Missing(holders.m_now, holders.m_read)) {
            if (DWORD error = LsaError(sys().LsaAddAccountRights(policy.get(), h.m_sid.data(), &rightName, 1))) {
                failures.push_back(L"Granting " + name.m_strDisplay + L" to " + h.m_strText + L": " + fw::Widen(fw::ErrorSentence(error)));
            } else {
                holders.m_read.push_back(h);
            }
        }
        for (CHolder& h : Missing(holders.m_read, holders.m_now)) {
            if (DWORD error = LsaError(sys().LsaRemoveAccountRights(policy.get(), h.m_sid.data(), FALSE, &rightName, 1))) {
                failures.push_back(L"Taking " + name.m_strDisplay + L" from " + h.m_strText + L": " + fw::Widen(fw::ErrorSentence(error)));
            } else {
                holders.m_read.erase(std::remove_if(holders.m_read.begin(), holders.m_read.end(),
                                                    [&](const CHolder& r) { return r.m_sid == h.m_sid; }),
                                     holders.m_read.end());
            }
        }
    }
    UpdateApply();
    return ReportFailures(L"Unable to change the user rights of " + netapi::ShownComputerName(m_strMachine), failures);
}

void CUserRightsDlg::OnOK() {
    if (Write()) EndDialog(IDOK);
}

void CUserRightsDlg::OnApply() { Write(); }

void CUserRightsDlg::UpdateApply() {
    // A button that goes off with the focus passes it on first.
    fw::EnableControl(Item(IDC_UR_APPLY), HasChanges(false));
}

void CUserRightsDlg::OnAccountEdit() {
    const int defaultButton = ::GetWindowTextLengthA(Item(IDC_UR_ACCOUNT)) > 0 ? IDC_UR_ADD : IDOK;
    SetDefID(defaultButton);
    // The buttons show which one Enter presses.
    for (int id : {IDOK, IDC_UR_ADD}) fw::Button(Item(id)).SetButtonStyle(id == defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
}

fw::HandlerTable<CUserRightsDlg> CUserRightsDlg::Handlers() {
    static constexpr fw::Handler<CUserRightsDlg> rows[] = {
        fw::OnControl<&CUserRightsDlg::ShowHolders>(IDC_UR_RIGHT, CBN_SELCHANGE),
        fw::OnControl<&CUserRightsDlg::OnAdd>(IDC_UR_ADD),
        fw::OnControl<&CUserRightsDlg::OnRemove>(IDC_UR_REMOVE),
        fw::OnControl<&CUserRightsDlg::OnApply>(IDC_UR_APPLY),
        fw::OnControl<&CUserRightsDlg::OnAccountEdit>(IDC_UR_ACCOUNT, EN_CHANGE),
    };
    return rows;
}

void ShowUserRights(HWND owner, const std::wstring& machine) {
    fw::UniqueLsaHandle policy;
    if (DWORD error = OpenLsaPolicy(machine, POLICY_LOOKUP_NAMES | POLICY_VIEW_LOCAL_INFORMATION, policy)) {
        fw::ShowError(L"Unable to read the user rights of " + netapi::ShownComputerName(machine), error);
        return;
    }
    CUserRightsDlg dialog(machine, std::move(policy));
    dialog.DoModal(owner);
}

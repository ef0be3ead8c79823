/*
 * Lets the user edit who holds each right of a machine, and writes only the differences.
 * ShowUserRights opens the policy and reads the rights and the first one's holders on a worker;
 * the dialog reads the other rights when they are chosen and keeps them in m_mapHolders. Each
 * entry there has two lists: m_read, what the machine is known to have, and m_now, what the user
 * wants. Add and Remove touch m_now alone, Write sends the difference between the two, and m_read
 * follows each change that succeeds. Accounts are compared by SID, never by the text shown.
 */
#include "pages/users/policies/user_rights_dialog.h"

#include "framework/app.h"
#include "framework/background.h"
#include "framework/modal_work.h"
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

// These statuses are told apart from plain failures: nobody holds the right, only some of the
// names or SIDs were mapped, or none were.
constexpr NTSTATUS kNoMoreEntries = static_cast<NTSTATUS>(0x8000001AL);
constexpr NTSTATUS kSomeNotMapped = static_cast<NTSTATUS>(0x00000107L);
constexpr NTSTATUS kNoneMapped = static_cast<NTSTATUS>(0xC0000073L);

// "DOMAIN\name" of a translated name, or "Account Unknown".
std::wstring TranslatedText(const LSA_TRANSLATED_NAME& name, const LSA_REFERENCED_DOMAIN_LIST* domains) {
    if (name.Use == SidTypeUnknown || name.Use == SidTypeInvalid) return L"Account Unknown";
    std::wstring account = LsaText(name.Name);
    // The domain index is negative when the account has no domain, so it is checked at both ends
    // before it is used. With two entries, index 1 is looked up, while -1 or 2 leaves the account
    // name alone.
    bool known = domains && name.DomainIndex >= 0 && static_cast<ULONG>(name.DomainIndex) < domains->Entries;
    std::wstring domain = known ? LsaText(domains->Domains[name.DomainIndex].Name) : std::wstring();
    // "BUILTIN" and "Users" become "BUILTIN\Users"; without a domain the text is "Users".
    return domain.empty() ? account : domain + L"\\" + account;
}

// A lookup that named some or all of its SIDs.
bool Translated(NTSTATUS status) { return status == 0 || status == kSomeNotMapped || status == kNoneMapped; }

// The holders of `from` that `of` lacks.
template <class Holder>
std::vector<Holder> Missing(const std::vector<Holder>& from, const std::vector<Holder>& of) {
    // Compares SIDs only, because one account may be shown under different texts. The result keeps
    // the order of `from`. With m_read {A, B} and m_now {B, C}, Missing(now, read) is {C}, to be
    // granted, and Missing(read, now) is {A}, to be taken.
    std::vector<Holder> missing;
    for (const Holder& h : from) {
        bool found = std::any_of(of.begin(), of.end(), [&](const Holder& o) { return o.m_sid == h.m_sid; });
        if (!found) missing.push_back(h);
    }
    return missing;
}

// The holders of `right`: LsaEnumerateAccountsWithUserRight, then LsaLookupSids for their names.
CUserRightsDlg::CHoldersRead ReadHolders(LSA_HANDLE policy, const std::wstring& right) {
    CUserRightsDlg::CHoldersRead out;
    LSA_UNICODE_STRING name = LsaView(right);
    PVOID data = nullptr;
    ULONG count = 0;
    NTSTATUS status = sys().LsaEnumerateAccountsWithUserRight(policy, &name, &data, &count);
    // Takes ownership before the status is looked at, so that each return below frees the buffer.
    fw::UniqueLsaMemory accounts(data);
    if (status == kNoMoreEntries) return out;  // nobody holds it
    if (status != 0 || !accounts) {
        out.m_nStep = CUserRightsDlg::CHoldersRead::kEnumerating;
        // A success without a buffer has no error code of its own, so it is reported as invalid
        // data.
        out.m_nError = status != 0 ? LsaError(status) : ERROR_INVALID_DATA;
        return out;
    }
    std::vector<CUserRightsDlg::CHolder>& holders = out.m_holders;
    const auto* entries = static_cast<const LSA_ENUMERATION_INFORMATION*>(accounts.get());
    for (ULONG i = 0; i < count; ++i) {
        // An entry without a valid SID could be neither named nor withdrawn, so it is passed over.
        if (!entries[i].Sid || !::IsValidSid(entries[i].Sid)) continue;
        const BYTE* bytes = static_cast<const BYTE*>(entries[i].Sid);
        // The SID is copied because the system's buffer is freed on return. The text set here
        // stays if the naming below fails, so the holders can still be listed.
        holders.push_back({std::vector<BYTE>(bytes, bytes + ::GetLengthSid(entries[i].Sid)), L"Account Unknown"});
    }
    if (holders.empty()) return out;
    std::vector<PSID> sids;
    // These pointers lead into the holders' own SID buffers, so `holders` must not change between
    // here and the lookup.
    for (CUserRightsDlg::CHolder& h : holders) sids.push_back(h.m_sid.data());
    PLSA_REFERENCED_DOMAIN_LIST domainData = nullptr;
    PLSA_TRANSLATED_NAME nameData = nullptr;
    // The answer has one name for each SID, in the order given, which lets the loop below pair the
    // two by index.
    status = sys().LsaLookupSids(policy, static_cast<ULONG>(sids.size()), sids.data(), &domainData, &nameData);
    fw::UniqueLsaMemory domains(domainData), names(nameData);
    if (!Translated(status) || !names) {
        out.m_nStep = CUserRightsDlg::CHoldersRead::kNaming;
        out.m_nError = status != 0 ? LsaError(status) : ERROR_INVALID_DATA;
        return out;
    }
    for (size_t i = 0; i < holders.size(); ++i) holders[i].m_strText = TranslatedText(nameData[i], domainData);
    return out;
}

// An account name resolved (LsaLookupNames2), and the text of its SID as the machine names it
// (LsaLookupSids): "DOMAIN\name", or empty when it cannot be named.
struct CResolved {
    NTSTATUS status = 0;
    CUserRightsDlg::CHolder holder;
};

// Works in two steps: the typed name to a SID, then the SID back to a name, so that the list shows
// the machine's spelling and not the user's. Only the first step decides the status; when the
// second fails, the text stays empty and OnAdd shows what was typed.
CResolved Resolve(LSA_HANDLE policy, const std::wstring& account) {
    CResolved out;
    LSA_UNICODE_STRING name = LsaView(account);
    PLSA_REFERENCED_DOMAIN_LIST domainData = nullptr;
    PLSA_TRANSLATED_SID2 sidData = nullptr;
    out.status = sys().LsaLookupNames2(policy, 0, 1, &name, &domainData, &sidData);
    fw::UniqueLsaMemory domains(domainData), sids(sidData);
    // A success that brings no usable SID is turned into "none mapped", so a caller that sees
    // status 0 can rely on holder.m_sid.
    if (out.status == 0 && (!sidData || !sidData[0].Sid || sidData[0].Use == SidTypeUnknown || !::IsValidSid(sidData[0].Sid))) {
        out.status = kNoneMapped;
    }
    if (out.status != 0) return out;
    PSID sid = sidData[0].Sid;
    const BYTE* bytes = static_cast<const BYTE*>(sid);
    // Copied while `sids` still owns the memory that the SID lies in.
    out.holder.m_sid.assign(bytes, bytes + ::GetLengthSid(sid));
    PLSA_REFERENCED_DOMAIN_LIST nameDomains = nullptr;
    PLSA_TRANSLATED_NAME nameData = nullptr;
    NTSTATUS status = sys().LsaLookupSids(policy, 1, &sid, &nameDomains, &nameData);
    fw::UniqueLsaMemory namedDomains(nameDomains), named(nameData);
    if (Translated(status) && named) out.holder.m_strText = TranslatedText(nameData[0], nameDomains);
    return out;
}

}  // namespace

// Runs when the last shared_ptr to the policy goes, be it the dialog's or a worker's. Without an
// application there is no worker to hand the handle to, and it is left to the member's own
// destructor.
CWorkerPolicy::~CWorkerPolicy() {
    fw::Application* app = fw::Application::Instance();
    if (!m_hPolicy || !app) return;
    // Closing the handle is a call to the machine: a worker makes it, and nobody waits for it.
    fw::Requests requests;
    // The handle moves into a shared_ptr, so the lambda can be copied while the handle itself has
    // one owner.
    app->Work().Run(
        requests.Next(),
        [policy = std::make_shared<fw::UniqueLsaHandle>(std::move(m_hPolicy))] {
            policy->reset();
            return true;
        },
        [](bool) {});
}

CUserRightsDlg::CUserRightsDlg(const std::wstring& machine, std::shared_ptr<const CWorkerPolicy> policy,
                               std::vector<CRightName> rights, CHoldersRead first)
    : WithHandlers(IDD_USER_RIGHTS), m_strMachine(machine), m_pPolicy(std::move(policy)), m_vecRights(std::move(rights)),
      m_firstRead(std::move(first)) {}

bool CUserRightsDlg::OnInitDialog() {
    SetTitle(L"User Rights Policies on " + netapi::ShownComputerName(m_strMachine));
    fw::ComboBox combo(Item(IDC_UR_RIGHT));
    for (size_t i = 0; i < m_vecRights.size(); ++i) {
        const CRightName& r = m_vecRights[i];
        // The item data carries the index into m_vecRights, which CurrentRight reads back, so
        // nothing depends on the position of a row.
        combo.AddString(r.m_strDisplay + L" (" + r.m_strName + L")", static_cast<LPARAM>(i));
    }
    // The selection comes before TakeHolders, whose error message takes the right's name from the
    // combo box.
    combo.SetCurSel(0);
    LimitField(Handle(), IDC_UR_ACCOUNT, kQualifiedNameLimit);
    // The first read belongs to rights.front(), hence index 0. Once it is in the map, ShowHolders
    // finds it there without a second wait.
    if (!m_vecRights.empty()) TakeHolders(0, m_firstRead);
    m_firstRead = CHoldersRead();
    ShowHolders();
    return true;
}

size_t CUserRightsDlg::CurrentRight() const {
    LPARAM index = fw::ComboBox(Item(IDC_UR_RIGHT)).SelectedData();
    // Without a selection the data is negative and the answer is 0. That is also the answer for an
    // empty list, so callers check m_vecRights before they use the index.
    return index >= 0 && static_cast<size_t>(index) < m_vecRights.size() ? static_cast<size_t>(index) : 0;
}

CUserRightsDlg::CHolders& CUserRightsDlg::TakeHolders(size_t right, const CHoldersRead& read) {
    if (read.m_nStep != CHoldersRead::kEnumerated) {
        const std::wstring where = ItemText(IDC_UR_RIGHT) + L" on " + netapi::ShownComputerName(m_strMachine);
        fw::ShowError((read.m_nStep == CHoldersRead::kEnumerating ? L"Unable to read who holds " : L"Unable to name the holders of ") +
                          where,
                      read.m_nError);
    }
    // The holders are kept even when their names could not be read; they then show as "Account
    // Unknown" and can still be removed by SID.
    CHolders& holders = m_mapHolders[right];
    holders.m_read = read.m_holders;
    // Both lists start equal, so a right that was only looked at counts as unchanged.
    holders.m_now = holders.m_read;
    return holders;
}

CUserRightsDlg::CHolders& CUserRightsDlg::Current() {
    size_t right = CurrentRight();
    auto it = m_mapHolders.find(right);
    // A right already in the map is not read again, which would lose the user's unwritten changes.
    // References into a std::map stay valid when other rights are added.
    if (it != m_mapHolders.end()) return it->second;
    const CRightName& name = m_vecRights[right];
    // The lambda holds its own shared_ptr and its own copy of the name, so it does not depend on
    // the dialog while it runs.
    std::optional<CHoldersRead> read = fw::RunModal(
        Handle(), L"Reading who holds " + name.m_strDisplay + L" on " + netapi::ShownComputerName(m_strMachine) + L"\u2026",
        [policy = m_pPolicy, right = name.m_strName] { return ReadHolders(policy->Get(), right); });
    if (read) return TakeHolders(right, *read);
    // Nothing goes into the map here, so HasChanges and Write do not see this right, and choosing
    // it again starts a new read.
    m_unread = CHolders();
    return m_unread;
}

void CUserRightsDlg::ShowHolders() {
    fw::ListBox list(Item(IDC_UR_HOLDERS));
    list.ResetContent();
    if (m_vecRights.empty()) return;
    const std::vector<CHolder>& now = Current().m_now;
    // The row's data is the holder's place in m_now. Any change of m_now makes these places stale,
    // so OnAdd and OnRemove fill the list again after it.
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
    std::optional<CResolved> resolved = fw::RunModal(
        Handle(), L"Looking up " + account + L" on " + netapi::ShownComputerName(m_strMachine) + L"\u2026",
        [policy = m_pPolicy, account] { return Resolve(policy->Get(), account); });
    // The user gave up the wait; the typed name stays in the field.
    if (!resolved) return;
    if (NTSTATUS status = resolved->status) {
        // A name the machine does not know is the Account field's.
        DWORD error = LsaError(status);
        fw::AppMessageBox(L"Unable to grant " + ItemText(IDC_UR_RIGHT) + L" to " + account + L" on " +
                              netapi::ShownComputerName(m_strMachine) + L":\n" + fw::Widen(fw::ErrorSentence(error)) +
                              (error == ERROR_NONE_MAPPED ? L"\nCheck the name in the Account field." : L""),
                          MB_OK | MB_ICONSTOP);
        fw::FocusField(Item(IDC_UR_ACCOUNT));
        return;
    }
    CHolder added = resolved->holder;
    if (added.m_strText.empty()) added.m_strText = account;
    std::vector<CHolder>& now = Current().m_now;
    auto held = std::find_if(now.begin(), now.end(), [&](const CHolder& h) { return h.m_sid == added.m_sid; });
    // Taken before push_back, which may invalidate `held`. For a new account it equals the old
    // size, the place where push_back puts it: with three holders, row 3. For an account already
    // listed it is that account's row, which is then selected, and nothing is added twice.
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
    // Only m_now loses the holder. If m_read has it, Write will withdraw the right; if it was
    // added since the last write, the two changes cancel out and nothing is sent.
    now.erase(now.begin() + static_cast<std::ptrdiff_t>(index));
    ShowHolders();
    UpdateApply();
}

// Compares the two lists of each right in the map by SID, so a different order is not a change. A
// right that was never chosen is not in the map and cannot have changes.
bool CUserRightsDlg::HasChanges(bool grantsOnly) const {
    for (const auto& [right, holders] : m_mapHolders) {
        if (!Missing(holders.m_now, holders.m_read).empty()) return true;
        if (!grantsOnly && !Missing(holders.m_read, holders.m_now).empty()) return true;
    }
    return false;
}

bool CUserRightsDlg::Write() {
    if (!HasChanges(false)) return true;
    // Decides the access asked for below, so that withdrawals alone do not need the right to
    // create accounts.
    const bool granting = HasChanges(true);
    // Each grant and each withdrawal, in order: the right's index and name, and the holder.
    struct Change {
        size_t right;
        std::wstring rightName;
        CHolder holder;
        bool grant;
    };
    // A flat copy, so that the worker does not touch the dialog's map. The order matters
    // afterwards: errors[i] answers changes[i].
    std::vector<Change> changes;
    for (const auto& [right, holders] : m_mapHolders) {
        const std::wstring& rightName = m_vecRights[right].m_strName;
        for (const CHolder& h : Missing(holders.m_now, holders.m_read)) changes.push_back({right, rightName, h, true});
        for (const CHolder& h : Missing(holders.m_read, holders.m_now)) changes.push_back({right, rightName, h, false});
    }
    // What the machine answered: the policy's error, else each change's.
    struct Written {
        DWORD opened = 0;
        std::vector<DWORD> errors;
    };
    const std::wstring shown = netapi::ShownComputerName(m_strMachine);
    // The lambda takes `changes` by value, which leaves the original here for reading the results,
    // and is mutable because the LSA calls want a non-const SID pointer.
    std::optional<Written> written = fw::RunModal(Handle(), L"Changing the user rights of " + shown + L"\u2026",
                                                  [machine = m_strMachine, granting, changes]() mutable {
        Written out;
        // Granting a right may make an account object of the policy; taking one needs only the lookup right.
        fw::UniqueLsaHandle policy;
        out.opened = OpenLsaPolicy(machine, POLICY_LOOKUP_NAMES | (granting ? POLICY_CREATE_ACCOUNT : 0), policy);
        if (out.opened != 0) return out;
        for (Change& c : changes) {
            LSA_UNICODE_STRING rightName = LsaView(c.rightName);
            // A failed change does not stop the ones after it; each adds one error, 0 on success.
            // FALSE limits the withdrawal to the named right, where TRUE would take all the rights
            // of the account.
            out.errors.push_back(LsaError(
                c.grant ? sys().LsaAddAccountRights(policy.get(), c.holder.m_sid.data(), &rightName, 1)
                        : sys().LsaRemoveAccountRights(policy.get(), c.holder.m_sid.data(), FALSE, &rightName, 1)));
        }
        return out;
    });
    if (!written) {
        // The wait was given up: the rights may be changed all the same; the dialog is read anew.
        EndDialog(IDOK);
        // The dialog is already ending; false keeps OnOK from ending it again.
        return false;
    }
    if (written->opened != 0) {
        fw::ShowError(L"Unable to change the user rights of " + shown, written->opened);
        return false;
    }
    std::vector<std::wstring> failures;
    for (size_t i = 0; i < changes.size() && i < written->errors.size(); ++i) {
        const Change& c = changes[i];
        const CRightName& name = m_vecRights[c.right];
        // Only m_read is brought up to date, and only for what succeeded. From {A, B}, granting C
        // and taking A leave {B, C}, equal to m_now. A change that failed remains a difference, so
        // the next Write sends it again.
        std::vector<CHolder>& read = m_mapHolders[c.right].m_read;
        if (DWORD error = written->errors[i]) {
            failures.push_back((c.grant ? L"Granting " : L"Taking ") + name.m_strDisplay + (c.grant ? L" to " : L" from ") +
                               c.holder.m_strText + L": " + fw::Widen(fw::ErrorSentence(error)));
        } else if (c.grant) {
            read.push_back(c.holder);
        } else {
            read.erase(std::remove_if(read.begin(), read.end(), [&](const CHolder& r) { return r.m_sid == c.holder.m_sid; }),
                       read.end());
        }
    }
    // Comes after m_read is updated, since Apply stays on only if some change is still unwritten.
    UpdateApply();
    return ReportFailures(L"Unable to change the user rights of " + shown, failures);
}

void CUserRightsDlg::OnOK() {
    // On a failure the dialog stays open with the unwritten changes in it.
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

// Choosing another right goes straight to ShowHolders, which reads the holders through Current if
// the map does not have them yet.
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

// The dialog is built only after a complete read, so a wait given up or a policy that cannot be
// opened ends here without it.
void ShowUserRights(HWND owner, const std::wstring& machine) {
    struct Opening {
        DWORD error = 0;
        std::shared_ptr<const CWorkerPolicy> policy;
        std::vector<CRightName> rights;
        CUserRightsDlg::CHoldersRead first;
    };
    std::optional<Opening> read = fw::RunModal(
        owner, L"Reading the user rights of " + netapi::ShownComputerName(machine) + L"\u2026", [machine] {
            Opening out;
            fw::UniqueLsaHandle policy;
            out.error = OpenLsaPolicy(machine, POLICY_LOOKUP_NAMES | POLICY_VIEW_LOCAL_INFORMATION, policy);
            if (out.error) return out;
            // From here on the handle is closed through CWorkerPolicy, when the last user of the
            // shared pointer lets it go.
            out.policy = std::make_shared<const CWorkerPolicy>(std::move(policy));
            out.rights = MachineRights(machine);
            // A failure of this read does not stop the dialog; the error travels in `first` and is
            // shown by TakeHolders.
            if (!out.rights.empty()) out.first = ReadHolders(out.policy->Get(), out.rights.front().m_strName);
            return out;
        });
    if (!read) return;
    if (read->error) {
        fw::ShowError(L"Unable to read the user rights of " + netapi::ShownComputerName(machine), read->error);
        return;
    }
    CUserRightsDlg dialog(machine, std::move(read->policy), std::move(read->rights), std::move(read->first));
    dialog.DoModal(owner);
}

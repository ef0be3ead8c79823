#include "pages/users/dialogs/new_group_dialog.h"

#include "framework/dpi.h"
#include "framework/modal_work.h"
#include "framework/focus.h"
#include "framework/strings.h"
#include "framework/ui.h"
#include "pages/users/account_calls.h"
#include "framework/error_text.h"
#include "pages/text_limits.h"
#include "pages/users/account_names.h"
#include "netapi/machine_name.h"
#include "netapi/netapi.h"
#include "res/resource.h"

namespace {

// The field a refusal is about: the description when the machine names it, else the name.
int RefusedField(NET_API_STATUS status, DWORD parmErr) {
    static_assert(GROUP_COMMENT_PARMNUM == LOCALGROUP_COMMENT_PARMNUM, "one number for both kinds");
    return status == ERROR_INVALID_PARAMETER && parmErr == GROUP_COMMENT_PARMNUM ? IDC_NG_DESCRIPTION : IDC_NG_NAME;
}

}  // namespace

CNewGroupDlg::CNewGroupDlg(const std::wstring& machine, std::vector<std::wstring> users, bool globalAllowed)
    : fw::Dialog(IDD_NEW_GROUP), m_strMachine(machine), m_users(std::move(users)), m_bGlobalAllowed(globalAllowed) {}

bool CNewGroupDlg::OnInitDialog() {
    SetTitle(m_strCaption + L" on " + netapi::ShownComputerName(m_strMachine));
    LimitField(Handle(), IDC_NG_NAME, kAccountNameLimit);
    LimitField(Handle(), IDC_NG_DESCRIPTION, kCommentLimit);
    ::EnableWindow(Item(IDC_NG_GLOBAL), m_bGlobalAllowed);
    bool global = m_bGlobalAllowed && m_nKind == CUserTarget::kGlobalGroup;
    CheckRadio(IDC_NG_GLOBAL, IDC_NG_LOCAL, global ? IDC_NG_GLOBAL : IDC_NG_LOCAL);
    SetItemText(IDC_NG_DESCRIPTION, m_strDescription);
    m_imlMembers = fw::LoadImageStrip(IDB_NET, 16, fw::DpiOf(Handle()));
    m_wndMembers.Attach(Item(IDC_NG_MEMBERS), m_imlMembers.get());
    for (const std::wstring& member : m_members) {
        if (!HasAccountName(m_users, member)) m_users.push_back(member);
    }
    for (size_t i = 0; i < m_users.size(); ++i) {
        m_wndMembers.Add(m_users[i], kUserMemberImage, HasAccountName(m_members, m_users[i]), static_cast<LPARAM>(i));
    }
    fw::FocusField(Item(IDC_NG_NAME));
    return false;  // the focus is set
}

void CNewGroupDlg::OnOK() {
    const std::wstring name = ItemText(IDC_NG_NAME);
    if (!AccountNameAccepted(Handle(), IDC_NG_NAME, "group name", name, kGroupNameLength)) return;
    if (!FieldFits(Handle(), IDC_NG_DESCRIPTION, "description", kCommentLimit)) return;
    // Only where it was offered: elsewhere the call is never made.
    const bool global = m_bGlobalAllowed && IsChecked(IDC_NG_GLOBAL);
    const std::wstring description = ItemText(IDC_NG_DESCRIPTION);
    const CUserTarget::Kind kind = global ? CUserTarget::kGlobalGroup : CUserTarget::kLocalGroup;
    std::vector<std::wstring> members;
    for (int row = 0; row < m_wndMembers.Count(); ++row) {
        size_t index = static_cast<size_t>(m_wndMembers.Data(row));
        if (m_wndMembers.IsChecked(row) && index < m_users.size()) members.push_back(m_users[index]);
    }
    std::optional<Created> created = fw::RunModal(
        Handle(), L"Creating the group " + name + L" on " + netapi::ShownComputerName(m_strMachine) + L"\u2026",
        [machine = m_strMachine, kind, name, description, members] { return Create(machine, kind, name, description, members); });
    // A wait given up ends the dialog as a creation would: the page is read again.
    if (created && created->status != NERR_Success) {
        fw::ShowError(L"Unable to create the group " + name + L" on " + netapi::ShownComputerName(m_strMachine),
                         created->status);
        fw::FocusField(Item(RefusedField(created->status, created->parmErr)));
        return;
    }
    if (created && !created->failures.empty()) {
        std::wstring report = L"The group " + name + L" was created on " + netapi::ShownComputerName(m_strMachine) +
                              L", but these steps failed:\n";
        for (const std::wstring& failure : created->failures) report += L"\n" + failure;
        fw::AppMessageBox(report, MB_OK | MB_ICONSTOP);
    }
    m_strCreated = name;
    EndDialog(IDOK);
}

CNewGroupDlg::Created CNewGroupDlg::Create(const std::wstring& machine, CUserTarget::Kind kind, const std::wstring& name,
                                            const std::wstring& description, const std::vector<std::wstring>& members) {
    Created out;
    if (kind == CUserTarget::kGlobalGroup) {
        GROUP_INFO_1 info{netapi::Arg(name), netapi::Arg(description)};
        out.status = sys().NetGroupAdd(machine.c_str(), 1, reinterpret_cast<LPBYTE>(&info), &out.parmErr);
    } else {
        LOCALGROUP_INFO_1 info{netapi::Arg(name), netapi::Arg(description)};
        out.status = sys().NetLocalGroupAdd(machine.c_str(), 1, reinterpret_cast<LPBYTE>(&info), &out.parmErr);
    }
    if (out.status != NERR_Success) return out;
    for (const std::wstring& member : members) {
        if (NET_API_STATUS status = AddGroupMember(machine, kind, name, member)) {
            out.failures.push_back(L"Adding " + member + L" to the group: " + fw::Widen(fw::ErrorSentence(status)));
        }
    }
    return out;
}

#include "pages/users/new_group_dialog.h"

#include "framework/dpi.h"
#include "framework/ui.h"
#include "pages/users/account_calls.h"
#include "pages/users/account_error.h"
#include "pages/users/account_names.h"
#include "platform/machine_name.h"
#include "platform/netapi.h"
#include "res/resource.h"

namespace {

constexpr int kTextLimit = 256;

// The field a refusal is about: the description when the machine names it, else the name.
int RefusedField(NET_API_STATUS status, DWORD parmErr) {
    static_assert(GROUP_COMMENT_PARMNUM == LOCALGROUP_COMMENT_PARMNUM, "one number for both kinds");
    return status == ERROR_INVALID_PARAMETER && parmErr == GROUP_COMMENT_PARMNUM ? IDC_NG_DESCRIPTION : IDC_NG_NAME;
}

}  // namespace

CNewGroupDlg::CNewGroupDlg(const std::string& machine, std::vector<std::string> users, bool globalAllowed)
    : fw::Dialog(IDD_NEW_GROUP), m_strMachine(machine), m_users(std::move(users)), m_bGlobalAllowed(globalAllowed) {}

bool CNewGroupDlg::OnInitDialog() {
    ::SetWindowTextA(Handle(), (m_strCaption + " on " + netapi::ShownComputerName(m_strMachine)).c_str());
    for (int id : {IDC_NG_NAME, IDC_NG_DESCRIPTION}) ::SendDlgItemMessageA(Handle(), id, EM_LIMITTEXT, kTextLimit, 0);
    ::EnableWindow(Item(IDC_NG_GLOBAL), m_bGlobalAllowed);
    bool global = m_bGlobalAllowed && m_nKind == CUserTarget::kGlobalGroup;
    CheckRadio(IDC_NG_GLOBAL, IDC_NG_LOCAL, global ? IDC_NG_GLOBAL : IDC_NG_LOCAL);
    SetItemText(IDC_NG_DESCRIPTION, m_strDescription);
    m_imlMembers = fw::LoadImageStrip(IDB_NET, 16, fw::DpiOf(Handle()));
    m_wndMembers.Attach(Item(IDC_NG_MEMBERS), m_imlMembers.get());
    std::vector<std::string> shown = m_users;
    for (const std::string& member : m_members) {
        if (!HasAccountName(shown, member)) shown.push_back(member);
    }
    for (const std::string& name : shown) m_wndMembers.Add(name, kUserMemberImage, HasAccountName(m_members, name), 0);
    ::SetFocus(Item(IDC_NG_NAME));
    return false;  // the focus is set
}

void CNewGroupDlg::OnOK() {
    const std::string name = ItemText(IDC_NG_NAME);
    if (!AccountNameAccepted(Handle(), IDC_NG_NAME, "group name", name, kGroupNameLength)) return;
    // Only where it was offered: elsewhere the call is never made.
    const bool global = m_bGlobalAllowed && IsChecked(IDC_NG_GLOBAL);
    WideAccountText server(m_strMachine), group(name), description(ItemText(IDC_NG_DESCRIPTION));
    DWORD parmErr = 0;
    NET_API_STATUS status;
    if (global) {
        GROUP_INFO_1 info{group.get(), description.get()};
        status = sys().NetGroupAdd(server.c_str(), 1, reinterpret_cast<LPBYTE>(&info), &parmErr);
    } else {
        LOCALGROUP_INFO_1 info{group.get(), description.get()};
        status = sys().NetLocalGroupAdd(server.c_str(), 1, reinterpret_cast<LPBYTE>(&info), &parmErr);
    }
    if (status != NERR_Success) {
        ShowAccountError("Unable to create the group " + name + " on " + netapi::ShownComputerName(m_strMachine), status);
        FocusField(Handle(), RefusedField(status, parmErr));
        return;
    }
    std::vector<std::string> failures = AddMembers(global ? CUserTarget::kGlobalGroup : CUserTarget::kLocalGroup, name);
    if (!failures.empty()) {
        std::string report = "The group " + name + " was created on " + netapi::ShownComputerName(m_strMachine) +
                             ", but these steps failed:\n";
        for (const std::string& failure : failures) report += "\n" + failure;
        fw::AppMessageBox(report, MB_OK | MB_ICONSTOP);
    }
    m_strCreated = name;
    EndDialog(IDOK);
}

std::vector<std::string> CNewGroupDlg::AddMembers(CUserTarget::Kind kind, const std::string& group) {
    std::vector<std::string> failures;
    for (int row = 0; row < m_wndMembers.Count(); ++row) {
        if (!m_wndMembers.IsChecked(row)) continue;
        const std::string member = m_wndMembers.Text(row, 0);
        if (NET_API_STATUS status = AddGroupMember(m_strMachine, kind, group, member)) {
            failures.push_back("Adding " + member + " to the group: " + AccountErrorText(status));
        }
    }
    return failures;
}

/*
 * Collects a group's name, kind, description and members, then creates the group in two stages.
 * OnInitDialog fills the controls from the fields the caller set. OnOK checks the input and makes
 * the group; up to that point a refusal keeps the dialog open. Once the group exists, AddMembers
 * adds the checked users one by one, and its failures are only reported before the dialog ends
 * with IDOK.
 */
#include "pages/users/dialogs/new_group_dialog.h"

#include "framework/dpi.h"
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
    // RefusedField compares with the global group's number only, which serves local groups as long
    // as the two are equal.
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
    // Where global groups are not allowed, a copy of a global group starts out as a local one.
    bool global = m_bGlobalAllowed && m_nKind == CUserTarget::kGlobalGroup;
    CheckRadio(IDC_NG_GLOBAL, IDC_NG_LOCAL, global ? IDC_NG_GLOBAL : IDC_NG_LOCAL);
    SetItemText(IDC_NG_DESCRIPTION, m_strDescription);
    m_imlMembers = fw::LoadImageStrip(IDB_NET, 16, fw::DpiOf(Handle()));
    m_wndMembers.Attach(Item(IDC_NG_MEMBERS), m_imlMembers.get());
    for (const std::wstring& member : m_members) {
        // A member that is not among the machine's users gets a row too, or it would be lost from
        // the copy. Case is ignored, so "JSmith" is not listed beside "jsmith". This has to come
        // before the rows are made, since they are built from m_users.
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
    DWORD parmErr = 0;
    NET_API_STATUS status;
    if (global) {
        GROUP_INFO_1 info{netapi::Arg(name), netapi::Arg(description)};
        // Level 1 carries the name and the comment, and parmErr receives the number of the field
        // at fault when a parameter is invalid.
        status = sys().NetGroupAdd(m_strMachine.c_str(), 1, reinterpret_cast<LPBYTE>(&info), &parmErr);
    } else {
        LOCALGROUP_INFO_1 info{netapi::Arg(name), netapi::Arg(description)};
        status = sys().NetLocalGroupAdd(m_strMachine.c_str(), 1, reinterpret_cast<LPBYTE>(&info), &parmErr);
    }
    if (status != NERR_Success) {
        fw::ShowError(L"Unable to create the group " + name + L" on " + netapi::ShownComputerName(m_strMachine), status);
        fw::FocusField(Item(RefusedField(status, parmErr)));
        return;
    }
    // The group exists from here on. Keeping the dialog open for a failed member would make the
    // next OK try to create the same group again.
    std::vector<std::wstring> failures = AddMembers(global ? CUserTarget::kGlobalGroup : CUserTarget::kLocalGroup, name);
    if (!failures.empty()) {
        std::wstring report = L"The group " + name + L" was created on " + netapi::ShownComputerName(m_strMachine) +
                              L", but these steps failed:\n";
        for (const std::wstring& failure : failures) report += L"\n" + failure;
        fw::AppMessageBox(report, MB_OK | MB_ICONSTOP);
    }
    m_strCreated = name;
    EndDialog(IDOK);
}

std::vector<std::wstring> CNewGroupDlg::AddMembers(CUserTarget::Kind kind, const std::wstring& group) {
    std::vector<std::wstring> failures;
    for (int row = 0; row < m_wndMembers.Count(); ++row) {
        if (!m_wndMembers.IsChecked(row)) continue;
        // The user is found by the index stored with the row, not by the row's position, so the
        // right name is taken whatever order the rows are in.
        size_t index = static_cast<size_t>(m_wndMembers.Data(row));
        if (index >= m_users.size()) continue;
        const std::wstring& member = m_users[index];
        // A nonzero status is a failure. The loop goes on after it, so that one refused member
        // does not keep out the others.
        if (NET_API_STATUS status = AddGroupMember(m_strMachine, kind, group, member)) {
            failures.push_back(L"Adding " + member + L" to the group: " + fw::Widen(fw::ErrorSentence(status)));
        }
    }
    return failures;
}

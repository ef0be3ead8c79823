/*
 * Asks for a new name for one user or group and has RenameAccount write it. The kind of the target
 * decides the wording and the longest name allowed. The dialog ends with IDOK only after the
 * machine has accepted the name, and m_strNewName is set just before that.
 */
#include "pages/users/dialogs/rename_dialog.h"

#include "framework/focus.h"
#include "pages/text_limits.h"
#include "pages/users/account_calls.h"
#include "framework/error_text.h"
#include "pages/users/account_names.h"
#include "netapi/machine_name.h"
#include "res/resource.h"

CRenameDlg::CRenameDlg(const std::wstring& machine, const CUserTarget& target)
    : fw::Dialog(IDD_RENAME_ACCOUNT), m_strMachine(machine), m_target(target) {}

bool CRenameDlg::OnInitDialog() {
    const bool user = m_target.m_nKind == CUserTarget::kUser;
    const std::wstring title = std::wstring(user ? L"Rename User on " : L"Rename Group on ") +
                               netapi::ShownComputerName(m_strMachine);
    ::SetWindowTextW(Handle(), title.c_str());
    SetItemText(IDC_RENAME_PROMPT, std::wstring(user ? L"Rename the user " : L"Rename the group ") + m_target.m_strName + L":");
    SetItemText(IDC_RENAME_NAME, m_target.m_strName);
    LimitField(Handle(), IDC_RENAME_NAME, kAccountNameLimit);
    fw::FocusField(Item(IDC_RENAME_NAME));
    return false;  // the focus is set
}

void CRenameDlg::OnOK() {
    std::wstring name = ItemText(IDC_RENAME_NAME);
    // Users and groups have different limits, so the length is checked against the one for this
    // target.
    const size_t longest = m_target.m_nKind == CUserTarget::kUser ? kUserNameLength : kGroupNameLength;
    if (!AccountNameAccepted(Handle(), IDC_RENAME_NAME, "new name", name, longest)) return;
    // The comparison is exact, so a change of case alone, "jsmith" to "JSmith", is still sent. An
    // unchanged name ends as a cancel: no call is made and m_strNewName stays empty.
    if (name == m_target.m_strName) {
        EndDialog(IDCANCEL);
        return;
    }
    if (NET_API_STATUS status = RenameAccount(m_strMachine, m_target, name)) {
        fw::ShowError(std::wstring(m_target.m_nKind == CUserTarget::kUser ? L"Unable to rename the user "
                                                                             : L"Unable to rename the group ") +
                             m_target.m_strName + L" on " + netapi::ShownComputerName(m_strMachine),
                         status);
        fw::FocusField(Item(IDC_RENAME_NAME));
        return;
    }
    m_strNewName = name;
    EndDialog(IDOK);
}

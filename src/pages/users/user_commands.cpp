#include "pages/users/user_commands.h"

#include "framework/strings.h"
#include "framework/ui.h"
#include "pages/users/account_calls.h"
#include "pages/users/account_error.h"
#include "pages/users/rename_dialog.h"
#include "pages/users/user_target.h"
#include "res/resource.h"

namespace {

void Reload(CUserCtrl& page, const std::string& machine) {
    std::string copy = machine;
    page.LoadForMachine(copy);
}

// The selected user or group, or the default beep when there is none.
bool TargetOrBeep(const CUserCtrl& page, const std::string& machine, CUserTarget& target) {
    target = SelectedTarget(page, ComputerOf(machine));
    if (target.m_nKind != CUserTarget::kNone) return true;
    sys().MessageBeep(MB_OK);
    return false;
}

}  // namespace

void DeleteSelectedAccount(const std::string& machine, CUserCtrl& page) {
    CUserTarget target;
    if (!TargetOrBeep(page, machine, target)) return;
    std::string question = std::string(target.m_nKind == CUserTarget::kUser ? "Do you want to delete the user "
                                                                            : "Do you want to delete the group ") +
                           target.m_strName + "?";
    if (fw::AppMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
    if (NET_API_STATUS status = DeleteAccount(machine, target)) {
        ShowAccountError(status);
        return;
    }
    Reload(page, machine);
    // A deleted member leaves its group selected, a deleted group the root.
    SelectNode(page, target.m_nKind == CUserTarget::kUser ? target.m_strGroup : std::string());
}

void RenameSelectedAccount(HWND owner, const std::string& machine, CUserCtrl& page) {
    CUserTarget target;
    if (!TargetOrBeep(page, machine, target)) return;
    CRenameDlg dialog(machine, target);
    if (dialog.DoModal(owner) != IDOK) return;
    Reload(page, machine);
    if (target.m_nKind == CUserTarget::kUser) {
        SelectNode(page, target.m_strGroup, MemberText(target.m_nGroupKind, ComputerOf(machine), dialog.m_strNewName));
    } else {
        // The group "None" keeps its shown name.
        SelectNode(page, fw::EqualsNoCase(dialog.m_strNewName, "None") ? "Local Accounts" : dialog.m_strNewName);
    }
}

void RunUserCommand(UINT id, HWND owner, const std::string& machine, CUserCtrl& page) {
    switch (id) {
    case ID_USER_DELETE: DeleteSelectedAccount(machine, page); break;
    case ID_USER_RENAME: RenameSelectedAccount(owner, machine, page); break;
    default: break;
    }
}

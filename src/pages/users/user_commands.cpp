#include "pages/users/user_commands.h"

#include "framework/modal_work.h"
#include "framework/strings.h"
#include "framework/ui.h"
#include "pages/selection_keeper.h"
#include "pages/users/account_calls.h"
#include "framework/error_text.h"
#include "pages/users/account_names.h"
#include "pages/users/policies/account_policy_dialog.h"
#include "pages/users/policies/audit_policy_dialog.h"
#include "pages/users/dialogs/new_group_dialog.h"
#include "pages/users/dialogs/new_user_dialog.h"
#include "pages/users/dialogs/rename_dialog.h"
#include "pages/users/policies/user_rights_dialog.h"
#include "pages/users/sheets/group_sheet.h"
#include "pages/users/sheets/user_sheet.h"
#include "pages/users/user_target.h"
#include "res/resource.h"

namespace {

// Rebuilds the page in the background, its open groups open again and its selection kept,
// then runs `then`.
void Reload(CUserCtrl& page, const std::wstring& machine, std::function<void()> then = nullptr) {
    ReloadKeepingPlace(page, netapi::Machine(machine), std::move(then));
}

// "the user jsmith on ALPHA", "the group Staff on ALPHA": what a message names.
std::wstring Named(const CUserTarget& target, const std::wstring& machine) {
    return std::wstring(target.m_nKind == CUserTarget::kUser ? L"the user " : L"the group ") + target.m_strName + L" on " +
           ComputerOf(machine);
}

// The selected user or group, or the default beep when there is none; when the machine could
// not say whether a member is one of its own accounts, its error.
bool TargetOrBeep(const CUserCtrl& page, const std::wstring& machine, CUserTarget& target) {
    CAccountDomain domain(machine);
    target = SelectedTarget(page, domain);
    if (target.m_nKind != CUserTarget::kNone) return true;
    if (domain.Error()) fw::ShowError(L"Unable to read the account domain of " + ComputerOf(machine), domain.Error());
    else sys().MessageBeep(MB_OK);
    return false;
}

}  // namespace

void DeleteSelectedAccount(const std::wstring& machine, CUserCtrl& page) {
    CUserTarget target;
    if (!TargetOrBeep(page, machine, target)) return;
    std::wstring question = L"Do you want to delete " + Named(target, machine) + L"?";
    if (fw::AppMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
    std::optional<NET_API_STATUS> status = fw::RunModal(page.Handle(), L"Deleting " + Named(target, machine) + L"\u2026",
                                                        [machine, target] { return DeleteAccount(machine, target); });
    // A wait given up reloads too: the account may be gone all the same.
    if (status && *status != NERR_Success) {
        fw::ShowError(L"Unable to delete " + Named(target, machine), *status);
        return;
    }
    // The member or group that took the deleted one's place is selected.
    Reload(page, machine);
}

void RenameSelectedAccount(HWND owner, const std::wstring& machine, CUserCtrl& page) {
    CUserTarget target;
    if (!TargetOrBeep(page, machine, target)) return;
    // A local group's member keeps its domain.
    const std::wstring node = page.Text(page.Selection());
    const size_t slash = node.rfind(L'\\');
    CRenameDlg dialog(machine, target);
    if (dialog.DoModal(owner) != IDOK) return;
    if (target.m_nKind == CUserTarget::kUser) {
        const std::wstring qualifier = slash == std::wstring::npos ? std::wstring() : node.substr(0, slash);
        const std::wstring member = MemberText(target.m_nGroupKind, qualifier, dialog.m_strNewName);
        Reload(page, machine, [&page, group = target.m_strGroup, member] { SelectNode(page, group, member); });
    } else {
        // The group "None" keeps its shown name.
        const std::wstring group =
            fw::EqualsNoCase(dialog.m_strNewName, std::wstring(L"None")) ? L"Local Accounts" : dialog.m_strNewName;
        Reload(page, machine, [&page, group] { SelectNode(page, group); });
    }
}

namespace {

// Runs the New User dialog; after a success the page shows the new user in the first group it joined.
void RunNewUser(CNewUserDlg& dialog, HWND owner, const std::wstring& machine, CUserCtrl& page) {
    if (dialog.DoModal(owner) != IDOK) return;
    const CGroupChoice& joined = dialog.m_joined;
    if (joined.m_nKind == CUserTarget::kNone) {
        Reload(page, machine, [&page] { SelectNode(page, std::wstring()); });
    } else {
        // A local group shows its new member under the machine's account domain.
        std::wstring domain = joined.m_nKind == CUserTarget::kLocalGroup ? CAccountDomain(machine).Name() : std::wstring();
        const std::wstring member = MemberText(joined.m_nKind, domain, dialog.m_strCreated);
        Reload(page, machine, [&page, group = joined.m_strShown, member] { SelectNode(page, group, member); });
    }
}

// Runs the New Group dialog; after a success the page shows the new group selected.
void RunNewGroup(CNewGroupDlg& dialog, HWND owner, const std::wstring& machine, CUserCtrl& page) {
    if (dialog.DoModal(owner) != IDOK) return;
    Reload(page, machine, [&page, created = dialog.m_strCreated] { SelectNode(page, created); });
}

// The dialog's list of the machine's users; when they cannot be read, the user is told why
// the list is empty.
std::vector<std::wstring> UsersToOffer(const std::wstring& machine) {
    std::vector<std::wstring> users;
    if (NET_API_STATUS status = ReadMachineUsers(machine, users)) {
        fw::ShowError(L"Unable to read the users of " + ComputerOf(machine), status);
    }
    return users;
}

// The description and members of a group; false after saying what could not be read.
bool ReadGroup(const std::wstring& machine, const CUserTarget& group, std::wstring& description,
               std::vector<std::wstring>& members) {
    NET_API_STATUS status = ReadGroupComment(machine, group.m_nKind, group.m_strName, description);
    if (status == NERR_Success) status = ReadGroupMembers(machine, group.m_nKind, group.m_strName, CAccountDomain(machine), members);
    if (status == NERR_Success) return true;
    fw::ShowError(L"Unable to read " + Named(group, machine), status);
    return false;
}

void CopyGroup(HWND owner, const std::wstring& machine, CUserCtrl& page, const CUserTarget& target) {
    std::wstring description;
    std::vector<std::wstring> members;
    if (!ReadGroup(machine, target, description, members)) return;
    CNewGroupDlg dialog(machine, UsersToOffer(machine), IsPrimaryController(machine));
    dialog.m_strCaption = L"Copy of " + target.m_strName;
    dialog.m_nKind = target.m_nKind;
    dialog.m_strDescription = description;
    dialog.m_members = members;
    RunNewGroup(dialog, owner, machine, page);
}

}  // namespace

void NewUser(HWND owner, const std::wstring& machine, CUserCtrl& page) {
    CUserTarget target = SelectedGroup(page);
    const std::vector<CGroupChoice> groups = GroupsOnPage(page);
    CNewUserDlg dialog(machine, groups);
    // The selected group, or the selected member's group, is checked.
    for (size_t i = 0; i < groups.size(); ++i) {
        dialog.m_bChecked[i] = groups[i].m_nKind == target.m_nGroupKind && groups[i].m_strShown == target.m_strGroup;
    }
    RunNewUser(dialog, owner, machine, page);
}

void NewGroup(HWND owner, const std::wstring& machine, CUserCtrl& page) {
    CNewGroupDlg dialog(machine, UsersToOffer(machine), IsPrimaryController(machine));
    RunNewGroup(dialog, owner, machine, page);
}

void CopySelectedAccount(HWND owner, const std::wstring& machine, CUserCtrl& page) {
    CUserTarget target;
    if (!TargetOrBeep(page, machine, target)) return;
    if (target.IsGroup()) {
        CopyGroup(owner, machine, page, target);
        return;
    }
    CUserTemplate source;
    if (NET_API_STATUS status = ReadUserTemplate(machine, target.m_strName, source)) {
        fw::ShowError(L"Unable to read " + Named(target, machine), status);
        return;
    }
    const std::vector<CGroupChoice> groups = GroupsOnPage(page);
    CNewUserDlg dialog(machine, groups);
    dialog.m_strCaption = L"Copy of " + target.m_strName;
    dialog.m_strDescription = source.m_strDescription;
    dialog.m_nFlags = source.m_nFlags;
    for (size_t i = 0; i < groups.size(); ++i) {
        const auto& names = groups[i].m_nKind == CUserTarget::kGlobalGroup ? source.m_globalGroups : source.m_localGroups;
        dialog.m_bChecked[i] = HasAccountName(names, groups[i].m_strName);
    }
    RunNewUser(dialog, owner, machine, page);
}

void ShowSelectedProperties(HWND owner, const std::wstring& machine, CUserCtrl& page) {
    CUserTarget target;
    if (!TargetOrBeep(page, machine, target)) return;
    const std::wstring node = page.Text(page.Selection());
    bool changed = false;
    if (target.m_nKind == CUserTarget::kUser) {
        CUserSheet sheet(machine, target.m_strName, owner);
        CUserTemplate memberships;
        NET_API_STATUS status = ReadUserInfo(machine, target.m_strName, sheet.m_info);
        if (status == NERR_Success) status = ReadUserTemplate(machine, target.m_strName, memberships);
        if (status != NERR_Success) {
            fw::ShowError(L"Unable to read " + Named(target, machine), status);
            return;
        }
        sheet.m_groups = GroupsOnPage(page);
        for (const CGroupChoice& g : sheet.m_groups) {
            const auto& names = g.m_nKind == CUserTarget::kGlobalGroup ? memberships.m_globalGroups : memberships.m_localGroups;
            if (HasAccountName(names, g.m_strName)) sheet.m_memberOf.push_back(g.m_strShown);
        }
        sheet.DoModal();
        changed = sheet.m_bChanged;
    } else {
        CGroupSheet sheet(machine, target, owner);
        if (!ReadGroup(machine, target, sheet.m_strComment, sheet.m_members)) return;
        sheet.m_users = UsersToOffer(machine);
        sheet.DoModal();
        changed = sheet.m_bChanged;
    }
    if (!changed) return;
    Reload(page, machine, [&page, target, node] {
        if (target.m_nKind == CUserTarget::kUser) SelectNode(page, target.m_strGroup, node);
        else SelectNode(page, node);
    });
}

void RunUserCommand(UINT id, HWND owner, const std::wstring& machine, CUserCtrl& page) {
    switch (id) {
    case ID_USER_NEW: NewUser(owner, machine, page); break;
    case ID_GROUP_NEW: NewGroup(owner, machine, page); break;
    case ID_USER_COPY: CopySelectedAccount(owner, machine, page); break;
    case ID_USER_DELETE: DeleteSelectedAccount(machine, page); break;
    case ID_USER_RENAME: RenameSelectedAccount(owner, machine, page); break;
    case ID_USER_PROPERTIES: ShowSelectedProperties(owner, machine, page); break;
    case ID_ACCOUNT_POLICIES: ShowAccountPolicies(owner, machine); break;
    case ID_RIGHTS_POLICIES: ShowUserRights(owner, machine); break;
    case ID_AUDIT_POLICIES: ShowAuditPolicies(owner, machine); break;
    default: break;
    }
}

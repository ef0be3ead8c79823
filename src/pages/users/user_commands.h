// The Users page's account commands, 32821 to 32829. Each is given the window that owns its
// dialogs and messages, the machine and the page; after a change the page reloads with the
// changed node selected where it still exists.
#pragma once
#include "pages/users/user_ctrl.h"

#include <string>

// Runs the command `id` (ID_USER_NEW to ID_AUDIT_POLICIES).
void RunUserCommand(UINT id, HWND owner, const std::wstring& machine, CUserCtrl& page);

// Command 32821: the New User dialog, with the selected group (or the selected member's group) checked.
void NewUser(HWND owner, const std::wstring& machine, CUserCtrl& page);
// Command 32822: the New Group dialog; a global group only on the primary domain controller.
void NewGroup(HWND owner, const std::wstring& machine, CUserCtrl& page);
// Command 32823: a new account filled in from the selected user or group.
void CopySelectedAccount(HWND owner, const std::wstring& machine, CUserCtrl& page);
// Command 32826: the property sheet of the selected user or group.
void ShowSelectedProperties(HWND owner, const std::wstring& machine, CUserCtrl& page);
// Command 32824: asks, then deletes the selected user or group.
void DeleteSelectedAccount(const std::wstring& machine, CUserCtrl& page);
// Command 32825: the Rename dialog for the selected user or group.
void RenameSelectedAccount(HWND owner, const std::wstring& machine, CUserCtrl& page);

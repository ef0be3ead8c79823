/*
 * Sends the page's menu commands, one range of ids from ID_USER_NEW to ID_AUDIT_POLICIES, through
 * one handler to RunUserCommand.
 */
#include "pages/users/users_page.h"

#include "pages/users/user_commands.h"

fw::CommandTable<CUsersPage> CUsersPage::Commands() {
    static const fw::Command<CUsersPage> rows[] = {
        {ID_USER_NEW, ID_AUDIT_POLICIES, &CUsersPage::OnUserCommand, nullptr},
    };
    return rows;
}

void CUsersPage::OnUserCommand(UINT id) {
    RunUserCommand(id, Owner(), PageMachine().Server(), m_wndTree);
}

// The Users page over a primary domain controller ALPHA with realistic accounts, and readers
// of its tree.
#pragma once
#include "pages/users/user_ctrl.h"
#include "support/app_fixture.h"

#include <string>
#include <vector>

// The accounts of ALPHA, a domain controller of the domain OFFICE: built-in Administrator and
// Guest, jsmith and operator; global groups "None" (built in), "Domain Users" (built in) and
// Engineers; local groups Administrators and Guests (built in) and Staff, whose members of
// ALPHA are named by its domain (OFFICE\operator), and SALES\jsmith of another domain.
void AddAlphaAccounts(sim::Computer& alpha);

// The rows of a list view with check boxes, checked ones marked "[x] "; and checking the row
// with the text given, if there is one.
std::vector<std::string> CheckListRows(HWND list);
void CheckListRow(HWND list, const std::string& text);

// The system's text for an error code as an account command shows it alone: a sentence with
// its full stop.
std::string SystemText(DWORD code);

class UserPageTest : public AppTest {
protected:
    void SetUp() override;

    CUserCtrl& Page() { return Host().Users(); }
    std::vector<std::string> PageLines() { return TreeLines(Page().Handle()); }
    // Selects a node of the Users tree by its path under the root ("Staff/ALPHA\\operator");
    // "Users" is the root.
    void SelectUserNode(const std::string& path);
    // Shows `page` and selects its row (Shares, Services) or Users node `select`, if any.
    void ShowWith(UINT page, const char* select);
    std::string SelectedText();
    // Runs the command; whether it opened a dialog (which is cancelled).
    bool OpensADialog(UINT command);
};

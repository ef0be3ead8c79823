// The Audit Policies dialog: auditing on or off, and Success and Failure for each audit
// category the machine knows (PolicyAuditEventsInformation). The policy is read with the
// right to view it and written, when something changed, with the right to set it.
#pragma once
#include "framework/dialog.h"

#include <string>
#include <vector>

class CAuditPolicyDlg : public fw::WithHandlers<CAuditPolicyDlg, fw::Dialog> {
public:
    static constexpr int kCategories = 9;

    explicit CAuditPolicyDlg(const std::wstring& machine);
    static fw::HandlerTable<CAuditPolicyDlg> Handlers();

    // Filled in before the dialog opens; after a write, as the machine has them.
    bool m_bAuditing = false;
    std::vector<ULONG> m_options;  // one per category the machine knows

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    // The categories, with their labels, are on while auditing is on, those the machine knows.
    void EnableCategories();

    std::wstring m_strMachine;
};

// Command 32829: reads the audit policy and shows the dialog, or the machine's error.
void ShowAuditPolicies(HWND owner, const std::wstring& machine);

#include "pages/users/policies/audit_policy_dialog.h"

#include "framework/fields.h"
#include "framework/modal_work.h"
#include "framework/ui.h"
#include "framework/error_text.h"
#include "pages/users/lsa_policy.h"
#include "pages/users/failure_report.h"
#include "netapi/machine_name.h"
#include "res/resource.h"

#include <algorithm>

namespace {

constexpr ULONG kBoth = POLICY_AUDIT_EVENT_SUCCESS | POLICY_AUDIT_EVENT_FAILURE;

}  // namespace

CAuditPolicyDlg::CAuditPolicyDlg(const std::wstring& machine) : WithHandlers(IDD_AUDIT_POLICIES), m_strMachine(machine) {}

bool CAuditPolicyDlg::OnInitDialog() {
    SetTitle(L"Audit Policies on " + netapi::ShownComputerName(m_strMachine));
    ::CheckDlgButton(Handle(), IDC_AU_ON, m_bAuditing ? BST_CHECKED : BST_UNCHECKED);
    for (int i = 0; i < kCategories; ++i) {
        const bool known = i < static_cast<int>(m_options.size());
        const ULONG options = known ? m_options[i] : 0;
        ::CheckDlgButton(Handle(), IDC_AU_SUCCESS + i, (options & POLICY_AUDIT_EVENT_SUCCESS) ? BST_CHECKED : BST_UNCHECKED);
        ::CheckDlgButton(Handle(), IDC_AU_FAILURE + i, (options & POLICY_AUDIT_EVENT_FAILURE) ? BST_CHECKED : BST_UNCHECKED);
    }
    EnableCategories();
    return true;
}

void CAuditPolicyDlg::EnableCategories() {
    const bool auditing = IsChecked(IDC_AU_ON);
    ::EnableWindow(Item(IDC_AU_SUCCESS_HEAD), auditing);
    ::EnableWindow(Item(IDC_AU_FAILURE_HEAD), auditing);
    for (int i = 0; i < kCategories; ++i) {
        // Categories the machine does not know stay off.
        const bool on = auditing && i < static_cast<int>(m_options.size());
        fw::EnableField(Item(IDC_AU_SUCCESS + i), on);
        fw::EnableField(Item(IDC_AU_FAILURE + i), on);
    }
}

fw::HandlerTable<CAuditPolicyDlg> CAuditPolicyDlg::Handlers() {
    static constexpr fw::Handler<CAuditPolicyDlg> rows[] = {
        fw::OnControl<&CAuditPolicyDlg::EnableCategories>(IDC_AU_ON),
    };
    return rows;
}

void CAuditPolicyDlg::OnOK() {
    const bool auditing = IsChecked(IDC_AU_ON);
    std::vector<ULONG> options(m_options.size());
    for (size_t i = 0; i < options.size(); ++i) {
        int row = static_cast<int>(i);
        options[i] = (IsChecked(IDC_AU_SUCCESS + row) ? POLICY_AUDIT_EVENT_SUCCESS : 0) |
                     (IsChecked(IDC_AU_FAILURE + row) ? POLICY_AUDIT_EVENT_FAILURE : 0);
    }
    bool same = auditing == m_bAuditing;
    for (size_t i = 0; i < options.size(); ++i) same = same && options[i] == (m_options[i] & kBoth);
    if (same) {
        EndDialog(IDCANCEL);
        return;
    }
    std::optional<DWORD> error = fw::RunModal(
        Handle(), L"Changing the audit policy of " + netapi::ShownComputerName(m_strMachine) + L"\u2026",
        [machine = m_strMachine, auditing, options] {
            fw::UniqueLsaHandle policy;
            DWORD failed = OpenLsaPolicy(machine, POLICY_SET_AUDIT_REQUIREMENTS, policy);
            if (failed != 0) return failed;
            // Each category as chosen: what was set is cleared first.
            std::vector<ULONG> written = options;
            for (ULONG& o : written) o |= POLICY_AUDIT_EVENT_NONE;
            POLICY_AUDIT_EVENTS_INFO info{};
            info.AuditingMode = auditing;
            info.EventAuditingOptions = written.data();
            info.MaximumAuditEventCount = static_cast<ULONG>(written.size());
            return LsaError(sys().LsaSetInformationPolicy(policy.get(), PolicyAuditEventsInformation, &info));
        });
    // A wait given up ends the dialog: the policy may be written all the same.
    if (error && *error != 0) {
        fw::ShowError(L"Unable to change the audit policy of " + netapi::ShownComputerName(m_strMachine), *error);
        return;
    }
    m_bAuditing = auditing;
    m_options = options;
    EndDialog(IDOK);
}

namespace {

// The audit policy, read on a worker with the right to view it.
struct AuditRead {
    DWORD error = 0;
    bool auditing = false;
    std::vector<ULONG> options;
};

AuditRead ReadAuditPolicy(const std::wstring& machine) {
    AuditRead out;
    fw::UniqueLsaHandle policy;
    out.error = OpenLsaPolicy(machine, POLICY_VIEW_AUDIT_INFORMATION, policy);
    fw::UniqueLsaMemory buffer;
    if (out.error == 0) {
        PVOID data = nullptr;
        out.error = LsaError(sys().LsaQueryInformationPolicy(policy.get(), PolicyAuditEventsInformation, &data));
        buffer = fw::UniqueLsaMemory(data);
    }
    if (out.error == 0 && !buffer) out.error = ERROR_INVALID_DATA;
    if (out.error != 0) return out;
    const auto* info = static_cast<const POLICY_AUDIT_EVENTS_INFO*>(buffer.get());
    out.auditing = info->AuditingMode != FALSE;
    ULONG count = std::min<ULONG>(info->MaximumAuditEventCount, CAuditPolicyDlg::kCategories);
    if (info->EventAuditingOptions) out.options.assign(info->EventAuditingOptions, info->EventAuditingOptions + count);
    return out;
}

}  // namespace

void ShowAuditPolicies(HWND owner, const std::wstring& machine) {
    std::optional<AuditRead> read =
        fw::RunModal(owner, L"Reading the audit policy of " + netapi::ShownComputerName(machine) + L"\u2026",
                     [machine] { return ReadAuditPolicy(machine); });
    if (!read) return;
    if (read->error != 0) {
        fw::ShowError(L"Unable to read the audit policy of " + netapi::ShownComputerName(machine), read->error);
        return;
    }
    CAuditPolicyDlg dialog(machine);
    dialog.m_bAuditing = read->auditing;
    dialog.m_options = std::move(read->options);
    dialog.DoModal(owner);
}

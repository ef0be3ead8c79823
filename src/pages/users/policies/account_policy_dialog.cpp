#include "pages/users/policies/account_policy_dialog.h"

#include "framework/controls.h"
#include "framework/fields.h"
#include "seam/handle.h"
#include "framework/modal_work.h"
#include "framework/focus.h"
#include "framework/strings.h"
#include "framework/ui.h"
#include "framework/error_text.h"
#include "pages/users/failure_report.h"
#include "netapi/machine_name.h"
#include "netapi/netapi.h"
#include "res/resource.h"

#include <cstdlib>
#include <cwchar>

namespace {

constexpr DWORD kDay = 86400, kMinute = 60;

struct Field {
    int id;
    const char* name;
    DWORD low, high;
};
constexpr Field kFields[] = {
    {IDC_AP_MAX_AGE, "maximum password age", 0, 999},
    {IDC_AP_MIN_AGE, "minimum password age", 0, 998},
    {IDC_AP_MIN_LENGTH, "minimum password length", 0, 14},
    {IDC_AP_HISTORY, "password history", 0, 24},
    {IDC_AP_THRESHOLD, "lockout threshold", 0, 999},
    {IDC_AP_DURATION, "lockout duration", 0, 99999},
    {IDC_AP_OBSERVATION, "time after which the bad logon count is reset", 1, 99999},
};

// "Never" is shown as 0.
DWORD Shown(DWORD value, DWORD unit) { return value == TIMEQ_FOREVER ? 0 : value / unit; }
DWORD Stored(DWORD shown, DWORD unit) { return shown == 0 ? TIMEQ_FOREVER : shown * unit; }

bool SameLevel0(const USER_MODALS_INFO_0& a, const USER_MODALS_INFO_0& b) {
    return a.usrmod0_min_passwd_len == b.usrmod0_min_passwd_len && a.usrmod0_max_passwd_age == b.usrmod0_max_passwd_age &&
           a.usrmod0_min_passwd_age == b.usrmod0_min_passwd_age && a.usrmod0_force_logoff == b.usrmod0_force_logoff &&
           a.usrmod0_password_hist_len == b.usrmod0_password_hist_len;
}

bool SameLevel3(const USER_MODALS_INFO_3& a, const USER_MODALS_INFO_3& b) {
    return a.usrmod3_lockout_duration == b.usrmod3_lockout_duration &&
           a.usrmod3_lockout_observation_window == b.usrmod3_lockout_observation_window &&
           a.usrmod3_lockout_threshold == b.usrmod3_lockout_threshold;
}

}  // namespace

CAccountPolicyDlg::CAccountPolicyDlg(const std::wstring& machine) : fw::Dialog(IDD_ACCOUNT_POLICIES), m_strMachine(machine) {}

bool CAccountPolicyDlg::OnInitDialog() {
    SetTitle(L"Account Policies on " + netapi::ShownComputerName(m_strMachine));
    for (const Field& f : kFields) fw::Edit(Item(f.id)).LimitText(5);
    SetItemText(IDC_AP_MAX_AGE, std::to_string(Shown(m_passwords.usrmod0_max_passwd_age, kDay)));
    SetItemText(IDC_AP_MIN_AGE, std::to_string(m_passwords.usrmod0_min_passwd_age / kDay));
    SetItemText(IDC_AP_MIN_LENGTH, std::to_string(m_passwords.usrmod0_min_passwd_len));
    SetItemText(IDC_AP_HISTORY, std::to_string(m_passwords.usrmod0_password_hist_len));
    ::CheckDlgButton(Handle(), IDC_AP_FORCE_LOGOFF,
                     m_passwords.usrmod0_force_logoff != TIMEQ_FOREVER ? BST_CHECKED : BST_UNCHECKED);
    // A lockout policy that could not be read shows no values, with its fields and labels off.
    if (m_bLockoutRead) {
        SetItemText(IDC_AP_THRESHOLD, std::to_string(m_lockout.usrmod3_lockout_threshold));
        SetItemText(IDC_AP_DURATION, std::to_string(Shown(m_lockout.usrmod3_lockout_duration, kMinute)));
        SetItemText(IDC_AP_OBSERVATION, std::to_string(m_lockout.usrmod3_lockout_observation_window / kMinute));
    }
    for (int id : {IDC_AP_THRESHOLD, IDC_AP_DURATION, IDC_AP_OBSERVATION}) fw::EnableField(Item(id), m_bLockoutRead);
    return true;
}

bool CAccountPolicyDlg::ReadField(int id, DWORD& value) {
    const Field* field = nullptr;
    for (const Field& f : kFields) {
        if (f.id == id) field = &f;
    }
    std::wstring text = ItemText(id);
    wchar_t* end = nullptr;
    unsigned long number = std::wcstoul(text.c_str(), &end, 10);
    if (!text.empty() && *end == L'\0' && number >= field->low && number <= field->high) {
        value = static_cast<DWORD>(number);
        return true;
    }
    fw::AppMessageBox("The " + std::string(field->name) + " must be between " + std::to_string(field->low) + " and " +
                          std::to_string(field->high) + ".",
                      MB_OK);
    fw::FocusField(Item(id));
    return false;
}

void CAccountPolicyDlg::OnOK() {
    DWORD maxAge = 0, minAge = 0, length = 0, history = 0, threshold = 0, duration = 0, observation = 0;
    if (!ReadField(IDC_AP_MAX_AGE, maxAge) || !ReadField(IDC_AP_MIN_AGE, minAge) ||
        !ReadField(IDC_AP_MIN_LENGTH, length) || !ReadField(IDC_AP_HISTORY, history)) {
        return;
    }
    if (maxAge != 0 && minAge >= maxAge) {
        fw::AppMessageBox("The minimum password age must be less than the maximum password age.", MB_OK);
        fw::FocusField(Item(IDC_AP_MIN_AGE));
        return;
    }
    USER_MODALS_INFO_0 passwords = m_passwords;
    passwords.usrmod0_max_passwd_age = Stored(maxAge, kDay);
    passwords.usrmod0_min_passwd_age = minAge * kDay;
    passwords.usrmod0_min_passwd_len = length;
    passwords.usrmod0_password_hist_len = history;
    const bool force = IsChecked(IDC_AP_FORCE_LOGOFF);
    if (force != (m_passwords.usrmod0_force_logoff != TIMEQ_FOREVER)) passwords.usrmod0_force_logoff = force ? 0 : TIMEQ_FOREVER;
    USER_MODALS_INFO_3 lockout = m_lockout;
    if (m_bLockoutRead) {
        if (!ReadField(IDC_AP_THRESHOLD, threshold) || !ReadField(IDC_AP_DURATION, duration) ||
            !ReadField(IDC_AP_OBSERVATION, observation)) {
            return;
        }
        if (duration != 0 && observation > duration) {
            fw::AppMessageBox("The bad logon count must be reset no later than the lockout ends.", MB_OK);
            fw::FocusField(Item(IDC_AP_OBSERVATION));
            return;
        }
        lockout.usrmod3_lockout_threshold = threshold;
        lockout.usrmod3_lockout_duration = Stored(duration, kMinute);
        lockout.usrmod3_lockout_observation_window = observation * kMinute;
    }
    // What changed is written, on a worker: the status of each level, or -1 where it was not written.
    const bool newPasswords = !SameLevel0(passwords, m_passwords);
    const bool newLockout = m_bLockoutRead && !SameLevel3(lockout, m_lockout);
    struct Written {
        NET_API_STATUS passwords = NERR_Success;
        NET_API_STATUS lockout = NERR_Success;
    };
    std::optional<Written> written = fw::RunModal(
        Handle(), L"Changing the account policies of " + netapi::ShownComputerName(m_strMachine) + L"\u2026",
        [machine = m_strMachine, passwords, lockout, newPasswords, newLockout]() mutable {
            Written out;
            DWORD parmErr = 0;
            const wchar_t* server = machine.c_str();
            if (newPasswords) out.passwords = sys().NetUserModalsSet(server, 0, reinterpret_cast<LPBYTE>(&passwords), &parmErr);
            if (newLockout) out.lockout = sys().NetUserModalsSet(server, 3, reinterpret_cast<LPBYTE>(&lockout), &parmErr);
            return out;
        });
    // A wait given up ends the dialog: the policies may be written all the same.
    if (!written) {
        EndDialog(IDOK);
        return;
    }
    std::vector<std::wstring> failures;
    if (newPasswords) {
        if (written->passwords == NERR_Success) m_passwords = passwords;
        else failures.push_back(L"The password policy: " + fw::Widen(fw::ErrorSentence(written->passwords)));
    }
    if (newLockout) {
        if (written->lockout == NERR_Success) m_lockout = lockout;
        else failures.push_back(L"The lockout policy: " + fw::Widen(fw::ErrorSentence(written->lockout)));
    }
    if (ReportFailures(L"Unable to change the account policies of " + netapi::ShownComputerName(m_strMachine), failures)) {
        EndDialog(IDOK);
    }
}

namespace {

// Both levels, read on a worker: plain structures, without pointers.
struct PoliciesRead {
    NET_API_STATUS passwordsStatus = NERR_Success;
    USER_MODALS_INFO_0 passwords{};
    NET_API_STATUS lockoutStatus = NERR_Success;
    USER_MODALS_INFO_3 lockout{};
};

PoliciesRead ReadPolicies(const std::wstring& machine) {
    const wchar_t* server = machine.c_str();
    PoliciesRead out;
    {
        fw::NetBuffer<USER_MODALS_INFO_0> passwords;
        out.passwordsStatus = sys().NetUserModalsGet(server, 0, passwords.put());
        if (out.passwordsStatus == NERR_Success && netapi::TrustedCount(passwords, 1) == 0) {
            out.passwordsStatus = ERROR_INVALID_DATA;
        }
        if (out.passwordsStatus != NERR_Success) return out;
        out.passwords = *passwords.get();
    }
    fw::NetBuffer<USER_MODALS_INFO_3> lockout;
    out.lockoutStatus = sys().NetUserModalsGet(server, 3, lockout.put());
    if (out.lockoutStatus == NERR_Success && netapi::TrustedCount(lockout, 1) == 1) out.lockout = *lockout.get();
    else if (out.lockoutStatus == NERR_Success) out.lockoutStatus = ERROR_INVALID_DATA;
    return out;
}

}  // namespace

void ShowAccountPolicies(HWND owner, const std::wstring& machine) {
    std::optional<PoliciesRead> read =
        fw::RunModal(owner, L"Reading the account policies of " + netapi::ShownComputerName(machine) + L"\u2026",
                     [machine] { return ReadPolicies(machine); });
    if (!read) return;
    if (read->passwordsStatus != NERR_Success) {
        fw::ShowError(L"Unable to read the password policy of " + netapi::ShownComputerName(machine), read->passwordsStatus);
        return;
    }
    CAccountPolicyDlg dialog(machine);
    dialog.m_passwords = read->passwords;
    if (read->lockoutStatus == NERR_Success) {
        dialog.m_lockout = read->lockout;
        dialog.m_bLockoutRead = true;
    } else {
        // The password policy can still be edited; the lockout fields stay off.
        fw::AppMessageBox(L"Unable to read the lockout policy of " + netapi::ShownComputerName(machine) + L":\n" +
                              fw::Widen(fw::ErrorSentence(read->lockoutStatus)) +
                              L"\n\nThe password policy can still be changed; the lockout fields stay off.",
                          MB_OK | MB_ICONSTOP);
    }
    dialog.DoModal(owner);
}

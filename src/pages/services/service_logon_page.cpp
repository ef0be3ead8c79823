/*
 * Edits the account a service logs on with, its password and its desktop interaction. The
 * account_fields functions take a dialog and hold the rules for the two radio buttons and the
 * password pair; the page fills and saves through them. Save reads the fields into a Choice, works
 * out what differs, makes one configuration call and, for a named account, then sees to the logon
 * right. The password boxes are wiped when the page fills, after a successful write and when the
 * page is destroyed.
 */
#include "pages/services/service_logon_page.h"

#include "framework/fields.h"
#include "framework/strings.h"
#include "pages/services/logon_right.h"
#include "framework/ui.h"
#include "pages/services/service_fields.h"
#include "pages/services/service_query.h"
#include "pages/text_limits.h"
#include "res/resource.h"

namespace account_fields {

namespace {

const char* PasswordLabel(int id) { return id == IDC_SVC_PASSWORD ? "Password" : "Confirm password"; }

}  // namespace

// An empty account counts as LocalSystem, and case does not matter.
bool IsLocalSystem(const std::wstring& account) {
    return account.empty() || fw::EqualsNoCase(account, std::wstring(L"LocalSystem")) ||
           fw::EqualsNoCase(account, std::wstring(L".\\LocalSystem"));
}

void EnableFor(HWND dialog) {
    bool local = ::IsDlgButtonChecked(dialog, IDC_SVC_LOCALSYSTEM) == BST_CHECKED;
    // A dialog without the desktop check box is accepted; where there is one, it is usable only
    // with LocalSystem.
    if (HWND interact = ::GetDlgItem(dialog, IDC_SVC_INTERACT)) ::EnableWindow(interact, local);
    for (int id : {IDC_SVC_ACCOUNT, IDC_SVC_PASSWORD, IDC_SVC_CONFIRM}) fw::EnableField(::GetDlgItem(dialog, id), !local);
}

void Choose(HWND dialog, bool localSystem) {
    // Not CheckRadioButton: the desktop check box lies between the two in number.
    ::CheckDlgButton(dialog, IDC_SVC_LOCALSYSTEM, localSystem ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(dialog, IDC_SVC_THISACCOUNT, localSystem ? BST_UNCHECKED : BST_CHECKED);
    // EnableFor reads the LocalSystem button back, so it must come after the buttons are set.
    EnableFor(dialog);
}

bool Read(HWND dialog, Choice& choice) {
    choice.m_bLocalSystem = ::IsDlgButtonChecked(dialog, IDC_SVC_LOCALSYSTEM) == BST_CHECKED;
    // Wiped first, so a refusal or LocalSystem leaves no earlier password in the caller's choice.
    choice.m_password.Wipe();
    if (choice.m_bLocalSystem) {
        choice.m_strAccount.clear();
        return true;
    }
    choice.m_strAccount = ControlText(dialog, IDC_SVC_ACCOUNT);
    if (choice.m_strAccount.empty()) {
        RefuseField(dialog, IDC_SVC_ACCOUNT, "Account: enter the account the service logs on as.");
        return false;
    }
    if (!FieldFits(dialog, IDC_SVC_ACCOUNT, "account", kQualifiedNameLimit)) return false;
    // Both boxes must pass the length check before either password is read.
    for (int id : {IDC_SVC_PASSWORD, IDC_SVC_CONFIRM}) {
        if (!secret_field::Fits(::GetDlgItem(dialog, id))) {
            RefuseField(dialog, id, secret_field::TooLongText(PasswordLabel(id)));
            return false;
        }
    }
    CSecretText confirm;
    choice.m_password.Read(::GetDlgItem(dialog, IDC_SVC_PASSWORD));
    confirm.Read(::GetDlgItem(dialog, IDC_SVC_CONFIRM));
    if (!choice.m_password.Equals(confirm)) {
        choice.m_password.Wipe();
        RefuseField(dialog, IDC_SVC_CONFIRM, "Confirm password: the password and its confirmation differ.");
        return false;
    }
    return true;
}

void LimitPasswords(HWND dialog) {
    for (int id : {IDC_SVC_PASSWORD, IDC_SVC_CONFIRM}) secret_field::Limit(::GetDlgItem(dialog, id));
}

// EN_MAXTEXT comes when typing or pasting goes past the limit; true tells the caller that the
// notice was shown.
bool NoticeCutPassword(int id, int code) {
    if (code != EN_MAXTEXT || (id != IDC_SVC_PASSWORD && id != IDC_SVC_CONFIRM)) return false;
    fw::AppMessageBox(secret_field::TooLongText(PasswordLabel(id)), MB_OK);
    return true;
}

void WipePasswords(HWND dialog) {
    for (int id : {IDC_SVC_PASSWORD, IDC_SVC_CONFIRM}) secret_field::Wipe(::GetDlgItem(dialog, id));
}

}  // namespace account_fields

CServiceLogOnPage::CServiceLogOnPage(CServiceSheetHost& owner) : CServicePage(IDD_SERVICE_LOGON, owner) {}

void CServiceLogOnPage::Fill() {
    const svcconfig::Config& config = Owner().m_settings.m_config;
    bool local = account_fields::IsLocalSystem(config.account);
    m_bFilling = true;
    ::CheckDlgButton(Handle(), IDC_SVC_INTERACT, (config.type & SERVICE_INTERACTIVE_PROCESS) ? BST_CHECKED : BST_UNCHECKED);
    SetItemText(IDC_SVC_ACCOUNT, local ? std::wstring() : config.account);
    LimitField(Handle(), IDC_SVC_ACCOUNT, kQualifiedNameLimit);
    account_fields::LimitPasswords(Handle());
    // The boxes start blank, and for an unchanged account Save takes a blank password to mean that
    // the present one stays.
    account_fields::WipePasswords(Handle());
    account_fields::Choose(Handle(), local);
    m_bFilling = false;
    m_bChanged = false;
}

void CServiceLogOnPage::OnControl(int id, int code) {
    if (id == IDC_SVC_LOCALSYSTEM || id == IDC_SVC_THISACCOUNT) account_fields::EnableFor(Handle());
    if (account_fields::NoticeCutPassword(id, code)) return;
    CServicePage::OnControl(id, code);
}

void CServiceLogOnPage::OnDestroyPage() { account_fields::WipePasswords(Handle()); }

bool CServiceLogOnPage::Save() {
    const svcconfig::Config& config = Owner().m_settings.m_config;
    account_fields::Choice choice;
    if (!account_fields::Read(Handle(), choice)) return false;
    bool wasLocal = account_fields::IsLocalSystem(config.account);
    bool interact = choice.m_bLocalSystem && ::IsDlgButtonChecked(Handle(), IDC_SVC_INTERACT) == BST_CHECKED;
    // Clears the interactive bit, then sets it if asked: 0x110 becomes 0x10 when the box is off.
    DWORD type = (config.type & ~static_cast<DWORD>(SERVICE_INTERACTIVE_PROCESS)) | (interact ? SERVICE_INTERACTIVE_PROCESS : 0);
    bool newType = type != config.type;
    // Moving between LocalSystem and a named account is a change; between two named accounts, only
    // a name that differs by more than case.
    bool newAccount = choice.m_bLocalSystem ? !wasLocal : (wasLocal || !fw::EqualsNoCase(choice.m_strAccount, config.account));
    // A new account takes its password even when blank; for the same account only a typed one is
    // written.
    bool newPassword = newAccount || (!choice.m_bLocalSystem && !choice.m_password.Empty());
    if (!newType && !newAccount && !newPassword) return true;
    const wchar_t* account = newAccount ? (choice.m_bLocalSystem ? L"LocalSystem" : choice.m_strAccount.c_str()) : nullptr;
    // Null leaves the password alone, while an empty string is itself a value to set. The pointer
    // may look into `choice`, which must not be wiped before Write returns.
    const wchar_t* password = newPassword ? (choice.m_bLocalSystem ? L"" : choice.m_password.c_str()) : nullptr;
    bool written = Owner().Write(SERVICE_CHANGE_CONFIG, [&](SC_HANDLE service, bool&) -> DWORD {
        BOOL ok = sys().ChangeServiceConfigW(service, newType ? type : SERVICE_NO_CHANGE, SERVICE_NO_CHANGE, SERVICE_NO_CHANGE,
                                             nullptr, nullptr, nullptr, nullptr, account, password, nullptr);
        return ok ? 0 : svcquery::LastError();
    });
    choice.m_password.Wipe();
    if (!written) return false;
    account_fields::WipePasswords(Handle());
    // Done after the write, and also when only the password changed; whatever comes of the grant,
    // Save answers true.
    if (!choice.m_bLocalSystem && NeedsServiceLogonRight(choice.m_strAccount)) {
        GrantServiceLogonRight(Owner().m_machine.Server(), choice.m_strAccount,
                               L"The service now logs on as " + choice.m_strAccount +
                                   L", but the account could not be granted the Log On As A Service right:");
    }
    return true;
}

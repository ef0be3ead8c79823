/*
 * Asks for a user name and a password and hands them to a callback that tries to make the session.
 * The dialog ends with IDOK only once the callback returns true; a refusal before that leaves it
 * open with the typed text in place. Both ways out wipe the password control before the dialog
 * ends.
 */
#include "app/connect_as_dialog.h"

#include "framework/focus.h"
#include "framework/strings.h"
#include "framework/ui.h"
#include "pages/secret_field.h"
#include "pages/text_limits.h"
#include "res/resource.h"

namespace {

std::wstring Trimmed(const std::wstring& text) {
    size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos) return std::wstring();
    // For " ann " the first kept index is 1 and the last is 3, so 3 - 1 + 1 = 3 characters remain.
    return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

}  // namespace

CConnectAsDlg::CConnectAsDlg(std::wstring computer, std::wstring user, Connect connect)
    : fw::Dialog(IDD_CONNECT_AS),
      m_strComputer(std::move(computer)),
      m_strUser(std::move(user)),
      m_fnConnect(std::move(connect)) {}

bool CConnectAsDlg::OnInitDialog() {
    SetItemText(IDC_CA_PROMPT, fw::FormatString2(IDS_CA_PROMPT, m_strComputer, std::wstring()));
    LimitField(Handle(), IDC_CA_USER, kQualifiedNameLimit);
    secret_field::Limit(Item(IDC_CA_PASSWORD));
    SetItemText(IDC_CA_USER, m_strUser);
    if (m_strUser.empty()) return true;  // the focus goes to the user name
    fw::FocusField(Item(IDC_CA_PASSWORD));
    // False keeps the dialog manager from moving the focus that was just set.
    return false;
}

void CConnectAsDlg::OnOK() {
    std::wstring user = Trimmed(ItemText(IDC_CA_USER));
    if (user.empty()) {
        fw::AppMessageBox(fw::LoadString(IDS_CA_NO_USER));
        fw::FocusField(Item(IDC_CA_USER));
        return;
    }
    if (!FieldFits(Handle(), IDC_CA_USER, "User name", kQualifiedNameLimit)) return;
    if (!secret_field::Fits(Item(IDC_CA_PASSWORD))) {
        fw::AppMessageBox(secret_field::TooLongText("Password"));
        fw::FocusField(Item(IDC_CA_PASSWORD));
        return;
    }
    CSecretText password;
    password.Read(Item(IDC_CA_PASSWORD));
    // The callback reports its own failure, so only the focus is set here; the password stays in
    // its field for another attempt.
    if (!m_fnConnect(user, password)) {
        fw::FocusField(Item(IDC_CA_PASSWORD));
        return;
    }
    WipePassword();
    EndDialog(IDOK);
}

void CConnectAsDlg::OnCancel() {
    WipePassword();
    EndDialog(IDCANCEL);
}

void CConnectAsDlg::WipePassword() const { secret_field::Wipe(Item(IDC_CA_PASSWORD)); }

#include "pages/users/dialogs/new_user_dialog.h"

#include "framework/dpi.h"
#include "framework/modal_work.h"
#include "framework/focus.h"
#include "framework/strings.h"
#include "framework/ui.h"
#include "pages/secret_field.h"
#include "framework/error_text.h"
#include "pages/users/account_names.h"
#include "pages/secret_text.h"
#include "pages/text_limits.h"
#include "pages/users/user_flags.h"
#include "netapi/machine_name.h"
#include "netapi/netapi.h"
#include "res/resource.h"

#include <memory>

namespace {

// The field a refusal of NetUserAdd is about: the one `parmErr` names for an invalid
// parameter, the password for a password the policy refuses, else the name. (The full name
// is set once the account exists: its refusal is one of the steps reported.)
int RefusedField(NET_API_STATUS status, DWORD parmErr) {
    if (status == NERR_PasswordTooShort || status == NERR_PasswordHistConflict) return IDC_NU_PASSWORD;
    if (status != ERROR_INVALID_PARAMETER) return IDC_NU_NAME;
    switch (parmErr) {
    case USER_PASSWORD_PARMNUM: return IDC_NU_PASSWORD;
    case USER_COMMENT_PARMNUM: return IDC_NU_DESCRIPTION;
    case USER_FLAGS_PARMNUM: return IDC_NU_MUST_CHANGE;
    default: return IDC_NU_NAME;
    }
}

const char* PasswordLabel(int id) { return id == IDC_NU_PASSWORD ? "Password" : "Confirm password"; }

}  // namespace

CNewUserDlg::CNewUserDlg(const std::wstring& machine, std::vector<CGroupChoice> groups)
    : WithHandlers(IDD_NEW_USER), m_bChecked(groups.size(), false), m_strMachine(machine), m_groups(std::move(groups)) {}

bool CNewUserDlg::OnInitDialog() {
    SetTitle(m_strCaption + L" on " + netapi::ShownComputerName(m_strMachine));
    LimitField(Handle(), IDC_NU_NAME, kAccountNameLimit);
    for (int id : {IDC_NU_FULL_NAME, IDC_NU_DESCRIPTION}) LimitField(Handle(), id, kCommentLimit);
    for (int id : {IDC_NU_PASSWORD, IDC_NU_CONFIRM}) secret_field::Limit(Item(id));
    SetItemText(IDC_NU_DESCRIPTION, m_strDescription);
    for (const CFlagBox& box : kUserFlagBoxes) {
        ::CheckDlgButton(Handle(), box.m_nId, (m_nFlags & box.m_nFlag) ? BST_CHECKED : BST_UNCHECKED);
    }
    FillGroups();
    fw::FocusField(Item(IDC_NU_NAME));
    return false;  // the focus is set
}

void CNewUserDlg::FillGroups() {
    m_imlGroups = fw::LoadImageStrip(IDB_NET, 16, fw::DpiOf(Handle()));
    m_wndGroups.Attach(Item(IDC_NU_GROUPS), m_imlGroups.get());
    for (size_t i = 0; i < m_groups.size(); ++i) {
        m_wndGroups.Add(m_groups[i].m_strShown, m_groups[i].m_nImage, m_bChecked[i], static_cast<LPARAM>(i));
    }
}

bool CNewUserDlg::ChosenFlags(DWORD& flags) {
    flags = UF_SCRIPT | UF_NORMAL_ACCOUNT;
    for (const CFlagBox& box : kUserFlagBoxes) {
        if (IsChecked(box.m_nId)) flags |= box.m_nFlag;
    }
    int box = 0;
    const char* clash = FlagClash(flags, box);
    if (!clash) return true;
    fw::AppMessageBox(clash, MB_OK);
    fw::FocusField(Item(box));
    return false;
}

void CNewUserDlg::OnOK() {
    const std::wstring name = ItemText(IDC_NU_NAME);
    if (!AccountNameAccepted(Handle(), IDC_NU_NAME, "user name", name, kUserNameLength)) return;
    if (!FieldFits(Handle(), IDC_NU_FULL_NAME, "full name", kCommentLimit) ||
        !FieldFits(Handle(), IDC_NU_DESCRIPTION, "description", kCommentLimit)) {
        return;
    }
    // On the heap: the worker may hold the password after this returns, and wipes it when done.
    auto password = std::make_shared<CSecretText>();
    DWORD flags = 0;
    if (!ReadAccount(*password, flags)) return;
    NewAccount account{name, ItemText(IDC_NU_FULL_NAME), ItemText(IDC_NU_DESCRIPTION), flags, password, {}};
    for (int row = 0; row < m_wndGroups.Count(); ++row) {
        size_t index = static_cast<size_t>(m_wndGroups.Data(row));
        if (m_wndGroups.IsChecked(row) && index < m_groups.size()) account.groups.push_back(m_groups[index]);
    }
    const std::wstring shown = netapi::ShownComputerName(m_strMachine);
    std::optional<Made> made = fw::RunModal(Handle(), L"Creating the user " + name + L" on " + shown + L"\u2026",
                                            [machine = m_strMachine, account] { return MakeAccount(machine, account); });
    password->Wipe();
    if (made && made->status != NERR_Success) {
        fw::ShowError(L"Unable to create the user " + name + L" on " + shown, made->status);
        fw::FocusField(Item(RefusedField(made->status, made->parmErr)));
        return;
    }
    if (made && !made->failures.empty()) {
        std::wstring report = L"The user " + name + L" was created on " + shown + L", but these steps failed:\n";
        for (const std::wstring& failure : made->failures) report += L"\n" + failure;
        fw::AppMessageBox(report, MB_OK | MB_ICONSTOP);
    }
    // A wait given up ends the dialog as a creation would: the page is read again.
    if (made) m_joined = made->joined;
    m_strCreated = name;
    WipePasswords();
    EndDialog(IDOK);
}

bool CNewUserDlg::ReadAccount(CSecretText& password, DWORD& flags) {
    for (int id : {IDC_NU_PASSWORD, IDC_NU_CONFIRM}) {
        if (secret_field::Fits(Item(id))) continue;
        fw::AppMessageBox(secret_field::TooLongText(PasswordLabel(id)), MB_OK);
        fw::FocusField(Item(id));
        return false;
    }
    CSecretText confirmation;
    password.Read(Item(IDC_NU_PASSWORD));
    confirmation.Read(Item(IDC_NU_CONFIRM));
    if (!password.Equals(confirmation)) {
        fw::AppMessageBox("The password and its confirmation do not match. Type the password in both boxes again.", MB_OK);
        fw::FocusField(Item(IDC_NU_PASSWORD));
        return false;
    }
    return ChosenFlags(flags);
}

CNewUserDlg::Made CNewUserDlg::MakeAccount(const std::wstring& machine, const NewAccount& account) {
    Made made;
    USER_INFO_1 info{};
    info.usri1_name = netapi::Arg(account.name);
    info.usri1_password = account.password->get();
    info.usri1_priv = USER_PRIV_USER;
    info.usri1_comment = netapi::Arg(account.description);
    info.usri1_flags = account.flags;
    made.status = sys().NetUserAdd(machine.c_str(), 1, reinterpret_cast<LPBYTE>(&info), &made.parmErr);
    ::SecureZeroMemory(&info, sizeof info);
    account.password->Wipe();
    if (made.status != NERR_Success) return made;
    CompleteAccount(machine, account, made);
    return made;
}

void CNewUserDlg::OnCancel() {
    WipePasswords();
    EndDialog(IDCANCEL);
}

void CNewUserDlg::WipePasswords() {
    for (int id : {IDC_NU_PASSWORD, IDC_NU_CONFIRM}) secret_field::Wipe(Item(id));
}

void CNewUserDlg::OnPasswordCut() { fw::AppMessageBox(secret_field::TooLongText(PasswordLabel(IDC_NU_PASSWORD)), MB_OK); }
void CNewUserDlg::OnConfirmationCut() { fw::AppMessageBox(secret_field::TooLongText(PasswordLabel(IDC_NU_CONFIRM)), MB_OK); }

fw::HandlerTable<CNewUserDlg> CNewUserDlg::Handlers() {
    static constexpr fw::Handler<CNewUserDlg> rows[] = {
        fw::OnControl<&CNewUserDlg::OnPasswordCut>(IDC_NU_PASSWORD, EN_MAXTEXT),
        fw::OnControl<&CNewUserDlg::OnConfirmationCut>(IDC_NU_CONFIRM, EN_MAXTEXT),
    };
    return rows;
}

std::vector<std::wstring> CNewUserDlg::JoinedAlready(const std::wstring& machine, const NewAccount& account,
                                                     std::vector<std::wstring>& failures) {
    std::vector<std::wstring> joined;
    for (const CGroupChoice& group : account.groups) {
        if (group.m_nKind != CUserTarget::kGlobalGroup) continue;
        if (NET_API_STATUS status = ReadUserGlobalGroups(machine, account.name, joined)) {
            failures.push_back(L"Reading the groups the user is in: " + fw::Widen(fw::ErrorSentence(status)));
        }
        break;
    }
    return joined;
}

void CNewUserDlg::CompleteAccount(const std::wstring& machine, const NewAccount& account, Made& made) {
    if (!account.fullName.empty()) {
        USER_INFO_1011 info{netapi::Arg(account.fullName)};
        DWORD parmErr = 0;
        NET_API_STATUS status =
            sys().NetUserSetInfo(machine.c_str(), account.name.c_str(), 1011, reinterpret_cast<LPBYTE>(&info), &parmErr);
        if (status != NERR_Success) made.failures.push_back(L"Setting the full name: " + fw::Widen(fw::ErrorSentence(status)));
    }
    const std::vector<std::wstring> joined = JoinedAlready(machine, account, made.failures);
    for (const CGroupChoice& group : account.groups) {
        const bool already = group.m_nKind == CUserTarget::kGlobalGroup && HasAccountName(joined, group.m_strName);
        NET_API_STATUS status = already ? NERR_Success : AddGroupMember(machine, group.m_nKind, group.m_strName, account.name);
        if (status != NERR_Success) {
            made.failures.push_back(L"Adding the user to the group " + group.m_strShown + L": " +
                                    fw::Widen(fw::ErrorSentence(status)));
        } else if (made.joined.m_nKind == CUserTarget::kNone) {
            made.joined = group;
        }
    }
}

/*
 * Creates a user account and then completes it with what the first call cannot carry. OnOK checks
 * the text fields and calls CreateAccount, which compares the passwords, settles the flags and
 * makes the account; a refusal there leaves the dialog open. After that CompleteAccount sets the
 * full name and joins the checked groups, collecting failures rather than stopping. The rows of
 * the group list, m_groups and m_bChecked are tied together by index. OK and Cancel both wipe the
 * password fields before the dialog ends.
 */
#include "pages/users/dialogs/new_user_dialog.h"

#include "framework/dpi.h"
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

namespace {

// The field a refusal of NetUserAdd is about: the one `parmErr` names for an invalid
// parameter, the password for a password the policy refuses, else the name. (The full name
// is set once the account exists: its refusal is one of the steps reported.)
int RefusedField(NET_API_STATUS status, DWORD parmErr) {
    // These two statuses point to the password by themselves, so they are tested before parmErr,
    // which is consulted only for an invalid parameter.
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

// m_bChecked is declared before m_groups and so is initialized first, while `groups` still has its
// size. With the order of the declarations reversed, the size would be read after the move.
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
        // m_bChecked is read by the group's index, so a caller that fills it in must keep one
        // entry for each group. The same index goes into the row's data and leads back to the
        // group later.
        m_wndGroups.Add(m_groups[i].m_strShown, m_groups[i].m_nImage, m_bChecked[i], static_cast<LPARAM>(i));
    }
}

bool CNewUserDlg::ChosenFlags(DWORD& flags) {
    // These two bits are set whatever is checked; the boxes only add to them.
    flags = UF_SCRIPT | UF_NORMAL_ACCOUNT;
    for (const CFlagBox& box : kUserFlagBoxes) {
        if (IsChecked(box.m_nId)) flags |= box.m_nFlag;
    }
    int box = 0;
    // A null answer means that the flags go together. Otherwise it is the message to show, and
    // `box` is the control that gets the focus.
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
    // CreateAccount has already shown its message and set the focus when it fails, so nothing more
    // is said here.
    if (!CreateAccount(name)) return;
    std::vector<std::wstring> failures = CompleteAccount(name, ItemText(IDC_NU_FULL_NAME));
    if (!failures.empty()) {
        std::wstring report = L"The user " + name + L" was created on " + netapi::ShownComputerName(m_strMachine) +
                             L", but these steps failed:\n";
        for (const std::wstring& failure : failures) report += L"\n" + failure;
        fw::AppMessageBox(report, MB_OK | MB_ICONSTOP);
    }
    // The name is recorded even when later steps failed, because the account is there all the
    // same.
    m_strCreated = name;
    // The fields are overwritten while the dialog still has them, before it is told to end.
    WipePasswords();
    EndDialog(IDOK);
}

bool CNewUserDlg::CreateAccount(const std::wstring& name) {
    for (int id : {IDC_NU_PASSWORD, IDC_NU_CONFIRM}) {
        // The length is tested before either field is read, so the comparison below works on
        // passwords that fit.
        if (secret_field::Fits(Item(id))) continue;
        fw::AppMessageBox(secret_field::TooLongText(PasswordLabel(id)), MB_OK);
        fw::FocusField(Item(id));
        return false;
    }
    CSecretText password, confirmation;
    password.Read(Item(IDC_NU_PASSWORD));
    confirmation.Read(Item(IDC_NU_CONFIRM));
    if (!password.Equals(confirmation)) {
        fw::AppMessageBox("The password and its confirmation do not match. Type the password in both boxes again.", MB_OK);
        fw::FocusField(Item(IDC_NU_PASSWORD));
        return false;
    }
    DWORD flags = 0;
    if (!ChosenFlags(flags)) return false;
    const std::wstring description = ItemText(IDC_NU_DESCRIPTION);
    USER_INFO_1 info{};
    info.usri1_name = netapi::Arg(name);
    info.usri1_password = password.get();
    // NetUserAdd accepts only this privilege for a new account at level 1; wider rights come from
    // the groups it joins.
    info.usri1_priv = USER_PRIV_USER;
    info.usri1_comment = netapi::Arg(description);
    info.usri1_flags = flags;
    DWORD parmErr = 0;
    NET_API_STATUS status = sys().NetUserAdd(m_strMachine.c_str(), 1, reinterpret_cast<LPBYTE>(&info), &parmErr);
    ::SecureZeroMemory(&info, sizeof info);
    if (status == NERR_Success) return true;
    fw::ShowError(L"Unable to create the user " + name + L" on " + netapi::ShownComputerName(m_strMachine), status);
    fw::FocusField(Item(RefusedField(status, parmErr)));
    return false;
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
    // An edit control sends EN_MAXTEXT when typed or pasted text goes past its limit. The user
    // hears at once that the password was cut, instead of creating an account with a shorter one
    // than intended.
    static constexpr fw::Handler<CNewUserDlg> rows[] = {
        fw::OnControl<&CNewUserDlg::OnPasswordCut>(IDC_NU_PASSWORD, EN_MAXTEXT),
        fw::OnControl<&CNewUserDlg::OnConfirmationCut>(IDC_NU_CONFIRM, EN_MAXTEXT),
    };
    return rows;
}

// Looks for the first checked global group and reads the memberships once, then stops, since one
// answer serves for all the groups. With only local groups checked, nothing is read and the result
// is empty.
std::vector<std::wstring> CNewUserDlg::JoinedAlready(const std::wstring& name, std::vector<std::wstring>& failures) {
    std::vector<std::wstring> joined;
    for (int row = 0; row < m_wndGroups.Count(); ++row) {
        const CGroupChoice& group = m_groups[static_cast<size_t>(m_wndGroups.Data(row))];
        if (!m_wndGroups.IsChecked(row) || group.m_nKind != CUserTarget::kGlobalGroup) continue;
        if (NET_API_STATUS status = ReadUserGlobalGroups(m_strMachine, name, joined)) {
            failures.push_back(L"Reading the groups the user is in: " + fw::Widen(fw::ErrorSentence(status)));
        }
        break;
    }
    return joined;
}

std::vector<std::wstring> CNewUserDlg::CompleteAccount(const std::wstring& name, const std::wstring& fullName) {
    std::vector<std::wstring> failures;
    if (!fullName.empty()) {
        // Level 1 has no place for the full name, so it is written by itself with level 1011. An
        // empty one needs no call.
        USER_INFO_1011 info{netapi::Arg(fullName)};
        DWORD parmErr = 0;
        NET_API_STATUS status =
            sys().NetUserSetInfo(m_strMachine.c_str(), name.c_str(), 1011, reinterpret_cast<LPBYTE>(&info), &parmErr);
        if (status != NERR_Success) failures.push_back(L"Setting the full name: " + fw::Widen(fw::ErrorSentence(status)));
    }
    // The memberships are read before the loop adds any, so `joined` holds just what the machine
    // gave the account by itself.
    const std::vector<std::wstring> joined = JoinedAlready(name, failures);
    for (int row = 0; row < m_wndGroups.Count(); ++row) {
        if (!m_wndGroups.IsChecked(row)) continue;
        const CGroupChoice& group = m_groups[static_cast<size_t>(m_wndGroups.Data(row))];
        // `joined` lists global groups only, so a local group that happens to have the same name
        // must not be taken for one of them.
        const bool already = group.m_nKind == CUserTarget::kGlobalGroup && HasAccountName(joined, group.m_strName);
        // A membership the account already has counts as a success. Asking for it again would be
        // answered with an error and reported as a failed step.
        NET_API_STATUS status = already ? NERR_Success : AddGroupMember(m_strMachine, group.m_nKind, group.m_strName, name);
        if (status != NERR_Success) {
            failures.push_back(L"Adding the user to the group " + group.m_strShown + L": " +
                               fw::Widen(fw::ErrorSentence(status)));
        } else if (m_joined.m_nKind == CUserTarget::kNone) {
            // kNone means that no group has been recorded yet, so only the first success is kept:
            // if A is refused and B and C are joined, this is B.
            m_joined = group;
        }
    }
    return failures;
}

#include "pages/users/new_user_dialog.h"

#include "framework/strings.h"
#include "framework/ui.h"
#include "pages/users/account_error.h"
#include "pages/users/account_names.h"
#include "pages/users/secret.h"
#include "pages/text_limits.h"
#include "pages/users/user_flags.h"
#include "platform/netapi.h"
#include "res/resource.h"

namespace {


void Focus(HWND dialog, int id) {
    HWND control = ::GetDlgItem(dialog, id);
    ::SetFocus(control);
    ::SendMessageA(control, EM_SETSEL, 0, -1);
}

}  // namespace

CNewUserDlg::CNewUserDlg(const std::wstring& machine, std::vector<CGroupChoice> groups)
    : fw::Dialog(IDD_NEW_USER), m_bChecked(groups.size(), false), m_strMachine(machine), m_groups(std::move(groups)) {}

bool CNewUserDlg::OnInitDialog() {
    SetTitle(m_strCaption);
    LimitField(Handle(), IDC_NU_NAME, kAccountNameLimit);
    for (int id : {IDC_NU_FULL_NAME, IDC_NU_DESCRIPTION}) LimitField(Handle(), id, kCommentLimit);
    for (int id : {IDC_NU_PASSWORD, IDC_NU_CONFIRM}) LimitField(Handle(), id, kPasswordLimit);
    SetItemText(IDC_NU_DESCRIPTION, m_strDescription);
    for (const CFlagBox& box : kUserFlagBoxes) {
        ::CheckDlgButton(Handle(), box.m_nId, (m_nFlags & box.m_nFlag) ? BST_CHECKED : BST_UNCHECKED);
    }
    FillGroups();
    ::SetFocus(Item(IDC_NU_NAME));
    return false;  // the focus is set
}

void CNewUserDlg::FillGroups() {
    m_imlGroups = fw::LoadImageStrip(IDB_NET, 16);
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
    ::SetFocus(Item(box));
    return false;
}

void CNewUserDlg::OnOK() {
    const std::wstring name = ItemText(IDC_NU_NAME);
    if (!AccountNameAccepted(Handle(), IDC_NU_NAME, "user name", name)) return;
    if (!FieldFits(Handle(), IDC_NU_FULL_NAME, "full name", kCommentLimit) ||
        !FieldFits(Handle(), IDC_NU_DESCRIPTION, "description", kCommentLimit) ||
        !FieldFits(Handle(), IDC_NU_PASSWORD, "password", kPasswordLimit) ||
        !FieldFits(Handle(), IDC_NU_CONFIRM, "password confirmation", kPasswordLimit)) {
        return;
    }
    DWORD flags = 0;
    {
        CSecret password, confirmation;
        password.Read(Item(IDC_NU_PASSWORD));
        confirmation.Read(Item(IDC_NU_CONFIRM));
        if (!password.Equals(confirmation)) {
            fw::AppMessageBox("The password and its confirmation do not match. Type the password in both boxes again.",
                              MB_OK);
            Focus(Handle(), IDC_NU_PASSWORD);
            return;
        }
        if (!ChosenFlags(flags)) return;
        const std::wstring description = ItemText(IDC_NU_DESCRIPTION);
        USER_INFO_1 info{};
        info.usri1_name = netapi::Arg(name);
        info.usri1_password = password.get();
        info.usri1_priv = USER_PRIV_USER;
        info.usri1_comment = netapi::Arg(description);
        info.usri1_flags = flags;
        DWORD parmErr = 0;
        NET_API_STATUS status = sys().NetUserAdd(m_strMachine.c_str(), 1, reinterpret_cast<LPBYTE>(&info), &parmErr);
        ::SecureZeroMemory(&info, sizeof info);
        if (status != NERR_Success) {
            ShowAccountError(status);
            bool passwordRefused = status == NERR_PasswordTooShort || status == NERR_PasswordHistConflict;
            Focus(Handle(), passwordRefused ? IDC_NU_PASSWORD : IDC_NU_NAME);
            return;
        }
    }
    std::vector<std::wstring> failures = CompleteAccount(name, ItemText(IDC_NU_FULL_NAME));
    if (!failures.empty()) {
        std::wstring report = L"The user " + name + L" was created, but these steps failed:\n";
        for (const std::wstring& failure : failures) report += L"\n" + failure;
        fw::AppMessageBox(report, MB_OK | MB_ICONSTOP);
    }
    m_strCreated = name;
    EndDialog(IDOK);
}

std::vector<std::wstring> CNewUserDlg::CompleteAccount(const std::wstring& name, const std::wstring& fullName) {
    std::vector<std::wstring> failures;
    if (!fullName.empty()) {
        USER_INFO_1011 info{netapi::Arg(fullName)};
        DWORD parmErr = 0;
        NET_API_STATUS status =
            sys().NetUserSetInfo(m_strMachine.c_str(), name.c_str(), 1011, reinterpret_cast<LPBYTE>(&info), &parmErr);
        if (status != NERR_Success) failures.push_back(L"Setting the full name: " + fw::Widen(AccountErrorText(status)));
    }
    for (int row = 0; row < m_wndGroups.Count(); ++row) {
        if (!m_wndGroups.IsChecked(row)) continue;
        const CGroupChoice& group = m_groups[static_cast<size_t>(m_wndGroups.Data(row))];
        NET_API_STATUS status = AddGroupMember(m_strMachine, group.m_nKind, group.m_strName, name);
        if (status != NERR_Success) {
            failures.push_back(L"Adding the user to the group " + group.m_strShown + L": " +
                               fw::Widen(AccountErrorText(status)));
        } else if (m_joined.m_nKind == CUserTarget::kNone) {
            m_joined = group;
        }
    }
    return failures;
}

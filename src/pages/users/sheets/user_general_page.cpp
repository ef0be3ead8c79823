/*
 * Shows a user's texts and flags and, on Apply, writes back those that differ from the sheet's
 * shared data. Clashing flags or a text that is too long stop Apply before the first write. The
 * full name, the description and the flags then go out in separate calls, so one can fail while
 * the others succeed. Each success is copied into the shared data, which leaves the next Apply
 * only what failed or was edited since.
 */
#include "pages/users/sheets/user_general_page.h"

#include "framework/fields.h"
#include "framework/focus.h"
#include "framework/ui.h"
#include "pages/text_limits.h"
#include "pages/users/sheets/sheet_changes.h"
#include "pages/users/user_flags.h"
#include "netapi/netapi.h"
#include "res/resource.h"

namespace {

NET_API_STATUS SetUserText(const std::wstring& machine, const std::wstring& user, DWORD level, const std::wstring& text) {
    DWORD parmErr = 0;
    LPWSTR field = netapi::Arg(text);  // USER_INFO_1007 and USER_INFO_1011 are one string each
    return sys().NetUserSetInfo(machine.c_str(), user.c_str(), level, reinterpret_cast<LPBYTE>(&field), &parmErr);
}

// Level 1008 replaces the whole flag word, so `flags` must also carry the bits the page does not
// show.
NET_API_STATUS SetUserFlags(const std::wstring& machine, const std::wstring& user, DWORD flags) {
    USER_INFO_1008 info{flags};
    DWORD parmErr = 0;
    return sys().NetUserSetInfo(machine.c_str(), user.c_str(), 1008, reinterpret_cast<LPBYTE>(&info), &parmErr);
}

}  // namespace

CUserGeneralPage::CUserGeneralPage(CUserSheetData& sheet) : WithHandlers(IDD_USER_GENERAL), m_rSheet(sheet) {}

bool CUserGeneralPage::OnInitDialog() {
    const CUserInfo& info = m_rSheet.m_info;
    SetItemText(IDC_UP_NAME, m_rSheet.m_strUser);
    SetItemText(IDC_NU_FULL_NAME, info.m_strFullName);
    SetItemText(IDC_NU_DESCRIPTION, info.m_strComment);
    // A full name the machine did not tell is not overwritten.
    fw::EnableField(Item(IDC_NU_FULL_NAME), info.m_bFullName);
    LimitField(Handle(), IDC_NU_FULL_NAME, kCommentLimit);
    LimitField(Handle(), IDC_NU_DESCRIPTION, kCommentLimit);
    for (const CFlagBox& box : kUserFlagBoxes) {
        ::CheckDlgButton(Handle(), box.m_nId, (info.m_nFlags & box.m_nFlag) ? BST_CHECKED : BST_UNCHECKED);
    }
    // A lockout can be cleared, never set.
    const bool locked = (info.m_nFlags & UF_LOCKOUT) != 0;
    ::CheckDlgButton(Handle(), IDC_UP_LOCKED, locked ? BST_CHECKED : BST_UNCHECKED);
    ::EnableWindow(Item(IDC_UP_LOCKED), locked);
    return true;
}

bool CUserGeneralPage::OnApply() {
    CUserSheetData& sheet = m_rSheet;
    CUserInfo& info = sheet.m_info;
    // Starts from the machine's flags so that bits outside this mask survive, UF_NORMAL_ACCOUNT
    // among them; the masked ones return only through a checked box. For example, 0x10201 becomes
    // 0x201 here, and a checked box for UF_ACCOUNTDISABLE then makes it 0x203.
    DWORD flags = info.m_nFlags & ~(UF_PASSWORD_EXPIRED | UF_PASSWD_CANT_CHANGE | UF_DONT_EXPIRE_PASSWD |
                                    UF_ACCOUNTDISABLE | UF_LOCKOUT);
    for (const CFlagBox& box : kUserFlagBoxes) {
        if (IsChecked(box.m_nId)) flags |= box.m_nFlag;
    }
    // Needs the bit in the stored flags as well as the check, so an account that is not locked out
    // never gets the bit from here.
    if ((info.m_nFlags & UF_LOCKOUT) && IsChecked(IDC_UP_LOCKED)) flags |= UF_LOCKOUT;
    int clashBox = 0;
    if (const char* clash = FlagClash(flags, clashBox)) {
        fw::AppMessageBox(clash, MB_OK);
        fw::FocusField(Item(clashBox));
        return false;
    }
    // A text longer than the machine takes is refused before anything is written.
    if (!FieldFits(Handle(), IDC_NU_FULL_NAME, "full name", kCommentLimit) ||
        !FieldFits(Handle(), IDC_NU_DESCRIPTION, "description", kCommentLimit)) {
        return false;
    }
    std::vector<std::wstring> failures;
    // Notes the outcome of one write. A single success sets m_bChanged even if the others fail,
    // because the page behind the sheet then has to reload.
    auto write = [&](NET_API_STATUS status, const wchar_t* what) {
        if (status == NERR_Success) sheet.m_bChanged = true;
        else failures.push_back(Failure(what, status));
        return status == NERR_Success;
    };
    const std::wstring fullName = ItemText(IDC_NU_FULL_NAME), comment = ItemText(IDC_NU_DESCRIPTION);
    // The order of the tests matters: the write runs only for a changed text, and the stored copy
    // follows only a successful write. Copying it after a failure would make the next Apply skip
    // the name.
    if (info.m_bFullName && fullName != info.m_strFullName &&
        write(SetUserText(sheet.m_strMachine, sheet.m_strUser, 1011, fullName), L"Setting the full name")) {
        info.m_strFullName = fullName;
    }
    if (comment != info.m_strComment &&
        write(SetUserText(sheet.m_strMachine, sheet.m_strUser, 1007, comment), L"Setting the description")) {
        info.m_strComment = comment;
    }
    if (flags != info.m_nFlags && write(SetUserFlags(sheet.m_strMachine, sheet.m_strUser, flags), L"Setting the account options")) {
        info.m_nFlags = flags;
        ::EnableWindow(Item(IDC_UP_LOCKED), (flags & UF_LOCKOUT) != 0);
    }
    return ApplyOutcome(sheet.m_strUser, sheet.m_strMachine, failures);
}

bool CUserGeneralPage::OnEdit(UINT, UINT code, HWND from) { return MarkChanged(*this, code, from); }

fw::HandlerTable<CUserGeneralPage> CUserGeneralPage::Handlers() {
    static constexpr fw::Handler<CUserGeneralPage> rows[] = {
        fw::OnCommand<&CUserGeneralPage::OnEdit>(),
    };
    return rows;
}

/*
 * Runs the property sheets of a user and of a group. The pages fill their controls from data held
 * by the sheet, which must be loaded before the pages are initialised, and on Apply they compare
 * the controls with that data and write the differences one by one. A write that succeeds sets the
 * sheet's m_bChanged and updates the stored state; one that fails is added to a list, and the rest
 * are still tried. The list is shown in one message at the end, and the sheet then stays open.
 */
#include "pages/users/user_sheet.h"

#include "framework/fields.h"
#include "framework/focus.h"
#include "framework/strings.h"
#include "framework/ui.h"
#include "pages/text_limits.h"
#include "pages/users/account_error.h"
#include "pages/users/user_flags.h"
#include "netapi/machine_name.h"
#include "netapi/netapi.h"
#include "res/resource.h"

namespace {

// Reports the changes to `account` that were not written; false keeps the sheet open on the page.
bool Outcome(const std::wstring& account, const std::wstring& machine, const std::vector<std::wstring>& failures) {
    const std::wstring failed = L"Unable to apply the changes to " + account + L" on " + netapi::ShownComputerName(machine);
    return ReportFailures(failed, failures);
}

// An edit changed or a box was clicked on `page`: the sheet's Apply button comes on. The
// command is left to the page's other handling.
bool MarkChanged(const fw::PropertyPage& page, UINT code, HWND from) {
    // `from` is null for commands that come from a menu or an accelerator; those change nothing on
    // the page.
    if (from && (code == EN_CHANGE || code == BN_CLICKED)) page.SetModified();
    return false;
}

// Moves a name between a pick list's lists; the Apply button comes on, or the beep when
// there was nothing to move.
void Moved(const fw::PropertyPage& page, bool changed) {
    if (changed) page.SetModified();
    else sys().MessageBeep(MB_OK);
}

// `level` decides which text is replaced: 1007 is the comment and 1011 the full name. Each of
// these structures is a single string pointer, so the address of `field` serves as the structure.
NET_API_STATUS SetUserText(const std::wstring& machine, const std::wstring& user, DWORD level, const std::wstring& text) {
    DWORD parmErr = 0;
    LPWSTR field = netapi::Arg(text);  // USER_INFO_1007 and USER_INFO_1011 are one string each
    return sys().NetUserSetInfo(machine.c_str(), user.c_str(), level, reinterpret_cast<LPBYTE>(&field), &parmErr);
}

// Level 1008 replaces the whole flags word, so the caller must pass the bits it wants to keep as
// well as those it changes.
NET_API_STATUS SetUserFlags(const std::wstring& machine, const std::wstring& user, DWORD flags) {
    USER_INFO_1008 info{flags};
    DWORD parmErr = 0;
    return sys().NetUserSetInfo(machine.c_str(), user.c_str(), 1008, reinterpret_cast<LPBYTE>(&info), &parmErr);
}

NET_API_STATUS SetGroupComment(const std::wstring& machine, const CUserTarget& group, const std::wstring& text) {
    DWORD parmErr = 0;
    LPWSTR field = netapi::Arg(text);  // GROUP_INFO_1002 and LOCALGROUP_INFO_1002 are one string each
    const wchar_t* name = group.m_strName.c_str();
    // Global and local groups have separate calls; any kind other than kGlobalGroup is handled as
    // a local group.
    if (group.m_nKind == CUserTarget::kGlobalGroup) {
        return sys().NetGroupSetInfo(machine.c_str(), name, 1002, reinterpret_cast<LPBYTE>(&field), &parmErr);
    }
    return sys().NetLocalGroupSetInfo(machine.c_str(), name, 1002, reinterpret_cast<LPBYTE>(&field), &parmErr);
}

// "<what>: <the system's text>", as a failure is listed.
std::wstring Failure(const std::wstring& what, NET_API_STATUS status) {
    return what + L": " + fw::Widen(AccountErrorText(status));
}

}  // namespace

bool ReportFailures(const std::wstring& failed, const std::vector<std::wstring>& failures) {
    // No failures means no message, and true lets the sheet go on. Otherwise the text is the
    // heading, an empty line and one line for each failure.
    if (failures.empty()) return true;
    std::wstring report = failed + L":\n";
    for (const std::wstring& failure : failures) report += L"\n" + failure;
    fw::AppMessageBox(report, MB_OK | MB_ICONSTOP);
    return false;
}

// The user's sheet.

CUserSheet::CUserSheet(const std::wstring& machine, const std::wstring& user, HWND parent)
    : fw::PropertySheet(user + L" Properties", parent, 0), m_strMachine(machine), m_strUser(user) {
    AddPage(m_pageGeneral);
    AddPage(m_pageMemberOf);
    AddPage(m_pageAccount);
}

// The pick lists work with the texts on show; this leads back to the group's kind and real name.
// The pointer is into m_groups and holds as long as that vector is not changed. Null means that no
// group has this text.
const CGroupChoice* CUserSheet::GroupShownAs(const std::wstring& shown) const {
    for (const CGroupChoice& g : m_groups) {
        if (g.m_strShown == shown) return &g;
    }
    return nullptr;
}

CUserGeneralPage::CUserGeneralPage() : WithHandlers(IDD_USER_GENERAL) {}
// The cast is unchecked, so this page may be added to a CUserSheet and to no other kind of sheet.
CUserSheet& CUserGeneralPage::Owner() const { return *static_cast<CUserSheet*>(Sheet()); }

bool CUserGeneralPage::OnInitDialog() {
    const CUserInfo& info = Owner().m_info;
    SetItemText(IDC_UP_NAME, Owner().m_strUser);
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
    CUserSheet& sheet = Owner();
    CUserInfo& info = sheet.m_info;
    // Clears the bits this page has boxes for and carries the others over, since the write
    // replaces the whole word. With UF_SCRIPT (0x1), UF_ACCOUNTDISABLE (0x2) and UF_NORMAL_ACCOUNT
    // (0x200) set, 0x203 becomes 0x201; the Disabled box then decides whether 0x2 comes back.
    DWORD flags = info.m_nFlags & ~(UF_PASSWORD_EXPIRED | UF_PASSWD_CANT_CHANGE | UF_DONT_EXPIRE_PASSWD |
                                    UF_ACCOUNTDISABLE | UF_LOCKOUT);
    for (const CFlagBox& box : kUserFlagBoxes) {
        if (IsChecked(box.m_nId)) flags |= box.m_nFlag;
    }
    // The lockout bit survives if it was set and its box is still checked, so this page can clear
    // a lockout but not cause one.
    if ((info.m_nFlags & UF_LOCKOUT) && IsChecked(IDC_UP_LOCKED)) flags |= UF_LOCKOUT;
    int clashBox = 0;
    // Checked before the first write, so a refused combination leaves the account as it was.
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
    // Takes the status of a call already made and sorts it into changed or failed. The result lets
    // each condition below update the stored copy after a success alone.
    auto write = [&](NET_API_STATUS status, const wchar_t* what) {
        if (status == NERR_Success) sheet.m_bChanged = true;
        else failures.push_back(Failure(what, status));
        return status == NERR_Success;
    };
    const std::wstring fullName = ItemText(IDC_NU_FULL_NAME), comment = ItemText(IDC_NU_DESCRIPTION);
    // The && skips the network call when the text is unchanged or was never read. A failed write
    // leaves m_strFullName as it was, so the next Apply sees the difference and tries again.
    if (info.m_bFullName && fullName != info.m_strFullName &&
        write(SetUserText(sheet.m_strMachine, sheet.m_strUser, 1011, fullName), L"Setting the full name")) {
        info.m_strFullName = fullName;
    }
    if (comment != info.m_strComment &&
        write(SetUserText(sheet.m_strMachine, sheet.m_strUser, 1007, comment), L"Setting the description")) {
        info.m_strComment = comment;
    }
    if (flags != info.m_nFlags && write(SetUserFlags(sheet.m_strMachine, sheet.m_strUser, flags), L"Setting the account options")) {
        // The stored flags now match the machine, so a second Apply without further edits writes
        // nothing. Once the lockout is cleared, its box is disabled by the line below.
        info.m_nFlags = flags;
        ::EnableWindow(Item(IDC_UP_LOCKED), (flags & UF_LOCKOUT) != 0);
    }
    // Writes that succeeded are not undone when another one fails.
    return Outcome(sheet.m_strUser, sheet.m_strMachine, failures);
}

bool CUserGeneralPage::OnEdit(UINT, UINT code, HWND from) { return MarkChanged(*this, code, from); }

fw::HandlerTable<CUserGeneralPage> CUserGeneralPage::Handlers() {
    static constexpr fw::Handler<CUserGeneralPage> rows[] = {
        fw::OnCommand<&CUserGeneralPage::OnEdit>(),
    };
    return rows;
}

CUserMemberOfPage::CUserMemberOfPage() : WithHandlers(IDD_USER_MEMBER_OF) {}
CUserSheet& CUserMemberOfPage::Owner() const { return *static_cast<CUserSheet*>(Sheet()); }

bool CUserMemberOfPage::OnInitDialog() {
    std::vector<std::wstring> offered;
    // The page offers the texts on show, the same strings that GroupShownAs searches for in
    // OnApply.
    for (const CGroupChoice& g : Owner().m_groups) offered.push_back(g.m_strShown);
    m_wndGroups.Attach(Item(IDC_UP_GROUPS), Item(IDC_UP_ADD_CHOICES), Owner().m_memberOf, offered);
    return true;
}

bool CUserMemberOfPage::OnApply() {
    CUserSheet& sheet = Owner();
    std::vector<std::wstring> failures;
    for (const std::wstring& shown : m_wndGroups.Added()) {
        const CGroupChoice* g = sheet.GroupShownAs(shown);
        // A text that matches no known group has no kind or name to pass on and is skipped without
        // a message.
        if (!g) continue;
        NET_API_STATUS status = AddGroupMember(sheet.m_strMachine, g->m_nKind, g->m_strName, sheet.m_strUser);
        // Written is told about a move once the machine has accepted it, so a failed one is not
        // recorded as done.
        if (status != NERR_Success) failures.push_back(Failure(L"Adding to the group " + shown, status));
        else m_wndGroups.Written(shown, true), sheet.m_bChanged = true;
    }
    // Removals follow the additions and are tried even if some of those failed.
    for (const std::wstring& shown : m_wndGroups.Removed()) {
        const CGroupChoice* g = sheet.GroupShownAs(shown);
        if (!g) continue;
        NET_API_STATUS status = RemoveGroupMember(sheet.m_strMachine, g->m_nKind, g->m_strName, sheet.m_strUser);
        if (status != NERR_Success) failures.push_back(Failure(L"Removing from the group " + shown, status));
        else m_wndGroups.Written(shown, false), sheet.m_bChanged = true;
    }
    return Outcome(sheet.m_strUser, sheet.m_strMachine, failures);
}

// Moves the name between the lists; the group itself is not changed until OnApply.
void CUserMemberOfPage::OnAdd() { Moved(*this, m_wndGroups.Add()); }
void CUserMemberOfPage::OnRemove() { Moved(*this, m_wndGroups.Remove()); }

fw::HandlerTable<CUserMemberOfPage> CUserMemberOfPage::Handlers() {
    static constexpr fw::Handler<CUserMemberOfPage> rows[] = {
        fw::OnControl<&CUserMemberOfPage::OnAdd>(IDC_UP_ADD),
        fw::OnControl<&CUserMemberOfPage::OnRemove>(IDC_UP_REMOVE),
    };
    return rows;
}

// The page shows values and has no edits to write, so it derives from the plain PropertyPage and
// has neither a handler table nor an OnApply.
CUserAccountPage::CUserAccountPage() : fw::PropertyPage(IDD_USER_ACCOUNT) {}
CUserSheet& CUserAccountPage::Owner() const { return *static_cast<CUserSheet*>(Sheet()); }

bool CUserAccountPage::OnInitDialog() {
    const CUserInfo& info = Owner().m_info;
    const char* unread = "Not available from this machine";
    // m_bFullName also tells here whether the logon and expiry times were read; without it, both
    // fields say so instead of showing a time. The password age does not depend on it.
    SetItemText(IDC_UP_LAST_LOGON, info.m_bFullName ? AccountTimeText(info.m_nLastLogon) : unread);
    SetItemText(IDC_UP_PASSWORD_SET, PasswordAgeText(info.m_nPasswordAge));
    SetItemText(IDC_UP_EXPIRES, info.m_bFullName ? AccountTimeText(info.m_nAcctExpires) : unread);
    return true;
}

// The group's sheet.

CGroupSheet::CGroupSheet(const std::wstring& machine, const CUserTarget& group, HWND parent)
    : fw::PropertySheet(group.m_strGroup + L" Properties", parent, 0), m_strMachine(machine), m_group(group) {
    AddPage(m_pageGeneral);
}

CGroupGeneralPage::CGroupGeneralPage() : WithHandlers(IDD_GROUP_PROPERTIES) {}
// Unchecked cast, as on the user's pages: this page belongs in a CGroupSheet.
CGroupSheet& CGroupGeneralPage::Owner() const { return *static_cast<CGroupSheet*>(Sheet()); }

bool CGroupGeneralPage::OnInitDialog() {
    CGroupSheet& sheet = Owner();
    SetItemText(IDC_GP_NAME, sheet.m_group.m_strGroup);
    SetItemText(IDC_GP_DESCRIPTION, sheet.m_strComment);
    LimitField(Handle(), IDC_GP_DESCRIPTION, kCommentLimit);
    // Starts from the current members, with the sheet's users as the choices to add.
    m_wndMembers.Attach(Item(IDC_GP_MEMBERS), Item(IDC_GP_ADD_CHOICES), sheet.m_members, sheet.m_users);
    return true;
}

bool CGroupGeneralPage::OnApply() {
    CGroupSheet& sheet = Owner();
    // Tested first, so a description that is too long stops the Apply before any member is added
    // or removed.
    if (!FieldFits(Handle(), IDC_GP_DESCRIPTION, "description", kCommentLimit)) return false;
    std::vector<std::wstring> failures;
    const std::wstring comment = ItemText(IDC_GP_DESCRIPTION);
    // An unchanged description costs no call. After a success the sheet's copy is updated, and
    // after a failure the old copy makes the next Apply try again.
    if (comment != sheet.m_strComment) {
        NET_API_STATUS status = SetGroupComment(sheet.m_strMachine, sheet.m_group, comment);
        if (status != NERR_Success) failures.push_back(Failure(L"Setting the description", status));
        else sheet.m_strComment = comment, sheet.m_bChanged = true;
    }
    // The kind tells AddGroupMember and RemoveGroupMember which sort of group m_strName is.
    const CUserTarget& g = sheet.m_group;
    // Each member takes a call of its own, so one refused name does not hold up the others. For
    // example, if the second of three additions fails, the first and third are made and the
    // message lists one failure.
    for (const std::wstring& member : m_wndMembers.Added()) {
        NET_API_STATUS status = AddGroupMember(sheet.m_strMachine, g.m_nKind, g.m_strName, member);
        if (status != NERR_Success) failures.push_back(Failure(L"Adding " + member, status));
        else m_wndMembers.Written(member, true), sheet.m_bChanged = true;
    }
    for (const std::wstring& member : m_wndMembers.Removed()) {
        NET_API_STATUS status = RemoveGroupMember(sheet.m_strMachine, g.m_nKind, g.m_strName, member);
        if (status != NERR_Success) failures.push_back(Failure(L"Removing " + member, status));
        else m_wndMembers.Written(member, false), sheet.m_bChanged = true;
    }
    return Outcome(sheet.m_group.m_strName, sheet.m_strMachine, failures);
}

void CGroupGeneralPage::OnAdd() { Moved(*this, m_wndMembers.Add()); }
// As with OnAdd, a successful move turns on Apply, and with nothing to move there is a beep.
void CGroupGeneralPage::OnRemove() { Moved(*this, m_wndMembers.Remove()); }
bool CGroupGeneralPage::OnEdit(UINT, UINT code, HWND from) { return MarkChanged(*this, code, from); }

fw::HandlerTable<CGroupGeneralPage> CGroupGeneralPage::Handlers() {
    static constexpr fw::Handler<CGroupGeneralPage> rows[] = {
        fw::OnControl<&CGroupGeneralPage::OnAdd>(IDC_GP_ADD),
        fw::OnControl<&CGroupGeneralPage::OnRemove>(IDC_GP_REMOVE),
        fw::OnCommand<&CGroupGeneralPage::OnEdit>(),
    };
    return rows;
}

/*
 * Shows a group's description and members and writes what the user changed. The page works on the
 * CGroupSheetData it is given by reference, which must outlive it. OnApply writes the description
 * first, then the added members, then the removed ones, and goes on after a failure, so that one
 * report can name them all.
 */
#include "pages/users/sheets/group_general_page.h"

#include "framework/fields.h"
#include "pages/text_limits.h"
#include "pages/users/account_calls.h"
#include "pages/users/sheets/sheet_changes.h"
#include "res/resource.h"

namespace {

// Level 1002 sets the comment alone and leaves the group's other settings as they are. Global and
// local groups need different calls, chosen by the kind of the target.
NET_API_STATUS SetGroupComment(const std::wstring& machine, const CUserTarget& group, const std::wstring& text) {
    DWORD parmErr = 0;
    LPWSTR field = netapi::Arg(text);  // GROUP_INFO_1002 and LOCALGROUP_INFO_1002 are one string each
    const wchar_t* name = group.m_strName.c_str();
    if (group.m_nKind == CUserTarget::kGlobalGroup) {
        // The address of `field` is passed, not the string itself, because the buffer is a
        // structure whose one member is the string pointer.
        return sys().NetGroupSetInfo(machine.c_str(), name, 1002, reinterpret_cast<LPBYTE>(&field), &parmErr);
    }
    return sys().NetLocalGroupSetInfo(machine.c_str(), name, 1002, reinterpret_cast<LPBYTE>(&field), &parmErr);
}

}  // namespace

CGroupGeneralPage::CGroupGeneralPage(CGroupSheetData& sheet) : WithHandlers(IDD_GROUP_PROPERTIES), m_rSheet(sheet) {}

bool CGroupGeneralPage::OnInitDialog() {
    CGroupSheetData& sheet = m_rSheet;
    SetItemText(IDC_GP_NAME, sheet.m_group.m_strGroup);
    SetItemText(IDC_GP_DESCRIPTION, sheet.m_strComment);
    LimitField(Handle(), IDC_GP_DESCRIPTION, kCommentLimit);
    m_wndMembers.Attach(Item(IDC_GP_MEMBERS), Item(IDC_GP_ADD_CHOICES), sheet.m_members, sheet.m_users);
    return true;
}

bool CGroupGeneralPage::OnApply() {
    CGroupSheetData& sheet = m_rSheet;
    if (!FieldFits(Handle(), IDC_GP_DESCRIPTION, "description", kCommentLimit)) return false;
    std::vector<std::wstring> failures;
    const std::wstring comment = ItemText(IDC_GP_DESCRIPTION);
    // An unchanged description is not sent, so a change of members alone makes no call for the
    // comment.
    if (comment != sheet.m_strComment) {
        NET_API_STATUS status = SetGroupComment(sheet.m_strMachine, sheet.m_group, comment);
        // The sheet takes the new text only after a success; after a failure the two still differ,
        // and the next Apply tries again.
        if (status != NERR_Success) failures.push_back(Failure(L"Setting the description", status));
        else sheet.m_strComment = comment, sheet.m_bChanged = true;
    }
    const CUserTarget& g = sheet.m_group;
    for (const std::wstring& member : m_wndMembers.Added()) {
        NET_API_STATUS status = AddGroupMember(sheet.m_strMachine, g.m_nKind, g.m_strName, member);
        // Written is told only of members the machine accepted, so the control can tell them from
        // those still to be written.
        if (status != NERR_Success) failures.push_back(Failure(L"Adding " + member, status));
        else m_wndMembers.Written(member, true), sheet.m_bChanged = true;
    }
    for (const std::wstring& member : m_wndMembers.Removed()) {
        NET_API_STATUS status = RemoveGroupMember(sheet.m_strMachine, g.m_nKind, g.m_strName, member);
        if (status != NERR_Success) failures.push_back(Failure(L"Removing " + member, status));
        else m_wndMembers.Written(member, false), sheet.m_bChanged = true;
    }
    // The failures gathered above decide the outcome, together with the names of the group and the
    // machine for the report.
    return ApplyOutcome(sheet.m_group.m_strName, sheet.m_strMachine, failures);
}

void CGroupGeneralPage::OnAdd() { Moved(*this, m_wndMembers.Add()); }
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

#include "pages/users/sheets/group_general_page.h"

#include "framework/fields.h"
#include "pages/text_limits.h"
#include "pages/users/account_calls.h"
#include "pages/users/sheets/sheet_changes.h"
#include "res/resource.h"

namespace {

NET_API_STATUS SetGroupComment(const std::wstring& machine, const CUserTarget& group, const std::wstring& text) {
    DWORD parmErr = 0;
    LPWSTR field = netapi::Arg(text);  // GROUP_INFO_1002 and LOCALGROUP_INFO_1002 are one string each
    const wchar_t* name = group.m_strName.c_str();
    if (group.m_nKind == CUserTarget::kGlobalGroup) {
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
    const std::wstring machine = sheet.m_strMachine, comment = ItemText(IDC_GP_DESCRIPTION);
    const CUserTarget g = sheet.m_group;
    // The description, then each member added, then each removed: the member (none for the
    // description), whether added, and the write.
    struct Change {
        std::wstring member;
        bool add;
    };
    std::vector<Change> changes;
    std::vector<SheetWrite> writes;
    const bool newComment = comment != sheet.m_strComment;
    if (newComment) {
        changes.push_back({std::wstring(), false});
        writes.push_back([machine, g, comment] { return SetGroupComment(machine, g, comment); });
    }
    for (bool add : {true, false}) {
        for (const std::wstring& member : add ? m_wndMembers.Added() : m_wndMembers.Removed()) {
            changes.push_back({member, add});
            writes.push_back([machine, g, member, add] {
                return add ? AddGroupMember(machine, g.m_nKind, g.m_strName, member)
                           : RemoveGroupMember(machine, g.m_nKind, g.m_strName, member);
            });
        }
    }
    std::optional<std::vector<NET_API_STATUS>> statuses = RunWrites(*this, g.m_strName, machine, std::move(writes), sheet.m_bChanged);
    // A wait given up keeps the sheet open with what was typed.
    if (!statuses) return false;
    std::vector<std::wstring> failures;
    for (size_t i = 0; i < changes.size() && i < statuses->size(); ++i) {
        const Change& c = changes[i];
        const NET_API_STATUS status = (*statuses)[i];
        const bool isComment = newComment && i == 0;
        if (status != NERR_Success) {
            failures.push_back(Failure(isComment ? L"Setting the description" : (c.add ? L"Adding " : L"Removing ") + c.member, status));
            continue;
        }
        sheet.m_bChanged = true;
        if (isComment) sheet.m_strComment = comment;
        else m_wndMembers.Written(c.member, c.add);
    }
    return ApplyOutcome(g.m_strName, machine, failures);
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

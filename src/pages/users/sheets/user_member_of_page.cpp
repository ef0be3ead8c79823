/*
 * Edits the user's groups by their shown names and writes nothing until Apply, which sends each
 * addition and then each removal in a call of its own. The pick list holds the pending changes,
 * and the sheet's data turns a shown name back into the group's kind and real name.
 */
#include "pages/users/sheets/user_member_of_page.h"

#include "pages/users/sheets/sheet_changes.h"
#include "res/resource.h"

CUserMemberOfPage::CUserMemberOfPage(CUserSheetData& sheet) : WithHandlers(IDD_USER_MEMBER_OF), m_rSheet(sheet) {}

bool CUserMemberOfPage::OnInitDialog() {
    std::vector<std::wstring> offered;
    for (const CGroupChoice& g : m_rSheet.m_groups) offered.push_back(g.m_strShown);
    m_wndGroups.Attach(Item(IDC_UP_GROUPS), Item(IDC_UP_ADD_CHOICES), m_rSheet.m_memberOf, offered);
    return true;
}

bool CUserMemberOfPage::OnApply() {
    CUserSheetData& sheet = m_rSheet;
    std::vector<std::wstring> failures;
    // Added returns a list of its own, so Written can change the pick list during the loop. A
    // group that fails is not marked as written and is tried again on the next Apply.
    for (const std::wstring& shown : m_wndGroups.Added()) {
        const CGroupChoice* g = sheet.GroupShownAs(shown);
        if (!g) continue;
        NET_API_STATUS status = AddGroupMember(sheet.m_strMachine, g->m_nKind, g->m_strName, sheet.m_strUser);
        if (status != NERR_Success) failures.push_back(Failure(L"Adding to the group " + shown, status));
        else m_wndGroups.Written(shown, true), sheet.m_bChanged = true;
    }
    // Runs even when an addition failed. For a user moved between groups, joining the new one is
    // tried before leaving the old.
    for (const std::wstring& shown : m_wndGroups.Removed()) {
        const CGroupChoice* g = sheet.GroupShownAs(shown);
        if (!g) continue;
        NET_API_STATUS status = RemoveGroupMember(sheet.m_strMachine, g->m_nKind, g->m_strName, sheet.m_strUser);
        if (status != NERR_Success) failures.push_back(Failure(L"Removing from the group " + shown, status));
        else m_wndGroups.Written(shown, false), sheet.m_bChanged = true;
    }
    return ApplyOutcome(sheet.m_strUser, sheet.m_strMachine, failures);
}

void CUserMemberOfPage::OnAdd() { Moved(*this, m_wndGroups.Add()); }
void CUserMemberOfPage::OnRemove() { Moved(*this, m_wndGroups.Remove()); }

fw::HandlerTable<CUserMemberOfPage> CUserMemberOfPage::Handlers() {
    static constexpr fw::Handler<CUserMemberOfPage> rows[] = {
        fw::OnControl<&CUserMemberOfPage::OnAdd>(IDC_UP_ADD),
        fw::OnControl<&CUserMemberOfPage::OnRemove>(IDC_UP_REMOVE),
    };
    return rows;
}

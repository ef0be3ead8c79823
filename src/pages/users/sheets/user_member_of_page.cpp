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
    // Each group joined, then each left: its shown name, whether joined, and the write.
    struct Change {
        std::wstring shown;
        bool join;
    };
    std::vector<Change> changes;
    std::vector<SheetWrite> writes;
    const std::wstring machine = sheet.m_strMachine, user = sheet.m_strUser;
    for (bool join : {true, false}) {
        for (const std::wstring& shown : join ? m_wndGroups.Added() : m_wndGroups.Removed()) {
            const CGroupChoice* g = sheet.GroupShownAs(shown);
            if (!g) continue;
            changes.push_back({shown, join});
            writes.push_back([machine, user, join, kind = g->m_nKind, group = g->m_strName] {
                return join ? AddGroupMember(machine, kind, group, user) : RemoveGroupMember(machine, kind, group, user);
            });
        }
    }
    std::optional<std::vector<NET_API_STATUS>> statuses = RunWrites(*this, user, machine, std::move(writes), sheet.m_bChanged);
    // A wait given up keeps the sheet open with what was typed.
    if (!statuses) return false;
    std::vector<std::wstring> failures;
    for (size_t i = 0; i < changes.size() && i < statuses->size(); ++i) {
        const Change& c = changes[i];
        if ((*statuses)[i] != NERR_Success) {
            failures.push_back(Failure((c.join ? L"Adding to the group " : L"Removing from the group ") + c.shown, (*statuses)[i]));
        } else {
            m_wndGroups.Written(c.shown, c.join);
            sheet.m_bChanged = true;
        }
    }
    return ApplyOutcome(user, machine, failures);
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

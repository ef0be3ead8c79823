#include "pages/services/service_dependencies_page.h"

#include "pages/services/service_query.h"
#include "pages/services/service_sheet.h"
#include "res/resource.h"

namespace {

HTREEITEM AddItem(HWND tree, HTREEITEM parent, const std::string& text, CDependencyItem* record) {
    TVINSERTSTRUCTA insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
    insert.item.pszText = const_cast<LPSTR>(text.c_str());
    insert.item.lParam = reinterpret_cast<LPARAM>(record);
    insert.item.cChildren = record && !record->m_bGroup ? 1 : 0;
    HTREEITEM item = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
    if (!item) delete record;
    return item;
}

void AddNote(HWND tree, HTREEITEM parent, const std::string& text) { AddItem(tree, parent, text, nullptr); }

// "Display Name (KeyName)", or the key name alone when the two are the same or the display unknown.
std::string Caption(const std::string& name, const std::string& display) {
    return display.empty() || display == name ? name : display + " (" + name + ")";
}

}  // namespace

CServiceDependenciesPage::CServiceDependenciesPage() : CServicePage(IDD_SERVICE_DEPENDENCIES) {}

void CServiceDependenciesPage::Fill() {
    CServicePropSheet& sheet = Owner();
    HWND dependsOn = Item(IDC_SVC_DEPENDS_ON), dependents = Item(IDC_SVC_DEPENDENTS);
    ::SendMessageA(dependsOn, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    ::SendMessageA(dependents, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    AddDependencies(dependsOn, TVI_ROOT, sheet.m_settings.m_config.dependencies);
    AddDependents(dependents, TVI_ROOT, sheet.m_strService);
    m_bChanged = false;
}

void CServiceDependenciesPage::AddDependencies(HWND tree, HTREEITEM parent, const std::vector<std::string>& names) {
    const std::string& machine = Owner().m_strMachine;
    for (const std::string& dependency : names) {
        auto* record = new CDependencyItem;
        record->m_bGroup = svcconfig::IsGroup(dependency);
        record->m_strName = record->m_bGroup ? dependency.substr(1) : dependency;
        if (record->m_bGroup) {
            AddItem(tree, parent, record->m_strName + " (load-order group)", record);
            continue;
        }
        // Its display name, when the service can be read.
        svcconfig::Config config;
        svcquery::COpenService service(machine, record->m_strName, SERVICE_QUERY_CONFIG);
        bool read = service && svcquery::QueryConfig(service.Get(), config) == 0;
        AddItem(tree, parent, Caption(record->m_strName, read ? config.display : std::string()), record);
    }
    if (names.empty()) AddNote(tree, parent, "<No Dependencies>");
}

void CServiceDependenciesPage::AddDependents(HWND tree, HTREEITEM parent, const std::string& name) {
    std::vector<svcconfig::Entry> entries;
    svcquery::COpenService service(Owner().m_strMachine, name, SERVICE_ENUMERATE_DEPENDENTS);
    DWORD error = service ? svcquery::QueryDependents(service.Get(), entries) : service.Error();
    if (error) {
        AddNote(tree, parent, "Cannot be read: " + svcquery::SystemText(error));
        return;
    }
    for (const svcconfig::Entry& entry : entries) {
        auto* record = new CDependencyItem;
        record->m_strName = entry.name;
        AddItem(tree, parent, Caption(entry.name, entry.display), record);
    }
    if (entries.empty()) AddNote(tree, parent, "<No Dependencies>");
}

void CServiceDependenciesPage::OnExpanding(HWND tree, HTREEITEM item) {
    TVITEMA tvi{};
    tvi.mask = TVIF_PARAM;
    tvi.hItem = item;
    ::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tvi));
    auto* record = reinterpret_cast<CDependencyItem*>(tvi.lParam);
    if (!record || record->m_bLoaded || record->m_bGroup) return;
    record->m_bLoaded = true;
    if (::GetDlgCtrlID(tree) == IDC_SVC_DEPENDENTS) {
        AddDependents(tree, item, record->m_strName);
        return;
    }
    svcconfig::Config config;
    svcquery::COpenService service(Owner().m_strMachine, record->m_strName, SERVICE_QUERY_CONFIG);
    DWORD error = service ? svcquery::QueryConfig(service.Get(), config) : service.Error();
    if (error) AddNote(tree, item, "Cannot be read: " + svcquery::SystemText(error));
    else AddDependencies(tree, item, config.dependencies);
}

bool CServiceDependenciesPage::HandleMessage(const fw::Message& m, LRESULT& result) {
    if (m.id == WM_NOTIFY) {
        const auto& nm = *reinterpret_cast<const NMTREEVIEWA*>(m.lp);
        if (nm.hdr.code == TVN_DELETEITEMA) {
            delete reinterpret_cast<CDependencyItem*>(nm.itemOld.lParam);
            result = 0;
            return true;
        }
        if (nm.hdr.code == TVN_ITEMEXPANDINGA && (nm.action & TVE_EXPAND)) {
            OnExpanding(nm.hdr.hwndFrom, nm.itemNew.hItem);
            result = FALSE;
            return true;
        }
    }
    return CServicePage::HandleMessage(m, result);
}

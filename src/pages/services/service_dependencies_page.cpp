#include "pages/services/service_dependencies_page.h"

#include "framework/error_text.h"
#include "framework/strings.h"
#include "pages/services/service_query.h"
#include "res/resource.h"

namespace {

void AddItem(const fw::RecordTree& tree, HTREEITEM parent, const std::wstring& text,
             std::unique_ptr<CDependencyItem> record) {
    int children = record && !record->m_bGroup ? 1 : 0;
    tree.InsertRecord(text, 0, parent, TVI_LAST, std::move(record), children);
}

void AddNote(const fw::RecordTree& tree, HTREEITEM parent, const std::string& text) {
    AddItem(tree, parent, fw::Widen(text), nullptr);
}

// "Display Name (KeyName)", or the key name alone when the two are the same or the display unknown.
std::wstring Caption(const std::wstring& name, const std::wstring& display) {
    return display.empty() || display == name ? name : display + L" (" + name + L")";
}

}  // namespace

CServiceDependenciesPage::CServiceDependenciesPage(CServiceSheetHost& owner)
    : WithHandlers(IDD_SERVICE_DEPENDENCIES, owner) {}

void CServiceDependenciesPage::DoDataExchange(fw::DataExchange& dx) {
    dx.Control(IDC_SVC_DEPENDS_ON, m_wndDependsOn);
    dx.Control(IDC_SVC_DEPENDENTS, m_wndDependents);
}

void CServiceDependenciesPage::Fill() {
    CServiceSheetHost& sheet = Owner();
    m_wndDependsOn.DeleteAll();  // the items' records go with them
    m_wndDependents.DeleteAll();
    AddDependencies(m_wndDependsOn, TVI_ROOT, sheet.m_settings.m_config.dependencies);
    AddDependents(m_wndDependents, TVI_ROOT, sheet.m_strService);
    m_bChanged = false;
}

void CServiceDependenciesPage::AddDependencies(const fw::RecordTree& tree, HTREEITEM parent,
                                               const std::vector<std::wstring>& names) {
    const std::wstring& machine = Owner().m_strMachine;
    for (const std::wstring& dependency : names) {
        auto record = std::make_unique<CDependencyItem>();
        record->m_bGroup = svcconfig::IsGroup(dependency);
        record->m_strName = record->m_bGroup ? dependency.substr(1) : dependency;
        if (record->m_bGroup) {
            std::wstring caption = record->m_strName + L" (load-order group)";
            AddItem(tree, parent, caption, std::move(record));
            continue;
        }
        // Its display name, when the service can be read.
        svcconfig::Config config;
        svcquery::COpenService service(machine, record->m_strName, SERVICE_QUERY_CONFIG);
        bool read = service && svcquery::QueryConfig(service.Get(), config) == 0;
        std::wstring caption = Caption(record->m_strName, read ? config.display : std::wstring());
        AddItem(tree, parent, caption, std::move(record));
    }
    if (names.empty()) AddNote(tree, parent, "<No Dependencies>");
}

void CServiceDependenciesPage::AddDependents(const fw::RecordTree& tree, HTREEITEM parent, const std::wstring& name) {
    std::vector<svcconfig::Entry> entries;
    svcquery::COpenService service(Owner().m_strMachine, name, SERVICE_ENUMERATE_DEPENDENTS);
    DWORD error = service ? svcquery::QueryDependents(service.Get(), entries) : service.Error();
    if (error) {
        AddNote(tree, parent, "Cannot be read: " + fw::ErrorText(error));
        return;
    }
    for (const svcconfig::Entry& entry : entries) {
        auto record = std::make_unique<CDependencyItem>();
        record->m_strName = entry.name;
        AddItem(tree, parent, Caption(entry.name, entry.display), std::move(record));
    }
    if (entries.empty()) AddNote(tree, parent, "<No Dependencies>");
}

void CServiceDependenciesPage::OnExpanding(const fw::RecordTree& tree, HTREEITEM item) {
    auto* record = tree.Record<CDependencyItem>(item);
    if (!record || record->m_bLoaded || record->m_bGroup) return;
    record->m_bLoaded = true;
    if (&tree == &m_wndDependents) {
        AddDependents(tree, item, record->m_strName);
        return;
    }
    svcconfig::Config config;
    svcquery::COpenService service(Owner().m_strMachine, record->m_strName, SERVICE_QUERY_CONFIG);
    DWORD error = service ? svcquery::QueryConfig(service.Get(), config) : service.Error();
    if (error) AddNote(tree, item, "Cannot be read: " + fw::ErrorText(error));
    else AddDependencies(tree, item, config.dependencies);
}

template <class Notify>
void CServiceDependenciesPage::OnItemExpanding(const Notify& nm) {
    if (nm.action & TVE_EXPAND) {
        OnExpanding(nm.hdr.hwndFrom == m_wndDependents.Handle() ? m_wndDependents : m_wndDependsOn, nm.itemNew.hItem);
    }
}

fw::HandlerTable<CServiceDependenciesPage> CServiceDependenciesPage::Handlers() {
    static constexpr fw::Handler<CServiceDependenciesPage> rows[] = {
        fw::OnChildNotify<TVN_ITEMEXPANDINGA, &CServiceDependenciesPage::OnItemExpanding<NMTREEVIEWA>>(),
        fw::OnChildNotify<TVN_ITEMEXPANDINGW, &CServiceDependenciesPage::OnItemExpanding<NMTREEVIEWW>>(),
    };
    return rows;
}

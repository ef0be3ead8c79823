/*
 * Fills two trees, what a service depends on and what depends on it, one level at a time. Fill
 * reads both first levels in one modal wait and replaces the trees' items; opening a service's
 * item then reads its own level through OnExpanding. Both paths hand what was read to AddLevel,
 * which turns it into items or a note. An item's record carries the key name for the next read and
 * remembers whether that read is done.
 */
#include "pages/services/service_dependencies_page.h"

#include "framework/error_text.h"
#include "framework/modal_work.h"
#include "framework/strings.h"
#include "pages/services/service_reads.h"
#include "res/resource.h"

namespace {

void AddItem(const fw::RecordTree& tree, HTREEITEM parent, const std::wstring& text,
             std::unique_ptr<CDependencyItem> record) {
    // A child count of 1 shows the expand button before anything is read, so the item can be
    // opened and its level fetched. Groups get 0, and so do notes, which carry no record.
    int children = record && !record->m_bGroup ? 1 : 0;
    tree.InsertRecord(text, 0, parent, TVI_LAST, std::move(record), children);
}

void AddNote(const fw::RecordTree& tree, HTREEITEM parent, const std::string& text) {
    AddItem(tree, parent, fw::Widen(text), nullptr);
}

// "Display Name (KeyName)", or the key name alone when the two are the same or the display unknown.
std::wstring Caption(const std::wstring& name, const std::wstring& display) {
    // Display "Print Spooler" with name "Spooler" gives "Print Spooler (Spooler)".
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
    struct Levels {
        CDependencyLevel dependsOn, dependents;
    };
    // The work takes copies of the machine, the name and the dependency names, so it does not
    // touch the sheet while it runs.
    std::optional<Levels> read = fw::RunModal(
        Handle(), L"Reading the dependencies of " + sheet.m_strService + L" on " + sheet.m_machine.Shown() + L"\u2026",
        [machine = sheet.m_machine.Server(), name = sheet.m_strService, names = sheet.m_settings.m_config.dependencies] {
            Levels levels;
            levels.dependsOn = ReadDependsOn(machine, names);
            levels.dependents = ReadDependents(machine, name);
            return levels;
        });
    m_bChanged = false;
    // A wait given up leaves the trees as they were.
    if (!read) return;
    m_wndDependsOn.DeleteAll();  // the items' records go with them
    m_wndDependents.DeleteAll();
    AddLevel(m_wndDependsOn, TVI_ROOT, read->dependsOn);
    AddLevel(m_wndDependents, TVI_ROOT, read->dependents);
}

void CServiceDependenciesPage::AddLevel(const fw::RecordTree& tree, HTREEITEM parent, const CDependencyLevel& level) {
    if (level.m_nError) {
        AddNote(tree, parent, "Cannot be read: " + fw::ErrorText(level.m_nError));
        return;
    }
    for (const CDependencyLevel::Node& node : level.m_vecNodes) {
        auto record = std::make_unique<CDependencyItem>();
        record->m_strName = node.m_strName;
        record->m_bGroup = node.m_bGroup;
        AddItem(tree, parent, node.m_bGroup ? node.m_strName + L" (load-order group)" : Caption(node.m_strName, node.m_strDisplay),
                std::move(record));
    }
    if (level.m_vecNodes.empty()) AddNote(tree, parent, "<No Dependencies>");
}

void CServiceDependenciesPage::OnExpanding(const fw::RecordTree& tree, HTREEITEM item) {
    auto* record = tree.Record<CDependencyItem>(item);
    // AddLevel adds without clearing what is there, so reading a loaded item twice would double
    // its children.
    if (!record || record->m_bLoaded || record->m_bGroup) return;
    // The tree's address tells the direction, so callers must pass the member itself.
    const bool dependents = &tree == &m_wndDependents;
    const std::wstring name = record->m_strName;
    std::optional<CDependencyLevel> level = fw::RunModal(
        Handle(), L"Reading the dependencies of " + name + L" on " + Owner().m_machine.Shown() + L"\u2026",
        [machine = Owner().m_machine.Server(), name, dependents] {
            return dependents ? ReadDependents(machine, name) : ReadServiceDependsOn(machine, name);
        });
    // A wait given up reads the level again the next time the item opens.
    if (!level) return;
    // Set for a level that came back with an error too: its note stays under the item, and opening
    // it again does not retry.
    record->m_bLoaded = true;
    AddLevel(tree, item, *level);
}

template <class Notify>
void CServiceDependenciesPage::OnItemExpanding(const Notify& nm) {
    // The notification also comes on collapse, which needs no read.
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

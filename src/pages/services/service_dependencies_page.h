// The Dependencies page: the services and load-order groups the service depends on, and the
// services that depend on it, each a tree whose services open one level further on demand.
#pragma once
#include "framework/item_records.h"
#include "pages/services/service_config.h"
#include "pages/services/service_page.h"
#include "pages/services/service_reads.h"

#include <string>
#include <vector>

// A tree item's record, owned by the item and freed when the tree deletes it.
struct CDependencyItem : fw::CountedRecord<CDependencyItem> {
    std::wstring m_strName;  // the service's key name, or the group's name, as the manager gave it
    bool m_bGroup = false;
    bool m_bLoaded = false;  // its own level has been read
};

class CServiceDependenciesPage : public fw::WithHandlers<CServiceDependenciesPage, CServicePage> {
public:
    explicit CServiceDependenciesPage(CServiceSheetHost& owner);
    void Fill() override;

    static fw::HandlerTable<CServiceDependenciesPage> Handlers();

protected:
    void DoDataExchange(fw::DataExchange& dx) override;

private:
    // A service's item opens: its own level is read the first time. The trees notify in the
    // page's character set: both come with the same fields.
    template <class Notify>
    void OnItemExpanding(const Notify& nm);
    // Adds a level that was read under `parent`.
    void AddLevel(const fw::RecordTree& tree, HTREEITEM parent, const CDependencyLevel& level);
    void OnExpanding(const fw::RecordTree& tree, HTREEITEM item);

    fw::RecordTree m_wndDependsOn;
    fw::RecordTree m_wndDependents;
};

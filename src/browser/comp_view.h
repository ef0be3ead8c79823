// The network tree in the left pane: providers, their domains and workgroups, and their
// computers, read lazily; selecting a computer makes it the current machine.
#pragma once
#include "framework/item_records.h"
#include "framework/view.h"

#include <functional>
#include <string>

// One record per tree item, owned by the item.
struct CNetItem : fw::CountedRecord<CNetItem> {
    std::string m_strRemoteName;  // exactly as the enumeration returned it
    bool m_bExpanded = false;     // an expansion was requested once
    DWORD m_dwDisplayType = 0;
};

class CCompView : public fw::WithHandlers<CCompView, fw::RecordTree>, public fw::View {
public:
    // Told of a computer the user chose that is not the current machine.
    using ComputerChosen = std::function<void(const std::string& machine)>;

    // The owner keeps the current machine and the image list; both outlive the view.
    CCompView(const std::string& currentMachine, HIMAGELIST images, ComputerChosen onComputerChosen);

    bool CreateView(HWND splitter, UINT id);
    HWND ViewHandle() const override { return Handle(); }

    void OnInitialUpdate() override;
    // Reads the tree anew, opens again the items that were open and selects again the item
    // that was selected; true when that restored a computer, which the owner was told of as a
    // choice.
    bool RefreshTree();
    void EnumerateChildren(HTREEITEM parent, NETRESOURCEA* resource);
    HTREEITEM FindPath(const std::string& path);
    void DeleteAllNetItems();
    // The selection path: each text from the top item down, followed by the byte 0xFF.
    std::string SelectionPath() const;

    static fw::HandlerTable<CCompView> Handlers();

private:
    CNetItem* Record(HTREEITEM item) const { return RecordTree::Record<CNetItem>(item); }
    void DeleteRecursively(HTREEITEM item);
    LRESULT OnItemExpanding(const NMTREEVIEWA& tv);
    LRESULT OnSelChanging(const NMTREEVIEWA& tv);
    LRESULT OnSelChanged(const NMTREEVIEWA& tv);

    const std::string& m_rCurrentMachine;
    HIMAGELIST m_imlNet;
    ComputerChosen m_fnComputerChosen;
    bool m_bRefreshing = false;  // the refresh's restore: any computer is a new choice
    bool m_bRestored = false;    // the refresh's restore chose a computer
};

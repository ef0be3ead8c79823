// The network tree in the left pane: providers, their domains and workgroups, and their
// computers, read lazily; a computer selected is told to the owner, which decides whether it
// becomes the current machine.
#pragma once
#include "browser/net_read.h"
#include "framework/background.h"
#include "framework/item_records.h"
#include "framework/read_progress.h"
#include "framework/tree_expansion.h"
#include "framework/view.h"

#include <functional>
#include <string>

// One record per tree item, owned by the item.
struct CNetItem : fw::CountedRecord<CNetItem> {
    std::wstring m_strRemoteName;  // exactly as the enumeration returned it
    bool m_bExpanded = false;     // an expansion was requested once
    DWORD m_dwDisplayType = 0;
    // The read of the item's children: dropped when it arrives after the item went or was
    // stopped; while it runs, its entry in the frame's progress (0: none).
    fw::Requests m_reqChildren;
    fw::ReadProgress::Id m_nProgress = 0;
};

class CCompView : public fw::WithHandlers<CCompView, fw::RecordTree>, public fw::View {
public:
    // Told of a computer selected, by its remote name; `again` when a refresh selected it
    // again, so that even the machine on show is read anew.
    using ComputerChosen = std::function<void(const std::wstring& machine, bool again)>;

    // The owner keeps the image list and the frame's progress, where the tree's reads show
    // and are stopped; both outlive the view.
    CCompView(HIMAGELIST images, fw::ReadProgress& reads, ComputerChosen onComputerChosen);
    ~CCompView();

    bool CreateView(HWND splitter, UINT id);
    HWND ViewHandle() const override { return Handle(); }

    void OnInitialUpdate() override;
    // Told on the window's thread once the tree is read again: whether that restored a
    // computer, which the owner was told of as a choice.
    using Refreshed = std::function<void(bool restored)>;
    // Reads the tree anew in the background, then opens again the items that were open and
    // selects again the item that was selected. The tree shows what it had until the top level
    // is read; stopped before, it keeps it.
    void RefreshTree(Refreshed refreshed = [](bool) {});
    // Reads the level under `resource` (the top level for none) and shows it under `parent`.
    void EnumerateChildren(HTREEITEM parent, const NetParent* resource);
    // Shows the entries of a level's read under `parent`.
    void FillChildren(HTREEITEM parent, const NetRead& read);
    HTREEITEM FindPath(const std::wstring& path);
    void DeleteAllNetItems();
    // The selection path: each text from the top item down, followed by kPathSeparator.
    std::wstring SelectionPath() const;
    // The unit that ends each text of a path: U+FFFF, which no name can hold (where the
    // system's code page had the byte 0xFF, a letter of some names).
    static constexpr wchar_t kPathSeparator = L'\xFFFF';

    static fw::HandlerTable<CCompView> Handlers();

private:
    CNetItem* Record(HTREEITEM item) const { return RecordTree::Record<CNetItem>(item); }
    void DeleteRecursively(HTREEITEM item);
    HTREEITEM FindPathReadingAtOnce(const std::wstring& path);
    // The refresh's levels are on show: the items open again and the selection restored; true
    // when that chose a computer.
    bool RestoreTree(const NetLevels& levels, const fw::TreeExpansion& open, const std::wstring& path);
    // Reads the children of a network or domain item in the background.
    void StartChildren(HTREEITEM item, CNetItem& record);
    // The item's read is stopped: it is closed again, and read anew when next opened.
    void StopChildren(HTREEITEM item);
    // The refresh's reads, begun with the top level and ended once its levels are on show.
    void ReadLevelsToRestore(const NetRead& top, Refreshed refreshed);
    // The tree's notifications carry the same fields in both character sets.
    template <class Notify>
    LRESULT OnItemExpanding(const Notify& tv);
    template <class Notify>
    LRESULT OnSelChanging(const Notify& tv);
    template <class Notify>
    LRESULT OnSelChanged(const Notify& tv);

    HIMAGELIST m_imlNet;
    fw::ReadProgress& m_progReads;
    ComputerChosen m_fnComputerChosen;
    bool m_bRefreshing = false;  // the refresh's restore: a computer selected is chosen again
    bool m_bRestored = false;    // the refresh's restore chose a computer
    const NetLevels* m_pRefreshLevels = nullptr;  // the refresh's restore: the levels read for it
    std::wstring m_strRestoreStatus;  // the refresh's restore: what the status bar says once done
    fw::Requests m_reqRefresh;  // the refresh's reads: a newer refresh drops an older one's
    fw::ReadProgress::Id m_nRefreshProgress = 0;  // the refresh in the frame's progress; 0: none
    bool m_bReadAtOnce = false;  // an item opened now has its children read before it opens
};

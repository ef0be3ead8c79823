#include "browser/comp_view.h"

#include "framework/tree_expansion.h"
#include "framework/ui.h"
#include "platform/netapi.h"

#include <memory>
#include <utility>

namespace {

constexpr DWORD kEnumBufferSize = 1600;
constexpr DWORD kEntriesThatFit = kEnumBufferSize / sizeof(NETRESOURCEA);
constexpr DWORD kFirstRequest = 50;
constexpr DWORD kNetworkUsage = 0x80000013;  // RESOURCEUSAGE_ALL with RESOURCEUSAGE_RESERVED
constexpr char kSeparator = '\xFF';

std::string TextOf(const std::string& remoteName) {
    size_t slash = remoteName.rfind('\\');
    return slash == std::string::npos ? remoteName : remoteName.substr(slash + 1);
}

}  // namespace

CCompView::CCompView(const std::string& currentMachine, HIMAGELIST images, ComputerChosen onComputerChosen)
    : m_rCurrentMachine(currentMachine), m_imlNet(images), m_fnComputerChosen(std::move(onComputerChosen)) {}

bool CCompView::CreateView(HWND splitter, UINT id) {
    return CreateTree(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{}, splitter, id);
}

void CCompView::OnInitialUpdate() {
    SetImageList(m_imlNet);
    SetStyle(Style() | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_DISABLEDRAGDROP | TVS_SHOWSELALWAYS);
}

void CCompView::EnumerateChildren(HTREEITEM parent, NETRESOURCEA* resource) {
    DWORD total = 0;
    fw::UniqueNetEnum enumeration;
    if (sys().WNetOpenEnumA(RESOURCE_GLOBALNET, RESOURCETYPE_ANY, RESOURCEUSAGE_ALL, resource, enumeration.put()) ==
        NO_ERROR) {
        // Entries and the strings they point to share one buffer; keep it aligned for them.
        auto buffer = std::make_unique<NETRESOURCEA[]>(kEntriesThatFit + 1);
        DWORD count = kFirstRequest;
        // The enumeration has no resume handle to watch: the ceiling ends one that never does.
        netapi::EntryGuard guard;
        Send(WM_SETREDRAW, FALSE);
        while (!guard.Full()) {
            DWORD size = kEnumBufferSize;
            if (sys().WNetEnumResourceA(enumeration.get(), &count, buffer.get(), &size) != NO_ERROR || count == 0) break;
            total += count;
            // A count beyond what the buffer can hold is not believed.
            DWORD taken = guard.Take(std::min(count, kEntriesThatFit));
            for (DWORD i = 0; i < taken; ++i) {
                const NETRESOURCEA& entry = buffer[i];
                int image;
                bool expandable = true;
                switch (entry.dwDisplayType) {
                case RESOURCEDISPLAYTYPE_NETWORK: image = 1; break;
                case RESOURCEDISPLAYTYPE_DOMAIN: image = 2; break;
                case RESOURCEDISPLAYTYPE_SERVER: image = 3; expandable = false; break;
                default: continue;
                }
                auto record = std::make_unique<CNetItem>();
                record->m_strRemoteName = entry.lpRemoteName ? entry.lpRemoteName : "";
                record->m_dwDisplayType = entry.dwDisplayType;
                std::string text = TextOf(record->m_strRemoteName);
                InsertRecord(text, image, parent, TVI_SORT, std::move(record), expandable ? 1 : 0);
            }
        }
        Send(WM_SETREDRAW, TRUE);
    }
    if (total == 0 && parent != TVI_ROOT && parent != nullptr) SetChildrenFlag(parent, 0);
}

LRESULT CCompView::OnItemExpanding(const NMTREEVIEWA& tv) {
    CNetItem* record = fw::RecordOf<CNetItem>(tv.itemNew.lParam);
    if (!record) record = Record(tv.itemNew.hItem);
    if (record && !record->m_bExpanded && (tv.action & TVE_EXPAND)) {
        bool network = record->m_dwDisplayType == RESOURCEDISPLAYTYPE_NETWORK;
        NETRESOURCEA resource{};
        resource.dwScope = RESOURCE_GLOBALNET;
        resource.dwType = RESOURCETYPE_ANY;
        resource.dwDisplayType = RESOURCEDISPLAYTYPE_GENERIC;
        resource.dwUsage = network ? kNetworkUsage : RESOURCEUSAGE_ALL;
        std::string remote = record->m_strRemoteName;
        resource.lpRemoteName = &remote[0];
        record->m_bExpanded = true;
        if (network || record->m_dwDisplayType == RESOURCEDISPLAYTYPE_DOMAIN) {
            fw::WaitCursor wait;
            EnumerateChildren(tv.itemNew.hItem, &resource);
        }
    }
    return FALSE;
}

LRESULT CCompView::OnSelChanging(const NMTREEVIEWA& tv) {
    Select(tv.itemNew.hItem, TVGN_DROPHILITE);
    return FALSE;
}

LRESULT CCompView::OnSelChanged(const NMTREEVIEWA& tv) {
    CNetItem* record = tv.itemNew.hItem ? Record(tv.itemNew.hItem) : nullptr;
    if (!record || record->m_dwDisplayType == RESOURCEDISPLAYTYPE_NETWORK ||
        record->m_dwDisplayType == RESOURCEDISPLAYTYPE_DOMAIN) {
        return 0;
    }
    // During a refresh the current machine counts as none, so that restoring it reloads it.
    if (record->m_strRemoteName == (m_bRefreshing ? std::string() : m_rCurrentMachine)) return 0;
    if (m_bRefreshing) m_bRestored = true;
    const std::string machine = record->m_strRemoteName;
    m_fnComputerChosen(machine);
    return 0;
}

std::string CCompView::SelectionPath() const {
    std::string path;
    for (HTREEITEM item = Selection(); item; item = Parent(item)) path = Text(item) + kSeparator + path;
    return path;
}

bool CCompView::RefreshTree() {
    std::string path = SelectionPath();
    fw::TreeExpansion open(*this);
    DeleteAllNetItems();
    m_bRefreshing = true;
    m_bRestored = false;
    EnumerateChildren(TVI_ROOT, nullptr);
    if (HTREEITEM first = Root()) Expand(first);
    // What the user had open is read and opened again, by the exact names of its path.
    open.Restore(*this);
    if (!path.empty()) {
        if (HTREEITEM item = FindPath(path)) Select(item);
    }
    m_bRefreshing = false;
    // A refresh that restores no computer keeps the machine that the title and pages show.
    return m_bRestored;
}

HTREEITEM CCompView::FindPath(const std::string& path) {
    HTREEITEM current = Root();
    size_t end = path.find(kSeparator);
    // The first component names the top item and is not compared.
    while (current && end != std::string::npos && end + 1 < path.size()) {
        size_t start = end + 1;
        end = path.find(kSeparator, start);
        std::string component = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        HTREEITEM match = nullptr;
        for (HTREEITEM child = Child(current); child; child = Sibling(child)) {
            if (TextEquals(child, component)) {
                match = child;
                break;
            }
        }
        if (!match) return nullptr;
        current = match;
        if (end != std::string::npos && end + 1 < path.size()) Expand(current);
    }
    return current;
}

void CCompView::DeleteRecursively(HTREEITEM item) {
    while (item) {
        HTREEITEM next = Sibling(item);
        if (HTREEITEM child = Child(item)) DeleteRecursively(child);
        Delete(item);  // its record goes with it
        item = next;
    }
}

void CCompView::DeleteAllNetItems() {
    // Drop the selection first, so that deleting items cannot move it to another computer.
    Select(nullptr);
    // Each deletion in a drawn tree lays out everything still open: seconds for a large domain.
    Send(WM_SETREDRAW, FALSE);
    DeleteRecursively(Root());
    DeleteAll();
    Send(WM_SETREDRAW, TRUE);
}

fw::HandlerTable<CCompView> CCompView::Handlers() {
    static constexpr fw::Handler<CCompView> rows[] = {
        fw::OnNotify<TVN_ITEMEXPANDINGA, &CCompView::OnItemExpanding>(),
        fw::OnNotify<TVN_SELCHANGINGA, &CCompView::OnSelChanging>(),
        fw::OnNotify<TVN_SELCHANGEDA, &CCompView::OnSelChanged>(),
    };
    return rows;
}

#include "browser/comp_view.h"

#include "framework/tree_expansion.h"
#include "framework/ui.h"
#include "netapi/netapi.h"

#include <memory>
#include <utility>

namespace {

constexpr DWORD kEnumBufferSize = 1600;
constexpr DWORD kEntriesThatFit = kEnumBufferSize / sizeof(NETRESOURCEW);
constexpr DWORD kFirstRequest = 50;
constexpr DWORD kNetworkUsage = 0x80000013;  // RESOURCEUSAGE_ALL with RESOURCEUSAGE_RESERVED
constexpr wchar_t kSeparator = CCompView::kPathSeparator;

std::wstring TextOf(const std::wstring& remoteName) {
    size_t slash = remoteName.rfind(L'\\');
    return slash == std::wstring::npos ? remoteName : remoteName.substr(slash + 1);
}

}  // namespace

CCompView::CCompView(HIMAGELIST images, ComputerChosen onComputerChosen)
    : m_imlNet(images), m_fnComputerChosen(std::move(onComputerChosen)) {}

bool CCompView::CreateView(HWND splitter, UINT id) {
    return CreateTree(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{}, splitter, id);
}

void CCompView::OnInitialUpdate() {
    SetImageList(m_imlNet);
    SetStyle(Style() | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_DISABLEDRAGDROP | TVS_SHOWSELALWAYS);
}

void CCompView::EnumerateChildren(HTREEITEM parent, NETRESOURCEW* resource) {
    DWORD total = 0;
    fw::UniqueNetEnum enumeration;
    if (sys().WNetOpenEnumW(RESOURCE_GLOBALNET, RESOURCETYPE_ANY, RESOURCEUSAGE_ALL, resource, enumeration.put()) ==
        NO_ERROR) {
        // Entries and the strings they point to share one buffer; keep it aligned for them.
        auto buffer = std::make_unique<NETRESOURCEW[]>(kEntriesThatFit + 1);
        DWORD count = kFirstRequest;
        // The enumeration has no resume handle to watch: the ceiling ends one that never does.
        netapi::EntryGuard guard;
        Send(WM_SETREDRAW, FALSE);
        while (!guard.Full()) {
            DWORD size = kEnumBufferSize;
            if (sys().WNetEnumResourceW(enumeration.get(), &count, buffer.get(), &size) != NO_ERROR || count == 0) break;
            total += count;
            // A count beyond what the buffer can hold is not believed.
            DWORD taken = guard.Take(std::min(count, kEntriesThatFit));
            for (DWORD i = 0; i < taken; ++i) {
                const NETRESOURCEW& entry = buffer[i];
                int image;
                bool expandable = true;
                switch (entry.dwDisplayType) {
                case RESOURCEDISPLAYTYPE_NETWORK: image = 1; break;
                case RESOURCEDISPLAYTYPE_DOMAIN: image = 2; break;
                case RESOURCEDISPLAYTYPE_SERVER: image = 3; expandable = false; break;
                default: continue;
                }
                auto record = std::make_unique<CNetItem>();
                record->m_strRemoteName = entry.lpRemoteName ? entry.lpRemoteName : L"";
                record->m_dwDisplayType = entry.dwDisplayType;
                std::wstring text = TextOf(record->m_strRemoteName);
                InsertRecord(text, image, parent, TVI_SORT, std::move(record), expandable ? 1 : 0);
            }
        }
        Send(WM_SETREDRAW, TRUE);
    }
    if (total == 0 && parent != TVI_ROOT && parent != nullptr) SetChildrenFlag(parent, 0);
}

template <class Notify>
LRESULT CCompView::OnItemExpanding(const Notify& tv) {
    CNetItem* record = fw::RecordOf<CNetItem>(tv.itemNew.lParam);
    if (!record) record = Record(tv.itemNew.hItem);
    if (record && !record->m_bExpanded && (tv.action & TVE_EXPAND)) {
        bool network = record->m_dwDisplayType == RESOURCEDISPLAYTYPE_NETWORK;
        NETRESOURCEW resource{};
        resource.dwScope = RESOURCE_GLOBALNET;
        resource.dwType = RESOURCETYPE_ANY;
        resource.dwDisplayType = RESOURCEDISPLAYTYPE_GENERIC;
        resource.dwUsage = network ? kNetworkUsage : RESOURCEUSAGE_ALL;
        std::wstring remote = record->m_strRemoteName;  // the call takes a writable string
        resource.lpRemoteName = &remote[0];
        record->m_bExpanded = true;
        if (network || record->m_dwDisplayType == RESOURCEDISPLAYTYPE_DOMAIN) {
            fw::WaitCursor wait;
            EnumerateChildren(tv.itemNew.hItem, &resource);
        }
    }
    return FALSE;
}

template <class Notify>
LRESULT CCompView::OnSelChanging(const Notify& tv) {
    Select(tv.itemNew.hItem, TVGN_DROPHILITE);
    return FALSE;
}

template <class Notify>
LRESULT CCompView::OnSelChanged(const Notify& tv) {
    CNetItem* record = tv.itemNew.hItem ? Record(tv.itemNew.hItem) : nullptr;
    if (!record || record->m_dwDisplayType == RESOURCEDISPLAYTYPE_NETWORK ||
        record->m_dwDisplayType == RESOURCEDISPLAYTYPE_DOMAIN) {
        return 0;
    }
    if (m_bRefreshing) m_bRestored = true;
    const std::wstring machine = record->m_strRemoteName;
    m_fnComputerChosen(machine, m_bRefreshing);
    return 0;
}

std::wstring CCompView::SelectionPath() const {
    std::wstring path;
    for (HTREEITEM item = Selection(); item; item = Parent(item)) path = Text(item) + kSeparator + path;
    return path;
}

bool CCompView::RefreshTree() {
    std::wstring path = SelectionPath();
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

HTREEITEM CCompView::FindPath(const std::wstring& path) {
    HTREEITEM current = Root();
    size_t end = path.find(kSeparator);
    // The first component names the top item and is not compared.
    while (current && end != std::wstring::npos && end + 1 < path.size()) {
        size_t start = end + 1;
        end = path.find(kSeparator, start);
        std::wstring component = path.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        HTREEITEM match = nullptr;
        for (HTREEITEM child = Child(current); child; child = Sibling(child)) {
            if (TextEquals(child, component)) {
                match = child;
                break;
            }
        }
        if (!match) return nullptr;
        current = match;
        if (end != std::wstring::npos && end + 1 < path.size()) Expand(current);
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
        fw::OnNotify<TVN_ITEMEXPANDINGA, &CCompView::OnItemExpanding<NMTREEVIEWA>>(),
        fw::OnNotify<TVN_ITEMEXPANDINGW, &CCompView::OnItemExpanding<NMTREEVIEWW>>(),
        fw::OnNotify<TVN_SELCHANGINGA, &CCompView::OnSelChanging<NMTREEVIEWA>>(),
        fw::OnNotify<TVN_SELCHANGINGW, &CCompView::OnSelChanging<NMTREEVIEWW>>(),
        fw::OnNotify<TVN_SELCHANGEDA, &CCompView::OnSelChanged<NMTREEVIEWA>>(),
        fw::OnNotify<TVN_SELCHANGEDW, &CCompView::OnSelChanged<NMTREEVIEWW>>(),
    };
    return rows;
}

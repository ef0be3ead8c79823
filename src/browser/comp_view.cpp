#include "browser/comp_view.h"

#include "framework/app.h"
#include "framework/error_text.h"
#include "framework/read_texts.h"
#include "framework/strings.h"
#include "framework/tree_expansion.h"
#include "framework/ui.h"
#include "netapi/netapi.h"

#include <memory>
#include <utility>

namespace {

constexpr wchar_t kSeparator = CCompView::kPathSeparator;

// The texts of a selection path, each component without its separator.
std::vector<std::wstring> PathTexts(const std::wstring& path) {
    std::vector<std::wstring> texts;
    for (size_t start = 0, end; (end = path.find(kSeparator, start)) != std::wstring::npos; start = end + 1) {
        texts.push_back(path.substr(start, end - start));
    }
    return texts;
}

// What a level's read is, as the status bar says it: "the computers of OFFICE", "the domains
// and workgroups of Microsoft Windows Network", "the network" (the top level).
std::wstring LevelRead(const CNetItem* record) {
    if (!record) return L"the network";
    const std::wstring name = NetText(record->m_strRemoteName);
    return (record->m_dwDisplayType == RESOURCEDISPLAYTYPE_NETWORK ? L"the domains and workgroups of " : L"the computers of ") +
           name;
}

// The status bar's word once a level is read: nothing when it was read whole, else how far
// it got and the system's reason ("The computers of OFFICE: 2 read, then: ...").
std::wstring LevelStatus(const std::wstring& level, const NetRead& read) {
    if (read.m_dwError == NO_ERROR) return std::wstring();
    const std::wstring what = L"T" + level.substr(1);
    if (!read.m_vecEntries.empty()) return fw::PartialReadText(what, read.m_vecEntries.size(), read.m_dwError);
    return what + L": " + fw::Widen(fw::ErrorSentence(read.m_dwError));
}

}  // namespace

CCompView::CCompView(HIMAGELIST images, fw::ReadProgress& reads, ComputerChosen onComputerChosen)
    : m_imlNet(images), m_progReads(reads), m_fnComputerChosen(std::move(onComputerChosen)) {}

CCompView::~CCompView() { m_progReads.EndHeld(m_nRefreshProgress); }

bool CCompView::CreateView(HWND splitter, UINT id) {
    return CreateTree(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{}, splitter, id);
}

void CCompView::OnInitialUpdate() {
    SetImageList(m_imlNet);
    SetStyle(Style() | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_DISABLEDRAGDROP | TVS_SHOWSELALWAYS);
}

void CCompView::EnumerateChildren(HTREEITEM parent, const NetParent* resource) { FillChildren(parent, ReadNetLevel(resource)); }

void CCompView::FillChildren(HTREEITEM parent, const NetRead& read) {
    Send(WM_SETREDRAW, FALSE);
    for (const NetEntry& entry : read.m_vecEntries) {
        int image;
        bool expandable = true;
        switch (entry.m_dwDisplayType) {
        case RESOURCEDISPLAYTYPE_NETWORK: image = 1; break;
        case RESOURCEDISPLAYTYPE_DOMAIN: image = 2; break;
        case RESOURCEDISPLAYTYPE_SERVER: image = 3; expandable = false; break;
        default: continue;
        }
        auto record = std::make_unique<CNetItem>();
        record->m_strRemoteName = entry.m_strRemoteName;
        record->m_dwDisplayType = entry.m_dwDisplayType;
        InsertRecord(NetText(entry.m_strRemoteName), image, parent, TVI_SORT, std::move(record), expandable ? 1 : 0);
    }
    Send(WM_SETREDRAW, TRUE);
    if (read.m_nTotal == 0 && parent != TVI_ROOT && parent != nullptr) SetChildrenFlag(parent, 0);
}

void CCompView::StartChildren(HTREEITEM item, CNetItem& record) {
    if (m_pRefreshLevels) {
        // The refresh's restore opens the items one after another, their children read before.
        auto level = m_pRefreshLevels->find(record.m_strRemoteName);
        if (level != m_pRefreshLevels->end()) {
            FillChildren(item, level->second);
            // The first level that could not be read whole is the one the status bar tells of.
            if (m_strRestoreStatus.empty()) m_strRestoreStatus = LevelStatus(LevelRead(&record), level->second);
            return;
        }
    } else if (m_bReadAtOnce) {
        fw::WaitCursor wait;
        const NetParent parent{record.m_strRemoteName, record.m_dwDisplayType};
        EnumerateChildren(item, &parent);
        return;
    }
    m_progReads.EndHeld(record.m_nProgress);
    record.m_nProgress = m_progReads.Begin(L"Reading " + LevelRead(&record), [this, item] { StopChildren(item); });
    fw::Application::Instance()->Work().Run(
        record.m_reqChildren.Next(),
        [parent = NetParent{record.m_strRemoteName, record.m_dwDisplayType}] { return ReadNetLevel(&parent); },
        [this, item](NetRead read) {
            CNetItem& done = *Record(item);
            m_progReads.EndHeld(done.m_nProgress, LevelStatus(LevelRead(&done), read));
            FillChildren(item, read);
            // The item the user opened shows what it holds once that is read.
            if (Child(item)) Expand(item);
        });
}

void CCompView::StopChildren(HTREEITEM item) {
    CNetItem& record = *Record(item);
    record.m_reqChildren.Stop();
    record.m_nProgress = 0;  // the progress has let it go
    record.m_bExpanded = false;
    // Closed with its once-opened mark taken off, so that opening it asks for its children again.
    Expand(item, TVE_COLLAPSE | TVE_COLLAPSERESET);
}

template <class Notify>
LRESULT CCompView::OnItemExpanding(const Notify& tv) {
    CNetItem* record = fw::RecordOf<CNetItem>(tv.itemNew.lParam);
    if (!record) record = Record(tv.itemNew.hItem);
    if (record && !record->m_bExpanded && (tv.action & TVE_EXPAND)) {
        record->m_bExpanded = true;
        if (record->m_dwDisplayType == RESOURCEDISPLAYTYPE_NETWORK || record->m_dwDisplayType == RESOURCEDISPLAYTYPE_DOMAIN) {
            StartChildren(tv.itemNew.hItem, *record);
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

void CCompView::RefreshTree(Refreshed refreshed) {
    m_progReads.EndHeld(m_nRefreshProgress);
    m_nRefreshProgress = m_progReads.Begin(L"Reading " + LevelRead(nullptr), [this] {
        m_reqRefresh.Stop();
        m_nRefreshProgress = 0;  // the progress has let it go
    });
    fw::Application::Instance()->Work().Run(
        m_reqRefresh.Next(), [] { return ReadNetLevel(nullptr); },
        [this, refreshed = std::move(refreshed)](NetRead top) mutable { ReadLevelsToRestore(top, std::move(refreshed)); });
}

void CCompView::ReadLevelsToRestore(const NetRead& top, Refreshed refreshed) {
    // What is open and selected now is what the refresh opens and selects again.
    auto path = std::make_shared<std::wstring>(SelectionPath());
    auto open = std::make_shared<fw::TreeExpansion>(*this);
    DeleteAllNetItems();
    FillChildren(TVI_ROOT, top);
    const std::wstring topStatus = LevelStatus(LevelRead(nullptr), top);
    // The levels to open again: the first top item's, the open items', and those on the way to
    // the selected item (whose first text names the top item).
    HTREEITEM first = Root();
    if (!first) {
        m_progReads.EndHeld(m_nRefreshProgress, topStatus);
        return refreshed(false);
    }
    std::vector<std::vector<std::wstring>> paths = open->OpenPaths();
    paths.push_back({Text(first)});
    std::vector<std::wstring> selected = PathTexts(*path);
    if (!selected.empty()) selected[0] = Text(first);
    for (size_t n = 2; n < selected.size(); ++n) paths.emplace_back(selected.begin(), selected.begin() + n);
    fw::Application::Instance()->Work().Run(
        m_reqRefresh.Next(), [entries = top.m_vecEntries, paths] { return ReadNetLevels(entries, paths); },
        [this, path, open, topStatus, refreshed = std::move(refreshed)](NetLevels levels) {
            m_strRestoreStatus = topStatus;
            const bool restored = RestoreTree(levels, *open, *path);
            m_progReads.EndHeld(m_nRefreshProgress, m_strRestoreStatus);
            refreshed(restored);
        });
}

bool CCompView::RestoreTree(const NetLevels& levels, const fw::TreeExpansion& open, const std::wstring& path) {
    m_pRefreshLevels = &levels;
    m_bRefreshing = true;
    m_bRestored = false;
    if (HTREEITEM first = Root()) Expand(first);
    // What the user had open is opened again, by the exact names of its path.
    open.Restore(*this);
    if (!path.empty()) {
        if (HTREEITEM item = FindPathReadingAtOnce(path)) Select(item);
    }
    m_bRefreshing = false;
    m_pRefreshLevels = nullptr;
    // A refresh that restores no computer keeps the machine that the title and pages show.
    return m_bRestored;
}

HTREEITEM CCompView::FindPath(const std::wstring& path) {
    // Each item on the path is opened with its children read, to look among them.
    const bool readAtOnce = m_bReadAtOnce;
    m_bReadAtOnce = true;
    HTREEITEM found = FindPathReadingAtOnce(path);
    m_bReadAtOnce = readAtOnce;
    return found;
}

HTREEITEM CCompView::FindPathReadingAtOnce(const std::wstring& path) {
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
        if (CNetItem* record = Record(item)) m_progReads.EndHeld(record->m_nProgress);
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

// Drives a running Zorbel from outside, as a user's hand and eyes would: finds its window,
// reads its title, chooses menu commands, closes it and answers its question.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>
#include <shellapi.h>
#include <winsvc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// The page host and the control ids of its five pages, Information to Processes.
constexpr int kPageHostId = 2000;
constexpr int kPageIds[] = {2051, 2052, 2053, 2054, 4};

HWND FindFrame() { return ::FindWindowA("ZorbelFrame", nullptr); }

// Texts are read wide and printed in UTF-8, exactly as the program shows them.
std::string Utf8(const wchar_t* text) {
    int n = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? static_cast<size_t>(n) : 1, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], n, nullptr, nullptr);
    out.resize(out.size() - 1);
    return out;
}

std::wstring Wide(const char* utf8) {
    int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring out(n > 0 ? static_cast<size_t>(n) : 1, L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8, -1, &out[0], n);
    out.resize(out.size() - 1);
    return out;
}

std::string Text(HWND hwnd) {
    wchar_t text[512] = {};
    ::GetWindowTextW(hwnd, text, 512);
    return Utf8(text);
}

template <class Found>
bool WaitFor(Found found, int seconds) {
    for (int i = 0;; ++i) {
        if (found()) return true;
        if (i >= seconds * 10) return false;
        ::Sleep(100);
    }
}

// The first visible dialog of the frame's process with the given caption (any, for none), or
// with a caption that starts with it.
struct DialogSearch {
    DWORD process;
    const char* caption;
    bool prefix;
    HWND found;
};

BOOL CALLBACK FindDialog(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<DialogSearch*>(param);
    char cls[32] = {};
    ::GetClassNameA(hwnd, cls, sizeof cls);
    DWORD process = 0;
    ::GetWindowThreadProcessId(hwnd, &process);
    if (std::strcmp(cls, "#32770") == 0 && process == search->process && ::IsWindowVisible(hwnd) &&
        (!search->caption || (search->prefix ? Text(hwnd).rfind(search->caption, 0) == 0 : Text(hwnd) == search->caption))) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND FindDialogOf(HWND frame, const char* caption, bool prefix = false) {
    DialogSearch search{0, caption, prefix, nullptr};
    ::GetWindowThreadProcessId(frame, &search.process);
    ::EnumWindows(&FindDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindMessageBox(HWND frame) { return FindDialogOf(frame, nullptr); }

std::string BoxText(HWND box) {
    std::string all;
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char cls[32] = {};
        ::GetClassNameA(child, cls, sizeof cls);
        if (std::strcmp(cls, "Static") == 0) all += Text(child);
    }
    return all;
}

BOOL CALLBACK FindPageHost(HWND hwnd, LPARAM param) {
    char cls[32] = {};
    ::GetClassNameA(hwnd, cls, sizeof cls);
    if (::GetDlgCtrlID(hwnd) != kPageHostId || std::strcmp(cls, WC_TABCONTROLA) != 0) return TRUE;
    *reinterpret_cast<HWND*>(param) = hwnd;
    return FALSE;
}

// True when the page with control id `id` is the one on show.
bool PageShown(HWND frame, int id) {
    HWND host = nullptr;
    ::EnumChildWindows(frame, &FindPageHost, reinterpret_cast<LPARAM>(&host));
    if (!host) return false;
    bool shown = false, other = false;
    for (int page : kPageIds) {
        HWND hwnd = ::GetDlgItem(host, page);
        if (hwnd && ::IsWindowVisible(hwnd)) (page == id ? shown : other) = true;
    }
    return shown && !other;
}

BOOL CALLBACK FindUnpainted(HWND hwnd, LPARAM param) {
    if (::IsWindowVisible(hwnd) && ::GetUpdateRect(hwnd, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(param) = true;
        return FALSE;
    }
    return TRUE;
}

// Memory in the program's process, for the list view messages that carry pointers.
class RemoteMemory {
public:
    RemoteMemory(HWND window, size_t size) : m_nSize(size) {
        DWORD id = 0;
        ::GetWindowThreadProcessId(window, &id);
        m_hProcess = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id);
        if (m_hProcess) m_pAddress = ::VirtualAllocEx(m_hProcess, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    }
    RemoteMemory(const RemoteMemory&) = delete;
    RemoteMemory& operator=(const RemoteMemory&) = delete;
    ~RemoteMemory() {
        if (m_pAddress) ::VirtualFreeEx(m_hProcess, m_pAddress, 0, MEM_RELEASE);
        if (m_hProcess) ::CloseHandle(m_hProcess);
    }
    bool Ok() const { return m_pAddress != nullptr; }
    char* At(size_t offset) const { return static_cast<char*>(m_pAddress) + offset; }
    void Write(size_t offset, const void* data, size_t n) const { ::WriteProcessMemory(m_hProcess, At(offset), data, n, nullptr); }
    void Read(size_t offset, void* data, size_t n) const { ::ReadProcessMemory(m_hProcess, At(offset), data, n, nullptr); }

private:
    size_t m_nSize;
    HANDLE m_hProcess = nullptr;
    void* m_pAddress = nullptr;
};

BOOL CALLBACK FindProcessList(HWND hwnd, LPARAM param) {
    char cls[32] = {};
    ::GetClassNameA(hwnd, cls, sizeof cls);
    if (std::strcmp(cls, "SysListView32") == 0 && ::GetDlgCtrlID(hwnd) == 4) {
        *reinterpret_cast<HWND*>(param) = hwnd;
        return FALSE;
    }
    return TRUE;
}

// True when the frame and every visible window in it have painted what they show.
bool Painted(HWND frame) {
    bool unpainted = ::GetUpdateRect(frame, nullptr, FALSE) != FALSE;
    if (!unpainted) ::EnumChildWindows(frame, &FindUnpainted, reinterpret_cast<LPARAM>(&unpainted));
    return !unpainted;
}

// True once the program has handled everything sent to it so far (false when it hangs).
bool Answers(HWND frame) {
    DWORD_PTR answer = 0;
    return ::SendMessageTimeoutA(frame, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &answer) != 0;
}

// The status bar's first pane, read through memory lent in the program's process.
std::string StatusText(HWND frame) {
    HWND bar = ::GetDlgItem(frame, 59393);
    if (!bar) return std::string();
    RemoteMemory memory(bar, 1024);
    if (!memory.Ok()) return std::string();
    if (LOWORD(::SendMessageW(bar, SB_GETTEXTLENGTHW, 0, 0)) >= 500) return std::string();
    ::SendMessageW(bar, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(memory.At(0)));
    wchar_t text[512] = {};
    memory.Read(0, text, sizeof text - sizeof(wchar_t));
    return Utf8(text);
}

// A column's text of a row of the program's list, read through memory lent in its process.
std::string RemoteItemText(const RemoteMemory& memory, HWND list, int row, int column) {
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = reinterpret_cast<LPWSTR>(memory.At(sizeof item));
    item.cchTextMax = 512;
    memory.Write(0, &item, sizeof item);
    ::SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(memory.At(0)));
    wchar_t text[512] = {};
    memory.Read(sizeof item, text, sizeof text - sizeof(wchar_t));
    return Utf8(text);
}

// A tree's node text, read the same way.
std::string RemoteNodeText(const RemoteMemory& memory, HWND tree, HTREEITEM node) {
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = node;
    item.pszText = reinterpret_cast<LPWSTR>(memory.At(sizeof item));
    item.cchTextMax = 512;
    memory.Write(0, &item, sizeof item);
    ::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(memory.At(0)));
    wchar_t text[512] = {};
    memory.Read(sizeof item, text, sizeof text - sizeof(wchar_t));
    return Utf8(text);
}

HTREEITEM NextNode(HWND tree, HTREEITEM node, UINT how) {
    return reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(node)));
}

// Expands every node under `node` and prints each, indented two spaces a level.
void PrintNodes(const RemoteMemory& memory, HWND tree, HTREEITEM node, int depth) {
    for (; node; node = NextNode(tree, node, TVGN_NEXT)) {
        ::SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(node));
        std::printf("%s%s\n", std::string(2 * depth, ' ').c_str(), RemoteNodeText(memory, tree, node).c_str());
        PrintNodes(memory, tree, NextNode(tree, node, TVGN_CHILD), depth + 1);
    }
}

// The Processes page's rows: name and id text.
std::vector<std::pair<std::string, std::string>> ProcessRows(HWND list) {
    std::vector<std::pair<std::string, std::string>> rows;
    RemoteMemory memory(list, 1024);
    if (!memory.Ok()) return rows;
    int count = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        rows.push_back({RemoteItemText(memory, list, row, 0), RemoteItemText(memory, list, row, 1)});
    }
    return rows;
}

void SelectRow(HWND list, int row) {
    RemoteMemory memory(list, sizeof(LVITEMA));
    LVITEMA state{};
    state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
    memory.Write(0, &state, sizeof state);
    ::SendMessageA(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(memory.At(0)));
}

void Click(HWND dialog, int id) {
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}


// The window with the keyboard focus in the frame's thread, and its class and control id.
HWND FocusOf(HWND frame) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    ::GetGUIThreadInfo(::GetWindowThreadProcessId(frame, nullptr), &info);
    return info.hwndFocus;
}

std::string ClassOf(HWND hwnd) {
    char cls[64] = {};
    ::GetClassNameA(hwnd, cls, sizeof cls);
    return cls;
}

// The window's pixels on the screen now.
std::vector<COLORREF> ScreenPixels(HWND hwnd) {
    RECT rc{};
    ::GetWindowRect(hwnd, &rc);
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    std::vector<COLORREF> pixels(static_cast<size_t>(w > 0 ? w : 0) * (h > 0 ? h : 0));
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    BITMAPINFO bmi{};
    bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(screen, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, w, h, screen, rc.left, rc.top, SRCCOPY);
    ::GdiFlush();
    if (bits && !pixels.empty()) std::memcpy(pixels.data(), bits, pixels.size() * sizeof(COLORREF));
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    return pixels;
}

BOOL CALLBACK FindById(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<std::pair<int, HWND>*>(param);
    if (::GetDlgCtrlID(hwnd) == search->first && ::IsWindowVisible(hwnd)) {
        search->second = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND ChildById(HWND frame, int id) {
    std::pair<int, HWND> search{id, nullptr};
    ::EnumChildWindows(frame, &FindById, reinterpret_cast<LPARAM>(&search));
    return search.second;
}

struct ControlSearch {
    std::string cls;
    int id;
    HWND found;
};

BOOL CALLBACK FindByClassAndId(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<ControlSearch*>(param);
    if (::GetDlgCtrlID(hwnd) != search->id || ClassOf(hwnd) != search->cls || !::IsWindowVisible(hwnd)) return TRUE;
    search->found = hwnd;
    return FALSE;
}

BOOL CALLBACK FindPopupMenu(HWND hwnd, LPARAM param) {
    if (ClassOf(hwnd) == "#32768" && ::IsWindowVisible(hwnd)) {
        *reinterpret_cast<HWND*>(param) = hwnd;
        return FALSE;
    }
    return TRUE;
}

int Fail(const char* what) {
    std::printf("FAILED: %s\n", what);
    return 1;
}

// The service sheet and the Install Service dialog, driven as a user would.

// The window that holds a dialog's controls: a property sheet's page on show, or the dialog.
HWND Holder(HWND dialog) {
    HWND page = reinterpret_cast<HWND>(::SendMessageA(dialog, PSM_GETCURRENTPAGEHWND, 0, 0));
    return page ? page : dialog;
}

// A message box of the program (a dialog with the program's title), if one is open.
HWND AppBox(HWND frame) { return FindDialogOf(frame, "Zorbel"); }

HWND FindServiceList(HWND frame) {
    HWND host = nullptr;
    ::EnumChildWindows(frame, &FindPageHost, reinterpret_cast<LPARAM>(&host));
    return host ? ::GetDlgItem(host, 2054) : nullptr;
}

// What this machine's service manager reports about a service: "start=N description=TEXT".
int PrintServiceConfig(const char* name) {
    SC_HANDLE manager = ::OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
    SC_HANDLE service = manager ? ::OpenServiceA(manager, name, SERVICE_QUERY_CONFIG) : nullptr;
    int result = 1;
    if (service) {
        alignas(QUERY_SERVICE_CONFIGA) BYTE config[8192] = {};
        alignas(SERVICE_DESCRIPTIONA) BYTE description[8192] = {};
        DWORD needed = 0;
        if (::QueryServiceConfigA(service, reinterpret_cast<LPQUERY_SERVICE_CONFIGA>(config), sizeof config, &needed) &&
            ::QueryServiceConfig2A(service, SERVICE_CONFIG_DESCRIPTION, description, sizeof description, &needed)) {
            const char* text = reinterpret_cast<SERVICE_DESCRIPTIONA*>(description)->lpDescription;
            std::printf("start=%lu description=%s\n",
                        static_cast<unsigned long>(reinterpret_cast<QUERY_SERVICE_CONFIGA*>(config)->dwStartType),
                        text ? text : "");
            result = 0;
        }
        ::CloseServiceHandle(service);
    } else {
        std::printf("not installed (%lu)\n", static_cast<unsigned long>(::GetLastError()));
    }
    if (manager) ::CloseServiceHandle(manager);
    return result;
}

}  // namespace

// probe title                 prints the frame's title once it has one with " - "
// probe command ID            chooses a menu command and waits until the program is idle
// probe page ID               waits until the page with control id ID is on show and painted
// probe close-yes             asks to close, checks the question and answers Yes
// probe close-no              asks to close, checks the question and answers No
// probe dialog PREFIX         waits for a window of the program titled PREFIX...
// probe set PREFIX ID TEXT    types TEXT into control ID of that dialog (or of its sheet page on show)
// probe choose PREFIX ID ITEM chooses ITEM in the list control ID
// probe click PREFIX ID       clicks button ID
// probe sheet-page PREFIX N   shows page N of the property sheet
// probe sheet-ok PREFIX       presses the sheet's OK
// probe gone PREFIX           waits until the window is gone; fails on a message box meanwhile
// probe answer TEXT ID        waits for a message box starting with TEXT and presses button ID
// probe selected              prints the Services page's selected row (name and status)
// probe config NAME           prints what the local service manager reports about service NAME
// probe processes             prints the Processes page's rows, "name|id"
// probe spawn COMMAND         spawns COMMAND through the dialog; prints the selected row
// probe kill ID               selects the row of ID, kills it answering Yes; prints the
//                             question and any message that follows
// probe end ID                ends process ID itself, as if it ended on its own
// probe connect NAME          Connect to Computer with NAME: prints the message shown, if any
//                             (then cancels the dialog), and the title afterwards
// probe rows ID               prints the first column of every row of the list with control id ID
// probe nodes ID              expands every node of the tree with control id ID and prints them
// probe focus                 prints the class and control id of the focused window
// probe selected ID           prints the selected row of the list with control id ID
// probe drawn ID              checks that the control with id ID shows what it paints afresh
// probe centred CAPTION       waits for the dialog CAPTION (- for any), checks it stands over the middle
//                             of the frame and on the screen; prints both rectangles
// probe tab N                 prints the screen point in the middle of tab N
// probe point CLASS ID        prints the screen point in the middle of the frame's control ID of CLASS
// probe popup                 waits for a popup menu; prints its screen rectangle
// probe placement             prints the frame's rectangle and the work area; checks the
//                             frame lies on it and covers most of it
// probe says ID TEXT          waits until the control ID on show is named TEXT... (the text
//                             over an empty page); prints its name
// probe status TEXT           waits until the status bar's text contains TEXT; prints it
// probe answers SECONDS       probes the window every 50 ms for SECONDS: each WM_NULL must be
//                             answered within 100 ms; prints how many and the longest wait
int main() {
    // What is printed reaches the script even if the probe ends abruptly.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    // The arguments in UTF-8, whatever the code page.
    int argc = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back(Utf8(wide[i]));
    ::LocalFree(wide);
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(&argument[0]);
    char** argv = pointers.data();
    if (argc < 2) return Fail("usage");
    std::string verb = argv[1];
    HWND frame = nullptr;
    if (!WaitFor([&] { return (frame = FindFrame()) != nullptr && std::strstr(Text(frame).c_str(), " - "); }, 30)) {
        return Fail("no main window with a machine in its title");
    }
    if (verb == "status" && argc > 2) {
        std::string text;
        if (!WaitFor([&] { return (text = StatusText(frame)).find(argv[2]) != std::string::npos; }, 60)) {
            return Fail(("the status bar says '" + text + "'").c_str());
        }
        std::printf("%s\n", text.c_str());
        return 0;
    }
    if (verb == "says" && argc > 3) {
        std::string text;
        if (!WaitFor([&] {
                HWND control = ChildById(frame, std::atoi(argv[2]));
                return control && (text = Text(control)).rfind(argv[3], 0) == 0;
            }, 60)) {
            return Fail(("the page says '" + text + "'").c_str());
        }
        std::printf("%s\n", text.c_str());
        return 0;
    }
    if (verb == "answers" && argc > 2) {
        const DWORD until = ::GetTickCount() + static_cast<DWORD>(std::atof(argv[2]) * 1000);
        int probes = 0;
        DWORD longest = 0;
        while (static_cast<LONG>(until - ::GetTickCount()) > 0) {
            DWORD_PTR answer = 0;
            DWORD sent = ::GetTickCount();
            if (!::SendMessageTimeoutA(frame, WM_NULL, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG, 100, &answer)) {
                return Fail(("probe " + std::to_string(probes + 1) + " was not answered within 100 ms").c_str());
            }
            longest = std::max(longest, ::GetTickCount() - sent);
            ++probes;
            ::Sleep(50);
        }
        std::printf("%d probes answered, the longest in %lu ms\n", probes, static_cast<unsigned long>(longest));
        return 0;
    }
    if (verb == "title") {
        std::printf("%s\n", Text(frame).c_str());
        return 0;
    }
    if (verb == "command" && argc > 2) {
        ::PostMessageA(frame, WM_COMMAND, MAKEWPARAM(std::atoi(argv[2]), 0), 0);
        // The program answers again once the command has run.
        return Answers(frame) ? 0 : Fail("no answer: hung?");
    }
    if (verb == "page" && argc > 2) {
        int id = std::atoi(argv[2]);
        if (!WaitFor([&] { return PageShown(frame, id); }, 30)) return Fail("the page is not on show");
        return WaitFor([&] { return Answers(frame) && Painted(frame); }, 30) ? 0 : Fail("the page is not painted");
    }
    HWND list = nullptr;
    ::EnumChildWindows(frame, &FindProcessList, reinterpret_cast<LPARAM>(&list));
    if (verb == "processes") {
        if (!list) return Fail("no Processes page");
        for (const auto& row : ProcessRows(list)) std::printf("%s|%s\n", row.first.c_str(), row.second.c_str());
        return 0;
    }
    if (verb == "spawn" && argc > 2 && list) {
        ::PostMessageA(frame, WM_COMMAND, MAKEWPARAM(32832, 0), 0);
        HWND dialog = nullptr;
        if (!WaitFor([&] { return (dialog = FindMessageBox(frame)) != nullptr; }, 20)) return Fail("no spawn dialog");
        std::printf("dialog: %s\n", Text(dialog).c_str());
        ::SetDlgItemTextW(dialog, 1121, Wide(argv[2]).c_str());
        Click(dialog, IDOK);
        if (!WaitFor([&] { return !::IsWindow(dialog); }, 20)) return Fail("the dialog stayed open");
        if (!Answers(frame)) return Fail("no answer: hung?");
        // The page is read again in the background and then selects the process started: the
        // row selected is taken once it is that program's, or after 20 seconds, whatever it is.
        int row = -1;
        std::vector<std::pair<std::string, std::string>> rows;
        WaitFor([&] {
            row = static_cast<int>(::SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
            rows = ProcessRows(list);
            return row >= 0 && row < static_cast<int>(rows.size()) && rows[row].first == argv[2];
        }, 20);
        if (row < 0 || row >= static_cast<int>(rows.size())) return Fail("no row selected");
        std::printf("selected: %s|%s\n", rows[row].first.c_str(), rows[row].second.c_str());
        return 0;
    }
    if (verb == "kill" && argc > 2 && list) {
        auto rows = ProcessRows(list);
        int row = -1;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (std::atoi(rows[i].second.c_str()) == std::atoi(argv[2])) row = static_cast<int>(i);
        }
        if (row < 0) return Fail("no such row");
        SelectRow(list, row);
        ::PostMessageA(frame, WM_COMMAND, MAKEWPARAM(32833, 0), 0);
        HWND box = nullptr;
        if (!WaitFor([&] { return (box = FindMessageBox(frame)) != nullptr; }, 20)) return Fail("no question");
        std::printf("asked: %s\n", BoxText(box).c_str());
        Click(box, IDYES);
        if (!WaitFor([&] { return !::IsWindow(box); }, 20)) return Fail("the question stayed");
        if (WaitFor([&] { return (box = FindMessageBox(frame)) != nullptr; }, 2)) {
            std::printf("message: %s\n", BoxText(box).c_str());
            Click(box, IDOK);
        }
        return Answers(frame) ? 0 : Fail("no answer: hung?");
    }
    if (verb == "end" && argc > 2) {
        HANDLE process = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, static_cast<DWORD>(std::atoi(argv[2])));
        if (!process) return Fail("cannot open the process");
        ::TerminateProcess(process, 0);
        ::WaitForSingleObject(process, 5000);
        ::CloseHandle(process);
        return 0;
    }
    if (verb == "connect" && argc > 2) {
        constexpr int kConnectCommand = 32840, kNameField = 1181;
        ::PostMessageA(frame, WM_COMMAND, kConnectCommand, 0);
        HWND dialog = nullptr;
        if (!WaitFor([&] { return (dialog = FindDialogOf(frame, "Connect to Computer")) != nullptr; }, 20)) {
            return Fail("no Connect to Computer dialog");
        }
        ::SetDlgItemTextW(dialog, kNameField, Wide(argv[2]).c_str());
        Click(dialog, IDOK);
        // Either the dialog closes, or a message says why not.
        HWND box = nullptr;
        if (!WaitFor([&] { return !::IsWindow(dialog) || (box = FindDialogOf(frame, "Zorbel")) != nullptr; }, 30)) {
            return Fail("the dialog neither closed nor said why");
        }
        if (box) {
            std::printf("message: %s\n", BoxText(box).c_str());
            Click(box, IDOK);
            if (!WaitFor([&] { return !::IsWindow(box); }, 10)) return Fail("the message stayed");
            Click(dialog, IDCANCEL);
            if (!WaitFor([&] { return !::IsWindow(dialog); }, 10)) return Fail("the dialog stayed after Cancel");
        }
        if (!Answers(frame)) return Fail("no answer: hung?");
        std::printf("title: %s\n", Text(frame).c_str());
        return 0;
    }
    if ((verb == "rows" || verb == "nodes") && argc > 2) {
        HWND control = ChildById(frame, std::atoi(argv[2]));
        if (!control) return Fail("no such control on show");
        RemoteMemory memory(control, 2048);
        if (!memory.Ok()) return Fail("no memory in the program");
        if (verb == "nodes") {
            PrintNodes(memory, control, NextNode(control, nullptr, TVGN_ROOT), 0);
        } else {
            for (int row = 0, n = static_cast<int>(::SendMessageW(control, LVM_GETITEMCOUNT, 0, 0)); row < n; ++row) {
                std::printf("%s\n", RemoteItemText(memory, control, row, 0).c_str());
            }
        }
        return Answers(frame) ? 0 : Fail("no answer: hung?");
    }
    if (verb == "focus") {
        if (!Answers(frame)) return Fail("no answer: hung?");
        HWND focus = FocusOf(frame);
        std::printf("%s %d\n", ClassOf(focus).c_str(), ::GetDlgCtrlID(focus));
        return 0;
    }
    if (verb == "selected" && argc > 2) {
        HWND control = ChildById(frame, std::atoi(argv[2]));
        if (!control) return Fail("no such list on show");
        int row = static_cast<int>(::SendMessageA(control, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
        auto rows = ProcessRows(control);
        if (row < 0 || row >= static_cast<int>(rows.size())) return Fail("no row selected");
        std::printf("%s\n", rows[row].first.c_str());
        return 0;
    }
    if (verb == "drawn" && argc > 2) {
        HWND control = ChildById(frame, std::atoi(argv[2]));
        if (!control) return Fail("no such control on show");
        if (!WaitFor([&] { return Answers(frame) && Painted(frame); }, 10)) return Fail("not painted");
        std::vector<COLORREF> drawn = ScreenPixels(control);
        ::RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        if (!WaitFor([&] { return Answers(frame) && Painted(frame); }, 10)) return Fail("not painted afresh");
        ::Sleep(200);
        if (drawn != ScreenPixels(control)) return Fail("what is drawn differs from a fresh painting");
        std::printf("drawn as painted afresh\n");
        return 0;
    }
    if (verb == "centred" && argc > 2) {
        HWND dialog = nullptr;
        const char* caption = std::strcmp(argv[2], "-") == 0 ? nullptr : argv[2];
        if (!WaitFor([&] { return (dialog = FindDialogOf(frame, caption)) != nullptr; }, 20)) return Fail("no such dialog");
        std::printf("%s: ", Text(dialog).c_str());
        RECT outer{}, inner{}, work{};
        ::GetWindowRect(frame, &outer);
        ::GetWindowRect(dialog, &inner);
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        std::printf("frame %ld,%ld-%ld,%ld dialog %ld,%ld-%ld,%ld\n", outer.left, outer.top, outer.right, outer.bottom,
                    inner.left, inner.top, inner.right, inner.bottom);
        if (inner.left < work.left || inner.top < work.top || inner.right > work.right || inner.bottom > work.bottom) {
            return Fail("the dialog leaves the screen");
        }
        bool fits = outer.left >= work.left && outer.top >= work.top && outer.right <= work.right && outer.bottom <= work.bottom;
        long dx = (outer.left + outer.right) / 2 - (inner.left + inner.right) / 2;
        long dy = (outer.top + outer.bottom) / 2 - (inner.top + inner.bottom) / 2;
        if (fits && (dx < -1 || dx > 1 || dy < -1 || dy > 1)) return Fail("the dialog is not over the middle of the frame");
        return 0;
    }
    if (verb == "tab" && argc > 2) {
        HWND host = nullptr;
        ::EnumChildWindows(frame, &FindPageHost, reinterpret_cast<LPARAM>(&host));
        if (!host) return Fail("no page host");
        RemoteMemory memory(host, sizeof(RECT));
        ::SendMessageA(host, TCM_GETITEMRECT, std::atoi(argv[2]), reinterpret_cast<LPARAM>(memory.At(0)));
        RECT rc{};
        memory.Read(0, &rc, sizeof rc);
        POINT p{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        ::ClientToScreen(host, &p);
        std::printf("%ld %ld\n", p.x, p.y);
        return 0;
    }
    if (verb == "point" && argc > 3) {
        // The splitter and its first pane share an id: the class tells them apart.
        ControlSearch search{argv[2], std::atoi(argv[3]), nullptr};
        ::EnumChildWindows(frame, &FindByClassAndId, reinterpret_cast<LPARAM>(&search));
        HWND control = search.found;
        if (!control) return Fail("no such control on show");
        RECT rc{};
        ::GetWindowRect(control, &rc);
        std::printf("%ld %ld\n", (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        return 0;
    }
    if (verb == "popup") {
        HWND popup = nullptr;
        if (!WaitFor([&] { ::EnumWindows(&FindPopupMenu, reinterpret_cast<LPARAM>(&popup)); return popup != nullptr; }, 10)) {
            return Fail("no popup menu");
        }
        RECT rc{};
        ::GetWindowRect(popup, &rc);
        std::printf("%ld %ld %ld %ld\n", rc.left, rc.top, rc.right, rc.bottom);
        return 0;
    }
    if (verb == "placement") {
        RECT rc{}, work{};
        ::GetWindowRect(frame, &rc);
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        std::printf("frame %ld,%ld-%ld,%ld work %ld,%ld-%ld,%ld\n", rc.left, rc.top, rc.right, rc.bottom, work.left,
                    work.top, work.right, work.bottom);
        if (rc.left < work.left || rc.top < work.top || rc.right > work.right || rc.bottom > work.bottom) {
            return Fail("the frame leaves the work area");
        }
        if ((rc.right - rc.left) * 4 < (work.right - work.left) * 3 || (rc.bottom - rc.top) * 4 < (work.bottom - work.top) * 3) {
            return Fail("the frame covers less than three quarters of the work area");
        }
        return 0;
    }
    if (verb == "close-yes" || verb == "close-no") {
        ::PostMessageA(frame, WM_CLOSE, 0, 0);
        HWND box = nullptr;
        if (!WaitFor([&] { return (box = FindMessageBox(frame)) != nullptr; }, 20)) return Fail("no question on close");
        std::string question = BoxText(box);
        std::printf("asked: %s (%s)\n", question.c_str(), Text(box).c_str());
        if (question != "Do you want to quit Zorbel" || Text(box) != "Zorbel") return Fail("wrong question");
        int button = verb == "close-yes" ? IDYES : IDNO;
        ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(box, button)));
        if (verb == "close-no") {
            // The question goes, the program is idle again, and its window stays.
            if (!WaitFor([&] { return !::IsWindow(box); }, 20)) return Fail("the question stays after No");
            if (!Answers(frame)) return Fail("no answer after No: hung?");
            return ::IsWindow(frame) ? 0 : Fail("closed although the answer was No");
        }
        return WaitFor([&] { return !::IsWindow(frame); }, 20) ? 0 : Fail("still open after Yes");
    }
    if (verb == "config" && argc > 2) return PrintServiceConfig(argv[2]);
    if (verb == "selected") {
        HWND services = FindServiceList(frame);
        int row = services ? static_cast<int>(::SendMessageA(services, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)) : -1;
        if (row < 0) return Fail("no selected row");
        RemoteMemory memory(services, 1024);
        if (!memory.Ok()) return Fail("cannot read the row");
        std::printf("%s | %s\n", RemoteItemText(memory, services, row, 0).c_str(),
                    RemoteItemText(memory, services, row, 2).c_str());
        return 0;
    }
    if (verb == "answer" && argc > 3) {
        HWND box = nullptr;
        if (!WaitFor([&] { return (box = AppBox(frame)) && BoxText(box).rfind(argv[2], 0) == 0; }, 20)) {
            return Fail(box ? BoxText(box).c_str() : "no message box");
        }
        std::printf("asked: %s\n", BoxText(box).c_str());
        int id = std::atoi(argv[3]);
        ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(box, id)));
        return WaitFor([&] { return !::IsWindow(box); }, 20) ? 0 : Fail("the message box stays");
    }
    if (argc > 2) {
        HWND dialog = nullptr;
        if (!WaitFor([&] { return (dialog = FindDialogOf(frame, argv[2], true)) != nullptr; }, verb == "gone" ? 0 : 20)) {
            if (verb == "gone") return 0;
            return Fail("no such window");
        }
        if (verb == "dialog") {
            std::printf("%s\n", Text(dialog).c_str());
            return Answers(frame) ? 0 : Fail("no answer: hung?");
        }
        if (verb == "gone") {
            HWND box = nullptr;
            bool closed = WaitFor([&] {
                box = AppBox(frame);
                return box || !::IsWindow(dialog) || !::IsWindowVisible(dialog);
            }, 20);
            if (box) return Fail(("a message: " + BoxText(box)).c_str());
            return closed ? 0 : Fail("still open");
        }
        if (verb == "sheet-page" && argc > 3) {
            ::SendMessageA(dialog, PSM_SETCURSEL, std::atoi(argv[3]), 0);
            return Answers(frame) ? 0 : Fail("no answer: hung?");
        }
        if (verb == "sheet-ok") {
            ::PostMessageA(dialog, PSM_PRESSBUTTON, PSBTN_OK, 0);
            return 0;
        }
        if (argc > 3) {
            HWND holder = Holder(dialog);
            int id = std::atoi(argv[3]);
            HWND control = ::GetDlgItem(holder, id);
            if (!control) return Fail("no such control");
            if (verb == "set" && argc > 4) {
                ::SetWindowTextW(control, Wide(argv[4]).c_str());
                ::PostMessageA(holder, WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), reinterpret_cast<LPARAM>(control));
            } else if (verb == "choose" && argc > 4) {
                if (::SendMessageW(control, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(Wide(argv[4]).c_str())) < 0) {
                    return Fail("no such item");
                }
                ::PostMessageA(holder, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(control));
            } else if (verb == "click") {
                ::PostMessageA(holder, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
            } else {
                return Fail("unknown verb");
            }
            return Answers(frame) ? 0 : Fail("no answer: hung?");
        }
    }
    return Fail("unknown verb");
}

// Drives a running Zorbel from outside, as a user's hand and eyes would: finds its window,
// reads its title, chooses menu commands, closes it and answers its question.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>
#include <winsvc.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The page host and the control ids of its five pages, Information to Processes.
constexpr int kPageHostId = 2000;
constexpr int kPageIds[] = {2051, 2052, 2053, 2054, 4};

HWND FindFrame() { return ::FindWindowA("ZorbelFrame", nullptr); }

std::string Text(HWND hwnd) {
    char text[512] = {};
    ::GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

template <class Found>
bool WaitFor(Found found, int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        if (found()) return true;
        ::Sleep(100);
    }
    return false;
}

struct BoxSearch {
    DWORD process;
    HWND box;
    const char* title = nullptr;  // when set, only a dialog with this title
};

BOOL CALLBACK FindBox(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<BoxSearch*>(param);
    char cls[32] = {};
    ::GetClassNameA(hwnd, cls, sizeof cls);
    DWORD process = 0;
    ::GetWindowThreadProcessId(hwnd, &process);
    bool titled = !search->title || Text(hwnd) == search->title;
    if (std::strcmp(cls, "#32770") == 0 && process == search->process && ::IsWindowVisible(hwnd) && titled) {
        search->box = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND FindMessageBox(HWND frame) {
    BoxSearch search{0, nullptr};
    ::GetWindowThreadProcessId(frame, &search.process);
    ::EnumWindows(&FindBox, reinterpret_cast<LPARAM>(&search));
    return search.box;
}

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

int Fail(const char* what) {
    std::printf("FAILED: %s\n", what);
    return 1;
}

// The service sheet and the Install Service dialog, driven as a user would.

struct TitleSearch {
    DWORD process;
    const char* prefix;
    HWND found;
};

BOOL CALLBACK FindTitled(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<TitleSearch*>(param);
    DWORD process = 0;
    ::GetWindowThreadProcessId(hwnd, &process);
    if (process == search->process && ::IsWindowVisible(hwnd) && Text(hwnd).rfind(search->prefix, 0) == 0) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// The program's visible top-level window whose title starts with `prefix`.
HWND FindTitledWindow(HWND frame, const char* prefix) {
    TitleSearch search{0, prefix, nullptr};
    ::GetWindowThreadProcessId(frame, &search.process);
    ::EnumWindows(&FindTitled, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The window that holds a dialog's controls: a property sheet's page on show, or the dialog.
HWND Holder(HWND dialog) {
    HWND page = reinterpret_cast<HWND>(::SendMessageA(dialog, PSM_GETCURRENTPAGEHWND, 0, 0));
    return page ? page : dialog;
}

// A message box of the program (a dialog with the program's title), if one is open.
HWND AppBox(HWND frame) {
    BoxSearch search{0, nullptr, "Zorbel"};
    ::GetWindowThreadProcessId(frame, &search.process);
    ::EnumWindows(&FindBox, reinterpret_cast<LPARAM>(&search));
    return search.box;
}

HWND FindServiceList(HWND frame) {
    HWND host = nullptr;
    ::EnumChildWindows(frame, &FindPageHost, reinterpret_cast<LPARAM>(&host));
    return host ? ::GetDlgItem(host, 2054) : nullptr;
}

// A column's text of a row of the program's list, read through memory lent in its process.
std::string RemoteItemText(HWND list, int row, int column) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(list, &process);
    HANDLE target = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
    if (!target) return std::string();
    char* remote = static_cast<char*>(::VirtualAllocEx(target, nullptr, 4096, MEM_COMMIT, PAGE_READWRITE));
    char text[260] = {};
    if (remote) {
        LVITEMA item{};
        item.iSubItem = column;
        item.pszText = remote + 1024;
        item.cchTextMax = sizeof text - 1;
        if (::WriteProcessMemory(target, remote, &item, sizeof item, nullptr)) {
            ::SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(remote));
            ::ReadProcessMemory(target, remote + 1024, text, sizeof text - 1, nullptr);
        }
        ::VirtualFreeEx(target, remote, 0, MEM_RELEASE);
    }
    ::CloseHandle(target);
    return text;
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
int main(int argc, char** argv) {
    if (argc < 2) return Fail("usage");
    std::string verb = argv[1];
    HWND frame = nullptr;
    if (!WaitFor([&] { return (frame = FindFrame()) != nullptr && std::strstr(Text(frame).c_str(), " - "); }, 30)) {
        return Fail("no main window with a machine in its title");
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
        HWND list = FindServiceList(frame);
        int row = list ? static_cast<int>(::SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)) : -1;
        if (row < 0) return Fail("no selected row");
        std::printf("%s | %s\n", RemoteItemText(list, row, 0).c_str(), RemoteItemText(list, row, 2).c_str());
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
        if (!WaitFor([&] { return (dialog = FindTitledWindow(frame, argv[2])) != nullptr; }, verb == "gone" ? 0 : 20)) {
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
                ::SetWindowTextA(control, argv[4]);
                ::PostMessageA(holder, WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), reinterpret_cast<LPARAM>(control));
            } else if (verb == "choose" && argc > 4) {
                if (::SendMessageA(control, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(argv[4])) < 0) {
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

// Drives a running Zorbel from outside, as a user's hand and eyes would: finds its window,
// reads its title, chooses menu commands, closes it and answers its question.
#include <windows.h>
#include <commctrl.h>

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
};

BOOL CALLBACK FindBox(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<BoxSearch*>(param);
    char cls[32] = {};
    ::GetClassNameA(hwnd, cls, sizeof cls);
    DWORD process = 0;
    ::GetWindowThreadProcessId(hwnd, &process);
    if (std::strcmp(cls, "#32770") == 0 && process == search->process && ::IsWindowVisible(hwnd)) {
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

}  // namespace

// probe title                 prints the frame's title once it has one with " - "
// probe command ID            chooses a menu command and waits until the program is idle
// probe page ID               waits until the page with control id ID is on show and painted
// probe close-yes             asks to close, checks the question and answers Yes
// probe close-no              asks to close, checks the question and answers No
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
    return Fail("unknown verb");
}

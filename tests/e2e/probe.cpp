// Drives a running Zorbel from outside, as a user's hand and eyes would: finds its window,
// reads its title, chooses menu commands, closes it and answers its question.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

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

// The first visible dialog of the frame's process with the given caption (any, for none).
struct DialogSearch {
    DWORD process;
    const char* caption;
    HWND found;
};

BOOL CALLBACK FindDialog(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<DialogSearch*>(param);
    char cls[32] = {};
    ::GetClassNameA(hwnd, cls, sizeof cls);
    DWORD process = 0;
    ::GetWindowThreadProcessId(hwnd, &process);
    if (std::strcmp(cls, "#32770") == 0 && process == search->process && ::IsWindowVisible(hwnd) &&
        (!search->caption || Text(hwnd) == search->caption)) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND FindDialogOf(HWND frame, const char* caption) {
    DialogSearch search{0, caption, nullptr};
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

void Click(HWND dialog, int id) {
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

int Fail(const char* what) {
    std::printf("FAILED: %s\n", what);
    return 1;
}

}  // namespace

// probe title                 prints the frame's title once it has one with " - "
// probe command ID            chooses a menu command and waits until the program is idle
// probe close-yes             asks to close, checks the question and answers Yes
// probe close-no              asks to close, checks the question and answers No
// probe connect NAME          Connect to Computer with NAME: prints the message shown, if any
//                             (then cancels the dialog), and the title afterwards
int main(int argc, char** argv) {
    if (argc < 2) return Fail("usage");
    std::string verb = argv[1];
    HWND frame = nullptr;
    if (!WaitFor([&] { return (frame = FindFrame()) != nullptr && std::strstr(Text(frame).c_str(), " - "); }, 30)) {
        return Fail("no main window with a machine in its title");
    }
    DWORD_PTR answer = 0;
    if (verb == "title") {
        std::printf("%s\n", Text(frame).c_str());
        return 0;
    }
    if (verb == "command" && argc > 2) {
        ::PostMessageA(frame, WM_COMMAND, MAKEWPARAM(std::atoi(argv[2]), 0), 0);
        // The program answers again once the command has run.
        if (!::SendMessageTimeoutA(frame, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &answer)) return Fail("no answer: hung?");
        return 0;
    }
    if (verb == "connect" && argc > 2) {
        constexpr int kConnectCommand = 32840, kNameField = 1181;
        ::PostMessageA(frame, WM_COMMAND, kConnectCommand, 0);
        HWND dialog = nullptr;
        if (!WaitFor([&] { return (dialog = FindDialogOf(frame, "Connect to Computer")) != nullptr; }, 20)) {
            return Fail("no Connect to Computer dialog");
        }
        ::SetDlgItemTextA(dialog, kNameField, argv[2]);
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
        if (!::SendMessageTimeoutA(frame, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &answer)) return Fail("no answer: hung?");
        std::printf("title: %s\n", Text(frame).c_str());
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
            ::Sleep(500);
            return ::IsWindow(frame) ? 0 : Fail("closed although the answer was No");
        }
        return WaitFor([&] { return !::IsWindow(frame); }, 20) ? 0 : Fail("still open after Yes");
    }
    return Fail("unknown verb");
}

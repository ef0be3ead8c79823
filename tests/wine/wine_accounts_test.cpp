// The account commands of the real program on the local Wine machine, through the Win32
// platform: each shows what the machine answers or its error, nothing crashes, and the
// accounts made here are removed again.
#include "app/admin_app.h"
#include "app/main_frame.h"
#include "pagehost/page_tab_ctrl.h"
#include "pages/users/user_commands.h"
#include "res/resource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// What the dialogs and message boxes of the real platform showed, and how each is answered.
std::vector<std::string> g_boxes;
std::function<void(HWND)> g_fill;
int g_cancelled = 0;  // dialogs left open once filled (they refused what they were given), cancelled

BOOL CALLBACK CollectStatic(HWND child, LPARAM param) {
    char text[1024] = {};
    ::GetClassNameA(child, text, sizeof text);
    if (std::string(text) == "Static" && ::GetDlgCtrlID(child) == 0xFFFF) {
        ::GetWindowTextA(child, text, sizeof text);
        *reinterpret_cast<std::string*>(param) = text;
    }
    return TRUE;
}

void CALLBACK Answer(HWND, UINT, UINT_PTR, DWORD) {
    HWND window = ::GetActiveWindow();
    char cls[32] = {};
    ::GetClassNameA(window, cls, sizeof cls);
    if (std::string(cls) != "#32770") return;
    char title[128] = {};
    ::GetWindowTextA(window, title, sizeof title);
    if (std::string(title) == "Zorbel") {  // the application message box
        std::string text;
        ::EnumChildWindows(window, &CollectStatic, reinterpret_cast<LPARAM>(&text));
        g_boxes.push_back(text);
        ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return;
    }
    if (g_fill) {
        auto fill = std::move(g_fill);
        g_fill = nullptr;
        fill(window);
        return;
    }
    ++g_cancelled;
    ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// Presses a button once the filling is done: a message box the press brings up is answered
// by the next round of the timer, from the dialog's own loop.
void PostClick(HWND dialog, int id) {
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

void Click(HWND dialog, int id) {
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

// Fills New User with the name, a description and a password, and presses OK; `filled` says it was.
std::function<void(HWND)> FillNewUser(const wchar_t* name, const wchar_t* description, bool& filled) {
    return [=, &filled](HWND dialog) {
        filled = true;
        ::SetDlgItemTextW(dialog, IDC_NU_NAME, name);
        ::SetDlgItemTextW(dialog, IDC_NU_DESCRIPTION, description);
        ::SetDlgItemTextA(dialog, IDC_NU_PASSWORD, "Zorbel-1");
        ::SetDlgItemTextA(dialog, IDC_NU_CONFIRM, "Zorbel-1");
        PostClick(dialog, IDOK);
    };
}

class WineAccounts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.InitInstance());
        app.PumpPending();
        ::SendMessageA(MainFrame().Handle(), WM_COMMAND, ID_PAGE_USERS, 0);
        g_boxes.clear();
        g_cancelled = 0;
        timer = ::SetTimer(nullptr, 0, 50, &Answer);
    }
    void TearDown() override {
        ::KillTimer(nullptr, timer);
        PageHost().DestroyPages();
        MainFrame().DestroyWindow();
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    void Run(UINT command) {
        RunUserCommand(command, MainFrame().Handle(), MainFrame().CurrentMachine().Server(), PageHost().Users());
    }
    CAdminApp app;
    UINT_PTR timer = 0;
};

TEST_F(WineAccounts, NewUserIsMadeOnTheMachineAndRemovedAgain) {
    const wchar_t* kName = L"zorbeltest";
    ::NetUserDel(nullptr, kName);
    bool filled = false;
    g_fill = FillNewUser(kName, L"Made by the tests", filled);
    Run(ID_USER_NEW);
    EXPECT_TRUE(filled);
    EXPECT_EQ(0, g_cancelled) << "Create closed the dialog";
    LPBYTE info = nullptr;
    NET_API_STATUS status = ::NetUserGetInfo(nullptr, kName, 1, &info);
    if (info) ::NetApiBufferFree(info);
    EXPECT_EQ(static_cast<NET_API_STATUS>(NERR_Success), status) << ::testing::PrintToString(g_boxes);
    EXPECT_TRUE(g_boxes.empty()) << ::testing::PrintToString(g_boxes);
    ::NetUserDel(nullptr, kName);
}

// A name no code page holds is made exactly as typed, not as its look-alike "Lukasz-Test".
TEST_F(WineAccounts, NewUserTakesTheNameTypedExactly) {
    const wchar_t* kName = L"\u0141ukasz-Test";
    ::NetUserDel(nullptr, kName);
    bool filled = false;
    g_fill = FillNewUser(kName, L"\u0141ukasz, made by the tests", filled);
    Run(ID_USER_NEW);
    EXPECT_TRUE(filled);
    USER_INFO_10* info = nullptr;
    NET_API_STATUS status = ::NetUserGetInfo(nullptr, kName, 10, reinterpret_cast<LPBYTE*>(&info));
    EXPECT_EQ(static_cast<NET_API_STATUS>(NERR_Success), status) << ::testing::PrintToString(g_boxes);
    if (info) {
        EXPECT_EQ(std::wstring(kName), info->usri10_name);
        ::NetApiBufferFree(info);
    }
    LPBYTE other = nullptr;
    EXPECT_EQ(static_cast<NET_API_STATUS>(NERR_UserNotFound), ::NetUserGetInfo(nullptr, L"Lukasz-Test", 0, &other));
    if (other) ::NetApiBufferFree(other);
    EXPECT_TRUE(g_boxes.empty()) << ::testing::PrintToString(g_boxes);
    ::NetUserDel(nullptr, kName);
}

// Wine makes local groups through NetLocalGroupAdd (its NetLocalGroupGetInfo answers for any
// name it is asked about, so it is asked from outside the program, without the seam).
TEST_F(WineAccounts, NewLocalGroupIsMadeOnTheMachineAndRemovedAgain) {
    const wchar_t* kName = L"zorbelteam";
    ::NetLocalGroupDel(nullptr, kName);
    bool globalOffered = true, filled = false;
    g_fill = [&](HWND dialog) {
        filled = true;
        // The local Wine machine is no domain controller: NetGroupAdd must never be reached.
        globalOffered = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_NG_GLOBAL)) != FALSE;
        ::SetDlgItemTextA(dialog, IDC_NG_NAME, "zorbelteam");
        ::SetDlgItemTextA(dialog, IDC_NG_DESCRIPTION, "Made by the tests");
        PostClick(dialog, IDOK);
    };
    Run(ID_GROUP_NEW);
    EXPECT_TRUE(filled);
    EXPECT_FALSE(globalOffered);
    // Create closed the dialog: the machine made the group.
    EXPECT_EQ(0, g_cancelled) << ::testing::PrintToString(g_boxes);
    EXPECT_TRUE(g_boxes.empty()) << ::testing::PrintToString(g_boxes);
    LPBYTE info = nullptr;
    NET_API_STATUS status = ::NetLocalGroupGetInfo(nullptr, kName, 1, &info);
    if (info) ::NetApiBufferFree(info);
    EXPECT_EQ(static_cast<NET_API_STATUS>(NERR_Success), status);
    ::NetLocalGroupDel(nullptr, kName);
}

// The local Wine machine cannot tell its password policy (2140): its error, and no dialog.
TEST_F(WineAccounts, AccountPoliciesShowWhatTheMachineAnswers) {
    bool opened = false;
    g_fill = [&](HWND dialog) {
        opened = true;
        Click(dialog, IDCANCEL);
    };
    Run(ID_ACCOUNT_POLICIES);
    g_fill = nullptr;
    LPBYTE info = nullptr;
    NET_API_STATUS status = ::NetUserModalsGet(nullptr, 0, &info);
    if (info) ::NetApiBufferFree(info);
    if (status == NERR_Success) {
        EXPECT_TRUE(opened);
    } else {
        // Its error says what could not be read, and where.
        char computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
        DWORD size = sizeof computer;
        ::GetComputerNameA(computer, &size);
        EXPECT_FALSE(opened);
        ASSERT_EQ(1u, g_boxes.size()) << ::testing::PrintToString(g_boxes);
        EXPECT_EQ(0u, g_boxes[0].rfind("Unable to read the password policy of " + std::string(computer) + ":\n", 0))
            << g_boxes[0];
    }
}

// The local Wine machine's LSA policy opens and its audit policy reads: the dialog shows it,
// and leaving it unchanged writes nothing.
TEST_F(WineAccounts, AuditPoliciesShowWhatTheMachineAnswers) {
    bool opened = false;
    g_fill = [&](HWND dialog) {
        opened = true;
        Click(dialog, IDOK);
        if (::IsWindowVisible(dialog)) Click(dialog, IDCANCEL);
    };
    Run(ID_AUDIT_POLICIES);
    g_fill = nullptr;
    EXPECT_TRUE(opened) << ::testing::PrintToString(g_boxes);
    EXPECT_TRUE(g_boxes.empty()) << ::testing::PrintToString(g_boxes);
}

// The local Wine machine's policy opens; its rights enumeration finds no accounts, which is no error.
TEST_F(WineAccounts, UserRightsShowWhatTheMachineAnswers) {
    bool opened = false;
    int holders = -1;
    g_fill = [&](HWND dialog) {
        opened = true;
        holders = static_cast<int>(::SendDlgItemMessageA(dialog, IDC_UR_HOLDERS, LB_GETCOUNT, 0, 0));
        Click(dialog, IDCANCEL);
    };
    Run(ID_RIGHTS_POLICIES);
    g_fill = nullptr;
    EXPECT_TRUE(opened) << ::testing::PrintToString(g_boxes);
    EXPECT_EQ(0, holders);
    EXPECT_TRUE(g_boxes.empty()) << ::testing::PrintToString(g_boxes);
}

}  // namespace

// The reads that open a dialog or a property sheet make their calls on a worker while the
// frame waits, modal: over a slow machine the window answers throughout, a progress dialog
// naming the read comes up after half a second, and Cancel gives the window back with no
// dialog opened, nothing said and nothing left open; over a machine that answers, each opens
// filled with every call of its read made off the window's thread.
#include "framework/app.h"
#include "framework/modal_work.h"
#include "framework/standard_ids.h"
#include "pages/services/service_ctrl.h"
#include "pages/shares/share_ctrl.h"
#include "pages/shares/share_manage.h"
#include "res/resource.h"
#include "support/held_call.h"
#include "support/user_fixture.h"

#include <atomic>
#include <thread>

namespace {

struct Opening {
    const char* what;
    UINT page;
    const char* select;  // the row or Users node selected first, if any
    UINT command;
    const char* progress;  // what the progress dialog says
    const char* firstCall;  // the read's first call
    bool reloads = false;   // the page reads itself again once the dialog has gone
};

const Opening kOpenings[] = {
    {"share sheet, properties", ID_PAGE_SHARES, "public", ID_SHARE_PROPERTIES, "Reading the share public on ALPHA\u2026",
     "NetShareGetInfo"},
    {"share sheet, connections", ID_PAGE_SHARES, "public", ID_SHARE_CONNECTIONS, "Reading the share public on ALPHA\u2026",
     "NetShareGetInfo"},
    {"Manage Shares", ID_PAGE_SHARES, nullptr, ID_MANAGE_SHARES, "Reading the shares of ALPHA\u2026", "NetShareEnum", true},
    {"service sheet", ID_PAGE_SERVICES, "Spooler", ID_SERVICE_PROPERTIES,
     "Reading the properties of Spooler on ALPHA\u2026", "OpenSCManagerW"},
    {"user sheet", ID_PAGE_USERS, "Engineers/jsmith", ID_USER_PROPERTIES, "Reading the user jsmith on ALPHA\u2026",
     "NetUserGetInfo"},
    // The machine's word on whether OFFICE is its account domain comes first.
    {"user sheet of a local group's member", ID_PAGE_USERS, "Staff/OFFICE\\operator", ID_USER_PROPERTIES,
     "Reading the account domain of ALPHA\u2026", "LsaOpenPolicy"},
    {"group sheet", ID_PAGE_USERS, "Staff", ID_USER_PROPERTIES, "Reading the group Staff on ALPHA\u2026",
     "NetLocalGroupGetInfo"},
    {"Copy of a user", ID_PAGE_USERS, "Engineers/jsmith", ID_USER_COPY, "Reading the user jsmith on ALPHA\u2026",
     "NetUserGetInfo"},
    {"Copy of a group", ID_PAGE_USERS, "Staff", ID_USER_COPY, "Reading the group Staff on ALPHA\u2026",
     "NetLocalGroupGetInfo"},
    {"New Group", ID_PAGE_USERS, "Users", ID_GROUP_NEW, "Reading the users of ALPHA\u2026", "NetUserEnum"},
    {"Account Policies", ID_PAGE_USERS, nullptr, ID_ACCOUNT_POLICIES, "Reading the account policies of ALPHA\u2026",
     "NetUserModalsGet"},
    {"User Rights Policies", ID_PAGE_USERS, nullptr, ID_RIGHTS_POLICIES, "Reading the user rights of ALPHA\u2026",
     "LsaOpenPolicy"},
    {"Audit Policies", ID_PAGE_USERS, nullptr, ID_AUDIT_POLICIES, "Reading the audit policy of ALPHA\u2026",
     "LsaOpenPolicy"},
};

// Visible dialogs of this thread other than the progress dialog.
int OpenDialogs() {
    int count = 0;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hwnd, LPARAM out) -> BOOL {
            char cls[32] = {};
            ::GetClassNameA(hwnd, cls, sizeof cls);
            if (std::string(cls) == "#32770" && ::IsWindowVisible(hwnd) && !::GetDlgItem(hwnd, IDC_PROGRESS_TEXT)) {
                ++*reinterpret_cast<int*>(out);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

// What the probe saw while the read waited.
struct Seen {
    ULONGLONG msStarted = 0;
    ULONGLONG msUntilProgress = 0;  // 0: the progress dialog never came up
    std::string text;
    HWND owner = nullptr;
    int dialogsWhileWaiting = -1;
    bool done = false;
};
Seen* g_seen = nullptr;

// From the loop that waits: once the progress dialog is up, note it and press its Cancel.
void CALLBACK ProbeTick(HWND, UINT, UINT_PTR timer, DWORD) {
    Seen& s = *g_seen;
    HWND dialog = ProgressDialog();
    if (s.done || !dialog) return;
    s.done = true;
    ::KillTimer(nullptr, timer);
    s.msUntilProgress = ::GetTickCount64() - s.msStarted;
    s.text = U8(fw::ControlText(::GetDlgItem(dialog, IDC_PROGRESS_TEXT)));
    s.owner = ::GetWindow(dialog, GW_OWNER);
    s.dialogsWhileWaiting = OpenDialogs();
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDCANCEL)));
}

// Asks the window, from another thread, whether it answers within 100 ms, until stopped. A
// window held by a call stays silent probe after probe; one probe late alone is the shared
// machine's scheduling, which a test cannot rule out: two in a row count.
class Prober {
public:
    explicit Prober(HWND window)
        : m_thread([this, window] {
              bool late = false;
              while (!m_bStop) {
                  DWORD_PTR result = 0;
                  ++m_nProbes;
                  bool answered = ::SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 100, &result) != 0;
                  if (!answered && late) ++m_nUnanswered;
                  late = !answered;
                  ::Sleep(10);
              }
          }) {}
    // The probes made and those the window did not answer, right after one it did not answer either.
    std::pair<int, int> Stop() {
        m_bStop = true;
        m_thread.join();
        return {m_nProbes.load(), m_nUnanswered.load()};
    }

private:
    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_nProbes{0}, m_nUnanswered{0};
    std::thread m_thread;
};

class DialogReadsTest : public UserPageTest {
protected:
    void SetUp() override {
        BuildSmallNetwork(net);
        sim::Computer& alpha = *net.Find("ALPHA");
        AddAlphaAccounts(alpha);
        alpha.shares = {{L"public", STYPE_DISKTREE, L"Files for everyone", L"C:\\PUBLIC", 10}};
        alpha.services = {{L"Fax", L"Fax Service", SERVICE_STOPPED}, {L"Spooler", L"Print Spooler", SERVICE_RUNNING}};
        net.hasShareLibrary = true;
        net.onShareManage = [](HWND owner, LPCWSTR machine) { shares::OwnShareManage(owner, machine); };
        StartOn("Microsoft Windows Network/OFFICE/ALPHA", ID_PAGE_USERS);
    }


    static void Cancel(HWND dialog) {
        if (::FindWindowExA(dialog, nullptr, WC_TABCONTROLA, nullptr)) ::SendMessageA(dialog, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        else ::SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    }

    // The calls of the read: from its first call on, each with whether it came from the window's thread.
    std::vector<std::string> ReadCalls(const char* first) const {
        std::vector<std::string> lines;
        bool started = false;
        for (const sim::Call& call : net.calls) {
            started = started || call.name == first;
            if (started) lines.push_back(call.name + (call.thread == ::GetCurrentThreadId() ? " on the window's thread" : ""));
        }
        return lines;
    }
};

TEST_F(DialogReadsTest, OverASlowMachineTheWindowAnswersAndCancelOpensNothing) {
    for (const Opening& o : kOpenings) {
        SCOPED_TRACE(o.what);
        ShowWith(o.page, o.select);
        net.ClearRecords();
        net.Find("ALPHA")->callMilliseconds = 2000;
        Seen seen;
        g_seen = &seen;
        UINT_PTR timer = ::SetTimer(nullptr, 0, 20, &ProbeTick);
        Prober prober(Frame().Handle());
        // A dialog that opens all the same is closed, so that the test goes on to fail.
        bool opened = false;
        OnNextDialog([&](HWND dialog) {
            opened = true;
            Cancel(dialog);
        });
        seen.msStarted = ::GetTickCount64();
        Command(o.command);
        ForgetDialogActions();
        auto [probes, unanswered] = prober.Stop();
        if (!seen.done) ::KillTimer(nullptr, timer);
        g_seen = nullptr;

        EXPECT_FALSE(opened);
        EXPECT_GE(seen.msUntilProgress, fw::kProgressDelayMs);
        EXPECT_EQ(o.progress, seen.text);
        EXPECT_EQ(Frame().Handle(), seen.owner);
        EXPECT_EQ(0, seen.dialogsWhileWaiting);
        EXPECT_GT(probes, 0);
        EXPECT_EQ(0, unanswered) << "of " << probes << " probes";
        // Cancelled: the window back, no dialog, nothing said; the read waits still, on a worker.
        EXPECT_TRUE(::IsWindowEnabled(Frame().Handle()));
        EXPECT_EQ(nullptr, ProgressDialog());
        EXPECT_EQ(0, OpenDialogs());
        EXPECT_TRUE(net.messageBoxes.empty()) << ::testing::PrintToString(BoxTexts());
        const std::vector<std::string> calls = ReadCalls(o.firstCall);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(o.firstCall, calls.front());
        if (!o.reloads) {
            EXPECT_EQ(std::vector<std::string>{o.firstCall}, calls);
        }

        // The machine answers at last: the read ends on its worker and leaves nothing open.
        net.Find("ALPHA")->callMilliseconds = 0;
        net.PassTime(2000);
        ASSERT_TRUE(app->Work().WaitForWorkers(10000));
        Pump();
        EXPECT_EQ(0, OpenDialogs());
        EXPECT_TRUE(net.messageBoxes.empty());
        EXPECT_TRUE(net.OpenResources().empty()) << ::testing::PrintToString(net.OpenResources());
    }
}

TEST_F(DialogReadsTest, OverAMachineThatAnswersEachOpensFilledWithItsCallsMadeOnAWorker) {
    for (const Opening& o : kOpenings) {
        SCOPED_TRACE(o.what);
        ShowWith(o.page, o.select);
        net.ClearRecords();
        net.windowThread = ::GetCurrentThreadId();
        bool opened = false;
        std::vector<std::string> beforeOpening;  // the calls of the window's thread until the dialog opened
        OnNextDialog([&](HWND dialog) {
            opened = true;
            beforeOpening = net.windowThreadCalls;
            Cancel(dialog);
        });
        Command(o.command);
        ForgetDialogActions();
        EXPECT_TRUE(opened);
        EXPECT_TRUE(net.messageBoxes.empty()) << ::testing::PrintToString(BoxTexts());
        EXPECT_EQ(std::vector<std::string>{}, beforeOpening);
        EXPECT_EQ(std::vector<std::string>{}, net.windowThreadCalls);
        EXPECT_GE(ReadCalls(o.firstCall).size(), 1u);
    }
}

}  // namespace

namespace {

// A read that an open dialog makes later: what the user does in it, and the call it makes.
struct LaterRead {
    const char* what;
    UINT page;
    const char* select;
    UINT command;
    std::function<void(HWND)> steps;
    const char* call;
    const char* box = nullptr;  // what the steps' own command says, if anything
};

HWND CurrentPage(HWND sheet) { return reinterpret_cast<HWND>(::SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }

void ChooseSecond(HWND dialog, int id) {
    HWND control = ::GetDlgItem(dialog, id);
    ::SendMessageA(control, CB_SETCURSEL, 1, 0);
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(control));
}

TEST_F(DialogReadsTest, ReadsAnOpenDialogMakesLaterRunOnAWorker) {
    const LaterRead kReads[] = {
        {"the connections page's Refresh", ID_PAGE_SHARES, "public", ID_SHARE_CONNECTIONS,
         [](HWND sheet) { ClickButton(CurrentPage(sheet), IDC_REFRESH); }, "NetConnectionEnum"},
        {"the connections page shown later", ID_PAGE_SHARES, "public", ID_SHARE_PROPERTIES,
         [](HWND sheet) { ::SendMessageA(sheet, PSM_SETCURSEL, 1, 0); }, "NetConnectionEnum"},
        {"the service's dependencies", ID_PAGE_SERVICES, "Spooler", ID_SERVICE_PROPERTIES,
         [](HWND sheet) { ::SendMessageA(sheet, PSM_SETCURSEL, 2, 0); }, "EnumDependentServicesW"},
        {"the state after a state button", ID_PAGE_SERVICES, "Fax", ID_SERVICE_PROPERTIES,
         [](HWND sheet) { ClickButton(CurrentPage(sheet), IDC_SVC_START); }, "QueryServiceStatus",
         "Operation completed successfully"},
        {"the holders of another right", ID_PAGE_USERS, nullptr, ID_RIGHTS_POLICIES,
         [](HWND dialog) { ChooseSecond(dialog, IDC_UR_RIGHT); }, "LsaEnumerateAccountsWithUserRight"},
        {"an account to grant a right to", ID_PAGE_USERS, nullptr, ID_RIGHTS_POLICIES,
         [](HWND dialog) {
             ::SetDlgItemTextA(dialog, IDC_UR_ACCOUNT, "jsmith");
             ClickButton(dialog, IDC_UR_ADD);
         },
         "LsaLookupNames2"},
        {"a share chosen in Manage Shares", ID_PAGE_SHARES, nullptr, ID_MANAGE_SHARES,
         [](HWND dialog) {
             ::SendDlgItemMessageA(dialog, IDC_SM_LIST, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("public"));
             ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_SM_LIST, LBN_SELCHANGE), 0);
         },
         "NetShareGetInfo"},
    };
    for (const LaterRead& r : kReads) {
        SCOPED_TRACE(r.what);
        ShowWith(r.page, r.select);
        bool opened = false;
        int calls = -1;
        std::vector<std::string> onWindow;
        OnNextDialog([&](HWND dialog) {
            opened = true;
            net.ClearRecords();
            net.windowThread = ::GetCurrentThreadId();
            r.steps(dialog);
            onWindow = net.windowThreadCalls;
            calls = net.CallCount(r.call);
            Cancel(dialog);
        });
        Command(r.command);
        ForgetDialogActions();
        EXPECT_TRUE(opened);
        EXPECT_GE(calls, 1);
        EXPECT_EQ(std::vector<std::string>{}, onWindow);
        EXPECT_EQ(r.box ? std::vector<std::string>{r.box} : std::vector<std::string>{}, BoxTexts());
    }
}

}  // namespace

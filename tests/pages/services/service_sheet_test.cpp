// The service's property sheet over the simulated network: what each page reads and writes,
// the checks before any call, the refusals that keep what was typed, Apply, OK and Cancel, the
// state buttons, both dependency trees, and the password that is left nowhere.
#include "framework/strings.h"
#include "pages/secret_field.h"
#include "pages/secret_text.h"
#include "pages/services/service_ctrl.h"
#include "res/resource.h"
#include "support/app_fixture.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The button sits on the sheet's frame and not on a page, so it is looked up with the sheet's
// handle, as in Enabled(sheet, kApplyButton), while fields are looked up on the page.
constexpr int kApplyButton = 0x3021;

// Each test follows one pattern: arrange ALPHA in the simulated network, drive the sheet through
// WithSheet, then compare the service's stored settings, the recorded calls in `net` and the
// message boxes shown. The helpers work on real window handles with real window messages, so the
// tests cover the controls' own behaviour as well as the pages' handlers.
class ServiceSheetTest : public AppTest {
protected:
    void SetUp() override {
        // The network has to exist before ALPHA can be found in it, and the services have to be in
        // place before StartOn at the end brings the program up on ALPHA's Services page.
        BuildSmallNetwork(net);
        sim::Computer& alpha = *net.Find("ALPHA");
        // The four services cover the three states the buttons are tested with: two running, one
        // stopped, one paused. Spooler stands first, which the test that erases services.begin()
        // relies on.
        alpha.services = {{L"Spooler", L"Print Spooler", SERVICE_RUNNING},
                          {L"RpcSs", L"Remote Procedure Call", SERVICE_RUNNING},
                          {L"Fax", L"Fax Service", SERVICE_STOPPED},
                          {L"Messenger", L"Messenger", SERVICE_PAUSED}};
        // Spooler carries a value for nearly everything the sheet shows. The tests' expected texts
        // and numbers derive from these, so changing one here means changing the expectations in
        // several tests.
        sim::ServiceConfig& spooler = Service(L"Spooler").config;
        spooler.start = SERVICE_AUTO_START;
        spooler.path = L"C:\\WINNT\\system32\\spoolss.exe";
        spooler.group = L"SpoolerGroup";
        spooler.dependencies = {L"RpcSs", L"+PrintGroup"};
        spooler.description = L"Keeps print jobs";
        // The machine keeps seconds and the Recovery page shows days: 2 * 86400 = 172800 seconds
        // reads as "2".
        spooler.resetPeriod = 2 * 86400;
        // Delays are in milliseconds, so 120000 shows as "2" minutes. There are two actions for
        // the page's three slots, which lets the tests see how the third slot is filled.
        spooler.actions = {{SC_ACTION_RESTART, 120000}, {SC_ACTION_RUN_COMMAND, 120000}};
        // The program path holds a space and is therefore quoted. The page splits the line into
        // the bare path and "/s Spooler", and has to put the quotes back when it writes.
        spooler.command = L"\"C:\\Program Files\\notify.exe\" /s Spooler";
        // Fax names Spooler itself, while the next line ties Messenger to Spooler's load-order
        // group. Both have to turn up among Spooler's dependents.
        Service(L"Fax").config.dependencies = {L"Spooler"};
        Service(L"Messenger").config.dependencies = {L"+SpoolerGroup"};
        // There is no service called Dcom on ALPHA, so the dependency tree has no display name for
        // it and falls back on the bare name.
        Service(L"RpcSs").config.dependencies = {L"Dcom"};
        // The local account the Log On tests use: ".\\printer" typed in the sheet resolves to
        // ALPHA\printer here.
        alpha.users = {{L"printer"}};
        StartOn("Microsoft Windows Network/OFFICE/ALPHA", ID_PAGE_SERVICES);
    }
    CServiceCtrl& Page() { return Host().Services(); }
    // Returns a reference into ALPHA's own list, so what a test sets through it is what the
    // program reads next. After services are erased or added, look the service up again instead of
    // keeping an old reference.
    sim::Service& Service(const std::wstring& name) {
        for (sim::Service& s : net.Find("ALPHA")->services) {
            if (s.name == name) return s;
        }
        // A missing service throws instead of returning something empty. One test uses this to
        // show that a deleted service is really gone.
        throw std::runtime_error(fw::ToUtf8(name));
    }
    sim::Service& Service(const char* name) { return Service(fw::FromUtf8(name)); }

    // Opens the sheet of `service` with command 32831 and runs `steps` on it; Cancel closes
    // what the steps leave open. False when no sheet opened.
    bool WithSheet(const std::string& service, const std::function<void(HWND)>& steps, UINT command = ID_SERVICE_PROPERTIES) {
        // The sheet is modal: Command returns only once it has closed. The action is therefore
        // registered beforehand, and it may capture these locals by reference, since they outlive
        // the dialog's loop.
        bool opened = false;
        // Cleared on each run, so that a test opening several sheets reads the outcome of the last
        // one.
        leftOpen = false;
        OnNextDialog([&](HWND sheet) {
            opened = true;
            // Kept in a member because the window is gone by the time a test can compare its
            // title.
            sheetTitle = WindowText(sheet);
            steps(sheet);
            // A sheet that OK closed ends its loop now; one still open comes round again.
            OnNextDialog([&](HWND open) {
                // Reached only when the sheet is still up after the steps, so this flag tells an
                // OK that closed the sheet from one that was refused.
                leftOpen = true;
                ::SendMessageA(open, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
            });
        });
        // The command acts on the selected row, so the selection has to be made first.
        SelectRow(Page().Handle(), service);
        Command(command);
        // When OK or Cancel already closed the sheet, the inner action is still waiting. Left in
        // place, it would press Cancel on the next dialog that opens.
        ForgetDialogActions();
        return opened;
    }
    // A property sheet creates a page's window when the page is first shown, so the page is
    // selected first and its handle asked for afterwards. The tests use 0 for general settings, 1
    // for log on, 2 for dependencies and 3 for recovery.
    static HWND ShowPage(HWND sheet, int index) {
        ::SendMessageA(sheet, PSM_SETCURSEL, index, 0);
        return reinterpret_cast<HWND>(::SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    }
    // For a combo box the window text is the chosen item, so this one helper reads both edits and
    // lists.
    static std::string Field(HWND page, int id) { return WindowText(::GetDlgItem(page, id)); }
    // Replaces a field's text as typing would (WM_SETTEXT tells a multi-line edit's parent nothing).
    static void Type(HWND page, int id, const char* text) {
        // Selecting everything from 0 to -1 and replacing it swaps the whole text, and an empty
        // `text` clears the field. The replacement also respects the edit's length limit, which
        // setting the window text would not; the password test depends on that difference.
        HWND edit = ::GetDlgItem(page, id);
        ::SendMessageA(edit, EM_SETSEL, 0, -1);
        ::SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
    }
    static void Choose(HWND page, int id, const char* item) {
        // Selecting a string by message does not make the combo box notify its parent, so the
        // notification is sent by hand afterwards. The search starts at the top and accepts a
        // prefix: "Automatic" finds the item of that name because it stands before "Automatic
        // (Delayed Start)".
        HWND combo = ::GetDlgItem(page, id);
        ::SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(item));
        ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    }
    static std::vector<std::string> Items(HWND page, int id) {
        std::vector<std::string> items;
        HWND combo = ::GetDlgItem(page, id);
        for (LRESULT i = 0, n = ::SendMessageA(combo, CB_GETCOUNT, 0, 0); i < n; ++i) {
            // CB_GETLBTEXT is not told how large the buffer is, so item texts have to be shorter
            // than 128 characters, terminator included.
            char text[128] = {};
            ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            items.push_back(text);
        }
        return items;
    }
    // The message is sent and not posted, so the page's click handler has run by the time this
    // returns and the test can look at the result at once.
    static void Click(HWND page, int id) { ::SendMessageA(::GetDlgItem(page, id), BM_CLICK, 0, 0); }
    // IsWindowEnabled answers FALSE for a missing window as well, so an identifier that is not on
    // the page counts as disabled.
    static bool Enabled(HWND page, int id) { return ::IsWindowEnabled(::GetDlgItem(page, id)) != FALSE; }
    static void Press(HWND sheet, int button) { ::SendMessageA(sheet, PSM_PRESSBUTTON, button, 0); }
    // The calls that write, as "name arguments".
    std::vector<std::string> Writes() const {
        // Calls keep the order in which they were made, and the record runs from the last
        // net.ClearRecords. A test that wants the writes of one step has to clear the record just
        // before it.
        std::vector<std::string> lines;
        for (const sim::Call& call : net.calls) {
            if (call.name == "ChangeServiceConfigW" || call.name == "ChangeServiceConfig2W") {
                lines.push_back(call.name + " " + call.detail);
            }
        }
        return lines;
    }
    std::vector<std::string> Opens() const {
        // An entry is the service name and the requested rights in decimal, such as "Spooler 5".
        // Attempts that fail are in it too: Dcom appears in the dependency test though no such
        // service exists.
        std::vector<std::string> lines;
        for (const sim::Call& call : net.calls) {
            if (call.name == "OpenServiceW") lines.push_back(call.detail);
        }
        return lines;
    }

    std::string sheetTitle;
    bool leftOpen = false;  // the steps left the sheet open
};

// The call record prints rights as one decimal number, so combined flags are combined before they
// are turned into text: 1 | 4 gives "5". Comparing the whole number makes a request for one right
// too many fail the test.
const std::string kQuery = std::to_string(SERVICE_QUERY_CONFIG | SERVICE_QUERY_STATUS);
const std::string kChange = std::to_string(SERVICE_CHANGE_CONFIG);
const std::string kQueryConfig = std::to_string(SERVICE_QUERY_CONFIG);
const std::string kDependents = std::to_string(SERVICE_ENUMERATE_DEPENDENTS);

// Apart from the texts, this pins down how the sheet appears: which fields are read-only, that
// Apply is there but off, where the focus lands and where the window stands.
TEST_F(ServiceSheetTest, GeneralPageShowsWhatTheMachineReports) {
    ASSERT_TRUE(WithSheet("Spooler", [&](HWND sheet) {
        HWND page = ShowPage(sheet, 0);
        EXPECT_EQ("Spooler", Field(page, IDC_SVC_NAME));
        EXPECT_EQ("Print Spooler", Field(page, IDC_SVC_DISPLAY));
        EXPECT_EQ("Keeps print jobs", Field(page, IDC_SVC_DESCRIPTION));
        EXPECT_EQ("C:\\WINNT\\system32\\spoolss.exe", Field(page, IDC_SVC_PATH));
        EXPECT_TRUE(::GetWindowLongPtrA(::GetDlgItem(page, IDC_SVC_PATH), GWL_STYLE) & ES_READONLY);
        EXPECT_TRUE(::GetWindowLongPtrA(::GetDlgItem(page, IDC_SVC_NAME), GWL_STYLE) & ES_READONLY);
        EXPECT_EQ("Automatic", Field(page, IDC_SVC_STARTTYPE));
        // The list depends on the machine: the delayed start is offered because ALPHA supports it.
        // The next test turns that off.
        EXPECT_THAT(Items(page, IDC_SVC_STARTTYPE), ElementsAre("Automatic", "Automatic (Delayed Start)", "Manual", "Disabled"));
        EXPECT_EQ("Running", Field(page, IDC_SVC_STATE));
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(sheet, kApplyButton)));
        EXPECT_FALSE(Enabled(sheet, kApplyButton)) << "nothing changed yet";
        // The focused control's parent has to be the page itself. Focus on OK or on the tab strip
        // would have the sheet as parent and fail here.
        EXPECT_EQ(page, ::GetParent(::GetFocus())) << "the focus is on the page";
        RECT sheetRect{}, frameRect{};
        ::GetWindowRect(sheet, &sheetRect);
        ::GetWindowRect(Frame().Handle(), &frameRect);
        // Compares the horizontal centres, with two pixels of slack for the halves lost in integer
        // division.
        EXPECT_NEAR((frameRect.left + frameRect.right) / 2, (sheetRect.left + sheetRect.right) / 2, 2) << "centred on the frame";
        EXPECT_GE(sheetRect.top, 0);
        EXPECT_GE(sheetRect.left, 0);
    }));
    EXPECT_EQ("Service - Spooler", sheetTitle);
    // Opened for reading only; nothing was written and nothing is left open.
    EXPECT_THAT(Opens(), ElementsAre("Spooler " + kQuery));
    // Showing the sheet and cancelling it must leave no trace: no write, and each manager and
    // service handle closed again.
    EXPECT_TRUE(Writes().empty());
    EXPECT_TRUE(net.OpenResources().empty());
}

// The same list is opened for three situations: a machine without delayed start, a service whose
// start type is not one the user may pick, and an automatic service flagged as delayed.
TEST_F(ServiceSheetTest, StartTypesFollowTheMachineAndTheServiceKind) {
    net.Find("ALPHA")->hasDelayedStart = false;
    // A system start is none of the choices on offer. The page then lists "System" alone and
    // disables the list, so that the value can be seen but not replaced.
    Service("Fax").config.start = SERVICE_SYSTEM_START;
    WithSheet("Spooler", [&](HWND sheet) {
        EXPECT_THAT(Items(ShowPage(sheet, 0), IDC_SVC_STARTTYPE), ElementsAre("Automatic", "Manual", "Disabled"));
    });
    WithSheet("Fax", [&](HWND sheet) {
        HWND page = ShowPage(sheet, 0);
        EXPECT_THAT(Items(page, IDC_SVC_STARTTYPE), ElementsAre("System"));
        EXPECT_FALSE(Enabled(page, IDC_SVC_STARTTYPE));
    });
    net.Find("ALPHA")->hasDelayedStart = true;
    // Delayed start is a flag beside the start type: Spooler stays SERVICE_AUTO_START, and the two
    // values together select the one list entry.
    Service("Spooler").config.delayedStart = true;
    WithSheet("Spooler", [&](HWND sheet) { EXPECT_EQ("Automatic (Delayed Start)", Field(ShowPage(sheet, 0), IDC_SVC_STARTTYPE)); });
}

// Three writes follow one another in the same sheet. After each, the values just written become
// the ones to compare against, so the next write must not repeat them.
TEST_F(ServiceSheetTest, ApplyWritesOnlyWhatChangedAndShowsWhatTheMachineNowReports) {
    WithSheet("Spooler", [&](HWND sheet) {
        HWND page = ShowPage(sheet, 0);
        Type(page, IDC_SVC_DESCRIPTION, "Holds print jobs");
        EXPECT_TRUE(Enabled(sheet, kApplyButton));
        // Opening the sheet made calls of its own. Clearing here, after the typing, leaves just
        // what Apply does.
        net.ClearRecords();
        Press(sheet, PSBTN_APPLYNOW);
        EXPECT_TRUE(::IsWindow(sheet)) << "Apply keeps the sheet open";
        // The 1 is the information level SERVICE_CONFIG_DESCRIPTION. The description goes through
        // the second configuration call, so the first one is not made at all.
        EXPECT_THAT(Writes(), ElementsAre("ChangeServiceConfig2W 1 Holds print jobs"));
        EXPECT_THAT(Opens(), Contains("Spooler " + kChange)) << "change access only to write";
        EXPECT_GT(net.CallCount("EnumServicesStatusW"), 0) << "the Services page reloads";
        EXPECT_FALSE(Enabled(sheet, kApplyButton));

        net.ClearRecords();
        Choose(page, IDC_SVC_STARTTYPE, "Disabled");
        Press(sheet, PSBTN_APPLYNOW);
        // The dashes stand for numbers left unchanged and "(none)" for null strings, which the
        // manager leaves as they are. The 4 is SERVICE_DISABLED, and the description applied
        // before is not written again.
        EXPECT_THAT(Writes(), ElementsAre("ChangeServiceConfigW - 4 - (none) (none) (none) (none) (none) (none)"));

        net.ClearRecords();
        Type(page, IDC_SVC_DISPLAY, "Printing");
        // The steps end with OK, so this write is checked after WithSheet returns; the record was
        // cleared just above and holds nothing older.
        Press(sheet, PSBTN_OK);
    });
    EXPECT_FALSE(leftOpen) << "OK closes after writing";
    EXPECT_THAT(Writes(), ElementsAre("ChangeServiceConfigW - - - (none) (none) (none) (none) (none) Printing"));
    EXPECT_EQ(static_cast<DWORD>(SERVICE_DISABLED), Service("Spooler").config.start);
    EXPECT_EQ(L"Printing", Service("Spooler").display);
    EXPECT_EQ(L"Holds print jobs", Service("Spooler").config.description);
    EXPECT_EQ(L"Spooler", Page().Text(Page().Selected(), 0)) << "the row stays selected after the reload";
    EXPECT_TRUE(net.messageBoxes.empty());
    EXPECT_TRUE(net.OpenResources().empty());
}

// Three ways to leave without a change. The record is not cleared between them, so the checks at
// the end cover all three sheets.
TEST_F(ServiceSheetTest, CancelAndUnchangedOkWriteNothing) {
    WithSheet("Spooler", [&](HWND sheet) {
        HWND page = ShowPage(sheet, 0);
        Type(page, IDC_SVC_DISPLAY, "Something else");
        Press(sheet, PSBTN_CANCEL);
    });
    WithSheet("Spooler", [&](HWND sheet) { Press(sheet, PSBTN_OK); });
    WithSheet("Spooler", [&](HWND sheet) {
        // Typed and typed back: nothing differs from what was read.
        HWND page = ShowPage(sheet, 0);
        Type(page, IDC_SVC_DISPLAY, "x");
        Type(page, IDC_SVC_DISPLAY, "Print Spooler");
        Press(sheet, PSBTN_OK);
    });
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(L"Print Spooler", Service("Spooler").display);
    EXPECT_EQ(0, net.CallCount("ChangeServiceConfigW"));
}

// Each case refuses the write in another way, and the outcome has to be the same: a message with
// the system's text, the sheet open, the three edits still in their fields and Apply still
// enabled.
TEST_F(ServiceSheetTest, RefusedWritesShowTheSystemTextAndKeepEverythingTyped) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* text;
    };
    // Declared outside the table so that the deletion case can fill them and the loop can tell,
    // from `held` being set, that this case needs its own clean-up.
    SC_HANDLE held = nullptr, heldManager = nullptr;
    // The duplicate-name case arranges nothing, because the name typed below already belongs to
    // RpcSs. The last case shows the fallback for a code without a system text: the number in
    // decimal, 0xE0001234 = 3758101044.
    const Case cases[] = {
        {"may read but not change", [&] { Service("Spooler").grantedAccess = SERVICE_ALL_ACCESS & ~SERVICE_CHANGE_CONFIG; }, "Access is denied."},
        {"display name in use", [] {}, "The name is already in use as either a service name or a service display name."},
        {"marked for deletion while another program holds it",
         [&] {
             CallTheNetworkFromTheTest();  // another program's handle
             heldManager = net.OpenSCManagerW(L"\\\\ALPHA", nullptr, SC_MANAGER_CONNECT);
             held = net.OpenServiceW(heldManager, L"Spooler", DELETE);
             // Deleting a service while a handle to it is open only marks it. It stays in the list
             // until the last handle closes, which is why `held` is kept beyond this lambda.
             net.DeleteService(held);
             ForbidMachineCallsOnWindowThread();
         },
         "The specified service has been marked for deletion."},
        {"manager unreachable", [&] { net.Fail("OpenSCManagerW", RPC_S_SERVER_UNAVAILABLE, 1); }, "The RPC server is unavailable."},
        {"text unknown to the system", [&] { net.Fail("ChangeServiceConfigW", 0xE0001234u, 1); }, "Error 3758101044"},
    };
    for (const Case& c : cases) {
        net.ClearRecords();
        WithSheet("Spooler", [&](HWND sheet) {
            HWND page = ShowPage(sheet, 0);
            Type(page, IDC_SVC_DISPLAY, "Remote Procedure Call");  // another service's display name
            Type(page, IDC_SVC_DESCRIPTION, "typed by hand");
            Choose(page, IDC_SVC_STARTTYPE, "Manual");
            // The refusal is arranged after the sheet has been read and filled in, so it meets the
            // write alone. Arranged earlier, some cases would keep the sheet from opening.
            c.arrange();
            Press(sheet, PSBTN_OK);
            EXPECT_EQ("Remote Procedure Call", Field(page, IDC_SVC_DISPLAY)) << c.what;
            EXPECT_EQ("typed by hand", Field(page, IDC_SVC_DESCRIPTION)) << c.what;
            EXPECT_EQ("Manual", Field(page, IDC_SVC_STARTTYPE)) << c.what;
            EXPECT_TRUE(Enabled(sheet, kApplyButton)) << c.what;
        });
        EXPECT_TRUE(leftOpen) << c.what;
        ASSERT_FALSE(net.messageBoxes.empty()) << c.what;
        EXPECT_EQ("Unable to apply the changes to Spooler on ALPHA:\n" + std::string(c.text), net.messageBoxes[0].text)
            << c.what;
        EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONSTOP), net.messageBoxes[0].flags) << c.what;
        EXPECT_EQ(L"Print Spooler", Service("Spooler").display) << c.what;
        // The Services page reloads when something was written. A reload here would mean that a
        // part of the edits had gone through.
        EXPECT_EQ(0, net.CallCount("EnumServicesStatusW")) << c.what << ": nothing written, the page stays";
        // In the deletion case the test itself still holds two handles, so the check for none left
        // open has to wait for the clean-up below.
        if (!held) {
            EXPECT_TRUE(net.OpenResources().empty()) << c.what;
        }
        // Undoes the first case's restriction, so that the following cases are refused for their
        // own reason.
        Service("Spooler").grantedAccess = SERVICE_ALL_ACCESS;
        if (held) {
            // The other program lets go: the manager handle it opened for it goes too.
            EXPECT_THAT(net.OpenResources(), ElementsAre("service manager", "service Spooler")) << c.what;
            CallTheNetworkFromTheTest();
            // This closes the last handle to the marked service and so removes it. The lookup that
            // throws further down proves it.
            net.CloseServiceHandle(held);
            net.CloseServiceHandle(heldManager);
            ForbidMachineCallsOnWindowThread();
            held = heldManager = nullptr;
            EXPECT_THROW(Service("Spooler"), std::runtime_error) << "removed once the last handle closed";
            // The remaining cases need a Spooler to open, so a fresh one is added. It lacks the
            // settings from SetUp, which those cases do not look at.
            net.Find(L"ALPHA")->services.push_back({L"Spooler", L"Print Spooler", SERVICE_RUNNING});
        }
    }
}

// One Apply takes two calls, one for the display name and one for the description. Here the first
// succeeds and the second fails, and the sheet has to remember which of the two is still to be
// written.
TEST_F(ServiceSheetTest, APartWrittenShowsWhatTheMachineNowReportsAndKeepsTheRest) {
    // Reading a service does not use this call, so the failure can be set up before the sheet
    // opens and still strikes at Apply.
    net.Fail("ChangeServiceConfig2W", ERROR_ACCESS_DENIED);
    WithSheet("Spooler", [&](HWND sheet) {
        HWND page = ShowPage(sheet, 0);
        Type(page, IDC_SVC_DISPLAY, "Printing");
        Type(page, IDC_SVC_DESCRIPTION, "typed");
        Press(sheet, PSBTN_APPLYNOW);
        EXPECT_EQ("typed", Field(page, IDC_SVC_DESCRIPTION));
        // Apply stays available because the description still differs from what the machine has.
        EXPECT_TRUE(Enabled(sheet, kApplyButton));
        // Drops the calls of the first attempt, so the check after closing sees just the retry
        // made by OK.
        net.ClearRecords();
        Press(sheet, PSBTN_OK);
    });
    EXPECT_FALSE(leftOpen);
    EXPECT_EQ(L"Printing", Service("Spooler").display);
    EXPECT_EQ(L"typed", Service("Spooler").config.description);
    // The second time only what had not been written.
    EXPECT_THAT(Writes(), ElementsAre("ChangeServiceConfig2W 1 typed"));
    // Column 1 holds the display name, so the list shows the part written by the first attempt.
    EXPECT_EQ(L"Printing", Page().Text(Page().Selected(), 1));
}

TEST_F(ServiceSheetTest, AServiceRemovedWhileItsSheetIsOpen) {
    WithSheet("Spooler", [&](HWND sheet) {
        HWND page = ShowPage(sheet, 0);
        auto& services = net.Find("ALPHA")->services;
        // Removes Spooler, the first entry from SetUp, behind the program's back. The sheet keeps
        // showing what it read earlier until a call fails.
        services.erase(services.begin());
        Type(page, IDC_SVC_DESCRIPTION, "kept");
        Press(sheet, PSBTN_APPLYNOW);
        EXPECT_EQ("kept", Field(page, IDC_SVC_DESCRIPTION));
        // Its state can no longer be read: no state button is offered; a click that reaches one
        // all the same is told why nothing happens.
        Click(page, IDC_SVC_STOP);
    });
    EXPECT_THAT(BoxTexts(), ElementsAre("Unable to apply the changes to Spooler on ALPHA:\n"
                                        "The specified service does not exist as an installed service.",
                                        "Unable to stop Spooler on ALPHA:\n"
                                        "The specified service does not exist as an installed service."));
    EXPECT_EQ(0, net.CallCount("EnumServicesStatusW")) << "nothing was written: the page stays as it was";
    EXPECT_TRUE(net.OpenResources().empty());
}

// Three openings that must fail before any sheet appears: nothing selected, no right to read the
// configuration, and a configuration whose size cannot be settled.
TEST_F(ServiceSheetTest, OpeningNeedsASelectionAndAReadableService) {
    ClearSelection(Page().Handle());
    net.ClearRecords();
    Command(ID_SERVICE_PROPERTIES);
    EXPECT_THAT(net.beeps, ElementsAre(static_cast<UINT>(MB_OK)));
    EXPECT_THAT(BoxTexts(), ElementsAre("Select one service for this operation"));
    // A missing selection is noticed before the machine is contacted at all.
    EXPECT_EQ(0, net.CallCount("OpenSCManagerW"));

    net.ClearRecords();
    // Everything but the right to read the configuration is granted, so this one right is what the
    // opening fails on.
    Service("Spooler").grantedAccess = SERVICE_ALL_ACCESS & ~SERVICE_QUERY_CONFIG;
    EXPECT_FALSE(WithSheet("Spooler", [](HWND) {}));
    EXPECT_THAT(BoxTexts(), ElementsAre("Unable to read the settings of Spooler on ALPHA:\nAccess is denied."));

    // A manager whose answers never fit: the handshake gives up.
    net.ClearRecords();
    Service("Spooler").grantedAccess = SERVICE_ALL_ACCESS;
    // Reading a configuration means asking for its size and then asking again with a buffer of
    // that size. With this flag the answer has outgrown the buffer each time, so a reader that
    // retried until it fitted would not come back.
    net.configKeepsGrowing = true;
    EXPECT_FALSE(WithSheet("Spooler", [](HWND) {}));
    EXPECT_THAT(BoxTexts(),
                ElementsAre("Unable to read the settings of Spooler on ALPHA:\nThe data area passed to a system call is too small."));
    // The limit of three calls is what turns an endless retry into the error shown above.
    EXPECT_LE(net.CallCount("QueryServiceConfigW"), 3);
    EXPECT_TRUE(net.OpenResources().empty());
}

// The notifications are sent to the list's parent as the list view would send them, so the test
// covers the route from notification to sheet and not the mouse or keyboard input itself.
TEST_F(ServiceSheetTest, DoubleClickAndEnterOpenTheSheet) {
    SelectRow(Page().Handle(), "Fax");
    bool opened = false;
    OnNextDialog([&](HWND sheet) {
        opened = WindowText(sheet) == "Service - Fax";
        ::SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    });
    NMITEMACTIVATE nm{};
    nm.hdr = NMHDR{Page().Handle(), IDC_PAGE_SERVICES, static_cast<UINT>(NM_DBLCLK)};
    // The notification names the row it concerns; here it is the row selected at the start of the
    // test.
    nm.iItem = Page().Selected();
    ::SendMessageA(::GetParent(Page().Handle()), WM_NOTIFY, IDC_PAGE_SERVICES, reinterpret_cast<LPARAM>(&nm));
    // Runs the messages still waiting before the result is looked at, so the check holds whether
    // the sheet opens within the notification or after it.
    Pump();
    EXPECT_TRUE(opened);

    opened = false;
    OnNextDialog([&](HWND sheet) {
        opened = WindowText(sheet) == "Service - Fax";
        ::SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    });
    NMLVKEYDOWN key{};
    key.hdr = NMHDR{Page().Handle(), IDC_PAGE_SERVICES, static_cast<UINT>(LVN_KEYDOWN)};
    key.wVKey = VK_RETURN;
    ::SendMessageA(::GetParent(Page().Handle()), WM_NOTIFY, IDC_PAGE_SERVICES, reinterpret_cast<LPARAM>(&key));
    Pump();
    EXPECT_TRUE(opened);
    // Drops an action left over should no sheet have opened, so that it cannot reach a later
    // dialog.
    ForgetDialogActions();
}

// Each case takes a service in a different state, so one case's operation does not disturb the
// next one's starting point.
TEST_F(ServiceSheetTest, StateButtonsFollowTheStateAndRunTheOperations) {
    struct Case {
        const char* service;
        std::vector<int> enabled;
        int press;
        const char* after;
    };
    // Stop is offered both to a running and to a paused service, start just to the stopped one,
    // and pause and continue exclude each other.
    const Case cases[] = {
        {"Fax", {IDC_SVC_START}, IDC_SVC_START, "Running"},
        {"RpcSs", {IDC_SVC_STOP, IDC_SVC_PAUSE}, IDC_SVC_PAUSE, "Paused"},
        {"Messenger", {IDC_SVC_STOP, IDC_SVC_CONTINUE}, IDC_SVC_CONTINUE, "Running"},
    };
    for (const Case& c : cases) {
        net.ClearRecords();
        WithSheet(c.service, [&](HWND sheet) {
            HWND page = ShowPage(sheet, 0);
            // All four buttons are checked, not just those expected to be on, so a button enabled
            // by mistake is caught as well.
            for (int id : {IDC_SVC_START, IDC_SVC_STOP, IDC_SVC_PAUSE, IDC_SVC_CONTINUE}) {
                bool expected = std::find(c.enabled.begin(), c.enabled.end(), id) != c.enabled.end();
                EXPECT_EQ(expected, Enabled(page, id)) << c.service << " " << id;
            }
            Click(page, c.press);
            // Read straight after the click: the operation and the refresh of the state both have
            // to finish within the handler.
            EXPECT_EQ(c.after, Field(page, IDC_SVC_STATE)) << c.service;
        });
        EXPECT_THAT(BoxTexts(), ElementsAre("Operation completed successfully")) << c.service;
        // The operation reloads the list, and the service worked on has to be the selected one
        // afterwards.
        EXPECT_EQ(c.service, U8(Page().Text(Page().Selected(), 0)));
        EXPECT_TRUE(net.OpenResources().empty());
    }
    // A refusal says what the operation says.
    Service("Spooler").refusals = {{"stop", ERROR_INVALID_SERVICE_CONTROL}};
    net.ClearRecords();
    WithSheet("Spooler", [&](HWND sheet) {
        HWND page = ShowPage(sheet, 0);
        Click(page, IDC_SVC_STOP);
        // The state shown comes from the machine, not from the button pressed, so a refused stop
        // leaves it at "Running".
        EXPECT_EQ("Running", Field(page, IDC_SVC_STATE));
    });
    EXPECT_THAT(BoxTexts(), ElementsAre("Unable to stop Spooler on ALPHA:\nFailed to control because\nthe requested "
                                        "control is not valid for this service"));
}

// The left tree follows what Spooler needs, the right one who needs Spooler. A branch is read when
// it is expanded, which the order of the opened services shows further down.
TEST_F(ServiceSheetTest, DependenciesBothWaysOpenOneLevelFurther) {
    WithSheet("Spooler", [&](HWND sheet) {
        HWND page = ShowPage(sheet, 2);
        HWND dependsOn = ::GetDlgItem(page, IDC_SVC_DEPENDS_ON), dependents = ::GetDlgItem(page, IDC_SVC_DEPENDENTS);
        // A service is shown as its display name with its name in brackets. A "+" entry is a
        // load-order group and loses the sign. Messenger in the next line appears once, because
        // both of its names are the same.
        EXPECT_THAT(TreeLines(dependsOn), ElementsAre("Remote Procedure Call (RpcSs)", "PrintGroup (load-order group)"));
        EXPECT_THAT(TreeLines(dependents), ElementsAre("Fax Service (Fax)", "Messenger"));
        // The first root item is RpcSs. Expanding it opens RpcSs again for its dependencies and
        // then tries Dcom for a display name, hence the last RpcSs entry and the Dcom entry in the
        // list of opens.
        HTREEITEM rpc = reinterpret_cast<HTREEITEM>(::SendMessageA(dependsOn, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        ::SendMessageA(dependsOn, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(rpc));
        EXPECT_THAT(TreeLines(dependsOn), ElementsAre("Remote Procedure Call (RpcSs)", "  Dcom", "PrintGroup (load-order group)"));
        // Nothing depends on Fax, and expanding it has to say so with a line of its own rather
        // than show an empty branch.
        HTREEITEM fax = reinterpret_cast<HTREEITEM>(::SendMessageA(dependents, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        ::SendMessageA(dependents, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(fax));
        EXPECT_THAT(TreeLines(dependents), ElementsAre("Fax Service (Fax)", "  <No Dependencies>", "Messenger"));
    });
    // The dependents are asked for in every state. Fax is stopped, and a query for active services
    // alone would leave it out.
    EXPECT_THAT(Details("EnumDependentServicesW"), Contains(::testing::StartsWith(std::to_string(SERVICE_STATE_ALL))));
    // Each service opened with the one right its read needs: the rights compared whole.
    EXPECT_THAT(Opens(), ElementsAre("Spooler " + kQuery, "RpcSs " + kQueryConfig, "Spooler " + kDependents,
                                     "RpcSs " + kQueryConfig, "Dcom " + kQueryConfig, "Fax " + kDependents));
    WithSheet("Fax", [&](HWND sheet) {
        HWND page = ShowPage(sheet, 2);
        EXPECT_THAT(TreeLines(::GetDlgItem(page, IDC_SVC_DEPENDENTS)), ElementsAre("<No Dependencies>"));
    });
    // Without this one right the sheet still opens. The failure is shown as a line in the tree it
    // concerns, not as a message box that blocks the rest.
    Service("Spooler").grantedAccess = SERVICE_ALL_ACCESS & ~SERVICE_ENUMERATE_DEPENDENTS;
    WithSheet("Spooler", [&](HWND sheet) {
        HWND page = ShowPage(sheet, 2);
        EXPECT_THAT(TreeLines(::GetDlgItem(page, IDC_SVC_DEPENDENTS)), ElementsAre("Cannot be read: Access is denied."));
    });
    EXPECT_TRUE(net.OpenResources().empty());
}

// Covers the plain round trip: two stored actions and a command line are shown in fields, edited,
// and joined again into one write.
TEST_F(ServiceSheetTest, RecoveryPageReadsAndWritesTheFailureActions) {
    WithSheet("Spooler", [&](HWND sheet) {
        HWND page = ShowPage(sheet, 3);
        EXPECT_EQ("Restart the Service", Field(page, IDC_SVC_FIRST));
        EXPECT_EQ("Run a Program", Field(page, IDC_SVC_SECOND));
        EXPECT_EQ("Run a Program", Field(page, IDC_SVC_LATER)) << "the manager repeats its last action";
        EXPECT_EQ("2", Field(page, IDC_SVC_RESET_DAYS));
        EXPECT_EQ("2", Field(page, IDC_SVC_RESTART_MINUTES));
        // The quotes around the path belong to the stored command line and not to the field.
        EXPECT_EQ("C:\\Program Files\\notify.exe", Field(page, IDC_SVC_PROGRAM));
        EXPECT_EQ("/s Spooler", Field(page, IDC_SVC_PARAMETERS));
        Choose(page, IDC_SVC_LATER, "Restart the Computer");
        Type(page, IDC_SVC_RESET_DAYS, "1");
        Type(page, IDC_SVC_PARAMETERS, "/s Spooler /q");
        Press(sheet, PSBTN_OK);
    });
    // Level 2 is the failure actions. One day becomes 86400 seconds, the edited program is quoted
    // again, and the pairs are type/delay: 1 restarts the service, 3 runs a command, 2 restarts
    // the computer. All carry the 2 minutes shown as the delay.
    EXPECT_THAT(Writes(), ElementsAre("ChangeServiceConfig2W 2 reset 86400 command \"C:\\Program Files\\notify.exe\" /s Spooler /q "
                                      "actions 1/120000 3/120000 2/120000"));
    EXPECT_THAT(Opens(), Contains("Spooler " + std::to_string(SERVICE_CHANGE_CONFIG | SERVICE_START)))
        << "restart actions need the right to start the service";
    EXPECT_EQ(86400u, Service("Spooler").config.resetPeriod);
    // The machine had two actions. Choosing something else for later failures makes the third slot
    // an action of its own.
    ASSERT_EQ(3u, Service("Spooler").config.actions.size());
    EXPECT_EQ(SC_ACTION_REBOOT, Service("Spooler").config.actions[2].Type);
    EXPECT_TRUE(net.messageBoxes.empty());
}

// What the Recovery page shows is what the machine has: the manager's last action stands for
// every later failure, a fail count that is never reset says so, and periods and delays that
// are no whole number of days or minutes show exactly.
TEST_F(ServiceSheetTest, RecoveryShowsWhatTheMachineHas) {
    // `shown` lists the page's five fields in the order in which the check below reads them, so
    // the two lists have to be kept in step.
    struct Case {
        const char* what;
        DWORD reset;
        std::vector<SC_ACTION> actions;
        std::vector<std::string> shown;  // first, second, later, reset, delay
    };
    // Periods and delays fall back to seconds when they do not divide evenly: 3600 is no whole day
    // and shows "3600 s", 1500 ms shows "1.5 s". An action that does nothing has no say in the
    // delay, so {none, 0} before {reboot, 30000} shows "30 s"; without any action the field shows
    // "1". Of four actions, the third slot shows the third and not the last.
    const Case cases[] = {
        {"one action, never reset", INFINITE, {{SC_ACTION_RESTART, 60000}},
         {"Restart the Service", "Restart the Service", "Restart the Service", "never", "1"}},
        {"no action", 0, {}, {"Take No Action", "Take No Action", "Take No Action", "0", "1"}},
        {"an hour, half a minute", 3600, {{SC_ACTION_NONE, 0}, {SC_ACTION_REBOOT, 30000}},
         {"Take No Action", "Restart the Computer", "Restart the Computer", "3600 s", "30 s"}},
        {"a day and a second, a second and a half", 86401, {{SC_ACTION_RESTART, 1500}},
         {"Restart the Service", "Restart the Service", "Restart the Service", "86401 s", "1.5 s"}},
        {"more than three", 2 * 86400,
         {{SC_ACTION_RESTART, 60000}, {SC_ACTION_REBOOT, 300000}, {SC_ACTION_NONE, 0}, {SC_ACTION_RESTART, 60000}},
         {"Restart the Service", "Restart the Computer", "Take No Action", "2", "1"}},
    };
    for (const Case& c : cases) {
        Service("Spooler").config.resetPeriod = c.reset;
        Service("Spooler").config.actions = c.actions;
        WithSheet("Spooler", [&](HWND sheet) {
            HWND page = ShowPage(sheet, 3);
            EXPECT_THAT((std::vector<std::string>{Field(page, IDC_SVC_FIRST), Field(page, IDC_SVC_SECOND),
                                                  Field(page, IDC_SVC_LATER), Field(page, IDC_SVC_RESET_DAYS),
                                                  Field(page, IDC_SVC_RESTART_MINUTES)}),
                        ::testing::ElementsAreArray(c.shown))
                << c.what;
            // OK without an edit. A value that shows in another form, such as "86401 s", must not
            // be taken for a change when the fields are compared.
            Press(sheet, PSBTN_OK);
        });
        EXPECT_TRUE(Writes().empty()) << c.what << ": nothing was edited";
    }
}

// An edit writes what the user changed and keeps the rest bit by bit as the machine had it:
// every action beyond the third, every delay, the command and the reboot message.
TEST_F(ServiceSheetTest, RecoveryWritesBackWhatTheUserDidNotEdit) {
    // More actions than the page has slots, with five different delays, so an action that is
    // dropped, moved or given another's delay shows up in the comparison.
    const std::vector<SC_ACTION> kActions = {{SC_ACTION_RESTART, 30000},
                                            {SC_ACTION_RESTART, 300000},
                                            {SC_ACTION_RUN_COMMAND, 120500},
                                            {SC_ACTION_RESTART, 60000},
                                            {SC_ACTION_NONE, 0}};
    const std::wstring kCommand = L"notify.exe  /failed";  // two spaces: not what the fields would join
    struct Case {
        const char* what;
        std::function<void(HWND)> edit;
        DWORD reset;                     // what the machine has afterwards
        std::vector<SC_ACTION> actions;  // likewise
        // The rights the write has to ask for; 0 marks the case in which no write is expected at
        // all.
        DWORD rights;
    };
    // Starting the service has to be permitted as long as any written action restarts it. Each
    // edited list below still contains one, even where the first failure is set to do nothing.
    const DWORD kRestartRights = SERVICE_CHANGE_CONFIG | SERVICE_START;
    // The expected lists follow one rule per field. "2" minutes gives 120000 to each action that
    // does something and leaves the idle one at 0. A choice for later failures replaces the third
    // and fourth actions and leaves the fifth, which does nothing already.
    const Case cases[] = {
        {"the reset period alone", [&](HWND page) { Type(page, IDC_SVC_RESET_DAYS, "3"); }, 3 * 86400, kActions,
         kRestartRights},
        {"the delay alone: every action that does something",
         [&](HWND page) { Type(page, IDC_SVC_RESTART_MINUTES, "2"); }, INFINITE,
         {{SC_ACTION_RESTART, 120000},
          {SC_ACTION_RESTART, 120000},
          {SC_ACTION_RUN_COMMAND, 120000},
          {SC_ACTION_RESTART, 120000},
          {SC_ACTION_NONE, 0}},
         kRestartRights},
        {"the first failure alone", [&](HWND page) { Choose(page, IDC_SVC_FIRST, "Take No Action"); }, INFINITE,
         {{SC_ACTION_NONE, 0}, kActions[1], kActions[2], kActions[3], kActions[4]}, kRestartRights},
        {"later failures: every one from the third on",
         [&](HWND page) { Choose(page, IDC_SVC_LATER, "Take No Action"); }, INFINITE,
         {kActions[0], kActions[1], {SC_ACTION_NONE, 0}, {SC_ACTION_NONE, 0}, kActions[4]}, kRestartRights},
        {"typed and typed back",
         [&](HWND page) {
             Type(page, IDC_SVC_RESET_DAYS, "5");
             Type(page, IDC_SVC_RESET_DAYS, "never");
         },
         INFINITE, kActions, 0},
    };
    for (const Case& c : cases) {
        // Set anew for each case, because the case before has written to the same service. The
        // reference stays good throughout the loop: no service is added or removed here.
        sim::ServiceConfig& config = Service("Spooler").config;
        config.resetPeriod = INFINITE;
        config.actions = kActions;
        config.command = kCommand;
        config.rebootMessage = L"Restarting";
        net.ClearRecords();
        WithSheet("Spooler", [&](HWND sheet) {
            HWND page = ShowPage(sheet, 3);
            c.edit(page);
            Press(sheet, PSBTN_OK);
        });
        EXPECT_FALSE(leftOpen) << c.what;
        EXPECT_EQ(c.reset, config.resetPeriod) << c.what;
        ASSERT_EQ(c.actions.size(), config.actions.size()) << c.what;
        for (size_t i = 0; i < c.actions.size(); ++i) {
            EXPECT_EQ(c.actions[i].Type, config.actions[i].Type) << c.what << ", action " << i;
            EXPECT_EQ(c.actions[i].Delay, config.actions[i].Delay) << c.what << ", action " << i;
        }
        // The stored double space has to survive. Joining the two fields again would leave one
        // space, so an unedited command must not be rebuilt.
        EXPECT_EQ(kCommand, config.command) << c.what;
        EXPECT_EQ(L"Restarting", config.rebootMessage) << c.what;
        if (c.rights == 0) {
            EXPECT_TRUE(Writes().empty()) << c.what;
        } else {
            ASSERT_EQ(1u, Writes().size()) << c.what;
            // "(none)" is a null command, which tells the manager to keep the one it has. An empty
            // string would erase it.
            EXPECT_NE(std::string::npos, Writes()[0].find(" command (none) ")) << c.what << ": the command is not written";
            EXPECT_THAT(Opens(), Contains("Spooler " + std::to_string(c.rights))) << c.what;
        }
        // The shutdown privilege is needed for actions that restart the computer. None of these
        // lists has one, so the program's token must not be touched.
        EXPECT_EQ(0, net.CallCount("OpenProcessToken")) << c.what << ": no computer restart, no privilege";
    }
}

// A failure action that restarts the computer is written with the shutdown privilege enabled
// in the program's token for that one call, and the token is put back as it was.
TEST_F(ServiceSheetTest, RestartingTheComputerIsWrittenWithTheShutdownPrivilege) {
    const std::vector<std::string> kCalls = {"OpenProcessToken", "LookupPrivilegeValueA", "AdjustTokenPrivileges",
                                             "ChangeServiceConfig2W", "CloseHandle"};
    // Keeps just the calls that deal with the token and the write itself, in the order made, so
    // the test can check that the write falls between enabling and restoring.
    auto tokenCalls = [&] {
        std::vector<std::string> lines;
        for (const sim::Call& call : net.calls) {
            if (std::find(kCalls.begin(), kCalls.end(), call.name) != kCalls.end()) lines.push_back(call.name + " " + call.detail);
        }
        return lines;
    };
    WithSheet("Spooler", [&](HWND sheet) {
        HWND page = ShowPage(sheet, 3);
        Choose(page, IDC_SVC_FIRST, "Restart the Computer");
        net.ClearRecords();
        Press(sheet, PSBTN_APPLYNOW);
        EXPECT_EQ("Restart the Computer", Field(page, IDC_SVC_FIRST)) << "as the machine now reports";
    });
    // In order: open the token, look the privilege up, enable it while asking for its previous
    // state, write, restore, close. The handle comes last because restoring still needs it.
    // Editing the first slot also turns the third, which repeated the second, into an action of
    // its own, hence three pairs.
    EXPECT_THAT(tokenCalls(),
                ElementsAre("OpenProcessToken " + std::to_string(TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY),
                            "LookupPrivilegeValueA (local) SeShutdownPrivilege", "AdjustTokenPrivileges 1 2 previous",
                            "ChangeServiceConfig2W 2 reset 172800 command (none) actions 2/120000 3/120000 3/120000",
                            "AdjustTokenPrivileges 1 0 no-previous", "CloseHandle "));
    EXPECT_TRUE(net.enabledPrivileges.empty()) << "put back as it was";
    EXPECT_EQ(SC_ACTION_REBOOT, Service("Spooler").config.actions[0].Type);
    EXPECT_TRUE(net.messageBoxes.empty());

    // Enabled already: it stays so, and nothing is put back.
    net.enabledPrivileges = {sim::Network::kShutdownPrivilege};
    net.ClearRecords();
    WithSheet("Spooler", [&](HWND sheet) {
        // The service still has the computer restart written above, so changing nothing but the
        // period writes that action again and needs the privilege again.
        Type(ShowPage(sheet, 3), IDC_SVC_RESET_DAYS, "4");
        Press(sheet, PSBTN_OK);
    });
    // One call, the one that enables. Its report of the previous state says the privilege was on
    // already, so there is nothing to restore.
    EXPECT_EQ(1, net.CallCount("AdjustTokenPrivileges"));
    EXPECT_THAT(net.enabledPrivileges, ElementsAre(sim::Network::kShutdownPrivilege));
    EXPECT_EQ(4u * 86400, Service("Spooler").config.resetPeriod);

    // A token without the privilege: the manager refuses, and everything typed stays.
    net.enabledPrivileges.clear();
    // The actions on the machine still include the computer restart, so editing the period alone
    // is enough to meet the refusal.
    net.privilegeNotHeld = true;
    net.ClearRecords();
    WithSheet("Spooler", [&](HWND sheet) {
        HWND page = ShowPage(sheet, 3);
        Type(page, IDC_SVC_RESET_DAYS, "9");
        Press(sheet, PSBTN_OK);
        EXPECT_EQ("9", Field(page, IDC_SVC_RESET_DAYS));
    });
    EXPECT_TRUE(leftOpen);
    EXPECT_THAT(BoxTexts(),
                ElementsAre("Unable to apply the changes to Spooler on ALPHA:\nA required privilege is not held by the client."));
    // The period is still the four days from the step before, so the refused nine days were not
    // stored.
    EXPECT_EQ(4u * 86400, Service("Spooler").config.resetPeriod);
    EXPECT_TRUE(net.OpenResources().empty());
}

// The simulated manager refuses a computer restart to a caller whose token lacks the privilege.
TEST_F(ServiceSheetTest, TheManagerWantsTheShutdownPrivilegeForAComputerRestart) {
    // Calls the simulation directly and without the sheet, to show that the refusals the test
    // above relies on come from the simulated manager.
    CallTheNetworkFromTheTest();
    SC_HANDLE manager = net.OpenSCManagerW(L"\\\\ALPHA", nullptr, SC_MANAGER_CONNECT);
    SC_HANDLE service = net.OpenServiceW(manager, L"Fax", SERVICE_CHANGE_CONFIG);
    SC_ACTION reboot{SC_ACTION_REBOOT, 0};
    // A reset period of 0, null for message and command, and one action. The structure points at
    // `reboot`, which has to stay alive for both calls.
    SERVICE_FAILURE_ACTIONSW info{0, nullptr, nullptr, 1, &reboot};
    EXPECT_FALSE(net.ChangeServiceConfig2W(service, SERVICE_CONFIG_FAILURE_ACTIONS, &info));
    EXPECT_EQ(static_cast<DWORD>(ERROR_PRIVILEGE_NOT_HELD), net.GetLastError());
    // The refused call must leave the stored actions untouched, and not merely report an error.
    EXPECT_TRUE(Service("Fax").config.actions.empty());
    net.enabledPrivileges = {sim::Network::kShutdownPrivilege};
    EXPECT_TRUE(net.ChangeServiceConfig2W(service, SERVICE_CONFIG_FAILURE_ACTIONS, &info));
    EXPECT_EQ(1u, Service("Fax").config.actions.size());
    net.CloseServiceHandle(service);
    net.CloseServiceHandle(manager);
}

TEST_F(ServiceSheetTest, RecoveryChecksItsFieldsAndSaysWhenItCannotBeRead) {
    // The upper limits are the largest whole numbers whose product still fits 32 bits: 49710 *
    // 86400 = 4294944000 seconds, while 49711 days would pass 4294967295; 71582 * 60000 =
    // 4294920000 milliseconds, while 71583 minutes would not fit. The empty program is refused
    // because two slots run one.
    const struct {
        int field;
        const char* text;
        const char* message;
    } cases[] = {
        {IDC_SVC_RESET_DAYS, "", "Reset fail count after: enter a number of days from 0 to 49710."},
        {IDC_SVC_RESET_DAYS, "49711", "Reset fail count after: enter a number of days from 0 to 49710."},
        {IDC_SVC_RESTART_MINUTES, "99999", "Restart service after: enter a number of minutes from 0 to 71582."},
        {IDC_SVC_PROGRAM, "", "Program: enter the program to run on a failure."},
    };
    for (const auto& c : cases) {
        net.ClearRecords();
        WithSheet("Spooler", [&](HWND sheet) {
            HWND page = ShowPage(sheet, 3);
            Type(page, c.field, c.text);
            Press(sheet, PSBTN_OK);
            // The focus goes to the field named in the message, so the user can correct it at
            // once.
            EXPECT_EQ(::GetDlgItem(page, c.field), ::GetFocus()) << c.message;
        });
        EXPECT_TRUE(leftOpen);
        EXPECT_THAT(BoxTexts(), ElementsAre(c.message));
        EXPECT_TRUE(Writes().empty());
    }
    // A machine without the second configuration call has neither failure actions nor a
    // description to offer. The recovery fields are then disabled under a note, and the
    // description is empty and read-only, so neither can be edited into a write that must fail.
    net.Find("ALPHA")->hasConfig2 = false;
    WithSheet("Spooler", [&](HWND sheet) {
        HWND page = ShowPage(sheet, 3);
        EXPECT_EQ("The recovery settings of this service cannot be read from this computer.", Field(page, IDC_SVC_RECOVERY_NOTE));
        EXPECT_FALSE(Enabled(page, IDC_SVC_FIRST));
        HWND general = ShowPage(sheet, 0);
        EXPECT_EQ("", Field(general, IDC_SVC_DESCRIPTION));
        EXPECT_TRUE(::GetWindowLongPtrA(::GetDlgItem(general, IDC_SVC_DESCRIPTION), GWL_STYLE) & ES_READONLY);
    });
}

// A password typed on the Log On page: written, never read back, never logged, and kept by
// nothing once the sheet is closed (a copy that lives on, in the program or in the simulated
// manager, would be found in memory).
// A freed heap block loses its first bytes to the heap's own links: the search looks for the
// password's second half.
constexpr char kPassword[] = "Zq7-unusual-Passw0rd-and-its-tail-7Hq2Lp9Z";
// The text is 42 characters long, so an offset of 21 leaves exactly its second half. Keep the two
// in step when the text changes.
constexpr const char* kPasswordTail = kPassword + 21;

// Whether the process's memory holds the bytes anywhere but at `pattern` itself.
bool MemoryHoldsBytes(const char* pattern, size_t n) {
    MEMORY_BASIC_INFORMATION info{};
    // Steps from region to region by adding each region's size to its base. The walk ends when
    // VirtualQuery has nothing more to report and returns something other than the structure's
    // size.
    for (const char* p = nullptr; ::VirtualQuery(p, &info, sizeof info) == sizeof info;
         p = static_cast<const char*>(info.BaseAddress) + info.RegionSize) {
        // Private committed memory covers heaps and stacks. The program's image is left out, and
        // with it the literal itself, which would otherwise be found each time. Guard and
        // no-access pages are skipped because reading them would fault.
        bool readable = info.State == MEM_COMMIT && info.Type == MEM_PRIVATE && !(info.Protect & (PAGE_GUARD | PAGE_NOACCESS)) &&
                        (info.Protect & (PAGE_READWRITE | PAGE_READONLY | PAGE_EXECUTE_READWRITE));
        if (!readable) continue;
        const char* begin = static_cast<const char*>(info.BaseAddress);
        const char* end = begin + info.RegionSize;
        // The bound is on the end of the match, so memcmp does not read beyond the region, which
        // may be followed by memory that cannot be read.
        for (const char* q = begin; q + n <= end; ++q) {
            // Comparing one byte first keeps the scan of the whole process quick. The last
            // condition leaves out the pattern's own bytes, which matters for the wide copy made
            // below, since that lies on the heap.
            if (*q == pattern[0] && std::memcmp(q, pattern, n) == 0 && q != pattern) return true;
        }
    }
    return false;
}

// Whether the text is held anywhere, narrow or wide: the controls and the calls hold it wide.
bool MemoryHolds(const char* pattern) {
    // Widens unit by unit, which is right for plain ASCII text like the one searched for here.
    std::wstring wide(pattern, pattern + std::strlen(pattern));
    return MemoryHoldsBytes(pattern, std::strlen(pattern)) ||
           MemoryHoldsBytes(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t));
}

// First a confirmation that differs, which must stop everything, then a matching one. The search
// through memory comes last, when the sheet and its controls are gone.
TEST_F(ServiceSheetTest, LogOnWritesTheAccountAndLeavesThePasswordNowhere) {
    WithSheet("Spooler", [&](HWND sheet) {
        HWND page = ShowPage(sheet, 1);
        // The service starts out as the local system, which has no password: the fields are shown
        // but disabled until an account is chosen.
        EXPECT_TRUE(::IsDlgButtonChecked(page, IDC_SVC_LOCALSYSTEM));
        EXPECT_FALSE(Enabled(page, IDC_SVC_PASSWORD));
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(page, IDC_SVC_PASSWORD)));
        Click(page, IDC_SVC_THISACCOUNT);
        EXPECT_TRUE(Enabled(page, IDC_SVC_PASSWORD));
        // Interaction with the desktop goes with the local system account, so choosing another
        // account switches the option off.
        EXPECT_FALSE(Enabled(page, IDC_SVC_INTERACT));
        Type(page, IDC_SVC_ACCOUNT, ".\\printer");
        Type(page, IDC_SVC_PASSWORD, kPassword);
        Type(page, IDC_SVC_CONFIRM, "different");
        Press(sheet, PSBTN_APPLYNOW);
        // The second field gets the focus, as that is the one that differs, and the check comes
        // before any call to the machine.
        EXPECT_EQ(::GetDlgItem(page, IDC_SVC_CONFIRM), ::GetFocus());
        EXPECT_TRUE(Writes().empty());
        Type(page, IDC_SVC_CONFIRM, kPassword);
        Press(sheet, PSBTN_APPLYNOW);
        EXPECT_EQ("", Field(page, IDC_SVC_PASSWORD)) << "never read back";
        EXPECT_EQ("", Field(page, IDC_SVC_CONFIRM));
        EXPECT_EQ(".\\printer", Field(page, IDC_SVC_ACCOUNT));
    });
    EXPECT_THAT(BoxTexts(), ElementsAre("Confirm password: the password and its confirmation differ.",
                                        "The account .\\printer has been granted the Log On As A Service right."));
    // The record holds "(password)" in place of the text, so the test sees that a password was
    // passed without the record keeping it.
    EXPECT_THAT(Writes(), ElementsAre("ChangeServiceConfigW - - - (none) (none) (none) .\\printer (password) (none)"));
    EXPECT_EQ(L".\\printer", Service("Spooler").config.account);
    // The test's own wide copy of the password is wiped, so that the search finds only the program's.
    std::wstring typed(kPassword, kPassword + std::strlen(kPassword));
    // Taken before the wipe, since `typed` is all zeros afterwards. The simulated manager stores
    // this print too, so the two can be compared without either side keeping the text.
    const uint64_t typedPrint = sim::Network::PasswordPrint(typed.c_str());
    ::SecureZeroMemory(&typed[0], typed.size() * sizeof(wchar_t));
    EXPECT_EQ(typedPrint, Service("Spooler").config.passwordPrint);
    for (const sim::Call& call : net.calls) EXPECT_EQ(std::string::npos, call.detail.find(kPassword)) << call.name;
    EXPECT_FALSE(MemoryHolds(kPasswordTail));
}

// The password fields take what the manager takes, 256 characters, and say so when given
// more; a longer text set into them is refused, never cut.
TEST_F(ServiceSheetTest, LogOnPasswordsTakeWhatTheManagerTakes) {
    // The findings are collected while the sheet is open and checked once it has closed.
    std::vector<LRESULT> limits;
    std::vector<std::string> pasted;
    size_t kept = 0;
    bool focused = false;
    WithSheet("Spooler", [&](HWND sheet) {
        HWND page = ShowPage(sheet, 1);
        for (int id : {IDC_SVC_PASSWORD, IDC_SVC_CONFIRM}) limits.push_back(::SendDlgItemMessageA(page, id, EM_GETLIMITTEXT, 0, 0));
        Click(page, IDC_SVC_THISACCOUNT);
        Type(page, IDC_SVC_ACCOUNT, "OFFICE\\printer");
        const std::string longer(300, 'p');
        // Goes in as typing would, so the edit itself stops at its limit: 256 of the 300
        // characters stay, and the first message appears.
        Type(page, IDC_SVC_PASSWORD, longer.c_str());
        pasted = BoxTexts();
        kept = Field(page, IDC_SVC_PASSWORD).size();
        ::SetDlgItemTextA(page, IDC_SVC_PASSWORD, longer.c_str());
        ::SetDlgItemTextA(page, IDC_SVC_CONFIRM, longer.c_str());
        // The two fields were just filled by setting their window text, which the edit's limit
        // does not restrain. Both now hold 300 characters, so Apply has to measure the length
        // itself; the texts agree, so the confirmation check would not catch it.
        Press(sheet, PSBTN_APPLYNOW);
        focused = ::GetFocus() == ::GetDlgItem(page, IDC_SVC_PASSWORD);
    });
    EXPECT_THAT(limits, ElementsAre(256, 256));
    EXPECT_THAT(pasted, ElementsAre("Password: a password can be at most 256 characters long."));
    EXPECT_EQ(256u, kept);
    // One message from the typing and one from Apply: the record was not cleared in between.
    EXPECT_THAT(BoxTexts(), ElementsAre("Password: a password can be at most 256 characters long.",
                                        "Password: a password can be at most 256 characters long."));
    EXPECT_TRUE(focused);
    EXPECT_TRUE(Writes().empty());
}

// The buffer a password is read into is zeroed when it goes, and an edit that held one is
// overwritten before it is emptied.
TEST(SecretText, IsWipedWhenItGoes) {
    HWND edit = ::CreateWindowA("EDIT", kPassword, WS_POPUP | ES_PASSWORD, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
    // The object is built in a buffer the test owns, so its bytes can still be read once it has
    // been destroyed. The buffer needs the class's alignment for that.
    alignas(CSecretText) unsigned char storage[sizeof(CSecretText)];
    // Filled with a value other than zero, so that a byte which neither the constructor nor the
    // wipe touches shows up in the comparison below.
    std::memset(storage, 0xCC, sizeof storage);
    auto* secret = new (storage) CSecretText;
    secret->Read(edit);
    EXPECT_EQ(std::wstring(kPassword, kPassword + std::strlen(kPassword)), secret->c_str());
    // Destroyed by an explicit call, since the storage belongs to the array and there is nothing
    // to free.
    secret->~CSecretText();
    const unsigned char zeros[sizeof storage] = {};
    // Compares the whole object, padding included, so a member added later that is not wiped as
    // well will fail here.
    EXPECT_EQ(0, std::memcmp(storage, zeros, sizeof storage));
    secret_field::Wipe(edit);
    EXPECT_EQ(0, ::GetWindowTextLengthA(edit));
    ::DestroyWindow(edit);
}

// The way back from a named account, then the same sheet reopened to see that both settings are
// read again, and last an account without a name.
TEST_F(ServiceSheetTest, LogOnBackToLocalSystemWithTheDesktop) {
    Service(L"Spooler").config.account = L"OFFICE\\printer";
    WithSheet("Spooler", [&](HWND sheet) {
        HWND page = ShowPage(sheet, 1);
        EXPECT_TRUE(::IsDlgButtonChecked(page, IDC_SVC_THISACCOUNT));
        EXPECT_EQ("OFFICE\\printer", Field(page, IDC_SVC_ACCOUNT));
        EXPECT_EQ("", Field(page, IDC_SVC_PASSWORD));
        Click(page, IDC_SVC_LOCALSYSTEM);
        // Has to follow the click before it: the option is disabled while another account is
        // chosen.
        Click(page, IDC_SVC_INTERACT);
        Press(sheet, PSBTN_OK);
    });
    // 272 is 16 for a process of its own plus 256 for the interactive flag. The flag is part of
    // the service type, so the type is written along with the account.
    EXPECT_THAT(Writes(), ElementsAre("ChangeServiceConfigW 272 - - (none) (none) (none) LocalSystem (password) (none)"));
    EXPECT_EQ(L"LocalSystem", Service("Spooler").config.account);
    EXPECT_EQ(static_cast<DWORD>(SERVICE_WIN32_OWN_PROCESS | SERVICE_INTERACTIVE_PROCESS), Service("Spooler").config.type);
    WithSheet("Spooler", [&](HWND sheet) {
        HWND page = ShowPage(sheet, 1);
        EXPECT_TRUE(::IsDlgButtonChecked(page, IDC_SVC_LOCALSYSTEM));
        EXPECT_TRUE(::IsDlgButtonChecked(page, IDC_SVC_INTERACT)) << "the machine reports it interactive";
    });
    // An account needs its name.
    WithSheet("Spooler", [&](HWND sheet) {
        HWND page = ShowPage(sheet, 1);
        Click(page, IDC_SVC_THISACCOUNT);
        Press(sheet, PSBTN_OK);
        EXPECT_EQ(::GetDlgItem(page, IDC_SVC_ACCOUNT), ::GetFocus());
    });
    // Takes the last message, as the record runs over all three sheets of this test.
    EXPECT_EQ("Account: enter the account the service logs on as.", BoxTexts().back());
}

// An account chosen for a service is granted the right to log on as a service on the service's
// machine, as the system's manager grants it: without it the service would not start (1069).
TEST_F(ServiceSheetTest, LogOnGrantsTheAccountTheRightToLogOnAsAService) {
    // Finding "Lsa" at position 0 with rfind is a test for a prefix. The calls are kept in order,
    // because releasing memory and closing the policy have to come last.
    auto lsaCalls = [&] {
        std::vector<std::string> lines;
        for (const sim::Call& call : net.calls) {
            if (call.name.rfind("Lsa", 0) == 0) lines.push_back(call.name + " " + call.detail);
        }
        return lines;
    };
    // Runs one complete account change and leaves its calls and messages in the record for the
    // caller, which is why the record is cleared at the start and not at the end.
    auto logOnAs = [&](const char* account) {
        net.ClearRecords();
        WithSheet("Fax", [&](HWND sheet) {
            HWND page = ShowPage(sheet, 1);
            Click(page, IDC_SVC_THISACCOUNT);
            Type(page, IDC_SVC_ACCOUNT, account);
            Type(page, IDC_SVC_PASSWORD, "pw");
            Type(page, IDC_SVC_CONFIRM, "pw");
            Press(sheet, PSBTN_OK);
        });
        EXPECT_FALSE(leftOpen) << account << ": the account is written whatever the grant met";
        EXPECT_EQ(account, U8(Service("Fax").config.account));
    };
    // Without the right the manager cannot start it.
    Service("Fax").config.account = L".\\printer";
    CallTheNetworkFromTheTest();  // the test's own handle, to start the service with
    SC_HANDLE manager = net.OpenSCManagerW(L"\\\\ALPHA", nullptr, SC_MANAGER_CONNECT);
    SC_HANDLE fax = net.OpenServiceW(manager, L"Fax", SERVICE_START);
    // The handle was opened without trouble; the missing right shows when the service is started.
    // The same handle is used again after the grant.
    EXPECT_FALSE(net.StartServiceA(fax, 0, nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_SERVICE_LOGON_FAILED), net.GetLastError());

    // The account is already this one, so its text does not change. The typed password is what
    // makes this a write, and the grant follows it.
    logOnAs(".\\printer");
    // The ".\\" is taken off for the lookup, and the answer names the account with its machine.
    // Two blocks are freed, the domains and the identifiers the lookup returned, and then the
    // policy handle is closed.
    EXPECT_THAT(lsaCalls(), ElementsAre("LsaOpenPolicy \\\\ALPHA " + std::to_string(POLICY_LOOKUP_NAMES | POLICY_CREATE_ACCOUNT),
                                        "LsaLookupNames2 0 printer", "LsaAddAccountRights ALPHA\\printer SeServiceLogonRight",
                                        "LsaFreeMemory ", "LsaFreeMemory ", "LsaClose "));
    ASSERT_EQ(1u, net.messageBoxes.size());
    EXPECT_EQ("The account .\\printer has been granted the Log On As A Service right.", net.messageBoxes[0].text);
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONINFORMATION), net.messageBoxes[0].flags);
    EXPECT_THAT(net.Find("ALPHA")->rights[L"ALPHA\\printer"], ElementsAre(L"SeServiceLogonRight"));
    EXPECT_TRUE(net.StartServiceA(fax, 0, nullptr)) << "it starts now";
    net.CloseServiceHandle(fax);
    net.CloseServiceHandle(manager);

    // A refusal is told, after what was written.
    const struct {
        const char* account;
        std::function<void()> arrange;
        const char* text;
    } refusals[] = {
        {".\\printer", [&] { net.Find("ALPHA")->lsaAccess = POLICY_ALL_ACCESS & ~POLICY_CREATE_ACCOUNT; }, "Access is denied."},
        {"ALPHA\\nobody", [] {}, "No mapping between account names and security IDs was done."},
    };
    // The first case lacks the right to add an account to the policy, the second names an account
    // that does not exist. In both the account has been written by then, so the message has to
    // report a success and a failure together.
    for (const auto& r : refusals) {
        r.arrange();
        logOnAs(r.account);
        EXPECT_THAT(BoxTexts(), ElementsAre("The service now logs on as " + std::string(r.account) +
                                            ", but the account could not be granted the Log On As A Service right:\n" +
                                            r.text))
            << r.account;
        // Gives the policy its full access back, so the next case fails for its own reason.
        net.Find("ALPHA")->lsaAccess = POLICY_ALL_ACCESS;
    }

    // The manager's own accounts need no right.
    for (const char* own : {"NT AUTHORITY\\LocalService", "NT AUTHORITY\\NetworkService"}) {
        logOnAs(own);
        // For these built-in accounts not even the policy is opened, so there is no grant to
        // report and no message.
        EXPECT_TRUE(lsaCalls().empty()) << own;
        EXPECT_TRUE(net.messageBoxes.empty()) << own;
    }
    EXPECT_TRUE(net.OpenResources().empty());
}

// A field that cannot be typed in looks it: a read-only or disabled edit shows the face colour
// where the page's themed background would make it look like one to type in.
TEST_F(ServiceSheetTest, FieldsThatCannotBeTypedInLookIt) {
    // The colour most of the control shows.
    auto background = [&](HWND control) {
        // Counts the pixels by colour and takes the most frequent one. Text and border cover less
        // of an edit than its background does, so they do not decide the result.
        std::map<COLORREF, int> counts;
        // The pixels arrive with blue in the lowest byte, while a COLORREF has red there, so the
        // outer two are swapped: a pure red pixel 0x00FF0000 becomes 0x000000FF. Without the swap
        // a colour whose red and blue differ would not match GetSysColor.
        for (COLORREF pixel : Drawn(control)) ++counts[RGB(GetBValue(pixel), GetGValue(pixel), GetRValue(pixel))];
        auto most = counts.begin();
        for (auto it = counts.begin(); it != counts.end(); ++it) {
            if (it->second > most->second) most = it;
        }
        return most->first;
    };
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE), window = ::GetSysColor(COLOR_WINDOW);
    // If the current colour scheme gave both the same colour, the checks below could not tell the
    // two looks apart, so the test stops here.
    ASSERT_NE(face, window);
    std::vector<std::string> looks;
    // Notes each look as text, such as an identifier followed by "face", so a failure prints all
    // five results side by side instead of the first one alone.
    auto look = [&](HWND page, int id) {
        COLORREF c = background(::GetDlgItem(page, id));
        looks.push_back(std::to_string(id) + (c == face ? " face" : c == window ? " window" : " other"));
    };
    WithSheet("Spooler", [&](HWND sheet) {
        HWND general = ShowPage(sheet, 0);
        look(general, IDC_SVC_NAME);
        look(general, IDC_SVC_PATH);
        look(general, IDC_SVC_DISPLAY);
        HWND logOn = ShowPage(sheet, 1);
        look(logOn, IDC_SVC_ACCOUNT);
        Click(logOn, IDC_SVC_THISACCOUNT);
        // The same field a second time: grey under the local system account, white once an account
        // can be entered.
        look(logOn, IDC_SVC_ACCOUNT);
    });
    const std::string name = std::to_string(IDC_SVC_NAME), path = std::to_string(IDC_SVC_PATH),
                      display = std::to_string(IDC_SVC_DISPLAY), account = std::to_string(IDC_SVC_ACCOUNT);
    EXPECT_THAT(looks, ElementsAre(name + " face", path + " face", display + " window", account + " face",
                                   account + " window"));
}

// A label, and a unit such as "days", is grey exactly when its field is: on every page, in
// each state that turns fields off.
TEST_F(ServiceSheetTest, LabelsFollowTheirFields) {
    // Labels are found by their text, mnemonic sign included, because static controls often share
    // one identifier.
    auto labelOn = [](HWND page, const char* text) {
        for (HWND child = ::GetWindow(page, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            if (WindowText(child) == text) return ::IsWindowEnabled(child) != FALSE;
        }
        // A label that is not found is reported as a failure of its own. The false returned below
        // would otherwise satisfy an EXPECT_FALSE, and a renamed label would go unnoticed.
        ADD_FAILURE() << "no label " << text;
        return false;
    };
    std::vector<std::string> outOfStep;
    // Collects what is out of step over all pages and states, so the one comparison at the end
    // names every field concerned.
    auto check = [&](HWND page) {
        std::vector<std::string> found = FieldsOutOfStep(page);
        outOfStep.insert(outOfStep.end(), found.begin(), found.end());
    };
    WithSheet("Spooler", [&](HWND sheet) {
        HWND logOn = ShowPage(sheet, 1);
        check(logOn);
        EXPECT_FALSE(labelOn(logOn, "&Password:"));
        EXPECT_FALSE(labelOn(logOn, "C&onfirm password:"));
        Click(logOn, IDC_SVC_THISACCOUNT);
        check(logOn);
        EXPECT_TRUE(labelOn(logOn, "&Password:"));
        HWND recovery = ShowPage(sheet, 3);
        check(recovery);
        EXPECT_TRUE(labelOn(recovery, "Co&mmand line parameters:"));
        // The third slot repeats the machine's last action, a program: every slot must leave it.
        Choose(recovery, IDC_SVC_SECOND, "Take No Action");
        Choose(recovery, IDC_SVC_LATER, "Take No Action");
        check(recovery);
        // The first slot still restarts the service, so by now no slot runs a program, and the
        // program and its parameters have no use.
        EXPECT_FALSE(Enabled(recovery, IDC_SVC_PARAMETERS));
        EXPECT_FALSE(labelOn(recovery, "Co&mmand line parameters:"));
        EXPECT_FALSE(labelOn(recovery, "P&rogram:"));
        // One slot that runs a program is enough to bring the fields and their labels back,
        // whichever slot it is.
        Choose(recovery, IDC_SVC_FIRST, "Run a Program");
        check(recovery);
        EXPECT_TRUE(labelOn(recovery, "P&rogram:"));
    });
    Service("Fax").config.start = SERVICE_SYSTEM_START;
    // Together with the system start above, this turns off the start type on the first page and
    // everything on the recovery page in a single sheet.
    net.Find("ALPHA")->hasConfig2 = false;
    WithSheet("Fax", [&](HWND sheet) {
        HWND general = ShowPage(sheet, 0);
        check(general);
        EXPECT_FALSE(labelOn(general, "Start&up type:"));
        HWND recovery = ShowPage(sheet, 3);
        check(recovery);
        EXPECT_FALSE(labelOn(recovery, "Reset fail c&ount after:"));
        EXPECT_FALSE(labelOn(recovery, "days"));
        EXPECT_FALSE(labelOn(recovery, "minutes"));
    });
    // Matching against an empty list, rather than asking whether it is empty, makes a failure
    // print the entries.
    EXPECT_THAT(outOfStep, ElementsAre());
}

}  // namespace

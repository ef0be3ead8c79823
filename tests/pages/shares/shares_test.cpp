// The Shares page, its commands, the property sheet and its connections page.
#include "framework/error_text.h"
#include "pages/shares/share_manage.h"
#include "res/resource.h"
#include "pages/shares/share_ctrl.h"
#include "pages/shares/share_sheet.h"
#include "support/app_fixture.h"

using ::testing::ElementsAre;

namespace {

// Puts the Shares page in front of a simulated ALPHA whose shares each test can rewrite. A changed
// share list reaches the rows only after a new load, so tests assign Alpha().shares, call
// StartLoad and then Pump, which lets the load finish before the rows are read.
class SharesTest : public AppTest {
protected:
    void SetUp() override {
        // The network has to exist before ALPHA can be looked up in it, and ALPHA's shares have to
        // be set before StartOn, because the page reads them as it opens and the first tests look
        // at its rows without another load.
        BuildSmallNetwork(net);
        sim::Computer& alpha = *net.Find("ALPHA");
        // The order matters: "public" is at index 4, and later tests change its limit through
        // shares[4]. The trailing 5 is its maxUses; the other entries leave that at its default.
        // STYPE_DISKTREE is zero, so C$ and ADMIN$ with STYPE_SPECIAL alone are special disk
        // shares, while print$ is a plain disk share hidden only by its name.
        alpha.shares = {{L"C$", STYPE_SPECIAL, L"Default share", L"C:\\"},
                        {L"ADMIN$", STYPE_SPECIAL, L"Remote Admin", L"C:\\WINNT"},
                        {L"IPC$", STYPE_SPECIAL | STYPE_IPC, L"Remote IPC", L""},
                        {L"print$", STYPE_DISKTREE, L"Printer Drivers", L"C:\\DRIVERS"},
                        {L"public", STYPE_DISKTREE, L"Everyone", L"C:\\PUBLIC", 5},
                        {L"laser", STYPE_PRINTQ, L"Second floor", L""}};
        StartOn("Microsoft Windows Network/OFFICE/ALPHA", ID_PAGE_SHARES);
    }
    CShareCtrl& Page() { return Host().Shares(); }
    // Reads three columns per row, joined as "name | remark | type"; an empty remark or type
    // leaves its place blank, so the separators stay.
    std::vector<std::string> Rows() { return ListRows(Page().Handle(), 3); }
    // The AppTest:: qualification is needed: this one-argument member hides the base's
    // two-argument function of the same name, and an unqualified call would not find it.
    void SelectRow(const std::string& name) { AppTest::SelectRow(Page().Handle(), name); }
    void ClearSelection() { AppTest::ClearSelection(Page().Handle()); }
    sim::Computer& Alpha() { return *net.Find("ALPHA"); }
};

// Of the six shares, the four whose names end in a dollar sign are left out at first, which leaves
// "laser" and "public". The option brings all six back in name order, where "print$" comes before
// "public" because r precedes u.
TEST_F(SharesTest, HiddenSharesAreLeftOutUntilTheOptionIsOn) {
    EXPECT_THAT(Rows(), ElementsAre("laser | Second floor | Print queue", "public | Everyone | Disk drive"));
    // Image 5 marks the print queue and image 1 the disk share.
    EXPECT_EQ(5, RowImage(Page().Handle(), 0));
    EXPECT_EQ(1, RowImage(Page().Handle(), 1));
    Command(ID_SHOW_HIDDEN);
    EXPECT_THAT(Rows(), ElementsAre("ADMIN$ | Remote Admin | Administrative Share", "C$ | Default share | Administrative Share",
                                    "IPC$ | Remote IPC | Interprocess Communication (IPC)",
                                    "laser | Second floor | Print queue", "print$ | Printer Drivers | Disk drive",
                                    "public | Everyone | Disk drive"));
    // Row 2 is now IPC$, which has the same image as a disk share although its type text differs.
    EXPECT_EQ(1, RowImage(Page().Handle(), 2));
}

// The shares arrive unsorted and in mixed case. The expected order ignores case: an order by
// character code would put "Beta" and "Public" ahead of "alpha".
TEST_F(SharesTest, OutsideTheDetailsViewRowsKeepTheirTextOrderWhateverOrderTheyCome) {
    Command(ID_VIEW_LIST);
    Alpha().shares = {{L"Public", STYPE_DISKTREE}, {L"apps", STYPE_DISKTREE}, {L"zeta", STYPE_PRINTQ},
                      {L"Beta", STYPE_DISKTREE}, {L"alpha", STYPE_DISKTREE}};
    Page().StartLoad(netapi::Machine(L"\\\\ALPHA"), nullptr);
    Pump();
    EXPECT_THAT(Rows(), ElementsAre("alpha |  | Disk drive", "apps |  | Disk drive", "Beta |  | Disk drive",
                                    "Public |  | Disk drive", "zeta |  | Print queue"));
    EXPECT_EQ(5, RowImage(Page().Handle(), 4));
    EXPECT_TRUE(Page().Style() & LVS_SORTASCENDING);  // the list still keeps its text order
    // One record per row is alive after the second load, so the records of the two rows shown
    // before it were released.
    EXPECT_EQ(5, CListRecord::Alive());
}

// A share is hidden when its last character is a dollar sign, so "$" and "x$" are missing while
// "a$b" and "$x" are listed. The special bit alone does not hide a share either: "spq" has it and
// stays.
TEST_F(SharesTest, TypesAreComparedWholeAndDollarCountsOnlyLast) {
    Alpha().shares = {{L"$", STYPE_DISKTREE}, {L"x$", STYPE_DISKTREE}, {L"a$b", STYPE_DISKTREE},
                      {L"$x", STYPE_DEVICE}, {L"temp", STYPE_DISKTREE | STYPE_TEMPORARY},
                      {L"spq", STYPE_SPECIAL | STYPE_PRINTQ}};
    Page().StartLoad(netapi::Machine(L"\\\\ALPHA"), nullptr);
    Pump();
    // The type text of "temp" is empty because STYPE_DISKTREE with STYPE_TEMPORARY equals none of
    // the known types as a whole value; the extra bit is not masked off first.
    EXPECT_THAT(Rows(), ElementsAre("$x |  | Communication device", "a$b |  | Disk drive", "spq |  | Print queue",
                                    "temp |  | "));
    EXPECT_EQ(1, RowImage(Page().Handle(), 2));  // a special print queue shows the folder
    SelectRow("temp");
    RightClick(Page().Handle(), true);
    // The menu has no Map Network Drive entry for "temp", for the same reason: with the temporary
    // bit set, its type is not taken for a disk share.
    EXPECT_THAT(LastPopup(), ElementsAre("P&roperties...\tAlt+Enter", "&Connections...", "-", "S&top Sharing"));
}

TEST_F(SharesTest, RowMenusByTypeAndTheViewMenuOffTheRows) {
    // C$ and IPC$ have no rows to select until hidden shares are shown.
    Command(ID_SHOW_HIDDEN);
    struct Case {
        const char* share;
        bool map;
    };
    // Mapping is offered for an ordinary disk share and for a special one such as C$, but not for
    // a print queue or for IPC$. The other entries are the same for all four.
    for (Case c : {Case{"public", true}, Case{"C$", true}, Case{"laser", false}, Case{"IPC$", false}}) {
        SelectRow(c.share);
        RightClick(Page().Handle(), true);
        std::vector<std::string> expected = {"P&roperties...\tAlt+Enter", "&Connections...", "-", "S&top Sharing"};
        // The mapping entry goes to the very top, ahead of Properties, so the order of the menu is
        // checked along with its contents.
        if (c.map) expected.insert(expected.begin(), "&Map Network Drive...");
        EXPECT_EQ(expected, LastPopup()) << c.share;
    }
    // With false the click lands off the rows, and the view menu comes up although a share is
    // still selected.
    RightClick(Page().Handle(), false);
    EXPECT_THAT(LastPopup(), ElementsAre("&Large Icons", "&Small Icons", "Lis&t", "&Details", "-", "Refresh Shares\tCtrl+F5"));
}

// Four hundred shares with remarks do not fit in one answer, so the list has to be fetched with
// several NetShareEnum calls. The second half breaks that chain after its first call and checks
// that the rows already delivered stay.
TEST_F(SharesTest, ManySharesArriveInBatchesAndALaterFailureKeepsWhatCame) {
    Alpha().shares.clear();
    // The numbers run from 1000 to 1399, so the names have equal length and no two are alike.
    for (int i = 0; i < 400; ++i) Alpha().shares.push_back({L"share" + std::to_wstring(1000 + i), STYPE_DISKTREE, L"remark"});
    Page().StartLoad(netapi::Machine(L"\\\\ALPHA"), nullptr);
    Pump();
    EXPECT_EQ(400u, Rows().size());
    std::vector<std::string> calls = Details("NetShareEnum");
    ASSERT_GT(calls.size(), 1u);
    // The first call asks for level 1 with a preferred length of 10000 bytes, and its resume
    // handle is 0 because the enumeration starts from the beginning.
    EXPECT_EQ("\\\\ALPHA 1 10000 0", calls[0]);
    EXPECT_TRUE(net.OpenResources().empty());

    net.ClearRecords();
    // The two counts let one call through and fail the one after it, so the first batch arrives
    // and the second is refused.
    net.Fail("NetShareEnum", ERROR_NETNAME_DELETED, 1, 1);
    Page().StartLoad(netapi::Machine(L"\\\\ALPHA"), nullptr);
    Pump();
    // More than none and fewer than 400: the exact number depends on how many entries fit in the
    // first batch, so only the bounds are checked.
    EXPECT_GT(Rows().size(), 0u);
    EXPECT_LT(Rows().size(), 400u);
    EXPECT_TRUE(net.OpenResources().empty());
}

// The name consists of placeholders that printf and FormatMessage would expand. Row and message
// must show it literally, which means it may be passed as an argument but not become part of a
// format string. The 500-character remark checks that long text is not cut.
TEST_F(SharesTest, NamesFromTheMachineAreShownAsWrittenAndWhole) {
    Alpha().shares = {{L"%s%1%2", STYPE_DISKTREE, std::wstring(500, L'r')}};
    Page().StartLoad(netapi::Machine(L"\\\\ALPHA"), nullptr);
    Pump();
    ASSERT_EQ(1u, Rows().size());
    EXPECT_EQ("%s%1%2 | " + std::string(500, 'r') + " | Disk drive", Rows()[0]);
    // Answers are queued before the command, since the message box takes its answer while the
    // command is still running.
    net.answers.push_back(IDNO);
    SelectRow("%s%1%2");
    Command(ID_STOP_SHARING);
    EXPECT_THAT(BoxTexts(), ElementsAre("Do you want to remove share %s%1%2 on ALPHA ?"));
}

// Each click reverses one direction that all columns share. Starting from ascending names, a click
// on the remark column gives descending remarks, the next click on the name column gives ascending
// names, and a second one there gives descending names.
TEST_F(SharesTest, ColumnClicksFlipTheDirection) {
    Command(ID_SHOW_HIDDEN);
    Command(ID_VIEW_DETAILS);
    ClickColumn(Page().Handle(), 1);  // the first click sorts descending
    // Descending by remark: Second floor, Remote IPC, Remote Admin, Printer Drivers, Everyone,
    // Default share.
    EXPECT_THAT(Rows(), ElementsAre("laser | Second floor | Print queue", "IPC$ | Remote IPC | Interprocess Communication (IPC)",
                                    "ADMIN$ | Remote Admin | Administrative Share", "print$ | Printer Drivers | Disk drive",
                                    "public | Everyone | Disk drive", "C$ | Default share | Administrative Share"));
    ClickColumn(Page().Handle(), 0);
    EXPECT_EQ("ADMIN$ | Remote Admin | Administrative Share", Rows()[0]);
    ClickColumn(Page().Handle(), 0);
    EXPECT_EQ("public | Everyone | Disk drive", Rows()[0]);
    // A refresh returns to ascending names even though the last click left them descending.
    Command(ID_PAGE_REFRESH);
    EXPECT_EQ("ADMIN$ | Remote Admin | Administrative Share", Rows()[0]);
}

// The question depends on the share's users: a share with connections gets the warning about loss
// of data, one without gets the short question. Only a Yes leads to NetShareDel, and a successful
// removal is confirmed in a second box.
TEST_F(SharesTest, StopSharingAsksThenDeletes) {
    // The connection is added after the page has loaded and still changes the question, so
    // connections are looked up when the command runs and not taken from the list.
    Alpha().connections = {{L"public", L"jsmith", L"STATION9"}};
    SelectRow("public");
    Command(ID_STOP_SHARING);  // answered No
    EXPECT_THAT(BoxTexts(), ElementsAre("There are one or more than one users connected to share public on ALPHA\n"
                                        "Removing share may result in loss of data\nDo you want to continue ?"));
    // MB_DEFBUTTON2 makes No the default button, so pressing Enter by reflex does not remove the
    // share.
    EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), net.messageBoxes[0].flags);
    EXPECT_EQ(2u, Rows().size());

    net.ClearRecords();
    SelectRow("laser");
    net.answers.push_back(IDYES);
    Command(ID_STOP_SHARING);
    EXPECT_THAT(BoxTexts(), ElementsAre("Do you want to remove share laser on ALPHA ?", "Share is removed successfully"));
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION), net.messageBoxes[1].flags);
    EXPECT_EQ("\\\\ALPHA laser 0", Details("NetShareDel")[0]);
    EXPECT_THAT(Rows(), ElementsAre("public | Everyone | Disk drive"));
    EXPECT_TRUE(net.OpenResources().empty());
}

// The Shares page's refusals in the words of netmsg.dll where the computer has it.
TEST_F(SharesTest, ARefusalIsInNetmsgsWords) {
    // Makes netmsg.dll available to the program, so the reason comes from its message table.
    // NERR_NetNameNotFound is 2310, the one number expected in the FormatMessageA record.
    net.hasNetMessages = true;
    SelectRow("public");
    // The refusal hits the read that comes before the question, so the single box is the error and
    // no question is asked.
    net.Fail("NetShareGetInfo", NERR_NetNameNotFound);
    Command(ID_STOP_SHARING);
    EXPECT_THAT(BoxTexts(), ElementsAre("Unable to stop sharing public on ALPHA:\nThis shared resource does not exist."));
    EXPECT_THAT(Details("LoadLibraryA"), ElementsAre("netmsg.dll"));
    EXPECT_THAT(Details("FormatMessageA"), ElementsAre("2310"));
    EXPECT_TRUE(net.OpenResources().empty());
}

// Walks the command through its failing steps: first the read of the share, then the deletion.
// "public" is selected once for all of them, because a failed attempt leaves the row and its
// selection in place.
TEST_F(SharesTest, StopSharingFailures) {
    // What failed and where, then the reason in the machine's words: a refusal's own, a share
    // that is gone, a machine that cannot be reached.
    const std::string kFailed = "Unable to stop sharing public on ALPHA:\n";
    SelectRow("public");
    net.Fail("NetShareGetInfo", ERROR_ACCESS_DENIED);
    Command(ID_STOP_SHARING);
    // SystemErrorText gives the reason without its final full stop, and the message adds one.
    const std::string kDenied = fw::SystemErrorText(ERROR_ACCESS_DENIED) + ".";
    EXPECT_THAT(BoxTexts(), ElementsAre(kFailed + kDenied));
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONHAND), net.messageBoxes[0].flags);

    net.ClearRecords();
    net.Fail("NetShareGetInfo", NERR_NetNameNotFound);
    Command(ID_STOP_SHARING);
    EXPECT_THAT(BoxTexts(), ElementsAre(kFailed + "This shared resource does not exist."));
    // A share that cannot be read is not deleted, and the user is not asked about it.
    EXPECT_EQ(0, net.CallCount("NetShareDel"));

    net.ClearRecords();
    net.Fail("NetShareDel", ERROR_ACCESS_DENIED);
    net.answers.push_back(IDYES);
    Command(ID_STOP_SHARING);
    EXPECT_EQ(kFailed + kDenied, BoxTexts().back());
    // A refused deletion changes nothing on the machine, so the list is not loaded again.
    EXPECT_EQ(0, net.CallCount("NetShareEnum"));

    net.ClearRecords();
    // Here the share passes the first read and is gone by the time it is deleted; the reason is
    // worded the same as when the first read misses it.
    net.Fail("NetShareDel", NERR_NetNameNotFound);
    net.answers.push_back(IDYES);
    Command(ID_STOP_SHARING);
    EXPECT_EQ(kFailed + "This shared resource does not exist.", BoxTexts().back());

    net.ClearRecords();
    net.Fail("NetShareDel", ERROR_BAD_NETPATH);
    net.answers.push_back(IDYES);
    Command(ID_STOP_SHARING);
    EXPECT_EQ(kFailed + fw::SystemErrorText(ERROR_BAD_NETPATH) + ".", BoxTexts().back());

    net.ClearRecords();
    // Without a selection the command does nothing at all: no message and no beep.
    ClearSelection();
    Command(ID_STOP_SHARING);
    EXPECT_TRUE(net.messageBoxes.empty());
    EXPECT_TRUE(net.beeps.empty());
    EXPECT_TRUE(net.OpenResources().empty());
}

// Only a plain disk share is filled in beforehand, through WNetConnectionDialog1W. C$ and an empty
// selection both get the general WNetConnectionDialog, although the row menu offers mapping for C$
// too.
TEST_F(SharesTest, MapNetworkDrivePresetsOnlyDiskDrives) {
    Command(ID_SHOW_HIDDEN);
    SelectRow("public");
    Command(ID_MAP_DRIVE);
    EXPECT_EQ(std::to_string(sizeof(CONNECTDLGSTRUCTA)) + " \\\\ALPHA\\public 2 1 0 19", Details("WNetConnectionDialog1W").back());
    SelectRow("C$");
    Command(ID_MAP_DRIVE);
    ClearSelection();
    Command(ID_MAP_DRIVE);
    // The two entries are the calls for C$ and for no selection; their argument 1 is
    // RESOURCETYPE_DISK.
    EXPECT_THAT(Details("WNetConnectionDialog"), ElementsAre("1", "1"));
    Command(ID_DISCONNECT_DRIVE);
    EXPECT_THAT(Details("WNetDisconnectDialog"), ElementsAre("1"));
    // Still one call in total: neither C$ nor the empty selection went through the dialog with a
    // preset.
    EXPECT_EQ(1, net.CallCount("WNetConnectionDialog1W"));
}

// When the share library cannot be loaded, the command beeps and leaves the list alone. When it
// can, ShareManage gets the machine name with its backslashes, the list is loaded once afterwards
// because shares may have changed, and the library is freed.
TEST_F(SharesTest, ManageSharesWithoutTheLibraryOnlyBeeps) {
    Command(ID_MANAGE_SHARES);
    EXPECT_THAT(net.beeps, ElementsAre(static_cast<UINT>(MB_ICONEXCLAMATION)));
    EXPECT_EQ(0, net.CallCount("NetShareEnum"));
    net.hasShareLibrary = true;
    net.ClearRecords();
    Command(ID_MANAGE_SHARES);
    EXPECT_THAT(Details("ShareManage"), ElementsAre("\\\\ALPHA"));
    EXPECT_EQ(1, net.CallCount("NetShareEnum"));
    EXPECT_EQ(1, net.CallCount("FreeLibrary"));
    EXPECT_TRUE(net.OpenResources().empty());
}

TEST_F(SharesTest, OurShareManagementDialogCreatesAndChangesShares) {
    net.hasShareLibrary = true;
    // Sends the library's ShareManage entry to the program's own dialog, so the menu command, the
    // dialog and the reload afterwards are exercised together.
    net.onShareManage = [](HWND owner, LPCWSTR machine) { shares::OwnShareManage(owner, machine); };
    std::string title;
    std::vector<bool> limitOn;
    std::vector<std::string> outOfStep;
    // The action has to be registered before the command, which does not return until the dialog
    // is closed. Everything inside therefore runs while Command is still active, and the results
    // are collected in locals to be checked later.
    OnNextDialog([&](HWND dialog) {
        title = WindowText(dialog);
        // The user limit and its label are off while the users are unlimited.
        for (int click = 0; click < 3; ++click) {
            // Three looks with two clicks between them: the box starts checked, so the limit is
            // off, then on after the first click, then off again.
            limitOn.push_back(::IsWindowEnabled(::GetDlgItem(dialog, IDC_SM_LIMIT)) != FALSE);
            std::vector<std::string> found = FieldsOutOfStep(dialog);
            outOfStep.insert(outOfStep.end(), found.begin(), found.end());
            if (click < 2) ::SendMessageA(::GetDlgItem(dialog, IDC_SM_UNLIMITED), BM_CLICK, 0, 0);
        }
        ::SetDlgItemTextA(dialog, IDC_SM_NAME, "docs");
        ::SetDlgItemTextA(dialog, IDC_SM_PATH, "D:\\DOCS");
        ::SetDlgItemTextA(dialog, IDC_SM_REMARK, "Documents");
        // Refuses one call only. The first click on Create fails with a message and keeps the
        // dialog and its fields, and the second click creates "docs" from the same input.
        net.Fail("NetShareAdd", ERROR_ACCESS_DENIED);
        ClickButton(dialog, IDC_SM_CREATE);
        ClickButton(dialog, IDC_SM_CREATE);
        ::SendDlgItemMessageA(dialog, IDC_SM_LIST, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("public"));
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_SM_LIST, LBN_SELCHANGE), 0);
        ::SetDlgItemTextA(dialog, IDC_SM_REMARK, "For all");
        // LB_SELECTSTRING sends no notification to the dialog, so LBN_SELCHANGE is sent by hand
        // above. Without it the dialog would not load "public", and Apply would not act on that
        // share.
        ClickButton(dialog, IDC_SM_APPLY);
        ClickButton(dialog, IDCANCEL);
    });
    Command(ID_MANAGE_SHARES);
    EXPECT_EQ("Manage Shares - \\\\ALPHA", title);
    EXPECT_THAT(limitOn, ElementsAre(false, true, false));
    EXPECT_THAT(outOfStep, ElementsAre());
    EXPECT_THAT(BoxTexts(), ElementsAre("Unable to create the share docs on ALPHA:\n" + fw::SystemErrorText(ERROR_ACCESS_DENIED) + "."));
    EXPECT_THAT(Rows(), ElementsAre("docs | Documents | Disk drive", "laser | Second floor | Print queue",
                                    "public | For all | Disk drive"));
    // Changing only the remark must not touch the user limit: "public" keeps its 5.
    EXPECT_EQ(5u, Alpha().shares[4].maxUses);
}

// Adds connections and open files to the share list and opens the property sheet on either of its
// pages. The sheet is modal, so whatever a test does with it is passed to OpenSheet as a function.
class ShareSheetTest : public SharesTest {
protected:
    void SetUp() override {
        SharesTest::SetUp();
        // Three cases in one share: one user written in two cases, a client name too long for its
        // node, and a connection without a user name.
        Alpha().connections = {{L"public", L"JSmith", L"station9"}, {L"public", L"jsmith", L"Laptop-with-a-long-name"},
                               {L"public", L"", L"kiosk"}};
        // Files 7 and 8 lie under the folder of "public", one open for reading and one for writing
        // as well. File 9 belongs to the same user but lies elsewhere, so the sheet must not list
        // it.
        Alpha().files = {{7, L"C:\\PUBLIC\\REPORT.DOC", L"jsmith", L"STATION9", PERM_FILE_READ},
                         {8, L"C:\\PUBLIC\\BUDGET.XLS", L"jsmith", L"STATION9", PERM_FILE_READ | PERM_FILE_WRITE},
                         {9, L"D:\\ELSEWHERE.TXT", L"jsmith", L"STATION9", PERM_FILE_READ}};
    }
    // Opens the sheet for `share` with `command`, runs `inside` with the sheet's window, then
    // closes the sheet unless it closed itself; answers whether it did.
    bool OpenSheet(const std::string& share, UINT command, std::function<void(HWND)> inside) {
        SelectRow(share);
        // Starts as true, and only the closing action below clears it. If the sheet closes during
        // `inside`, that action does not run and true is returned. A sheet that did not open also
        // gives true, so callers who care check something else as well.
        bool closedItself = true;
        OnNextDialog([=](HWND sheet) { inside(sheet); });
        OnNextDialog([&](HWND sheet) {
            closedItself = false;
            ::SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        });
        Command(command);
        // Drops a closing action that was not used. Otherwise it would run on the next dialog,
        // with a reference to a local variable of a call that has already returned.
        ForgetDialogActions();
        return closedItself;
    }
    static HWND CurrentPage(HWND sheet) { return reinterpret_cast<HWND>(::SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }
};

// Everything is read while the sheet is open, because its windows are gone once OpenSheet returns,
// and compared afterwards.
TEST_F(ShareSheetTest, PropertiesPageShowsTheShare) {
    std::string caption, title, remark, location, users;
    // Three of the four flags start as the opposite of what is expected, so the checks cannot pass
    // if the sheet does not open.
    bool allow = false, maximum = false, remarkEnabled = true, spinEnabled = false;
    OpenSheet("public", ID_SHARE_PROPERTIES, [&](HWND sheet) {
        // The fields are children of the page, not of the sheet, so they have to be looked up from
        // the current page.
        HWND page = CurrentPage(sheet);
        caption = WindowText(sheet);
        title = WindowText(::GetDlgItem(page, IDC_SHARE_TITLE));
        remark = WindowText(::GetDlgItem(page, IDC_REMARKS));
        location = WindowText(::GetDlgItem(page, IDC_LOCATION));
        users = WindowText(::GetDlgItem(page, IDC_USERS_EDIT));
        allow = ::IsDlgButtonChecked(page, IDC_ALLOW) == BST_CHECKED;
        maximum = ::IsDlgButtonChecked(page, IDC_MAX_ALLOWED) == BST_CHECKED;
        remarkEnabled = ::IsWindowEnabled(::GetDlgItem(page, IDC_REMARKS));
        spinEnabled = ::IsWindowEnabled(::GetDlgItem(page, IDC_USERS_SPIN));
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(sheet, 0x3021)));  // no Apply button
    });
    EXPECT_EQ("Share - public", caption);
    EXPECT_EQ("public on ALPHA", title);
    EXPECT_EQ("Everyone", remark);
    EXPECT_EQ("C:\\PUBLIC", location);
    EXPECT_EQ("5", users);
    EXPECT_TRUE(allow);
    EXPECT_FALSE(maximum);
    EXPECT_FALSE(remarkEnabled);
    EXPECT_TRUE(spinEnabled);
    EXPECT_TRUE(net.OpenResources().empty());
}

// An unlimited share checks the maximum button and leaves the number empty. A limit of 25 is shown
// as 25 even though the up-down control ends at 10, so the range does not alter a value read from
// the machine.
TEST_F(ShareSheetTest, UserLimitsAndMissingShares) {
    Alpha().shares[4].maxUses = SHI_USES_UNLIMITED;
    std::string users;
    bool maximum = false;
    OpenSheet("public", ID_SHARE_PROPERTIES, [&](HWND sheet) {
        HWND page = CurrentPage(sheet);
        users = WindowText(::GetDlgItem(page, IDC_USERS_EDIT));
        maximum = ::IsDlgButtonChecked(page, IDC_MAX_ALLOWED) == BST_CHECKED;
    });
    EXPECT_TRUE(maximum);
    EXPECT_EQ("", users);
    Alpha().shares[4].maxUses = 25;
    OpenSheet("public", ID_SHARE_PROPERTIES, [&](HWND sheet) { users = WindowText(::GetDlgItem(CurrentPage(sheet), IDC_USERS_EDIT)); });
    EXPECT_EQ("25", users);

    // Removed by someone else meanwhile: no sheet, and the system's reason.
    net.ClearRecords();
    // Removed on the machine only. The page is not loaded again, so the row can still be selected
    // and the command runs into a share that no longer exists.
    Alpha().shares.erase(Alpha().shares.begin() + 4);
    SelectRow("public");
    Command(ID_SHARE_PROPERTIES);
    EXPECT_THAT(BoxTexts(), ElementsAre("Unable to read the share public on ALPHA:\n" + fw::ErrorSentence(NERR_NetNameNotFound)));
    EXPECT_THAT(net.beeps, ::testing::IsEmpty());
    EXPECT_TRUE(net.OpenResources().empty());
}

// Only administrators read a share's details (level 502): anyone else gets the sheet read-only
// from the summary every account may read (level 1), the fields it cannot fill empty and
// disabled, and a line on each page that says they need administrator rights. Any other
// refusal of the details opens no sheet.
TEST_F(ShareSheetTest, WithoutAdministratorRightsTheSheetShowsTheSummary) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool opens;
        std::vector<std::string> levels;  // the share information read, in order
        std::string remark, location, users, propertiesLine, allowed, connectionsLine;
        bool locationEnabled, spinEnabled;
    };
    const std::string kPropertiesLine = "The location and the user limit need administrator rights on ALPHA.";
    const std::string kConnectionsLine = "The counts and the connections need administrator rights on ALPHA.";
    // The sheet reads the share once to open and once more when the connections page first shows.
    // An administrator therefore makes two level 502 reads, and another account four, since each
    // 502 is refused and followed by level 1. In the last two cases the first read already fails
    // and the second page is not reached.
    const Case cases[] = {
        {"an administrator", [] {}, true, {"\\\\ALPHA public 502", "\\\\ALPHA public 502"}, "Everyone", "C:\\PUBLIC", "5",
         "", "5", "", true, true},
        {"another account", [&] { Alpha().callerIsAdministrator = false; }, true,
         {"\\\\ALPHA public 502", "\\\\ALPHA public 1", "\\\\ALPHA public 502", "\\\\ALPHA public 1"}, "Everyone", "", "",
         kPropertiesLine, "", kConnectionsLine, false, false},
        {"the details refused otherwise", [&] { net.Fail("NetShareGetInfo", ERROR_BAD_NETPATH); }, false,
         {"\\\\ALPHA public 502"}, "", "", "", "", "", "", false, false},
        {"the summary refused too", [&] {
             Alpha().callerIsAdministrator = false;
             // The refused level 502 read counts as the first call, so this failure falls on the
             // level 1 read that follows it.
             net.Fail("NetShareGetInfo", ERROR_BAD_NETPATH, 1, 1);
         },
         false, {"\\\\ALPHA public 502", "\\\\ALPHA public 1"}, "", "", "", "", "", "", false, false},
    };
    for (const Case& c : cases) {
        // All cases share one simulated network, so rights, pending failures and records are reset
        // before each is arranged.
        Alpha().callerIsAdministrator = true;
        net.ClearFaults();
        net.ClearRecords();
        c.arrange();
        std::string remark, location, users, propertiesLine, allowed, connectionsLine;
        // If no sheet opens, these keep their empty and false values, which is what the refused
        // cases expect.
        bool locationEnabled = false, spinEnabled = false, opened = false;
        OpenSheet("public", ID_SHARE_PROPERTIES, [&](HWND sheet) {
            opened = true;
            HWND page = CurrentPage(sheet);
            remark = WindowText(::GetDlgItem(page, IDC_REMARKS));
            location = WindowText(::GetDlgItem(page, IDC_LOCATION));
            users = WindowText(::GetDlgItem(page, IDC_USERS_EDIT));
            propertiesLine = WindowText(::GetDlgItem(page, IDC_SHARE_ADMIN_ONLY));
            locationEnabled = ::IsWindowEnabled(::GetDlgItem(page, IDC_LOCATION)) != FALSE;
            spinEnabled = ::IsWindowEnabled(::GetDlgItem(page, IDC_USERS_SPIN)) != FALSE;
            ::SendMessageA(sheet, PSM_SETCURSEL, 1, 0);
            // The selection message above switched to the second page, whose first display causes
            // the second read. The page handle must be fetched again, since the earlier one
            // belongs to the properties page.
            HWND connections = CurrentPage(sheet);
            allowed = WindowText(::GetDlgItem(connections, IDC_ALLOWED_TEXT));
            connectionsLine = WindowText(::GetDlgItem(connections, IDC_CONNECTIONS_ADMIN_ONLY));
        });
        EXPECT_EQ(c.opens, opened) << c.what;
        EXPECT_EQ(c.levels, Details("NetShareGetInfo")) << c.what;
        EXPECT_EQ(c.remark, remark) << c.what;
        EXPECT_EQ(c.location, location) << c.what;
        EXPECT_EQ(c.users, users) << c.what;
        EXPECT_EQ(c.propertiesLine, propertiesLine) << c.what;
        EXPECT_EQ(c.locationEnabled, locationEnabled) << c.what;
        EXPECT_EQ(c.spinEnabled, spinEnabled) << c.what;
        EXPECT_EQ(c.allowed, allowed) << c.what;
        EXPECT_EQ(c.connectionsLine, connectionsLine) << c.what;
        EXPECT_THAT(net.beeps, ::testing::IsEmpty()) << c.what;
        // A refusal is reported in exactly one box; a read-only sheet explains itself on its pages
        // and shows none.
        EXPECT_EQ(c.opens ? 0u : 1u, BoxTexts().size()) << c.what;
        EXPECT_TRUE(net.OpenResources().empty()) << c.what;
    }
}

// Manage Shares likewise: without administrator rights a share's details (level 2) are refused
// and the dialog shows its name and remark read-only, its changes disabled, with the line
// that says why; an administrator's next share is shown and changed as before.
TEST_F(SharesTest, ManageSharesWithoutAdministratorRightsShowsTheSummaryReadOnly) {
    net.hasShareLibrary = true;
    net.onShareManage = [](HWND owner, LPCWSTR machine) { shares::OwnShareManage(owner, machine); };
    struct Seen {
        std::string name, path, remark, line;
        bool pathOn, remarkOn, unlimitedOn, limitOn, applyOn, unlimited;
    };
    std::vector<Seen> seen;
    OnNextDialog([&](HWND dialog) {
        // The same share is picked twice, first without and then with the rights. The notification
        // sent by hand makes the dialog read it again although the list selection has not changed,
        // so the second pass shows that the fields are enabled again.
        for (bool administrator : {false, true}) {
            Alpha().callerIsAdministrator = administrator;
            ::SendDlgItemMessageA(dialog, IDC_SM_LIST, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>("public"));
            ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_SM_LIST, LBN_SELCHANGE), 0);
            auto on = [&](int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; };
            seen.push_back({WindowText(::GetDlgItem(dialog, IDC_SM_NAME)), WindowText(::GetDlgItem(dialog, IDC_SM_PATH)),
                            WindowText(::GetDlgItem(dialog, IDC_SM_REMARK)),
                            WindowText(::GetDlgItem(dialog, IDC_SM_ADMIN_ONLY)), on(IDC_SM_PATH), on(IDC_SM_REMARK),
                            on(IDC_SM_UNLIMITED), on(IDC_SM_LIMIT), on(IDC_SM_APPLY),
                            ::IsDlgButtonChecked(dialog, IDC_SM_UNLIMITED) == BST_CHECKED});
        }
        ClickButton(dialog, IDCANCEL);
    });
    Command(ID_MANAGE_SHARES);
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ("public", seen[0].name);
    EXPECT_EQ("", seen[0].path);
    EXPECT_EQ("Everyone", seen[0].remark);
    EXPECT_EQ("The path, the remark and the user limit need administrator rights on ALPHA.", seen[0].line);
    EXPECT_FALSE(seen[0].pathOn || seen[0].remarkOn || seen[0].unlimitedOn || seen[0].limitOn || seen[0].applyOn);
    EXPECT_FALSE(seen[0].unlimited) << "a limit not read is not shown as unlimited";
    EXPECT_EQ("C:\\PUBLIC", seen[1].path);
    EXPECT_EQ("", seen[1].line);
    // The limit field is enabled as well, because "public" has a limit of 5 and is not unlimited.
    EXPECT_TRUE(seen[1].pathOn && seen[1].remarkOn && seen[1].unlimitedOn && seen[1].limitOn && seen[1].applyOn);
    EXPECT_TRUE(net.messageBoxes.empty());
    // The refused level 2 read is followed by level 1; the administrator's read needs level 2
    // only.
    EXPECT_THAT(Details("NetShareGetInfo"),
                ElementsAre("\\\\ALPHA public 2", "\\\\ALPHA public 1", "\\\\ALPHA public 2"));
}

// The removal closes the sheet without the Cancel that OpenSheet holds ready. The remaining row
// proves that the sheet did open and the share was removed, and that the list was updated.
TEST_F(ShareSheetTest, RemoveShareClosesTheSheetAfterARemoval) {
    net.answers.push_back(IDYES);
    EXPECT_TRUE(OpenSheet("public", ID_SHARE_PROPERTIES, [&](HWND sheet) { ClickButton(CurrentPage(sheet), IDC_REMOVE_SHARE); }));
    EXPECT_THAT(Rows(), ElementsAre("laser | Second floor | Print queue"));
}

// Whether the user says No or the machine refuses, the sheet must stay on its page and the list
// must stay as it was. "public" has connections here, so the question is the one that warns of
// loss of data.
TEST_F(ShareSheetTest, RemoveShareDeclinedOrRefusedKeepsTheSheetOpen) {
    struct Case {
        const char* how;
        int answer;
        DWORD refusal;
        std::string lastBox;
    };
    for (Case c : {Case{"answered No", IDNO, 0, "There are one or more than one users connected to share public on ALPHA\n"
                                                "Removing share may result in loss of data\nDo you want to continue ?"},
                   Case{"refused", IDYES, ERROR_ACCESS_DENIED,
                        "Unable to stop sharing public on ALPHA:\n" + fw::SystemErrorText(ERROR_ACCESS_DENIED) + "."}}) {
        net.ClearRecords();
        net.answers.push_back(c.answer);
        // A refusal of 0 stands for the declined case, where no deletion is attempted and no
        // failure is needed.
        if (c.refusal) net.Fail("NetShareDel", c.refusal);
        bool pageOpen = false;
        bool closed = OpenSheet("public", ID_SHARE_PROPERTIES, [&](HWND sheet) {
            ClickButton(CurrentPage(sheet), IDC_REMOVE_SHARE);
            // Lets posted messages run first, so that a close that was only queued would show up
            // in the check below.
            Pump();
            pageOpen = ::IsWindowVisible(CurrentPage(sheet));
        });
        EXPECT_FALSE(closed) << c.how;
        EXPECT_TRUE(pageOpen) << c.how;
        // When refused there are two boxes, the question and then the error, so the last one is
        // compared.
        EXPECT_EQ(c.lastBox, BoxTexts().back()) << c.how;
        EXPECT_EQ(c.refusal ? 1 : 0, net.CallCount("NetShareDel")) << c.how;
        EXPECT_EQ(0, net.CallCount("NetShareEnum")) << c.how;
        EXPECT_THAT(Rows(), ElementsAre("laser | Second floor | Print queue", "public | Everyone | Disk drive"));
    }
}

// The up-down control's range is 0 to 10: a position beyond it is held at its end, and the
// field shows that number. (The arrows themselves follow the disabled field and stay still.)
TEST_F(ShareSheetTest, TheUserCountRangeIsZeroToTen) {
    // Neither value is an end of the expected range, so a message that went unanswered would be
    // noticed.
    int low = -1, high = -1;
    std::vector<std::string> shown;
    OpenSheet("public", ID_SHARE_PROPERTIES, [&](HWND sheet) {
        HWND page = CurrentPage(sheet);
        HWND spin = ::GetDlgItem(page, IDC_USERS_SPIN);
        ::SendMessageA(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
        // 7 lies inside the range and stays 7, 11 is held at 10, and -3 is held at 0.
        for (int position : {7, 11, -3}) {
            ::SendMessageA(spin, UDM_SETPOS32, 0, position);
            shown.push_back(WindowText(::GetDlgItem(page, IDC_USERS_EDIT)));
        }
    });
    EXPECT_EQ(0, low);
    EXPECT_EQ(10, high);
    EXPECT_THAT(shown, ElementsAre("7", "10", "0"));
}

// Each connection is a root node with the user in lower case and the client in upper case, cut to
// 15 characters: "Laptop-with-a-long-name" becomes "LAPTOP-WITH-A-L". Files are looked up by user,
// so both jsmith nodes list the same two, and the one outside the folder is missing.
TEST_F(ShareSheetTest, ConnectionsPageListsUsersAndTheirFiles) {
    std::vector<std::string> tree, shown;
    std::string caption, allowed, active;
    OpenSheet("public", ID_SHARE_CONNECTIONS, [&](HWND sheet) {
        HWND page = CurrentPage(sheet);
        caption = WindowText(sheet);
        // The number in brackets is the node's image: 2 for a connection, 1 for a file open for
        // writing, 0 for one open only for reading.
        tree = TreeLines(::GetDlgItem(page, IDC_CONNECTION_TREE), true);
        // Lists only the nodes that can be seen; getting the files here too means their parents
        // are expanded.
        shown = TreeLines(::GetDlgItem(page, IDC_CONNECTION_TREE), false, true);
        allowed = WindowText(::GetDlgItem(page, IDC_ALLOWED_TEXT));
        active = WindowText(::GetDlgItem(page, IDC_ACTIVE_TEXT));
    });
    EXPECT_EQ("Share - public", caption);
    EXPECT_THAT(tree, ElementsAre(" from KIOSK [2]", "jsmith from LAPTOP-WITH-A-L [2]", "  C:\\PUBLIC\\BUDGET.XLS [1]",
                                  "  C:\\PUBLIC\\REPORT.DOC [0]", "jsmith from STATION9 [2]",
                                  "  C:\\PUBLIC\\BUDGET.XLS [1]", "  C:\\PUBLIC\\REPORT.DOC [0]"));
    // Connections with open files come expanded.
    EXPECT_THAT(shown, ElementsAre(" from KIOSK", "jsmith from LAPTOP-WITH-A-L", "  C:\\PUBLIC\\BUDGET.XLS",
                                   "  C:\\PUBLIC\\REPORT.DOC", "jsmith from STATION9", "  C:\\PUBLIC\\BUDGET.XLS",
                                   "  C:\\PUBLIC\\REPORT.DOC"));
    EXPECT_EQ("5", allowed);
    // Counts connections and not different people: jsmith appears twice among the three.
    EXPECT_EQ("3 users", active);
    // The files are listed for the user as the machine named it, not as the node shows it.
    EXPECT_EQ("\\\\ALPHA C:\\PUBLIC JSmith 3 4294967295", Details("NetFileEnum")[0]);
    EXPECT_TRUE(net.OpenResources().empty());
}

// Each tree node has a record of its own. Three connections and two files under each of the two
// jsmith nodes make 3 and 4. After one jsmith connection is gone, a refresh leaves 2 and 2, and
// closing the sheet leaves none.
TEST_F(ShareSheetTest, NodesOwnTheirRecordsUntilTheSheetCloses) {
    std::vector<int> alive;  // connection records, open-file records
    OpenSheet("public", ID_SHARE_CONNECTIONS, [&](HWND sheet) {
        alive = {CConnectionItem::Alive(), COpenFileItem::Alive()};
        Alpha().connections.erase(Alpha().connections.begin());  // jsmith from STATION9, with two files
        ClickButton(CurrentPage(sheet), IDC_REFRESH);
        alive.push_back(CConnectionItem::Alive());
        alive.push_back(COpenFileItem::Alive());
    });
    EXPECT_THAT(alive, ElementsAre(3, 4, 2, 2));
    EXPECT_EQ(0, CConnectionItem::Alive());
    EXPECT_EQ(0, COpenFileItem::Alive());
}

// Covers the wordings the other tests do not reach: no limit at all, no users, and the singular "1
// user".
TEST_F(ShareSheetTest, CountTexts) {
    struct Case {
        DWORD max;
        size_t connections;
        const char* allowed;
        const char* active;
    };
    for (Case c : {Case{SHI_USES_UNLIMITED, 0, "Maximum allowed", "None"}, Case{10, 1, "10", "1 user"}}) {
        Alpha().shares[4].maxUses = c.max;
        Alpha().connections.assign(c.connections, sim::Connection{L"public", L"guest", L"kiosk"});
        std::string allowed, active;
        OpenSheet("public", ID_SHARE_CONNECTIONS, [&](HWND sheet) {
            HWND page = CurrentPage(sheet);
            allowed = WindowText(::GetDlgItem(page, IDC_ALLOWED_TEXT));
            active = WindowText(::GetDlgItem(page, IDC_ACTIVE_TEXT));
        });
        EXPECT_EQ(c.allowed, allowed);
        EXPECT_EQ(c.active, active);
    }
}

// Goes through the three outcomes of the button in one sheet: nothing selected, a file selected, a
// connection selected. A file is closed by its id, whereas a connection ends the user's whole
// session from that computer.
TEST_F(ShareSheetTest, DisconnectClosesAFileOrEndsASession) {
    std::vector<std::string> after, selected;
    // The node selected after each disconnect: the one that took the closed one's place.
    auto selectedText = [](HWND tree) {
        char text[256] = {};
        TVITEMA item{};
        item.mask = TVIF_TEXT;
        item.hItem = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
        item.pszText = text;
        item.cchTextMax = sizeof text;
        // Without a selected item there is no text to ask for, so a fixed word is returned that
        // cannot be mistaken for a node.
        if (!item.hItem || !::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item))) return std::string("(none)");
        return std::string(text);
    };
    OpenSheet("public", ID_SHARE_CONNECTIONS, [&](HWND sheet) {
        HWND page = CurrentPage(sheet);
        HWND tree = ::GetDlgItem(page, IDC_CONNECTION_TREE);
        // Nothing selected: a beep.
        ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, 0);
        ClickButton(page, IDC_DISCONNECT);
        // An open file: asked, then closed.
        HTREEITEM station = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        // The roots are sorted as KIOSK, LAPTOP-WITH-A-L, STATION9, so two steps from the first
        // one lead to STATION9.
        station = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(station)));
        station = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(station)));
        // The first child is BUDGET.XLS, which sorts before REPORT.DOC and has the id 8.
        HTREEITEM file = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(station)));
        ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(file));
        net.answers.push_back(IDYES);
        ClickButton(page, IDC_DISCONNECT);
        selected.push_back(selectedText(tree));
        // A connection: the whole session from that computer.
        station = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        // Walks from the root again instead of using the earlier handle, since the tree may have
        // been filled anew after the file was closed.
        station = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(station)));
        station = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(station)));
        ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(station));
        net.answers.push_back(IDYES);
        ClickButton(page, IDC_DISCONNECT);
        selected.push_back(selectedText(tree));
        after = TreeLines(tree);
    });
    // After BUDGET.XLS is closed, the file that followed it is selected. STATION9 was the last
    // root, so when it goes the selection moves to the one before it.
    EXPECT_THAT(selected, ElementsAre("C:\\PUBLIC\\REPORT.DOC", "jsmith from LAPTOP-WITH-A-L"));
    EXPECT_THAT(net.beeps, ElementsAre(static_cast<UINT>(MB_OK)));
    EXPECT_THAT(BoxTexts(), ElementsAre("Do you want to close C:\\PUBLIC\\BUDGET.XLS being used by jsmith\nThis may result in loss of data",
                                        "Are you sure you want to disconnect jsmith from all connected resources\nThis may "
                                        "result in loss of data"));
    EXPECT_THAT(Details("NetFileClose"), ElementsAre("\\\\ALPHA 8"));
    // The session is ended with the names as the machine reported them, "station9" and "JSmith",
    // not in the changed case the node shows.
    EXPECT_THAT(Details("NetSessionDel"), ElementsAre("\\\\ALPHA \\\\station9 JSmith"));
    // The laptop node has lost its files too: they were open in the session from STATION9 and went
    // with it.
    EXPECT_THAT(after, ElementsAre(" from KIOSK", "jsmith from LAPTOP-WITH-A-L"));
    EXPECT_TRUE(net.OpenResources().empty());
}

// After a No there must be no call that closes anything and none that reads again, so the tree
// keeps its nodes and handles taken before the first question are still good for the second.
TEST_F(ShareSheetTest, DisconnectAnsweredNoDoesNothing) {
    std::vector<std::string> before, after;
    OpenSheet("public", ID_SHARE_CONNECTIONS, [&](HWND sheet) {
        HWND page = CurrentPage(sheet);
        HWND tree = ::GetDlgItem(page, IDC_CONNECTION_TREE);
        before = TreeLines(tree, true);
        // Forgets the calls made while opening the sheet, so the zero counts below cover only what
        // the two declined questions caused.
        net.ClearRecords();
        HTREEITEM laptop = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        laptop = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(laptop)));
        HTREEITEM file = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(laptop)));
        for (HTREEITEM node : {laptop, file}) {
            ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(node));
            net.answers.push_back(IDNO);
            ClickButton(page, IDC_DISCONNECT);
        }
        after = TreeLines(tree, true);
    });
    EXPECT_THAT(BoxTexts(), ElementsAre("Are you sure you want to disconnect jsmith from all connected resources\nThis may "
                                        "result in loss of data",
                                        "Do you want to close C:\\PUBLIC\\BUDGET.XLS being used by jsmith\nThis may result in "
                                        "loss of data"));
    for (const char* call : {"NetSessionDel", "NetFileClose", "NetConnectionEnum", "NetFileEnum", "NetShareGetInfo"}) {
        EXPECT_EQ(0, net.CallCount(call)) << call;
    }
    EXPECT_EQ(before, after);
    EXPECT_EQ(3u, Alpha().connections.size());
    EXPECT_EQ(3u, Alpha().files.size());
}

// The sheet has opened normally, and the failure is set only for the read that the Refresh button
// causes. With nothing left to show, the sheet closes itself after the message.
TEST_F(ShareSheetTest, AShareThatVanishesDuringARefreshClosesTheSheet) {
    EXPECT_TRUE(OpenSheet("public", ID_SHARE_CONNECTIONS, [&](HWND sheet) {
        net.Fail("NetShareGetInfo", NERR_NetNameNotFound);
        ClickButton(CurrentPage(sheet), IDC_REFRESH);
    }));
    EXPECT_THAT(BoxTexts(), ElementsAre("Unable to read the share public on ALPHA:\nThis shared resource does not exist."));
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION), net.messageBoxes[0].flags);
    EXPECT_TRUE(net.OpenResources().empty());
}

// The share vanishes between the sheet's own read and the connections page's first display,
// reached either way: the message, then the sheet closes by itself.
TEST_F(ShareSheetTest, AShareThatVanishesBeforeTheConnectionsPageFirstShowsClosesTheSheet) {
    struct Case {
        const char* how;
        UINT command;
        bool switchTab;
    };
    for (Case c : {Case{"opened on the connections page", ID_SHARE_CONNECTIONS, false},
                   Case{"connections tab chosen", ID_SHARE_PROPERTIES, true}}) {
        net.ClearRecords();
        // Opening directly on the connections page makes both reads within one command, so the
        // failure is set beforehand with one call let through: the sheet's read succeeds and the
        // page's fails.
        if (!c.switchTab) net.Fail("NetShareGetInfo", NERR_NetNameNotFound, 1, 1);
        bool closed = OpenSheet("public", c.command, [&](HWND sheet) {
            if (!c.switchTab) return;
            // On this route the sheet's own read is already done, so the next call is the page's,
            // made when the tab below is chosen.
            net.Fail("NetShareGetInfo", NERR_NetNameNotFound);
            ::SendMessageA(sheet, PSM_SETCURSEL, 1, 0);
        });
        EXPECT_TRUE(closed) << c.how;
        EXPECT_THAT(BoxTexts(), ElementsAre("Unable to read the share public on ALPHA:\nThis shared resource does not exist."))
            << c.how;
        // Exactly two reads: the one that opened the sheet and the one that failed. The page does
        // not try again.
        EXPECT_EQ(2, net.CallCount("NetShareGetInfo")) << c.how;
        EXPECT_TRUE(net.OpenResources().empty()) << c.how;
    }
}

// A client name longer than the node shows (a DNS name, an IPv6 address): the node keeps the
// cut upper-case name, the session is ended by the name the machine reported.
TEST_F(ShareSheetTest, EndingASessionNamesTheClientInFull) {
    struct Case {
        const wchar_t* client;
        const char* node;
        const char* session;
    };
    // Both names are cut after 15 characters in the node, one just behind a dot and the other in
    // the middle of the address. A session call built from the node's text would name a client
    // that does not exist.
    for (Case c : {Case{L"laptop7.office.example.com", "guest from LAPTOP7.OFFICE.",
                        "\\\\ALPHA \\\\laptop7.office.example.com Guest"},
                   Case{L"fe80::1c2a:3b4c:5d6e:7f80", "guest from FE80::1C2A:3B4C",
                        "\\\\ALPHA \\\\fe80::1c2a:3b4c:5d6e:7f80 Guest"}}) {
        net.ClearRecords();
        // The second connection sorts behind both test names, so the long one is the first root,
        // and it must remain after the disconnect.
        Alpha().connections = {{L"public", L"Guest", c.client}, {L"public", L"guest", L"ZETA"}};
        std::vector<std::string> before, after;
        OpenSheet("public", ID_SHARE_CONNECTIONS, [&](HWND sheet) {
            HWND page = CurrentPage(sheet);
            HWND tree = ::GetDlgItem(page, IDC_CONNECTION_TREE);
            before = TreeLines(tree);
            HTREEITEM node = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
            ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(node));
            net.answers.push_back(IDYES);
            ClickButton(page, IDC_DISCONNECT);
            after = TreeLines(tree);
        });
        EXPECT_THAT(before, ElementsAre(c.node, "guest from ZETA"));
        EXPECT_THAT(Details("NetSessionDel"), ElementsAre(c.session));
        EXPECT_THAT(after, ElementsAre("guest from ZETA"));
    }
}

}  // namespace

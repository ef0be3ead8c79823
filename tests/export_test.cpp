// Copy and Export List over the simulated network: what reaches the clipboard from each page,
// the CSV of the list pages, the text of the tree pages, and files written whole or not at all.
#include "framework/error_text.h"
#include "res/resource.h"
#include "support/app_fixture.h"

#include <cderr.h>

using ::testing::ElementsAre;

namespace {

// The temporary file's name is built from this path, so the tests below derive ".tmp" and ".1.tmp"
// from it.
constexpr char kTarget[] = "C:\\Reports\\shares.csv";
// The UTF-8 byte order mark. Every expected file text starts with it, for the list pages and the
// tree pages alike, while the clipboard texts have none.
constexpr char kMark[] = "\xEF\xBB\xBF";

// Runs each copy or export on the SERVER1 data that SetUp lays down, starting from the Shares
// page. A test queues a file name or selects something, sends the command or key, then compares
// what the simulated network recorded: files, clipboard, message boxes, beeps and resources left
// open.
class ExportTest : public AppTest {
protected:
    void SetUp() override {
        BuildSmallNetwork(net);
        sim::Computer& server = *net.Find("SERVER1");
        // Each remark stands for one rule of the CSV text: a comma puts the field in quotes, a
        // quote is doubled inside quotes, a line feed is kept inside quotes, and accented letters
        // become UTF-8 bytes. The shares are not in alphabetical order here, but the page and its
        // export show them sorted, with "lines" before "public".
        server.shares = {{L"public", STYPE_DISKTREE, L"Files, for everyone", L"C:\\PUBLIC"},
                         {L"quotes", STYPE_DISKTREE, L"The \"good\" disk"},
                         {L"lines", STYPE_DISKTREE, L"two\nlines"},
                         {L"caf\u00e9", STYPE_PRINTQ, L"\u00c0 la carte"}};
        // Spooler comes first here and Alerter first in the expected export, so the test also sees
        // the page's sorting.
        server.services = {{L"Spooler", L"Print Spooler", SERVICE_RUNNING}, {L"Alerter", L"Alerter", SERVICE_STOPPED}};
        // The names have no extension here; the page adds ".exe" and pads the ID to five
        // characters, so 36 is expected as "   36".
        server.processes = {{u"Idle", 0}, {u"winlogon", 36}};
        server.loggedOn = {{L"SALES", L"jsmith"}};
        // The members of "Domain Users" are out of order on purpose for the check: the tree is
        // expected to list backup before jsmith.
        server.globalGroups = {{L"Domain Users", {{L"jsmith"}, {L"backup"}}}, {L"None", {{L"guest"}}}};
        server.localGroups = {{L"Administrators", {{L"SALES\\jsmith"}}}};
        StartOn("Microsoft Windows Network/OFFICE/SERVER1", ID_PAGE_SHARES);
    }

    // The name must be queued before the command is sent, because the Save dialog opens while the
    // command runs and takes its answer from the queue. With nothing queued the dialog counts as
    // cancelled.
    void Export(const std::string& path) {
        net.saveNames.push_back(path);
        Command(ID_EXPORT_LIST);
    }
    // The index is the page's place in the host's array, not its command ID: 0 info, 1 shares, 2
    // users, 3 services, 4 processes.
    HWND Page(int index) { return Host().m_pPages[index]->Handle(); }
    static void SelectTreeItem(HWND tree, HTREEITEM item) {
        ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    }
    static HTREEITEM FirstChild(HWND tree, HTREEITEM item) {
        return reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
    }
    // Looks only at the direct children of the parent, not at deeper levels, and returns null when
    // none has exactly this text. The comparison minds upper and lower case.
    static HTREEITEM ChildNamed(HWND tree, HTREEITEM parent, const std::string& text) {
        for (HTREEITEM item = FirstChild(tree, parent); item;
             item = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
            // Cleared on every pass, so that an item whose text cannot be read does not match
            // through the text of the one before it.
            char buffer[256] = {};
            TVITEMA tvi{};
            tvi.mask = TVIF_TEXT;
            tvi.hItem = item;
            tvi.pszText = buffer;
            tvi.cchTextMax = sizeof buffer;
            ::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tvi));
            if (text == buffer) return item;
        }
        return nullptr;
    }
    static HTREEITEM Root(HWND tree) {
        return reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    }
    // The tree's lines as the fixture reads them, each ended by CR LF.
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string text;
        // The last line gets its CR LF too, as the copied text and the exported file both end with
        // one.
        for (const std::string& line : lines) text += line + "\r\n";
        return text;
    }
};

// A copied row is tab-separated under its headers. Unlike the CSV, a line feed in a cell becomes a
// space, so "two\nlines" is expected as "two lines" and the row stays on one line.
TEST_F(ExportTest, CtrlCCopiesTheSelectedRowWithTheHeadersOnEachListPage) {
    struct Case {
        UINT page;
        int index;
        const char* row;
        const char* text;
    };
    const Case cases[] = {
        {ID_PAGE_SHARES, 1, "public", "Share Name\tRemarks\tShare Type\r\npublic\tFiles, for everyone\tDisk drive\r\n"},
        {ID_PAGE_SHARES, 1, "lines", "Share Name\tRemarks\tShare Type\r\nlines\ttwo lines\tDisk drive\r\n"},
        {ID_PAGE_SERVICES, 3, "Spooler", "Service Name\tDisplay Name\tStatus\r\nSpooler\tPrint Spooler\tRunning\r\n"},
        {ID_PAGE_PROCESSES, 4, "winlogon.exe", "Process Name\tProcess ID\r\nwinlogon.exe\t   36\r\n"},
    };
    for (const Case& c : cases) {
        Command(c.page);
        SelectRow(Page(c.index), c.row);
        // This clears the recorded calls, beeps and boxes but not the clipboard. The expected
        // texts all differ, so text left from the case before would fail the check.
        net.ClearRecords();
        PressKey('C', true);
        EXPECT_EQ(c.text, net.clipboard) << c.row;
        EXPECT_TRUE(net.beeps.empty());
        EXPECT_TRUE(net.OpenResources().empty()) << ::testing::PrintToString(net.OpenResources());
    }
}

TEST_F(ExportTest, CtrlCCopiesTheSelectedNodeAndEverythingUnderItOnTheTreePages) {
    Command(ID_PAGE_USERS);
    HWND users = Page(2);
    HTREEITEM root = Root(users);
    // "Domain Users", collapsed, with its two members.
    SelectTreeItem(users, ChildNamed(users, root, "Domain Users"));
    PressKey('C', true);
    // Indentation counts from the selected node, not from the root: backup has two spaces here,
    // but four in the export of the whole tree, where "Domain Users" is itself one level down.
    EXPECT_EQ("Domain Users\r\n  backup\r\n  jsmith\r\n", net.clipboard);
    SelectTreeItem(users, root);
    PressKey('C', true);
    EXPECT_EQ(Joined(TreeLines(users)), net.clipboard);
    Command(ID_PAGE_INFO);
    SelectTreeItem(Page(0), Root(Page(0)));
    PressKey('C', true);
    EXPECT_EQ(Joined(TreeLines(Page(0))), net.clipboard);
    // The comparison above would also hold if both sides were empty; this one fixes how the text
    // must begin.
    EXPECT_EQ(0u, net.clipboard.rfind("Computer : SERVER1\r\n", 0));
}

TEST_F(ExportTest, CopyWithNothingSelectedBeeps) {
    net.clipboard = "before";
    for (UINT page : {ID_PAGE_SHARES, ID_PAGE_SERVICES, ID_PAGE_PROCESSES, ID_PAGE_INFO, ID_PAGE_USERS}) {
        Command(page);
        net.ClearRecords();
        PressKey('C', true);
        EXPECT_THAT(net.beeps, ElementsAre(static_cast<UINT>(MB_OK))) << page;
        // The selection is checked before the clipboard is opened, which is why the old contents
        // survive.
        EXPECT_EQ(0, net.CallCount("OpenClipboard")) << page;
    }
    EXPECT_EQ("before", net.clipboard);
}

TEST_F(ExportTest, ACopyTheClipboardRefusesShowsTheSystemsTextAndReleasesItsMemory) {
    SelectRow(Page(1), "public");
    // These are the steps of a copy that can fail, broken one at a time. The user must see the
    // same message whichever step it was.
    for (const char* call : {"OpenClipboard", "EmptyClipboard", "GlobalAlloc", "GlobalLock", "SetClipboardData"}) {
        net.ClearRecords();
        net.Fail(call, ERROR_ACCESS_DENIED);
        PressKey('C', true);
        EXPECT_THAT(BoxTexts(), ElementsAre("Unable to copy the selection to the clipboard:\n" +
                                            fw::SystemErrorText(ERROR_ACCESS_DENIED) + "."))
            << call;
        EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONHAND), net.messageBoxes[0].flags);
        // The comparison counts as 1 when OpenClipboard itself was the failing call. Then 1 - 1 =
        // 0 closes are expected, as nothing was opened; for the other calls 1 - 0 = 1, so the
        // clipboard is closed after a later failure.
        EXPECT_EQ(net.CallCount("OpenClipboard") - (std::string(call) == "OpenClipboard"), net.CallCount("CloseClipboard"));
        // The system takes over the memory block only when SetClipboardData succeeds, so after a
        // failure the program still owns it and has to free it.
        EXPECT_TRUE(net.OpenResources().empty()) << call << ::testing::PrintToString(net.OpenResources());
    }
}

TEST_F(ExportTest, ListPagesExportAsCsvQuotedWhereNeededInUtf8) {
    Export(kTarget);
    ASSERT_EQ(1u, net.files.size());
    EXPECT_EQ(std::string(kMark) +
                  "Share Name,Remarks,Share Type\r\n"
                  "caf\xC3\xA9,\xC3\x80 la carte,Print queue\r\n"
                  "lines,\"two\nlines\",Disk drive\r\n"
                  "public,\"Files, for everyone\",Disk drive\r\n"
                  "quotes,\"The \"\"good\"\" disk\",Disk drive\r\n",
              net.files[kTarget]);
    // The Save dialog: CSV first, the computer and page as the name.
    EXPECT_THAT(Details("GetSaveFileNameA"),
                ElementsAre(std::string("Comma-separated values (*.csv)|csv|SERVER1 Shares|") +
                            std::to_string(OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                                           OFN_NOCHANGEDIR)));
    EXPECT_TRUE(net.messageBoxes.empty());
    // In the order shown: a column click reverses it.
    ClickColumn(Page(1), 0);
    Export(kTarget);
    // Only the start is compared: with "quotes" as the first row after the headers, the order is
    // the reverse of the first export.
    EXPECT_EQ(0u, net.files[kTarget].find(std::string(kMark) + "Share Name,Remarks,Share Type\r\nquotes,"));
    Command(ID_PAGE_SERVICES);
    Export("C:\\Reports\\services.csv");
    EXPECT_EQ(std::string(kMark) + "Service Name,Display Name,Status\r\nAlerter,Alerter,Stopped\r\nSpooler,Print Spooler,Running\r\n",
              net.files["C:\\Reports\\services.csv"]);
    Command(ID_PAGE_PROCESSES);
    Export("C:\\Reports\\processes.csv");
    // The padding of the ID goes into the file as shown on the page, and spaces alone do not put a
    // field in quotes.
    EXPECT_EQ(std::string(kMark) + "Process Name,Process ID\r\nIdle.exe,    0\r\nwinlogon.exe,   36\r\n",
              net.files["C:\\Reports\\processes.csv"]);
    EXPECT_TRUE(net.OpenResources().empty());
}

TEST_F(ExportTest, TreePagesExportEveryNodeCollapsedOnesIncluded) {
    Command(ID_PAGE_USERS);
    net.ClearRecords();
    Export("C:\\Reports\\users.txt");
    EXPECT_THAT(Details("GetSaveFileNameA"), ElementsAre(::testing::StartsWith("Text files (*.txt)|txt|SERVER1 Users|")));
    std::vector<std::string> shown = TreeLines(Page(2), false, true);
    std::vector<std::string> all = TreeLines(Page(2));
    // Without this the test could pass for an export that writes only the lines on view.
    EXPECT_LT(shown.size(), all.size());  // the groups are collapsed
    EXPECT_THAT(all, ::testing::Contains("    backup"));
    EXPECT_EQ(kMark + Joined(all), net.files["C:\\Reports\\users.txt"]);
    Command(ID_PAGE_INFO);
    Export("C:\\Reports\\info.txt");
    EXPECT_EQ(kMark + Joined(TreeLines(Page(0))), net.files["C:\\Reports\\info.txt"]);
    EXPECT_THAT(TreeLines(Page(0)), ::testing::Contains("    SALES\\jsmith"));
}

TEST_F(ExportTest, AFailedWriteLeavesTheOldFileIntactAndNoOtherFile) {
    struct Case {
        const char* what;
        std::function<void(sim::Network&)> fault;
        // The code whose system text the message box must end with.
        DWORD error;
    };
    const Case cases[] = {
        {"disk full midway", [](sim::Network& n) { n.diskFree = 40; }, ERROR_DISK_FULL},
        {"write refused", [](sim::Network& n) { n.Fail("WriteFile", ERROR_DISK_FULL); }, ERROR_DISK_FULL},
        {"folder denied", [](sim::Network& n) { n.Fail("CreateFileA", ERROR_ACCESS_DENIED); }, ERROR_ACCESS_DENIED},
        {"old file locked", [](sim::Network& n) { n.Fail("MoveFileExA", ERROR_ACCESS_DENIED); }, ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        // Every case starts from the same single file, with no limit on disk space and no fault
        // left from the case before. The mark and the heading line already take 3 + 31 = 34 bytes,
        // so the 40 of the first case cannot hold the whole text.
        net.files = {{kTarget, "the old report"}};
        net.diskFree = -1;
        net.ClearFaults();
        net.ClearRecords();
        c.fault(net);
        Export(kTarget);
        // Comparing the whole map proves two things at once: the old report is unchanged, and no
        // temporary file is left beside it.
        EXPECT_EQ((std::map<std::string, std::string>{{kTarget, "the old report"}}), net.files) << c.what;
        EXPECT_THAT(BoxTexts(), ElementsAre("Unable to export the page to " + std::string(kTarget) + ":\n" +
                                            fw::SystemErrorText(c.error) + "."))
            << c.what;
        EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONHAND), net.messageBoxes[0].flags);
        EXPECT_TRUE(net.OpenResources().empty()) << c.what << ::testing::PrintToString(net.OpenResources());
    }
    // Without a fault the same export replaces the old file.
    net.ClearFaults();
    net.diskFree = -1;
    Export(kTarget);
    EXPECT_EQ(0u, net.files[kTarget].find(kMark));
    // The temporary file must be gone after a success as well.
    EXPECT_EQ(1u, net.files.size());
}

TEST_F(ExportTest, TheTemporaryFileTakesANameNoFileHas) {
    // The first name the export would try is occupied, so it has to move on to ".1.tmp" and leave
    // this file alone.
    const std::string taken = std::string(kTarget) + ".tmp";
    net.files = {{taken, "someone else's"}};
    net.ClearRecords();
    Export(kTarget);
    // The text is written under the temporary name and then moved over the target in one step,
    // which is what keeps the old file whole when writing fails.
    EXPECT_THAT(Details("MoveFileExA"),
                ElementsAre(std::string(kTarget) + ".1.tmp|" + kTarget + "|" +
                            std::to_string(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)));
    EXPECT_EQ("someone else's", net.files[taken]);
    EXPECT_EQ(2u, net.files.size());
}

TEST_F(ExportTest, CancellingTheSaveDialogWritesNothingAndItsErrorsAreShown) {
    Command(ID_EXPORT_LIST);
    EXPECT_EQ(1, net.CallCount("GetSaveFileNameA"));
    EXPECT_EQ(0, net.CallCount("CreateFileA"));
    EXPECT_TRUE(net.messageBoxes.empty());
    // Common dialog errors are numbered apart from system errors, so the message gives the number,
    // 0x3002 or 12290, and not a system text.
    net.Fail("GetSaveFileNameA", FNERR_INVALIDFILENAME);
    Export(kTarget);
    EXPECT_THAT(BoxTexts(), ElementsAre("Unable to show the Save dialog (error 12290)."));
    EXPECT_TRUE(net.files.empty());
}

TEST_F(ExportTest, ExportStandsInTheViewMenuOfEveryPageAfterTheRefresh) {
    for (UINT page : {ID_PAGE_INFO, ID_PAGE_SHARES, ID_PAGE_USERS, ID_PAGE_SERVICES, ID_PAGE_PROCESSES}) {
        Command(page);
        HMENU menu = Frame().CurrentMenu();
        // Counting from the end finds View whatever menus a page puts in front: with five menus it
        // is at position 2.
        int view = ::GetMenuItemCount(menu) - 3;  // View, Tools and Help close every page menu
        std::vector<std::string> lines = OpenPopup(view);
        // Has to stop the test here, because stepping back three from the end of a shorter list is
        // invalid.
        ASSERT_GE(lines.size(), 3u);
        EXPECT_THAT(std::vector<std::string>(lines.end() - 3, lines.end()),
                    ElementsAre(::testing::StartsWith("Refresh "), "-", "E&xport List...")) << page;
    }
    ::SendMessageA(Frame().Handle(), WM_MENUSELECT, MAKEWPARAM(ID_EXPORT_LIST, MF_HILITE),
                   reinterpret_cast<LPARAM>(::GetSubMenu(Frame().CurrentMenu(), 1)));
    // The status bar text follows from the WM_MENUSELECT sent above, which stands for the user
    // highlighting the item.
    EXPECT_EQ("Save everything the page shows to a file", StatusText());
}

}  // namespace

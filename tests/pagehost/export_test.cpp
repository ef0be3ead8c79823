// Copy and Export List over the simulated network: what reaches the clipboard from each page,
// the CSV of the list pages, the text of the tree pages, and files written whole or not at all.
#include "framework/error_text.h"
#include "framework/strings.h"
#include "res/resource.h"
#include "support/app_fixture.h"

#include <cderr.h>

using ::testing::ElementsAre;

namespace {

constexpr char kTarget[] = "C:\\Reports\\shares.csv";
// The UTF-8 byte order mark. Every exported file, CSV or text, has to begin with it, so finding it
// at position 0 also tells a new file from "the old report".
constexpr char kMark[] = "\xEF\xBB\xBF";

// Starts the program on the Shares page of SERVER1, whose lists are chosen to be awkward to
// export. The static helpers drive the tree controls by window messages, as no mouse or keyboard
// input is needed to select a node.
class ExportTest : public AppTest {
protected:
    void SetUp() override {
        BuildSmallNetwork(net);
        sim::Computer& server = *net.Find("SERVER1");
        // Each remark or name is a trap for the export: a comma, double quotes, a line break,
        // letters outside ASCII. The shares are also out of order, so the sorted output shows that
        // the rows come from the page and not from this list.
        server.shares = {{L"public", STYPE_DISKTREE, L"Files, for everyone", L"C:\\PUBLIC"},
                         {L"quotes", STYPE_DISKTREE, L"The \"good\" disk"},
                         {L"lines", STYPE_DISKTREE, L"two\nlines"},
                         {L"caf\u00e9", STYPE_PRINTQ, L"\u00c0 la carte"}};
        server.services = {{L"Spooler", L"Print Spooler", SERVICE_RUNNING}, {L"Alerter", L"Alerter", SERVICE_STOPPED}};
        // The machine's names have no extension; the page shows them as "Idle.exe" and
        // "winlogon.exe".
        server.processes = {{u"Idle", 0}, {u"winlogon", 36}};
        // Shows up on the Info page as "SALES\jsmith" two levels down, which the tree export test
        // looks for.
        server.loggedOn = {{L"SALES", L"jsmith"}};
        server.globalGroups = {{L"Domain Users", {{L"jsmith"}, {L"backup"}}}, {L"None", {{L"guest"}}}};
        server.localGroups = {{L"Administrators", {{L"SALES\\jsmith"}}}};
        // Comes last, because the program reads the machine's data once it is started.
        StartOn("Microsoft Windows Network/OFFICE/SERVER1", ID_PAGE_SHARES);
    }

    // Queues the name the simulated Save dialog will return, then runs the command. The order
    // matters: with no name queued the dialog behaves as if cancelled.
    void Export(const std::string& path) {
        net.saveNames.push_back(path);
        Command(ID_EXPORT_LIST);
    }
    // As the tests use it, 0 is Info, 1 Shares, 2 Users, 3 Services and 4 Processes. It only
    // fetches the page's control; switching to the page takes its ID_PAGE_ command.
    HWND Page(int index) { return Host().Page(PageId(index)).Control().Handle(); }
    static void SelectTreeItem(HWND tree, HTREEITEM item) {
        ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    }
    static HTREEITEM FirstChild(HWND tree, HTREEITEM item) {
        return reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
    }
    // Looks at the direct children only and returns the first whose text matches exactly, or null
    // when there is none.
    static HTREEITEM ChildNamed(HWND tree, HTREEITEM parent, const std::string& text) {
        for (HTREEITEM item = FirstChild(tree, parent); item;
             item = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
            char buffer[256] = {};
            TVITEMA tvi{};
            tvi.mask = TVIF_TEXT;
            tvi.hItem = item;
            tvi.pszText = buffer;
            // The size includes the terminating null, so 255 characters of an item are read; a
            // longer text would come back cut and not match.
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
        // Every line gets its CR LF, the last one too, as in the copied and exported text.
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        return text;
    }
};

TEST_F(ExportTest, CtrlCCopiesTheSelectedRowWithTheHeadersOnEachListPage) {
    struct Case {
        UINT page;
        int index;
        const char* row;
        const char* text;
    };
    // The copy separates columns by tabs and quotes nothing, so the comma in "Files, for everyone"
    // stays bare. The line break in "two\nlines" becomes a space, which keeps the row on one line.
    // Process IDs keep the padding of the page: "   36" is five characters wide.
    const Case cases[] = {
        {ID_PAGE_SHARES, 1, "public", "Share Name\tRemarks\tShare Type\r\npublic\tFiles, for everyone\tDisk drive\r\n"},
        {ID_PAGE_SHARES, 1, "lines", "Share Name\tRemarks\tShare Type\r\nlines\ttwo lines\tDisk drive\r\n"},
        {ID_PAGE_SERVICES, 3, "Spooler", "Service Name\tDisplay Name\tStatus\r\nSpooler\tPrint Spooler\tRunning\r\n"},
        {ID_PAGE_PROCESSES, 4, "winlogon.exe", "Process Name\tProcess ID\r\nwinlogon.exe\t   36\r\n"},
    };
    for (const Case& c : cases) {
        Command(c.page);
        SelectRow(Page(c.index), c.row);
        net.ClearRecords();
        PressKey('C', true);
        // The four texts all differ, so a copy that did nothing could not pass on what the
        // previous case left in the clipboard.
        EXPECT_EQ(c.text, net.clipboard) << c.row;
        EXPECT_TRUE(net.beeps.empty());
        // After a successful SetClipboardData the memory belongs to the system, so the program
        // must have nothing left open.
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
    // The indent counts from the copied node and not from the root. On the page "backup" stands
    // two levels down with four spaces; here its group is the first line and it gets two.
    EXPECT_EQ("Domain Users\r\n  backup\r\n  jsmith\r\n", net.clipboard);
    SelectTreeItem(users, root);
    PressKey('C', true);
    // With the root selected, the copy is the whole tree, the same lines the fixture reads from
    // the control.
    EXPECT_EQ(Joined(TreeLines(users)), net.clipboard);
    Command(ID_PAGE_INFO);
    SelectTreeItem(Page(0), Root(Page(0)));
    PressKey('C', true);
    EXPECT_EQ(Joined(TreeLines(Page(0))), net.clipboard);
    // rfind with position 0 checks that the text starts with this line.
    EXPECT_EQ(0u, net.clipboard.rfind("Computer : SERVER1\r\n", 0));
}

// A page that has just been opened has no selection, so the key is pressed without selecting
// anything first.
TEST_F(ExportTest, CopyWithNothingSelectedBeeps) {
    net.clipboard = "before";
    for (UINT page : {ID_PAGE_SHARES, ID_PAGE_SERVICES, ID_PAGE_PROCESSES, ID_PAGE_INFO, ID_PAGE_USERS}) {
        Command(page);
        net.ClearRecords();
        PressKey('C', true);
        EXPECT_THAT(net.beeps, ElementsAre(static_cast<UINT>(MB_OK))) << page;
        // The clipboard must not even be opened: a copy empties it first, and the user would lose
        // its contents for nothing.
        EXPECT_EQ(0, net.CallCount("OpenClipboard")) << page;
    }
    EXPECT_EQ("before", net.clipboard);
}

TEST_F(ExportTest, ACopyTheClipboardRefusesShowsTheSystemsTextAndReleasesItsMemory) {
    SelectRow(Page(1), "public");
    // Each call fails at another point and leaves something else to undo. After a refused
    // GlobalLock or SetClipboardData the memory still belongs to the program, which has to free
    // it.
    for (const char* call : {"OpenClipboard", "EmptyClipboard", "GlobalAlloc", "GlobalLock", "SetClipboardData"}) {
        net.ClearRecords();
        net.Fail(call, ERROR_ACCESS_DENIED);
        PressKey('C', true);
        EXPECT_THAT(BoxTexts(), ElementsAre("Unable to copy the selection to the clipboard:\n" +
                                            fw::SystemErrorText(ERROR_ACCESS_DENIED) + "."))
            << call;
        EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONHAND), net.messageBoxes[0].flags);
        // Every successful open needs one close. The comparison is 1 only when OpenClipboard
        // itself was refused: 1 - 1 = 0 closes. For the other calls nothing is subtracted, so the
        // two counts must be equal.
        EXPECT_EQ(net.CallCount("OpenClipboard") - (std::string(call) == "OpenClipboard"), net.CallCount("CloseClipboard"));
        EXPECT_TRUE(net.OpenResources().empty()) << call << ::testing::PrintToString(net.OpenResources());
    }
}

TEST_F(ExportTest, ListPagesExportAsCsvQuotedWhereNeededInUtf8) {
    Export(kTarget);
    // The only file is the target: no temporary file is left beside it.
    ASSERT_EQ(1u, net.files.size());
    // A field is quoted when it holds a comma, a quote or a line break, and a quote inside is
    // doubled. Unlike the copy, the CSV keeps the line break. In the literals a comma or a space
    // follows each group of hex escapes; a hex digit there would be taken into the escape.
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
                                           OFN_NOCHANGEDIR | OFN_ENABLEHOOK | OFN_ENABLESIZING)));
    EXPECT_TRUE(net.messageBoxes.empty());
    // In the order shown: a column click reverses it.
    ClickColumn(Page(1), 0);
    Export(kTarget);
    // The last share by name now comes first. The target exists from the first export, so this one
    // also replaces a file.
    EXPECT_EQ(0u, net.files[kTarget].find(std::string(kMark) + "Share Name,Remarks,Share Type\r\nquotes,"));
    Command(ID_PAGE_SERVICES);
    Export("C:\\Reports\\services.csv");
    EXPECT_EQ(std::string(kMark) + "Service Name,Display Name,Status\r\nAlerter,Alerter,Stopped\r\nSpooler,Print Spooler,Running\r\n",
              net.files["C:\\Reports\\services.csv"]);
    Command(ID_PAGE_PROCESSES);
    Export("C:\\Reports\\processes.csv");
    // The padding of the process IDs is exported as shown; leading spaces alone do not cause
    // quoting.
    EXPECT_EQ(std::string(kMark) + "Process Name,Process ID\r\nIdle.exe,    0\r\nwinlogon.exe,   36\r\n",
              net.files["C:\\Reports\\processes.csv"]);
    EXPECT_TRUE(net.OpenResources().empty());
}

TEST_F(ExportTest, TreePagesExportEveryNodeCollapsedOnesIncluded) {
    Command(ID_PAGE_USERS);
    net.ClearRecords();
    Export("C:\\Reports\\users.txt");
    // Tree pages offer text and not CSV. The rest of the record, the dialog's flags, is left to
    // the CSV test.
    EXPECT_THAT(Details("GetSaveFileNameA"), ElementsAre(::testing::StartsWith("Text files (*.txt)|txt|SERVER1 Users|")));
    // With true as the last argument TreeLines leaves out what collapsed nodes hide; without it
    // every node is listed.
    std::vector<std::string> shown = TreeLines(Page(2), false, true);
    std::vector<std::string> all = TreeLines(Page(2));
    // Guards the test itself: if everything were expanded, the comparison with all the lines would
    // prove nothing about collapsed nodes.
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
        DWORD error;
        bool old = true;  // an old file to replace
    };
    // With 40 bytes free the disk fills inside the first row: the mark and the header line take 3
    // + 31 = 34 bytes and that row another 31. The last case has no old file, because only then is
    // the new one put in place by MoveFileExA instead of ReplaceFileA.
    const Case cases[] = {
        {"disk full midway", [](sim::Network& n) { n.diskFree = 40; }, ERROR_DISK_FULL},
        {"write refused", [](sim::Network& n) { n.Fail("WriteFile", ERROR_DISK_FULL); }, ERROR_DISK_FULL},
        {"flush refused", [](sim::Network& n) { n.Fail("FlushFileBuffers", ERROR_DISK_FULL); }, ERROR_DISK_FULL},
        {"folder denied", [](sim::Network& n) { n.Fail("GetTempFileNameA", ERROR_ACCESS_DENIED); }, ERROR_ACCESS_DENIED},
        {"temporary file denied", [](sim::Network& n) { n.Fail("CreateFileA", ERROR_ACCESS_DENIED); }, ERROR_ACCESS_DENIED},
        {"old file held open", [](sim::Network& n) { n.Fail("ReplaceFileA", ERROR_UNABLE_TO_REMOVE_REPLACED); },
         ERROR_UNABLE_TO_REMOVE_REPLACED},
        {"old file unreadable", [](sim::Network& n) { n.Fail("GetFileAttributesA", ERROR_ACCESS_DENIED); },
         ERROR_ACCESS_DENIED},
        {"a new file not moved to its name", [](sim::Network& n) { n.Fail("MoveFileExA", ERROR_ACCESS_DENIED); },
         ERROR_ACCESS_DENIED, false},
    };
    for (const Case& c : cases) {
        // The complete contents of the disk before the export. Comparing the whole map afterwards
        // shows both that the old file is untouched and that no temporary file was left.
        const std::map<std::string, std::string> before =
            c.old ? std::map<std::string, std::string>{{kTarget, "the old report"}} : std::map<std::string, std::string>{};
        net.files = before;
        net.diskFree = -1;
        // Everything an earlier case changed is reset before the new fault is set; the other way
        // round the fault would be wiped too. A diskFree of -1 means no limit.
        net.ClearFaults();
        net.ClearRecords();
        c.fault(net);
        Export(kTarget);
        EXPECT_EQ(before, net.files) << c.what;
        EXPECT_THAT(BoxTexts(), ElementsAre("Unable to export the page to " + std::string(kTarget) + ":\n" +
                                            fw::SystemErrorText(c.error) + "."))
            << c.what;
        EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONHAND), net.messageBoxes[0].flags);
        EXPECT_TRUE(net.OpenResources().empty()) << c.what << ::testing::PrintToString(net.OpenResources());
    }
    // Without a fault the same export replaces the old file.
    net.files = {{kTarget, "the old report"}};
    net.ClearFaults();
    net.diskFree = -1;
    Export(kTarget);
    EXPECT_EQ(0u, net.files[kTarget].find(kMark));
    EXPECT_EQ(1u, net.files.size());
}

TEST_F(ExportTest, TheNewFileIsOnTheDiskBeforeItTakesTheOldOnesPlaceWhichKeepsItsAttributesAndSecurity) {
    net.files = {{kTarget, "the old report"}};
    net.fileAttributes[kTarget] = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
    net.fileSecurity[kTarget] = "O:S-1-5-21-7-1001D:P(A;;FA;;;S-1-5-21-7-1001)";
    // A name the system would give the temporary file is taken: the next one is used.
    net.files["C:\\Reports\\zrb1000.tmp"] = "someone else's";
    // The number goes into the temporary name in hexadecimal: zrb1000.tmp is taken, so this export
    // uses zrb1001.tmp and the next one zrb1002.tmp.
    net.nextTemporary = 0x1000;
    net.ClearRecords();
    Export(kTarget);
    EXPECT_TRUE(net.messageBoxes.empty());
    EXPECT_EQ(0u, net.files[kTarget].find(kMark));
    // ReplaceFile carries the old file's attributes and security over to the new one. A plain move
    // over the old name would bring those of the temporary file.
    EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE), net.fileAttributes[kTarget]);
    EXPECT_EQ("O:S-1-5-21-7-1001D:P(A;;FA;;;S-1-5-21-7-1001)", net.fileSecurity[kTarget]);
    EXPECT_EQ("someone else's", net.files["C:\\Reports\\zrb1000.tmp"]);
    // The target and the file that was already there: the temporary name is gone.
    EXPECT_EQ(2u, net.files.size());
    // A short name in the target's folder, written, flushed and closed, then the replace.
    EXPECT_THAT(Details("GetTempFileNameA"), ElementsAre("C:\\Reports|zrb|0"));
    std::vector<std::string> steps;
    for (const sim::Call& call : net.calls) {
        for (const char* step : {"GetTempFileNameA", "CreateFileA", "WriteFile", "FlushFileBuffers", "CloseHandle",
                                 "ReplaceFileA", "MoveFileExA", "SetFileAttributesA"}) {
            // Calls in a row with the same name count once, so the test does not depend on how
            // many pieces the text is written in. A step that came back later would still show.
            // MoveFileExA and SetFileAttributesA are watched to prove that they are not used here.
            if (call.name == step && (steps.empty() || steps.back() != step)) steps.push_back(step);
        }
    }
    // The flush has to come before the replace. Otherwise a crash just afterwards could leave the
    // target's name on data that never reached the disk, with the old report already gone.
    EXPECT_THAT(steps, ElementsAre("GetTempFileNameA", "CreateFileA", "WriteFile", "FlushFileBuffers", "CloseHandle",
                                   "ReplaceFileA"));
    // Given the number 0, GetTempFileName creates the empty file itself, so the program opens an
    // existing file and truncates it.
    EXPECT_THAT(Details("CreateFileA"), ElementsAre("C:\\Reports\\zrb1001.tmp " + std::to_string(GENERIC_WRITE) + " " +
                                                    std::to_string(TRUNCATE_EXISTING)));
    EXPECT_THAT(Details("ReplaceFileA"), ElementsAre(std::string(kTarget) + "|C:\\Reports\\zrb1001.tmp|(none)|0"));
    // No old file: the new one is moved to its name.
    net.ClearRecords();
    Export("C:\\Reports\\new.csv");
    EXPECT_THAT(Details("MoveFileExA"),
                ElementsAre("C:\\Reports\\zrb1002.tmp|C:\\Reports\\new.csv|" + std::to_string(MOVEFILE_WRITE_THROUGH)));
    EXPECT_EQ(0u, net.files["C:\\Reports\\new.csv"].find(kMark));
    EXPECT_TRUE(net.OpenResources().empty());
}

TEST_F(ExportTest, AReplaceThatFailsHalfwayPutsTheWholeNewFileInPlace) {
    // The system has moved the old file away and not the new one in: the new one is all there is.
    net.files = {{kTarget, "the old report"}};
    net.fileAttributes[kTarget] = FILE_ATTRIBUTE_HIDDEN;
    net.Fail("ReplaceFileA", ERROR_UNABLE_TO_MOVE_REPLACEMENT);
    Export(kTarget);
    // The fallback move succeeded, so for the user the export simply worked and there is nothing
    // to report.
    EXPECT_TRUE(net.messageBoxes.empty());
    ASSERT_EQ(1u, net.files.size());
    EXPECT_EQ(0u, net.files[kTarget].find(kMark));
    // The move brings in the temporary file with its own attributes, so the old file's have to be
    // put on it separately.
    EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN), net.fileAttributes[kTarget]);
    // When that move fails too, the new file is kept under its temporary name.
    net.files = {{kTarget, "the old report"}};
    net.Fail("ReplaceFileA", ERROR_UNABLE_TO_MOVE_REPLACEMENT);
    net.Fail("MoveFileExA", ERROR_ACCESS_DENIED);
    Export(kTarget);
    // The message gives the error of the move, the last attempt, and not that of the replace.
    EXPECT_THAT(BoxTexts(),
                ElementsAre("Unable to export the page to " + std::string(kTarget) + ":\n" +
                            fw::SystemErrorText(ERROR_ACCESS_DENIED) + "."));
    ASSERT_EQ(1u, net.files.size());
    // The file is taken by position, because its key is now the temporary name, which this test
    // does not spell out.
    EXPECT_EQ(0u, net.files.begin()->second.find(kMark));
    EXPECT_TRUE(net.OpenResources().empty());
}

TEST_F(ExportTest, AReadOnlyFileIsNotReplaced) {
    net.files = {{kTarget, "the old report"}};
    net.fileAttributes[kTarget] = FILE_ATTRIBUTE_READONLY;
    net.ClearRecords();
    Export(kTarget);
    // The program's own sentence and not a system error: the attribute is noticed before anything
    // is tried.
    EXPECT_THAT(BoxTexts(), ElementsAre(std::string(kTarget) + " is read-only and was not replaced."));
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONHAND), net.messageBoxes[0].flags);
    // The extra parentheses keep the commas in the braces from being read as separate macro
    // arguments.
    EXPECT_EQ((std::map<std::string, std::string>{{kTarget, "the old report"}}), net.files);
    // Not even a temporary file is made for an export that cannot be completed.
    EXPECT_EQ(0, net.CallCount("GetTempFileNameA"));
    EXPECT_EQ(0, net.CallCount("CreateFileA"));
}

TEST_F(ExportTest, ANameOfMaxPathLessOneCharactersIsWrittenAndShownInLinesThatFitAMessageBox) {
    // C:\Reports, folders and \shares.csv: 259 characters, its old temporary name (the name and
    // ".tmp") passed MAX_PATH, and its folder is too deep for the system's temporary names.
    std::string folder = "C:\\Reports";
    while (folder.size() < 259 - 11) folder += "\\department";
    // 11 is the length of "\shares.csv". The folder grows from 10 characters in steps of 11 to 252
    // and is cut to 248, so it ends in "\depart", a name and not a backslash; 248 + 11 = 259.
    folder.resize(259 - 11);
    const std::string target = folder + "\\shares.csv";
    // MAX_PATH is 260 with the terminating null, so 259 characters is the longest name that fits.
    ASSERT_EQ(259u, target.size());
    net.files = {{target, "the old report"}};
    net.ClearRecords();
    Export(target);
    EXPECT_TRUE(net.messageBoxes.empty()) << ::testing::PrintToString(BoxTexts());
    EXPECT_EQ(0u, net.files[target].find(kMark));
    EXPECT_EQ(1u, net.files.size());
    // The temporary name replaces the first two characters of the file's name: "shares.csv" gives
    // "~0ares.csv". It is as long as the target and so fits wherever the target does.
    EXPECT_THAT(Details("ReplaceFileA"), ElementsAre(target + "|" + folder + "\\~0ares.csv|(none)|0"));
    // The next name where that one is taken.
    net.files[folder + "\\~0ares.csv"] = "someone else's";
    net.ClearRecords();
    Export(target);
    // The digit counts up past a name in use, and the other file is left alone.
    EXPECT_THAT(Details("ReplaceFileA"), ElementsAre(target + "|" + folder + "\\~1ares.csv|(none)|0"));
    EXPECT_EQ("someone else's", net.files[folder + "\\~0ares.csv"]);

    // Refused: the message breaks the name into lines that fit a message box.
    net.Fail("ReplaceFileA", ERROR_ACCESS_DENIED);
    net.ClearRecords();
    Export(target);
    ASSERT_EQ(1u, net.messageBoxes.size());
    const std::string text = net.messageBoxes[0].text;
    const std::string head = "Unable to export the page to ";
    const std::string tail = ":\n" + fw::SystemErrorText(ERROR_ACCESS_DENIED) + ".";
    // Stops the test before the lengths are subtracted below: with a shorter text the unsigned
    // result would wrap around.
    ASSERT_GT(text.size(), head.size() + tail.size());
    EXPECT_EQ(head, text.substr(0, head.size()));
    EXPECT_EQ(tail, text.substr(text.size() - tail.size()));
    // What stands between the fixed opening and the error text is the path with its line breaks.
    std::string shown = text.substr(head.size(), text.size() - head.size() - tail.size());
    size_t longest = 0, start = 0;
    // Walks the lines and keeps the length of the longest. The last line has no break after it, so
    // it is measured up to the end of the text before the loop stops.
    for (;;) {
        size_t end = shown.find('\n', start);
        size_t stop = end == std::string::npos ? shown.size() : end;
        longest = std::max(longest, stop - start);
        if (end == std::string::npos) break;
        // Holds for this path because every folder name is much shorter than a line, so there is
        // always a backslash to break after.
        EXPECT_EQ('\\', shown[end - 1]) << "broken after a backslash";
        start = end + 1;
    }
    EXPECT_LE(longest, 64u);
    // With the breaks taken out the path must be the target again: breaking it may neither drop
    // nor add a character.
    shown.erase(std::remove(shown.begin(), shown.end(), '\n'), shown.end());
    EXPECT_EQ(target, shown);
    // A part longer than a line is broken within it.
    EXPECT_EQ("C:\\\n" + std::string(64, 'a') + "\n" + std::string(6, 'a'), fw::BreakLongPath("C:\\" + std::string(70, 'a')));
}

TEST_F(ExportTest, CancellingTheSaveDialogWritesNothingAndItsErrorsAreShown) {
    // No name is queued, so the dialog returns as if the user had cancelled, which is not an error
    // and shows no message.
    Command(ID_EXPORT_LIST);
    EXPECT_EQ(1, net.CallCount("GetSaveFileNameA"));
    EXPECT_EQ(0, net.CallCount("CreateFileA"));
    EXPECT_TRUE(net.messageBoxes.empty());
    net.Fail("GetSaveFileNameA", FNERR_INVALIDFILENAME);
    Export(kTarget);
    // Common dialog errors have their own numbers, outside the system's error texts, so the
    // message gives the number: FNERR_INVALIDFILENAME is 0x3002, or 12290.
    EXPECT_THAT(BoxTexts(), ElementsAre("Unable to show the Save dialog (error 12290)."));
    EXPECT_TRUE(net.files.empty());
}

TEST_F(ExportTest, ExportStandsInTheViewMenuOfEveryPageAfterTheRefresh) {
    for (UINT page : {ID_PAGE_INFO, ID_PAGE_SHARES, ID_PAGE_USERS, ID_PAGE_SERVICES, ID_PAGE_PROCESSES}) {
        Command(page);
        HMENU menu = Frame().CurrentMenu();
        // Counted from the end, because the number of menus in front of View can differ between
        // pages. Help is at count - 1, Tools at count - 2, View at count - 3.
        int view = ::GetMenuItemCount(menu) - 3;  // View, Tools and Help close every page menu
        std::vector<std::string> lines = OpenPopup(view);
        // The iterators below step back three lines from the end, so fewer must stop the test.
        ASSERT_GE(lines.size(), 3u);
        EXPECT_THAT(std::vector<std::string>(lines.end() - 3, lines.end()),
                    ElementsAre(::testing::StartsWith("Refresh "), "-", "E&xport List...")) << page;
    }
    ::SendMessageA(Frame().Handle(), WM_MENUSELECT, MAKEWPARAM(ID_EXPORT_LIST, MF_HILITE),
                   reinterpret_cast<LPARAM>(::GetSubMenu(Frame().CurrentMenu(), 1)));
    // The message sent above stands for moving the highlight onto the item, which is what puts its
    // description in the status bar.
    EXPECT_EQ("Save everything the page shows to a file", StatusText());
}

}  // namespace

// Export List on the local Wine machine, through the system's Save dialog and real files: a
// name typed past what the dialog takes, a hidden file replaced, a read-only one refused with
// a message that fits the screen, and a name of MAX_PATH - 1 characters.
#include "support/pump.h"
#include "app/admin_app.h"
#include "app/main_frame.h"
#include "pagehost/page_export.h"
#include "pagehost/page_tab_ctrl.h"
#include "seam/handle.h"
#include "res/resource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlgs.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char kFolder[] = "C:\\zorbel-export";

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

void WriteOld(const std::string& path, DWORD attributes) {
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    std::ofstream(path, std::ios::binary) << "the old report";
    ::SetFileAttributesA(path.c_str(), attributes);
}

void Remove(const std::string& path) {
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileA(path.c_str());
}

// The edit of the dialog's name box: a combo box's, which in Wine's dialog stands inside an
// extended combo box.
HWND NameEdit(HWND dialog) {
    HWND box = ::GetDlgItem(dialog, cmb13);
    HWND combo = box ? ::FindWindowExA(box, nullptr, "ComboBox", nullptr) : nullptr;
    return box ? ::FindWindowExA(combo ? combo : box, nullptr, "Edit", nullptr) : nullptr;
}

std::string TextOf(HWND window) {
    char text[1024] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

// What the user does in the windows of Export List: types the next of `names` into each Save
// dialog's name box key by key and presses Save, answers the question whether to replace a
// file with Yes, and reads and closes the program's own message.
struct SaveDriver {
    std::vector<std::string> names;
    HWND typedIn = nullptr;
    std::vector<size_t> boxLengths;  // what the name box held after each typing
    std::vector<std::string> messages;
    RECT messageRect{};
};
SaveDriver* g_driver = nullptr;

void CALLBACK DriveSave(HWND, UINT, UINT_PTR, DWORD) {
    HWND window = ::GetActiveWindow();
    char kind[32] = {};
    ::GetClassNameA(window, kind, sizeof kind);
    if (std::string(kind) != "#32770") return;
    if (TextOf(window) == "Zorbel") {
        std::string text;
        for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            ::GetClassNameA(child, kind, sizeof kind);
            if (std::string(kind) == "Static") text += TextOf(child);
        }
        g_driver->messages.push_back(text);
        ::GetWindowRect(window, &g_driver->messageRect);
        ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return;
    }
    HWND edit = NameEdit(window);
    if (!edit) {
        // The dialog's own question: replace the file that exists.
        ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(window, IDYES)));
        return;
    }
    if (window != g_driver->typedIn && g_driver->boxLengths.size() < g_driver->names.size()) {
        g_driver->typedIn = window;
        ::SetWindowTextA(edit, "");
        for (char c : g_driver->names[g_driver->boxLengths.size()]) {
            ::SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 0);
        }
        g_driver->boxLengths.push_back(static_cast<size_t>(::GetWindowTextLengthA(edit)));
        ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(window, IDOK)));
    }
}

class WineExport : public ::testing::Test {
protected:
    void SetUp() override {
        ::CreateDirectoryA(kFolder, nullptr);
        ASSERT_TRUE(app.InitInstance());
        PumpWithReads(app);
    }
    void TearDown() override {
        PageHost().DestroyPages();
        MainFrame().DestroyWindow();
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        ::RemoveDirectoryA(kFolder);  // left where a test failed and kept its files
    }
    CAdminApp app;
};

TEST_F(WineExport, ANameTypedPastWhatTheSaveDialogTakesIsCutAndTheProgramLives) {
    // 300 characters into the Save dialog: the dialog's own path handling would run past its
    // buffers (Wine's ends the program). The box keeps what fits, folder and ".txt" included.
    SaveDriver driver;
    std::string typed = std::string(kFolder) + "\\";
    while (typed.size() < 300) typed += 'x';
    driver.names = {typed};
    g_driver = &driver;
    UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &DriveSave);
    ::SendMessageA(MainFrame().Handle(), WM_COMMAND, ID_EXPORT_LIST, 0);
    PumpWithReads(app);
    ASSERT_EQ(1u, driver.boxLengths.size());
    size_t kept = driver.boxLengths[0];
    EXPECT_LT(kept, 300u);
    EXPECT_GT(kept, 150u);
    const std::string written = typed.substr(0, kept) + ".txt";
    EXPECT_LT(written.size(), static_cast<size_t>(MAX_PATH));
    EXPECT_TRUE(driver.messages.empty()) << ::testing::PrintToString(driver.messages);
    EXPECT_EQ(0u, Contents(written).find("\xEF\xBB\xBF" "Computer : ")) << written;

    // The same name again, now read-only: Yes to the dialog's question, then the refusal,
    // broken into lines that fit the screen.
    WriteOld(written, FILE_ATTRIBUTE_READONLY);
    driver.names.push_back(typed.substr(0, kept));
    ::SendMessageA(MainFrame().Handle(), WM_COMMAND, ID_EXPORT_LIST, 0);
    PumpWithReads(app);
    ::KillTimer(nullptr, timer);
    ASSERT_EQ(1u, driver.messages.size());
    EXPECT_THAT(driver.messages[0], ::testing::EndsWith(".txt is read-only and was not replaced."));
    EXPECT_THAT(driver.messages[0], ::testing::HasSubstr("\\\n"));
    EXPECT_GE(driver.messageRect.left, 0);
    EXPECT_LE(driver.messageRect.right, ::GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ("the old report", Contents(written));
    Remove(written);
}

TEST_F(WineExport, ReplacesAHiddenFileKeepingItHiddenAndRefusesAReadOnlyOne) {
    const std::string hidden = std::string(kFolder) + "\\hidden.txt";
    WriteOld(hidden, FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(0u, ExportPageTo(PageHost().Page(PageId(0)), hidden));
    EXPECT_EQ(0u, Contents(hidden).find("\xEF\xBB\xBF" "Computer : "));
    EXPECT_TRUE(::GetFileAttributesA(hidden.c_str()) & FILE_ATTRIBUTE_HIDDEN);
    Remove(hidden);

    const std::string readOnly = std::string(kFolder) + "\\read-only.txt";
    WriteOld(readOnly, FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_READ_ONLY), ExportPageTo(PageHost().Page(PageId(0)), readOnly));
    EXPECT_EQ("the old report", Contents(readOnly));
    Remove(readOnly);

    // Nothing else is left in the folder.
    WIN32_FIND_DATAA found{};
    fw::UniqueFind search(::FindFirstFileA((std::string(kFolder) + "\\*.tmp").c_str(), &found));
    EXPECT_FALSE(search) << found.cFileName;
}

TEST_F(WineExport, WritesANameOfMaxPathLessOneCharacters) {
    // Folders as deep as the system's temporary names allow, then a name that makes 259.
    std::string folder = kFolder;
    while (folder.size() + 11 < MAX_PATH - 14) {
        folder += "\\department";
        ::CreateDirectoryA(folder.c_str(), nullptr);
    }
    std::string target = folder + "\\" + std::string(MAX_PATH - 2 - folder.size(), 'r');
    ASSERT_EQ(259u, target.size());
    WriteOld(target, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(0u, ExportPageTo(PageHost().Page(PageId(0)), target));
    EXPECT_EQ(0u, Contents(target).find("\xEF\xBB\xBF" "Computer : "));
    Remove(target);
    while (folder.size() > std::string(kFolder).size()) {
        ::RemoveDirectoryA(folder.c_str());
        folder.resize(folder.rfind('\\'));
    }
}

}  // namespace

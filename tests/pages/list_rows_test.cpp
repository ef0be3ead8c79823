// A list page's rows own their records: a list that refuses a row frees its record at once,
// emptying the list frees every record once, and the rest go with the window.
#include "framework/strings.h"
#include "pages/list_rows.h"
#include "pages/processes/process_ctrl.h"
#include "support/window_fixture.h"

#include <gmock/gmock.h>

#include <cstring>
#include <memory>

using ::testing::ElementsAre;

namespace {

// The fixture's window is the list's parent, which passes the list's notifications back to
// the list, as every parent does.
using ListFill = WindowTest<>;

// A list that refuses the row "b.exe", and notes how many records were alive when each row came.
WNDPROC g_listProc = nullptr;
std::vector<int> g_aliveAtInsert;

LRESULT CALLBACK RefusingList(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == LVM_INSERTITEMW) {
        g_aliveAtInsert.push_back(CListRecord::Alive());
        if (std::wcscmp(reinterpret_cast<const LVITEMW*>(lp)->pszText, L"b.exe") == 0) return -1;
    }
    return ::CallWindowProcA(g_listProc, hwnd, msg, wp, lp);
}

std::unique_ptr<CProcessItem> Process(const wchar_t* name, const wchar_t* id) {
    auto record = std::make_unique<CProcessItem>();
    record->m_strName = name;
    record->m_strId = id;
    return record;
}

TEST_F(ListFill, ARefusedRowFreesItsRecordAtOnceAndTheRestGoWithTheWindow) {
    HWND hwnd = ::CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | LVS_REPORT | LVS_SORTASCENDING, 0, 0, 300, 200,
                                  window.Handle(), nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, hwnd);
    g_listProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RefusingList)));
    g_aliveAtInsert.clear();
    CListPage list;
    list.Subclass(hwnd);
    list.InsertColumn(0, "Process Name", 170);
    list.InsertColumn(1, "Process ID", 70);
    {
        CRowBatch rows(2);
        rows.Add(Process(L"c.exe", L"    3"), 4);
        rows.Add(Process(L"b.exe", L"    2"), 4);
        rows.Add(Process(L"a.exe", L"    1"), 4);
        rows.AddTo(list);
        // Rows come in text order; the refused record was gone before c.exe came.
        EXPECT_THAT(g_aliveAtInsert, ElementsAre(3, 3, 2));
        EXPECT_EQ(2, CListRecord::Alive());
    }
    std::vector<std::string> shown;
    for (int row = 0; row < list.Count(); ++row) shown.push_back(fw::ToUtf8(list.Text(row, 0) + L" |" + list.Text(row, 1)));
    EXPECT_THAT(shown, ElementsAre("a.exe |    1", "c.exe |    3"));
    EXPECT_EQ(2, CListRecord::Alive());
    window.DestroyWindow();
    EXPECT_EQ(0, CListRecord::Alive());
}

// A parent that counts the delete notifications its list sends, and passes them on.
WNDPROC g_parentProc = nullptr;
int g_deleteNotifications = 0;

LRESULT CALLBACK CountingParent(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lp)->code == static_cast<UINT>(LVN_DELETEITEM)) {
        ++g_deleteNotifications;
    }
    return ::CallWindowProcA(g_parentProc, hwnd, msg, wp, lp);
}

TEST_F(ListFill, EmptyingTheListFreesEveryRecordOnceWithoutANotificationPerRow) {
    g_parentProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(window.Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingParent)));
    HWND hwnd = ::CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | LVS_REPORT | LVS_SORTASCENDING, 0, 0, 300, 200,
                                  window.Handle(), nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, hwnd);
    CListPage list;
    list.Subclass(hwnd);
    list.InsertColumn(0, "Process Name", 170);
    list.InsertColumn(1, "Process ID", 70);
    auto fill = [&] {
        CRowBatch rows(2);
        for (const wchar_t* name : {L"a.exe", L"b.exe", L"c.exe"}) rows.Add(Process(name, L"    1"), 4);
        rows.AddTo(list);
    };
    fill();
    ASSERT_EQ(3, CListRecord::Alive());
    g_deleteNotifications = 0;
    DeleteAllRows(list);
    EXPECT_EQ(0, list.Count());
    EXPECT_EQ(0, CListRecord::Alive());
    EXPECT_EQ(0, g_deleteNotifications);
    // One row deleted alone still frees its record in its own notification.
    fill();
    g_deleteNotifications = 0;
    list.Send(LVM_DELETEITEM, 1);
    EXPECT_EQ(1, g_deleteNotifications);
    EXPECT_EQ(2, CListRecord::Alive());
    // And the rest go with the window.
    window.DestroyWindow();
    EXPECT_EQ(0, CListRecord::Alive());
}

}  // namespace

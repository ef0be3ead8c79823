// The text over an empty list or tree: drawn where the rows would be (below a list's column
// headers) while the control is empty, hidden by the first row or item, gone when cleared;
// read from the control's own pixels.
#include "framework/controls.h"
#include "framework/empty_text.h"
#include "support/app_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const std::wstring kText = L"DEADSRV does not answer: The network path was not found. Press F5 to try again.";

class EmptyTextTest : public ::testing::TestWithParam<bool /* tree */> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_wndHost.Create("STATIC", "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 420, 240}, nullptr, 0));
        const RECT area{0, 0, 420, 240};
        if (GetParam()) {
            ASSERT_TRUE(m_wndTree.CreateTree(WS_CHILD | WS_VISIBLE | TVS_HASLINES, area, m_wndHost.Handle(), 1));
            m_hWndControl = m_wndTree.Handle();
        } else {
            ASSERT_TRUE(m_wndList.CreateList(WS_CHILD | WS_VISIBLE | LVS_REPORT, area, m_wndHost.Handle(), 1));
            m_wndList.InsertColumn(0, "Share Name", 200);
            m_hWndControl = m_wndList.Handle();
        }
        ::SendMessageW(m_hWndControl, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
        ASSERT_TRUE(GetParam() ? m_text.Attach(m_wndTree) : m_text.Attach(m_wndList));
    }
    void TearDown() override { m_wndHost.DestroyWindow(); }

    void AddRow() const {
        if (GetParam()) m_wndTree.Insert(std::wstring(L"x"), 0);
        else m_wndList.AppendRow(L"x", 0, 0);
    }

    // The dark pixels of the control, where its rows are (below a list's headers), once painted.
    int DarkPixels() const {
        ::RedrawWindow(m_hWndControl, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        ::GdiFlush();
        RECT rc{};
        ::GetClientRect(m_hWndControl, &rc);
        int top = 0;
        if (!GetParam()) {
            RECT header{};
            ::GetWindowRect(reinterpret_cast<HWND>(::SendMessageW(m_hWndControl, LVM_GETHEADER, 0, 0)), &header);
            top = header.bottom - header.top;
        }
        HDC dc = ::GetDC(m_hWndControl);
        int dark = 0;
        for (int y = top; y < rc.bottom; y += 1) {
            for (int x = 0; x < rc.right; x += 1) {
                COLORREF c = ::GetPixel(dc, x, y);
                if (c != CLR_INVALID && GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 96) ++dark;
            }
        }
        ::ReleaseDC(m_hWndControl, dc);
        return dark;
    }

    fw::Window m_wndHost;
    fw::ListCtrl m_wndList;
    fw::TreeCtrl m_wndTree;
    HWND m_hWndControl = nullptr;
    fw::EmptyText m_text;
};

TEST_P(EmptyTextTest, IsDrawnOverTheEmptyControlHiddenByItsRowsAndGoneWhenCleared) {
    EXPECT_EQ(DarkPixels(), 0) << "an empty control, no text";
    m_text.Set(kText);
    EXPECT_TRUE(m_text.Shown());
    EXPECT_EQ(m_text.Text(), kText);
    const int drawn = DarkPixels();
    EXPECT_GT(drawn, 300) << "the text's letters";
    SavePicture(m_wndHost.Handle(), GetParam() ? "empty-text-tree.bmp" : "empty-text-list.bmp");

    AddRow();
    EXPECT_FALSE(m_text.Shown());
    const int row = DarkPixels();
    EXPECT_LT(row, drawn / 5) << "only the row's own letter";

    if (GetParam()) m_wndTree.DeleteAll();
    else m_wndList.DeleteAllItems();
    EXPECT_EQ(DarkPixels(), drawn) << "empty again: the text again";
    m_text.Clear();
    EXPECT_EQ(DarkPixels(), 0);
}

// What reads windows rather than pixels (a screen reader, the end-to-end probe) finds the text
// as the control's name, and no name once it is cleared.
TEST_P(EmptyTextTest, NamesTheControlWithItsText) {
    auto name = [&] {
        wchar_t text[256] = {};
        ::GetWindowTextW(m_hWndControl, text, 256);
        return std::wstring(text);
    };
    m_text.Set(kText);
    EXPECT_EQ(name(), kText);
    m_text.Clear();
    EXPECT_EQ(name(), L"");
}

INSTANTIATE_TEST_SUITE_P(EmptyText, EmptyTextTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Tree" : "List"; });

}  // namespace

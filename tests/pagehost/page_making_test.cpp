// The page host makes a page's window when the page first comes on show: the start makes the
// page on show only, and a page made later is what it would have been made at the start.
#include "framework/dpi.h"
#include "pages/shares/share_ctrl.h"
#include "res/resource.h"
#include "support/app_fixture.h"

#include <string>
#include <vector>

namespace {

class PageMakingTest : public AppTest {
protected:
    void SetUp() override {
        BuildSmallNetwork(net);
        Start();
    }
    // The host's children by class, without asking the host for its pages (which makes them).
    int ChildrenOfClass(const char* wanted) {
        struct Count {
            const char* wanted;
            int n;
        } count{wanted, 0};
        ::EnumChildWindows(
            Host().Handle(),
            [](HWND child, LPARAM lp) -> BOOL {
                auto* c = reinterpret_cast<Count*>(lp);
                char cls[64] = {};
                ::GetClassNameA(child, cls, sizeof cls);
                if (lstrcmpiA(cls, c->wanted) == 0) ++c->n;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&count));
        return count.n;
    }
    static std::vector<int> ColumnWidths(HWND list) {
        std::vector<int> widths;
        for (int column = 0;; ++column) {
            LVCOLUMNA col{};
            col.mask = LVCF_WIDTH;
            if (!::SendMessageA(list, LVM_GETCOLUMNA, column, reinterpret_cast<LPARAM>(&col))) break;
            widths.push_back(col.cx);
        }
        return widths;
    }
    static int FontHeight(HWND window) {
        LOGFONTA font{};
        ::GetObjectA(reinterpret_cast<HFONT>(::SendMessageA(window, WM_GETFONT, 0, 0)), sizeof font, &font);
        return font.lfHeight;
    }
};

TEST_F(PageMakingTest, TheStartMakesThePageOnShowOnlyAndAPageComesOnShowAsIfMadeWithIt) {
    EXPECT_EQ(1, ChildrenOfClass("SysTreeView32"));  // the Information page
    EXPECT_EQ(0, ChildrenOfClass("SysListView32"));

    // Chosen before the page is made: the view style and, below, the page's place and pictures.
    Command(ID_VIEW_DETAILS);
    const int shares = net.CallCount("NetShareEnum");
    Command(ID_PAGE_SHARES);
    EXPECT_EQ(1, ChildrenOfClass("SysListView32"));
    HWND list = Host().Shares().Handle();
    EXPECT_TRUE(::IsWindowVisible(list));
    EXPECT_EQ(static_cast<DWORD>(LVS_REPORT), Host().Shares().Style() & LVS_TYPEMASK);
    EXPECT_EQ(shares + 1, net.CallCount("NetShareEnum"));
    EXPECT_EQ(Host().m_imlSmall.get(), reinterpret_cast<HIMAGELIST>(::SendMessageA(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0)));
    EXPECT_EQ(Host().m_imlLarge.get(), reinterpret_cast<HIMAGELIST>(::SendMessageA(list, LVM_GETIMAGELIST, LVSIL_NORMAL, 0)));
    RECT host = Host().ClientRect(), page{};
    ::GetWindowRect(list, &page);
    ::MapWindowPoints(nullptr, Host().Handle(), reinterpret_cast<POINT*>(&page), 2);
    EXPECT_EQ(0, page.left);
    EXPECT_EQ(Host().TabStrip(), page.top);
    EXPECT_EQ(host.right, page.right);
    EXPECT_EQ(host.bottom, page.bottom);
    EXPECT_EQ(Host().Menu(PageId::Shares), Frame().CurrentMenu());
    EXPECT_EQ(list, Frame().TabView().FocusTarget());
}

// Pages not made yet are made before the DPI changes: the change reaches them as the others.
TEST_F(PageMakingTest, APageFirstShownAfterADpiChangeHasTheColumnsAndFontOfThatDpi) {
    const int dpi = fw::DpiOf(Frame().Handle());
    const int other = dpi == 144 ? 96 : 144;
    // A list made now has the columns and font the Shares page had at the start.
    HWND probe = ::CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | LVS_REPORT, 0, 0, 100, 100, Frame().Handle(), nullptr,
                                   nullptr, nullptr);
    const int font = FontHeight(probe);
    ::DestroyWindow(probe);

    RECT window{};
    ::GetWindowRect(Frame().Handle(), &window);
    ::SendMessageA(Frame().Handle(), WM_DPICHANGED, MAKEWPARAM(other, other), reinterpret_cast<LPARAM>(&window));
    Pump();
    Command(ID_PAGE_SHARES);
    HWND list = Host().Shares().Handle();
    const std::vector<int> widths = {::MulDiv(125, other, 96), ::MulDiv(150, other, 96), ::MulDiv(80, other, 96)};
    EXPECT_EQ(widths, ColumnWidths(list));
    EXPECT_EQ(::MulDiv(font, other, dpi), FontHeight(list));
}

// A hook that refuses to make list views, as a system out of windows would.
HHOOK g_hRefusal = nullptr;
LRESULT CALLBACK RefuseLists(int code, WPARAM wp, LPARAM lp) {
    if (code == HCBT_CREATEWND) {
        char cls[64] = {};
        ::GetClassNameA(reinterpret_cast<HWND>(wp), cls, sizeof cls);
        if (lstrcmpiA(cls, WC_LISTVIEWA) == 0) return 1;
    }
    return ::CallNextHookEx(g_hRefusal, code, wp, lp);
}

TEST_F(PageMakingTest, APageThatCannotBeMadeSaysSoAndIsMadeWhenChosenAgain) {
    g_hRefusal = ::SetWindowsHookExA(WH_CBT, RefuseLists, nullptr, ::GetCurrentThreadId());
    ASSERT_TRUE(g_hRefusal);
    const int shares = net.CallCount("NetShareEnum");
    Command(ID_PAGE_SHARES);
    ::UnhookWindowsHookEx(g_hRefusal);
    ASSERT_EQ(1u, net.messageBoxes.size());
    EXPECT_EQ(0u, net.messageBoxes[0].text.find("The Shares page cannot be shown")) << net.messageBoxes[0].text;
    EXPECT_EQ(1, static_cast<int>(Host().CurrentPage()));
    EXPECT_EQ(Host().Menu(PageId::Shares), Frame().CurrentMenu());
    EXPECT_EQ(shares, net.CallCount("NetShareEnum"));  // nothing to show the shares in

    Command(ID_PAGE_INFO);
    Command(ID_PAGE_SHARES);
    EXPECT_EQ(1u, net.messageBoxes.size());
    EXPECT_TRUE(::IsWindowVisible(Host().Shares().Handle()));
    EXPECT_EQ(shares + 1, net.CallCount("NetShareEnum"));
}

}  // namespace

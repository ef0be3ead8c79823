// The view styles of the three list pages: one command changes all three, arranges them, and
// shows the new layout at once.
#include "res/resource.h"
#include "support/app_fixture.h"

namespace {

// The view-style commands and LVM_ARRANGE: items moved off the grid go back to it only when
// the lists are arranged.
class ViewStyleTest : public AppTest {
protected:
    void SetUp() override {
        BuildSmallNetwork(net);
        net.Local().shares = {{L"DOCS", STYPE_DISKTREE, L"", L"C:\\DOCS"}, {L"TEMP", STYPE_DISKTREE, L"", L"C:\\TEMP"}};
        net.Local().services = {{L"Alerter", L"Alerter", SERVICE_STOPPED}, {L"Spooler", L"Spooler", SERVICE_RUNNING}};
        net.Local().processes = {{u"Idle", 0}, {u"System", 4}};
        Start();
        for (UINT page : {ID_PAGE_SHARES, ID_PAGE_SERVICES, ID_PAGE_PROCESSES}) Command(page);
    }
    HWND List(int page) { return Host().m_pPages[page]->Handle(); }
    static POINT Position(HWND list, int row) {
        POINT p{};
        ::SendMessageA(list, LVM_GETITEMPOSITION, row, reinterpret_cast<LPARAM>(&p));
        return p;
    }
    // Moves every list's first row off the grid; true for each list whose row is still there.
    void MoveOffTheGrid() {
        for (int page : {1, 3, 4}) {
            ASSERT_GT(::SendMessageA(List(page), LVM_GETITEMCOUNT, 0, 0), 1) << page;
            ::SendMessageA(List(page), LVM_SETITEMPOSITION, 0, MAKELPARAM(kOffX, kOffY));
            ASSERT_EQ(kOffX, Position(List(page), 0).x) << page;
        }
    }
    bool StillOffTheGrid(int page) {
        POINT p = Position(List(page), 0);
        return p.x == kOffX && p.y == kOffY;
    }
    static constexpr int kOffX = 301, kOffY = 203;
};

TEST_F(ViewStyleTest, TheStyleInForceChosenAgainDoesNothing) {
    MoveOffTheGrid();
    Command(ID_VIEW_LARGEICON);
    for (int page : {1, 3, 4}) EXPECT_TRUE(StillOffTheGrid(page)) << page;
    EXPECT_EQ(0, Frame().m_nViewStyle);
}

TEST_F(ViewStyleTest, AChangeArrangesAllThreeListPages) {
    MoveOffTheGrid();
    Command(ID_VIEW_SMALLICON);
    for (int page : {1, 3, 4}) {
        EXPECT_EQ(static_cast<DWORD>(LVS_SMALLICON), Host().m_pPages[page]->Style() & LVS_TYPEMASK) << page;
        EXPECT_FALSE(StillOffTheGrid(page)) << page;
    }
}

// A view-style change shows the new layout at once: what the list draws right after the
// change is what it draws when painted afresh.
TEST_F(ViewStyleTest, EveryChangeIsDrawnAtOnce) {
    const UINT styles[] = {ID_VIEW_SMALLICON, ID_VIEW_LIST, ID_VIEW_DETAILS, ID_VIEW_LARGEICON, ID_VIEW_DETAILS,
                           ID_VIEW_SMALLICON};
    const UINT pages[] = {ID_PAGE_SHARES, ID_PAGE_SERVICES, ID_PAGE_PROCESSES};
    for (int i = 0; i < 3; ++i) {
        Command(pages[i]);
        HWND list = List(i == 0 ? 1 : i == 1 ? 3 : 4);
        Repainted(list);
        for (UINT style : styles) {
            Command(style);
            std::vector<COLORREF> drawn = Drawn(list);
            EXPECT_TRUE(drawn == Repainted(list)) << "page " << pages[i] << ", style " << style;
        }
    }
}

}  // namespace

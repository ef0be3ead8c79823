// A modal dialog opens over the middle of its owner and stays wholly on the screen, wherever
// the owner stands: the position worked out, and a dialog opened over a bare window.
#include "framework/dialog.h"
#include "framework/dialog_placement.h"
#include "res/resource.h"
#include "support/window_fixture.h"

namespace {

TEST(DialogPosition, CentredOnTheOwnerAndKeptInsideTheWorkArea) {
    const RECT work{0, 0, 1000, 700};
    struct Case {
        RECT owner;
        SIZE size;
        POINT expected;
    };
    const Case cases[] = {
        {{100, 100, 700, 500}, {200, 100}, {300, 250}},      // in the middle
        {{-600, -400, 200, 200}, {300, 200}, {0, 0}},        // the owner hangs off the top left
        {{800, 600, 1400, 1000}, {300, 200}, {700, 500}},    // and off the bottom right
        {{0, 0, 1000, 700}, {1200, 800}, {0, 0}},            // larger than the screen: its corner shows
    };
    for (const Case& c : cases) {
        POINT at = fw::CentredPosition(c.owner, c.size, work);
        EXPECT_EQ(c.expected.x, at.x) << c.owner.left;
        EXPECT_EQ(c.expected.y, at.y) << c.owner.left;
    }
}

// A dialog that notes where it stands once opened, and ends.
class PlacedDialog : public fw::Dialog {
public:
    PlacedDialog() : fw::Dialog(IDD_ABOUTBOX) {}
    RECT m_rcOpened{};

private:
    bool OnInitDialog() override {
        ::PostMessageA(Handle(), WM_COMMAND, IDCANCEL, 0);  // comes once the dialog is placed
        return fw::Dialog::OnInitDialog();
    }
    void OnCancel() override {
        ::GetWindowRect(Handle(), &m_rcOpened);
        EndDialog(IDCANCEL);
    }
};

using DialogPlacementOverAWindow = WindowTest<>;

TEST_F(DialogPlacementOverAWindow, OpensOverTheMiddleOfItsOwnerAndStaysOnTheScreen) {
    RECT work{};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const RECT owners[] = {{60, 40, 940, 660}, {-500, -350, 200, 150}, {work.right - 150, work.bottom - 100,
                                                                        work.right + 550, work.bottom + 400}};
    window.Show(SW_SHOWNOACTIVATE);
    for (const RECT& owner : owners) {
        ::SetWindowPos(window.Handle(), nullptr, owner.left, owner.top, owner.right - owner.left,
                       owner.bottom - owner.top, SWP_NOZORDER | SWP_NOACTIVATE);
        PlacedDialog dialog;
        EXPECT_EQ(IDCANCEL, dialog.DoModal(window.Handle()));
        const RECT& rc = dialog.m_rcOpened;
        const SIZE size{rc.right - rc.left, rc.bottom - rc.top};
        ASSERT_GT(size.cx, 0);
        const POINT expected = fw::CentredPosition(owner, size, work);
        std::string where = std::to_string(owner.left) + "," + std::to_string(owner.top);
        EXPECT_EQ(expected.x, rc.left) << where;
        EXPECT_EQ(expected.y, rc.top) << where;
        EXPECT_GE(rc.left, work.left) << where;
        EXPECT_GE(rc.top, work.top) << where;
        EXPECT_LE(rc.right, work.right) << where;
        EXPECT_LE(rc.bottom, work.bottom) << where;
    }
}

}  // namespace

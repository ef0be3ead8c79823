// A property sheet run modally ends with what its page gave EndDialog, and its window goes.
#include "framework/dialog.h"
#include "res/resource.h"
#include "support/window_fixture.h"

namespace {

// A page that ends its sheet as soon as it is shown, with a result of its choosing.
class EndingPage : public fw::PropertyPage {
public:
    explicit EndingPage(int result) : fw::PropertyPage(IDD_SHARE_PROPERTIES), m_nResult(result) {}

private:
    bool OnInitDialog() override {
        Sheet()->EndDialog(m_nResult);
        return true;
    }
    int m_nResult;
};

using PropertySheetEnd = WindowTest<>;

TEST_F(PropertySheetEnd, DoModalReturnsWhatEndDialogWasGiven) {
    for (int result : {1, 7}) {
        EndingPage page(result);
        fw::PropertySheet sheet(L"Ending", window.Handle(), 0);
        sheet.AddPage(page);
        EXPECT_EQ(result, sheet.DoModal());
        EXPECT_EQ(nullptr, sheet.Handle());
    }
}

}  // namespace

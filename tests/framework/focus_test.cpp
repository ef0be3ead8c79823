// A refused field gets the focus as the dialog manager gives it: an edit's or a drop-down's
// whole text selected, so that what is typed next replaces it (wherever the caret was left),
// and the dialog's default button the default again, whichever push button held the focus.
#include "framework/focus.h"
#include "support/dialog_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kName = 100, kChoice = 101, kBox = 102, kAdd = 103;
const std::wstring kTyped = L"\u0141ukasz \uFF30ublic";

bool LooksDefault(HWND button) { return (::GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON; }

class FocusFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dialog.Open());
        name = dialog.Add(WC_EDITW, ES_AUTOHSCROLL, kName, kTyped.c_str());
        choice = dialog.Add(WC_COMBOBOXW, CBS_DROPDOWN, kChoice);
        ::SetWindowTextW(choice, kTyped.c_str());
        box = dialog.Add(WC_BUTTONW, BS_AUTOCHECKBOX, kBox, L"&Locked");
        add = dialog.Add(WC_BUTTONW, BS_PUSHBUTTON, kAdd, L"&Add");
        ok = dialog.Add(WC_BUTTONW, BS_DEFPUSHBUTTON, IDOK, L"OK");
        ::SetActiveWindow(dialog.Handle());
        // The user typed into the fields, the caret at the end, and went on to Add: the push
        // button with the focus looks the default.
        const WPARAM end = kTyped.size();
        FocusOn(name);
        ::SendMessageW(name, EM_SETSEL, end, static_cast<LPARAM>(end));
        FocusOn(choice);
        ::SendMessageW(choice, CB_SETEDITSEL, 0, MAKELPARAM(end, end));
        FocusOn(add);
        ASSERT_EQ(add, ::GetFocus());
        ASSERT_TRUE(LooksDefault(add));
        ASSERT_FALSE(LooksDefault(ok));
    }
    void FocusOn(HWND control) const {
        ::SendMessageW(dialog.Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    }
    TestDialog dialog;
    HWND name = nullptr, choice = nullptr, box = nullptr, add = nullptr, ok = nullptr;
};

TEST_F(FocusFieldTest, AnEditGetsTheFocusWithItsWholeTextSelected) {
    fw::FocusField(name);
    EXPECT_EQ(name, ::GetFocus());
    DWORD from = 9, to = 9;
    ::SendMessageW(name, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(0u, from);
    EXPECT_EQ(kTyped.size(), to);
    EXPECT_TRUE(LooksDefault(ok)) << "Enter presses the dialog's default button again";
    EXPECT_FALSE(LooksDefault(add));
}

TEST_F(FocusFieldTest, ADropDownGetsTheFocusWithItsWholeTextSelected) {
    fw::FocusField(choice);
    EXPECT_TRUE(::IsChild(choice, ::GetFocus())) << "the drop-down's edit holds the focus";
    EXPECT_EQ(MAKELONG(0, kTyped.size()), ::SendMessageW(choice, CB_GETEDITSEL, 0, 0));
    EXPECT_TRUE(LooksDefault(ok));
}

TEST_F(FocusFieldTest, ABoxGetsTheFocus) {
    fw::FocusField(box);
    EXPECT_EQ(box, ::GetFocus());
    EXPECT_EQ(BST_UNCHECKED, ::SendMessageW(box, BM_GETCHECK, 0, 0)) << "nothing is clicked";
    EXPECT_TRUE(LooksDefault(ok));
}

}  // namespace

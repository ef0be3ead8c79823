// The wrappers of a dialog's combo boxes, list boxes, edits and buttons: a name goes into an
// entry wide and comes back exactly, beside its look-alikes, and the program's own texts
// narrow; each entry keeps its item data, by which the selection is read and made (a sorted
// list puts the entries in an order of its own); none selected reads as the error value.
#include "framework/controls.h"
#include "support/dialog_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The second name begins with a fullwidth P, so it looks like the first but is a different string.
// A detour through a narrow code page could merge the two or lose the characters of the others.
const std::wstring kNames[] = {L"public", L"\uFF30ublic", L"\u0141ukasz", L"\u5171\u4EAB"};

// The texts of a combo box's or list box's entries, as the control holds them.
std::vector<std::wstring> Entries(HWND control, UINT count, UINT length, UINT text) {
    // The caller passes the count, length and text messages, as combo boxes and list boxes number
    // them differently. They are sent directly, so the check does not lean on the wrappers under
    // test.
    std::vector<std::wstring> entries;
    for (WPARAM i = 0, n = ::SendMessageW(control, count, 0, 0); i < n; ++i) {
        // The reported length leaves out the terminator, which the control writes too. For
        // "public" the length is 6, the buffer 7, and the resize below cuts it back to the 6
        // characters copied.
        std::wstring entry(static_cast<size_t>(::SendMessageW(control, length, i, 0)) + 1, L'\0');
        entry.resize(static_cast<size_t>(::SendMessageW(control, text, i, reinterpret_cast<LPARAM>(&entry[0]))));
        entries.push_back(entry);
    }
    return entries;
}

class ControlsTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes the framework skip the test body, so no test adds controls to
    // a dialog that did not open.
    void SetUp() override { ASSERT_TRUE(dialog.Open()); }
    TestDialog dialog;
};

TEST_F(ControlsTest, AComboBoxKeepsEveryNameExactlyWithItsData) {
    fw::ComboBox combo(dialog.Add(WC_COMBOBOXW, CBS_DROPDOWNLIST, 10));
    // This combo box is unsorted, so entries are appended and AddString returns 0 to 3 in turn.
    // The data starts at 100 to keep it distinct from the index.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(static_cast<int>(i), combo.AddString(kNames[i], static_cast<LPARAM>(100 + i)));
    EXPECT_EQ(4, combo.AddString("Take No Action", 104));
    EXPECT_EQ(5, combo.AddString(L"Manual"));
    EXPECT_EQ((std::vector<std::wstring>{kNames[0], kNames[1], kNames[2], kNames[3], L"Take No Action", L"Manual"}),
              Entries(combo.Handle(), CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT));
    EXPECT_EQ(6, combo.Count());
    EXPECT_EQ(CB_ERR, combo.CurSel());
    EXPECT_EQ(CB_ERR, combo.SelectedData()) << "nothing is selected";
    combo.SetCurSel(1);
    // Entry 1 was added with 100 + 1, so this is the data and not the position.
    EXPECT_EQ(101, combo.SelectedData());
    EXPECT_EQ(104, combo.ItemData(4));
    combo.SetItemData(4, 7);
    EXPECT_EQ(7, combo.ItemData(4));
    // Inserting at the front shifts the rest down by one, so the selected entry goes from 1 to 2.
    EXPECT_EQ(0, combo.InsertString(0, "Boot"));
    EXPECT_EQ(2, combo.CurSel()) << "the selection moves with its entry";
    combo.ResetContent();
    EXPECT_EQ(0, combo.Count());
}

TEST_F(ControlsTest, ADropDownsEditIsLimitedAndItsTextSelected) {
    // CBS_DROPDOWN, unlike CBS_DROPDOWNLIST, gives the combo box an edit child, which is what the
    // limit and the selection act on.
    fw::ComboBox combo(dialog.Add(WC_COMBOBOXW, CBS_DROPDOWN, 10));
    combo.LimitText(3);
    HWND edit = ::FindWindowExW(combo.Handle(), nullptr, WC_EDITW, nullptr);
    ASSERT_NE(nullptr, edit);
    EXPECT_EQ(3, ::SendMessageW(edit, EM_GETLIMITTEXT, 0, 0));
    ::SetWindowTextW(combo.Handle(), kNames[1].c_str());
    combo.SelectAllText();
    // The low word is the start and the high word the end of the selection. The name has 6
    // characters although the limit is 3, because the limit holds back typing and not text set by
    // the program.
    EXPECT_EQ(MAKELONG(0, kNames[1].size()), ::SendMessageW(combo.Handle(), CB_GETEDITSEL, 0, 0));
}

TEST_F(ControlsTest, ASortedListBoxSelectsAnEntryByItsData) {
    fw::ListBox list(dialog.Add(WC_LISTBOXW, LBS_SORT | LBS_NOTIFY, 11));
    const std::wstring names[] = {L"\u0141ukasz", L"bob", L"\uFF42ob", L"Bob", L"alice"};
    // Each entry's data is its index in `names`, which links a row back to its name after sorting
    // has moved it.
    for (size_t i = 0; i < 5; ++i) list.AddString(names[i], static_cast<LPARAM>(i));
    std::vector<std::wstring> shown = Entries(list.Handle(), LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT);
    ASSERT_EQ(5u, shown.size());
    // Only the first place is checked; how the look-alikes sort among themselves is left open.
    EXPECT_EQ(L"alice", shown[0]) << "the list's own order";
    EXPECT_EQ(LB_ERR, list.CurSel());
    EXPECT_EQ(LB_ERR, list.SelectedData());
    // Each look-alike by its own data, whatever its place.
    for (LPARAM data : {1, 2, 3, 0}) {
        EXPECT_TRUE(list.SelectData(data));
        EXPECT_EQ(data, list.SelectedData());
        const int row = list.CurSel();
        ASSERT_TRUE(row >= 0 && row < 5) << data;
        EXPECT_EQ(names[data], shown[static_cast<size_t>(row)]);
    }
    // No entry carries 9, so the call reports false and must leave the entry with data 0 selected.
    EXPECT_FALSE(list.SelectData(9));
    EXPECT_EQ(0, list.SelectedData()) << "the selection stays";
    // An index of -1 clears the selection, and the data then reads as LB_ERR, which is -1 and so
    // distinct from the valid data 0.
    list.SetCurSel(-1);
    EXPECT_EQ(LB_ERR, list.SelectedData());
    list.ResetContent();
    EXPECT_EQ(0, list.Count());
}

TEST_F(ControlsTest, AListBoxOfSeveralSelectionsTellsEachEntry) {
    fw::ListBox list(dialog.Add(WC_LISTBOXW, LBS_EXTENDEDSEL, 11));
    for (const std::wstring& name : kNames) list.AddString(name);
    ::SendMessageW(list.Handle(), LB_SETSEL, TRUE, 1);
    ::SendMessageW(list.Handle(), LB_SETSEL, TRUE, 3);
    std::vector<bool> selected;
    for (int i = 0; i < list.Count(); ++i) selected.push_back(list.IsSelected(i));
    EXPECT_EQ((std::vector<bool>{false, true, false, true}), selected);
    // Windows answers LB_ERR, a nonzero value, for an index out of range; it must not be taken for
    // "selected".
    EXPECT_FALSE(list.IsSelected(9)) << "no such entry";
}

TEST_F(ControlsTest, AnEditIsLimitedAndMadeReadOnly) {
    fw::Edit edit(dialog.Add(WC_EDITW, ES_AUTOHSCROLL, 12, kNames[3].c_str()));
    edit.LimitText(256);
    EXPECT_EQ(256, ::SendMessageW(edit.Handle(), EM_GETLIMITTEXT, 0, 0));
    edit.SetReadOnly(true);
    // The style is read back from the window itself, so the test sees what the control holds and
    // not what the wrapper was told.
    EXPECT_TRUE(::GetWindowLongW(edit.Handle(), GWL_STYLE) & ES_READONLY);
    edit.SetReadOnly(false);
    EXPECT_FALSE(::GetWindowLongW(edit.Handle(), GWL_STYLE) & ES_READONLY);
}

TEST_F(ControlsTest, AButtonLooksTheDefaultOrNot) {
    fw::Button button(dialog.Add(WC_BUTTONW, BS_PUSHBUTTON, 13, L"&Add"));
    // The style is fetched anew on each call, since SetButtonStyle changes it in between; the mask
    // leaves the button type alone, without the window's other style bits.
    auto type = [&] { return ::GetWindowLongW(button.Handle(), GWL_STYLE) & BS_TYPEMASK; };
    button.SetButtonStyle(BS_DEFPUSHBUTTON);
    EXPECT_EQ(BS_DEFPUSHBUTTON, type());
    button.SetButtonStyle(BS_PUSHBUTTON);
    EXPECT_EQ(BS_PUSHBUTTON, type());
}

}  // namespace

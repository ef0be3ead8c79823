// A dialog's field is read whole and wide, however long its text: past any buffer's 1,024
// characters, with letters of every script and look-alikes kept apart.
#include "support/dialog_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// `length` characters of Cyrillic, Chinese, full-width and Polish letters, and a letter
// outside the Basic Multilingual Plane (two UTF-16 units).
std::wstring LongText(size_t length) {
    const std::wstring letters = L"\u0416\u8A9E\uFF30\u0142\u00DF\U0001D49Cz";
    std::wstring text;
    while (text.size() < length) text += letters;
    text.resize(length);
    return text;
}

TEST(DialogTextTest, AFieldIsReadWholeHoweverLong) {
    TestDialog dialog;
    ASSERT_TRUE(dialog.Open());
    constexpr int kField = 100;
    ASSERT_NE(nullptr, dialog.Add(WC_EDITW, ES_AUTOHSCROLL, kField));
    for (size_t length : {0, 1, 1023, 1024, 1025, 5000}) {
        const std::wstring text = LongText(length);
        dialog.SetItemText(kField, text);
        EXPECT_EQ(text, dialog.ItemText(kField)) << length;
    }
}

}  // namespace

// The program's message boxes take an icon where their caller gave none.
#include "framework/ui.h"

#include <gtest/gtest.h>

namespace {

TEST(AppMessageBoxRule, AddsTheExclamationIconOnlyToPlainButtonSetsWithoutAnIcon) {
    struct Case {
        UINT asked;
        UINT shown;
    };
    // Whole flag values are compared, so the other bits must survive: 0x104 (Yes/No, second button
    // default) becomes 0x134. An icon already given must be left alone, since OR-ing 0x30 onto
    // MB_ICONSTOP's 0x10 gives 0x30, the exclamation icon.
    const Case cases[] = {
        {MB_OK, MB_OK | MB_ICONEXCLAMATION},
        {MB_OKCANCEL, MB_OKCANCEL | MB_ICONEXCLAMATION},
        {MB_YESNO | MB_DEFBUTTON2, MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION},
        {MB_YESNOCANCEL, MB_YESNOCANCEL | MB_ICONEXCLAMATION},
        {MB_RETRYCANCEL, MB_RETRYCANCEL},
        {MB_ABORTRETRYIGNORE, MB_ABORTRETRYIGNORE},
        {MB_OK | MB_ICONSTOP, MB_OK | MB_ICONSTOP},
        {MB_YESNO | MB_ICONQUESTION, MB_YESNO | MB_ICONQUESTION},
    };
    // A failure names its row by the flags asked for, in decimal: 260 is MB_YESNO | MB_DEFBUTTON2.
    for (const Case& c : cases) EXPECT_EQ(c.shown, fw::AddDefaultIcon(c.asked)) << c.asked;
}

}  // namespace

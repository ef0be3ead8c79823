// Every dialog template of the resource script as the system makes it: no access key is used
// twice (a property page together with its sheet's own buttons), no label is cut or touches
// another control, and no two controls overlap.
#include "res/resource.h"
#include "support/app_fixture.h"

#include <commctrl.h>

#include <map>

namespace {

constexpr int kApplyButton = 0x3021;

std::vector<UINT> DialogTemplates() {
    std::vector<UINT> ids;
    ::EnumResourceNamesA(
        ::GetModuleHandleA(nullptr), reinterpret_cast<LPCSTR>(RT_DIALOG),
        [](HMODULE, LPCSTR, LPSTR name, LONG_PTR out) -> BOOL {
            if (IS_INTRESOURCE(name)) reinterpret_cast<std::vector<UINT>*>(out)->push_back(LOWORD(name));
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&ids));
    return ids;
}

INT_PTR CALLBACK Inert(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// A property page's template: a child with a caption (its tab's text).
bool IsPage(HWND dialog) {
    DWORD style = static_cast<DWORD>(::GetWindowLongA(dialog, GWL_STYLE));
    return (style & WS_CHILD) && (style & WS_CAPTION) == WS_CAPTION;
}

std::string ClassOf(HWND hwnd) {
    char cls[64] = {};
    ::GetClassNameA(hwnd, cls, sizeof cls);
    return cls;
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(::GetWindowLongA(hwnd, GWL_STYLE)); }

// A static control that shows its text as text (not an icon, a frame or a rule).
bool IsTextStatic(HWND hwnd) {
    if (ClassOf(hwnd) != "Static") return false;
    DWORD type = StyleOf(hwnd) & SS_TYPEMASK;
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
}

bool IsGroupBox(HWND hwnd) { return ClassOf(hwnd) == "Button" && (StyleOf(hwnd) & BS_TYPEMASK) == BS_GROUPBOX; }

// The key of a text's "&x", lower case; 0 for none ("&&" is a plain ampersand).
char AccessKey(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] != '&') return static_cast<char>(::tolower(static_cast<unsigned char>(text[i + 1])));
        ++i;
    }
    return 0;
}

RECT RectIn(HWND control, HWND dialog) {
    RECT r{};
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::string Describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

class DialogTemplatesTest : public AppTest {
protected:
    void SetUp() override {
        BuildSmallNetwork(net);
        StartOn("Microsoft Windows Network/OFFICE/ALPHA", ID_PAGE_SHARES);
    }

    // Creates the template hidden, a page as a child of the frame, a dialog owned by it.
    HWND Create(UINT id) {
        return ::CreateDialogParamA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), Frame().Handle(), &Inert, 0);
    }

    // The texts of a property sheet's own buttons, as the system writes them.
    std::vector<std::string> SheetButtonTexts() {
        PROPSHEETPAGEA page{};
        page.dwSize = sizeof page;
        page.dwFlags = PSP_HASHELP;
        page.hInstance = ::GetModuleHandleA(nullptr);
        page.pszTemplate = MAKEINTRESOURCEA(IDD_USER_ACCOUNT);
        page.pfnDlgProc = &Inert;
        PROPSHEETHEADERA header{};
        header.dwSize = sizeof header;
        header.dwFlags = PSH_PROPSHEETPAGE | PSH_MODELESS | PSH_HASHELP;
        header.hwndParent = Frame().Handle();
        header.pszCaption = "keys";
        header.nPages = 1;
        header.ppsp = &page;
        HWND sheet = reinterpret_cast<HWND>(::PropertySheetA(&header));
        std::vector<std::string> texts;
        for (int id : {IDOK, IDCANCEL, kApplyButton, IDHELP}) {
            if (HWND button = ::GetDlgItem(sheet, id)) texts.push_back(WindowText(button));
        }
        ::DestroyWindow(sheet);
        return texts;
    }
};

TEST_F(DialogTemplatesTest, NoAccessKeyIsUsedTwice) {
    const std::vector<std::string> sheetButtons = SheetButtonTexts();
    EXPECT_THAT(sheetButtons, ::testing::Contains("&Apply"));
    std::vector<UINT> templates = DialogTemplates();
    EXPECT_GE(templates.size(), 23u);
    for (UINT id : templates) {
        HWND dialog = Create(id);
        ASSERT_NE(nullptr, dialog) << id;
        std::map<char, std::vector<std::string>> owners;
        for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            bool prefixed = ClassOf(child) == "Button" || (IsTextStatic(child) && !(StyleOf(child) & SS_NOPREFIX));
            std::string text = WindowText(child);
            if (char key = prefixed ? AccessKey(text) : 0) owners[key].push_back(text);
        }
        if (IsPage(dialog)) {
            for (const std::string& text : sheetButtons) {
                if (char key = AccessKey(text)) owners[key].push_back(text + " (the sheet's)");
            }
        }
        for (const auto& [key, texts] : owners) {
            EXPECT_EQ(1u, texts.size()) << "dialog " << id << ": Alt+" << key << " " << ::testing::PrintToString(texts);
        }
        ::DestroyWindow(dialog);
    }
}

// A label's text ends at least two dialog units before the next control; no control's
// rectangle overlaps another's (group boxes hold controls and are left out).
TEST_F(DialogTemplatesTest, LabelsAndFieldsNeitherTouchNorOverlap) {
    for (UINT id : DialogTemplates()) {
        HWND dialog = Create(id);
        ASSERT_NE(nullptr, dialog) << id;
        RECT gap{0, 0, 2, 0};
        ::MapDialogRect(dialog, &gap);
        std::vector<HWND> controls;
        for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            if (!IsGroupBox(child)) controls.push_back(child);
        }
        // An up-down control lies over its buddy's border by design.
        auto buddies = [](HWND a, HWND b) {
            return ClassOf(b) == UPDOWN_CLASSA && reinterpret_cast<HWND>(::SendMessageA(b, UDM_GETBUDDY, 0, 0)) == a;
        };
        HFONT font = reinterpret_cast<HFONT>(::SendMessageA(dialog, WM_GETFONT, 0, 0));
        fw::ClientDC dialogDC(dialog);
        HDC dc = dialogDC.get();
        HGDIOBJ oldFont = ::SelectObject(dc, font);
        for (HWND label : controls) {
            std::string text = WindowText(label);
            if (!IsTextStatic(label) || text.empty()) continue;
            RECT box = RectIn(label, dialog);
            DWORD style = StyleOf(label);
            // The text on one line; one that does not fit wraps within the label, unless it may not.
            UINT format = DT_CALCRECT | ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0);
            RECT drawn{0, 0, 0, 0};
            ::DrawTextA(dc, text.c_str(), -1, &drawn, format | DT_SINGLELINE);
            bool wraps = drawn.right > box.right - box.left || text.find('\n') != std::string::npos;
            if (wraps && (style & SS_TYPEMASK) != SS_LEFTNOWORDWRAP) {
                drawn = RECT{0, 0, box.right - box.left, 0};
                ::DrawTextA(dc, text.c_str(), -1, &drawn, format | DT_WORDBREAK);
            }
            std::string what = "dialog " + std::to_string(id) + " \"" + text + "\"";
            EXPECT_LE(drawn.right, box.right - box.left) << what << " is cut";
            EXPECT_LE(drawn.bottom, box.bottom - box.top) << what << " is cut";
            // Where the text stands, with the gap on either side.
            int left = box.left;
            if ((style & SS_TYPEMASK) == SS_RIGHT) left = box.right - drawn.right;
            if ((style & SS_TYPEMASK) == SS_CENTER) left = box.left + (box.right - box.left - drawn.right) / 2;
            RECT ink{left - gap.right, box.top, left + drawn.right + gap.right, box.top + drawn.bottom};
            for (HWND other : controls) {
                RECT r = RectIn(other, dialog), both{};
                if (other != label && ::IntersectRect(&both, &ink, &r)) {
                    ADD_FAILURE() << what << " at " << Describe(ink) << " touches " << ::GetDlgCtrlID(other) << " \""
                                  << WindowText(other) << "\" at " << Describe(r);
                }
            }
        }
        ::SelectObject(dc, oldFont);
        for (size_t i = 0; i < controls.size(); ++i) {
            for (size_t j = i + 1; j < controls.size(); ++j) {
                RECT a = RectIn(controls[i], dialog), b = RectIn(controls[j], dialog), both{};
                if (::IntersectRect(&both, &a, &b) && !buddies(controls[i], controls[j]) && !buddies(controls[j], controls[i])) {
                    ADD_FAILURE() << "dialog " << id << ": " << ::GetDlgCtrlID(controls[i]) << " \""
                                  << WindowText(controls[i]) << "\" at " << Describe(a) << " overlaps "
                                  << ::GetDlgCtrlID(controls[j]) << " \"" << WindowText(controls[j]) << "\" at "
                                  << Describe(b);
                }
            }
        }
        ::DestroyWindow(dialog);
    }
}

}  // namespace

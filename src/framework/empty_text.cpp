#include "framework/empty_text.h"

#include <commctrl.h>

namespace fw {
namespace {

// The margin around the text, in text heights.
constexpr int kMarginLines = 1;

}  // namespace

EmptyText::~EmptyText() { Detach(); }

bool EmptyText::Attach(Window& control) {
    Detach();
    if (!control.Handle() || control.Hook()) return false;
    char className[32] = {};
    ::GetClassNameA(control.Handle(), className, sizeof className);
    m_bTree = lstrcmpiA(className, WC_TREEVIEWA) == 0;
    control.SetHook(this);
    m_hWndControl = control.Handle();
    return true;
}

void EmptyText::Detach() {
    // The control's object may have gone before this: it is found by its window, if still bound.
    Window* control = m_hWndControl ? Window::FromHandle(m_hWndControl) : nullptr;
    if (control && control->Hook() == this) control->SetHook(nullptr);
    m_hWndControl = nullptr;
}

void EmptyText::Set(const std::wstring& text) {
    if (text == m_strText) return;
    m_strText = text;
    if (!m_hWndControl) return;
    // The control's name says it too, for what reads windows rather than pixels (a screen
    // reader, the end-to-end probe); neither control draws its window text.
    ::SetWindowTextW(m_hWndControl, text.c_str());
    ::InvalidateRect(m_hWndControl, nullptr, TRUE);
}

bool EmptyText::Shown() const {
    if (!m_hWndControl || m_strText.empty()) return false;
    const UINT count = m_bTree ? TVM_GETCOUNT : LVM_GETITEMCOUNT;
    return ::SendMessageW(m_hWndControl, count, 0, 0) == 0;
}

// The control's background, then the text, centred and broken into lines, below the list's
// column headers.
void EmptyText::Paint() const {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWndControl, &ps);
    if (!dc) return;
    RECT area{};
    ::GetClientRect(m_hWndControl, &area);
    HWND header = m_bTree ? nullptr : reinterpret_cast<HWND>(::SendMessageW(m_hWndControl, LVM_GETHEADER, 0, 0));
    if (header && ::IsWindowVisible(header)) {
        RECT headerRect{};
        ::GetWindowRect(header, &headerRect);
        area.top += headerRect.bottom - headerRect.top;
    }
    const LRESULT back = ::SendMessageW(m_hWndControl, m_bTree ? TVM_GETBKCOLOR : LVM_GETBKCOLOR, 0, 0);
    const COLORREF backColor = back == -1 || back == CLR_NONE ? ::GetSysColor(COLOR_WINDOW) : static_cast<COLORREF>(back);
    HBRUSH brush = ::CreateSolidBrush(backColor);
    if (brush) {
        ::FillRect(dc, &area, brush);
        ::DeleteObject(brush);
    }
    HGDIOBJ previousFont = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(m_hWndControl, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    const int margin = metrics.tmHeight * kMarginLines;
    RECT text = {area.left + margin, area.top + margin, area.right - margin, area.bottom};
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
    ::DrawTextW(dc, m_strText.c_str(), static_cast<int>(m_strText.size()), &text,
                DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
    if (previousFont) ::SelectObject(dc, previousFont);
    ::EndPaint(m_hWndControl, &ps);
}

bool EmptyText::Hook(HWND hwnd, const Message& m, LRESULT& result) {
    switch (m.id) {
    case WM_PAINT:
        if (Shown()) {
            Paint();
            result = 0;
            return true;
        }
        break;
    case WM_SIZE:
        // The text is centred: a new width moves all of it.
        if (Shown()) ::InvalidateRect(hwnd, nullptr, TRUE);
        break;
    case WM_NCDESTROY:
        // The window unbinds its object, hook and all, once it has this.
        m_hWndControl = nullptr;
        break;
    default: break;
    }
    return false;
}

}  // namespace fw

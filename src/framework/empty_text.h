// A line of text drawn over an empty list or tree control, where its rows or items would be:
// why the page is empty ("SERVER1 does not answer: ... Press F5 to try again.", a refusal).
// It is drawn only while the control holds nothing; the control's rows hide it.
#pragma once
#include "framework/window.h"
#include "seam/win32.h"

#include <string>

namespace fw {

class EmptyText : private MessageHook {
public:
    EmptyText() = default;
    ~EmptyText();
    EmptyText(const EmptyText&) = delete;
    EmptyText& operator=(const EmptyText&) = delete;

    // Draws over `control` (a SysListView32 or SysTreeView32, bound to its object) from now
    // on: the hook of its window, taken off when the control goes or this does.
    bool Attach(Window& control);
    // The text shown while the control is empty; empty shows none. Repaints the control.
    void Set(const std::wstring& text);
    void Clear() { Set(std::wstring()); }
    const std::wstring& Text() const { return m_strText; }
    // Whether the text is on show now: set, and the control empty.
    bool Shown() const;

private:
    bool Hook(HWND hwnd, const Message& m, LRESULT& result) override;
    void Paint() const;
    void Detach();

    HWND m_hWndControl = nullptr;
    bool m_bTree = false;
    std::wstring m_strText;
};

}  // namespace fw

// A static splitter of one row and two columns with a draggable bar, a keyboard split
// mode, and the active pane (the one last clicked in, or chosen with F6/Shift+F6).
#pragma once
#include "framework/handler_table.h"

namespace fw {

class View;

class Splitter : public WithHandlers<Splitter, Window> {
public:
    static constexpr int kBarWidth = 6;  // at 96 DPI, as every size here

    // Creates the splitter, of the program's window class `className` (registered here with
    // the splitter's procedure), as child `id` of `parent`.
    bool CreateStatic(const char* className, HWND parent, UINT id);
    // Puts a view into column 0 or 1 with its ideal width; the panes are placed when the
    // splitter is sized.
    void SetPane(int column, View* view, int idealWidth);
    // The bar and the left pane keep their sizes for another DPI.
    void SetDpi(int dpi);
    int BarWidth() const;
    View* Pane(int column) const { return m_pPanes[column]; }
    HWND PaneHandle(int column) const;
    View* ActivePane() const { return m_pActive; }
    void SetActivePane(View* view);
    // Makes the pane that holds `hwnd` (or one of its ancestors) the active one.
    void ActivateFrom(HWND hwnd);
    // F6 and Shift+F6: the next or previous focus stop of the two panes, going round.
    void ActivateNext(bool previous);
    // Tab and Shift+Tab: the next or previous tab stop of the pane that holds the focus; false
    // when the focus is in neither pane.
    bool MoveFocusWithinPane(bool previous);
    // Keyboard split mode: arrows move the bar, Enter keeps it, Esc puts it back.
    void StartKeyboardTracking();
    int BarPosition() const { return m_nLeft; }
    void Layout() const;

    static HandlerTable<Splitter> Handlers();

private:
    void OnSize(UINT, int, int) { Layout(); }
    // The mouse drags the bar; each takes the message.
    void OnLButtonDown(UINT keys, POINT at);
    void OnMouseMove(UINT keys, POINT at);
    void OnLButtonUp(UINT keys, POINT at);
    // A drag ends where the bar is when the capture goes; the default processing follows.
    bool OnCancelMode() { return OnCaptureChanged(nullptr); }
    bool OnCaptureChanged(HWND gaining);
    // Keyboard split mode: false when the mode is off.
    bool OnKeyDown(UINT key);
    void MoveBar(int x);
    // The pointer goes with the bar in the keyboard split mode.
    void PointerToBar() const;
    void EndTracking(bool keep);
    RECT BarRect() const;

    View* m_pPanes[2] = {nullptr, nullptr};
    View* m_pActive = nullptr;
    int m_nLeft = 200;
    int m_nDpi = 96;  // of the splitter's sizes
    int m_nTrackStart = 0;
    bool m_bTracking = false;
    bool m_bKeyboard = false;
};

}  // namespace fw

/*
 * Divides a window between two views with a bar that the mouse or the arrow keys move. The bar's
 * left edge, m_nLeft, is the one stored position, in pixels at the current DPI, and Layout places
 * both panes from it. A drag and the keyboard mode share the tracking state: each start records
 * the position, and EndTracking keeps or restores it. The active pane is where the focus goes back
 * after tracking, and the focus commands start from it. The view commands at the end reach the
 * splitter that SetPane attached.
 */
#include "framework/splitter.h"

#include "framework/dpi.h"
#include "framework/standard_ids.h"
#include "framework/keyboard.h"
#include "framework/view.h"

#include <algorithm>

namespace fw {
namespace {

// In 96 DPI units and scaled when used: one key press moves the bar 12 pixels at 144 DPI.
constexpr int kKeyboardStep = 8;

}  // namespace

bool Splitter::CreateStatic(const char* className, HWND parent, UINT id) {
    RegisterClass(className, 0, ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_SIZEWE)),
                  reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    if (!Create(className, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, RECT{}, parent, id)) return false;
    // SetPane scales its width by this value, so the splitter has to be created before the panes
    // are set.
    m_nDpi = DpiOf(Handle());
    return true;
}

void Splitter::SetPane(int column, View* view, int idealWidth) {
    m_pPanes[column] = view;
    view->AttachSplitter(this);
    // The right pane takes what the bar leaves over, so the ideal width of column 1 is not used.
    if (column == 0) m_nLeft = Scaled(idealWidth, m_nDpi);
}

void Splitter::SetDpi(int dpi) {
    if (dpi == m_nDpi) return;
    // Scales the current position, so a bar the user has moved keeps its proportion: 200 at 96 DPI
    // becomes 300 at 144. The old DPI is the divisor, so it is replaced only afterwards.
    m_nLeft = ::MulDiv(m_nLeft, dpi, m_nDpi);
    m_nDpi = dpi;
    Layout();
}

int Splitter::BarWidth() const { return Scaled(kBarWidth, m_nDpi); }

HWND Splitter::PaneHandle(int column) const { return m_pPanes[column] ? m_pPanes[column]->ViewHandle() : nullptr; }

void Splitter::SetActivePane(View* view) { m_pActive = view; }

void Splitter::ActivateFrom(HWND hwnd) {
    for (View* pane : m_pPanes) {
        if (!pane) continue;
        HWND h = pane->ViewHandle();
        // A window in neither pane leaves the active pane as it was.
        if (hwnd == h || ::IsChild(h, hwnd)) {
            m_pActive = pane;
            return;
        }
    }
}

void Splitter::ActivateNext(bool previous) {
    if (!m_pActive) return;
    // The two lists run in parallel, so one index gives both the window to focus and the pane it
    // belongs to.
    std::vector<HWND> stops;
    std::vector<View*> owners;
    int from = 0;
    for (View* pane : m_pPanes) {
        if (!pane) continue;
        // Where the active pane's stops begin: with two stops on the left and the right pane
        // active, this is 2.
        if (pane == m_pActive) from = static_cast<int>(stops.size());
        for (HWND stop : pane->CycleStops()) {
            stops.push_back(stop);
            owners.push_back(pane);
        }
    }
    int next = NextFocusStop(stops, ::GetFocus(), from, previous);
    if (next < 0) return;
    m_pActive = owners[next];
    ::SetFocus(stops[next]);
}

bool Splitter::MoveFocusWithinPane(bool previous) {
    HWND focus = ::GetFocus();
    for (View* pane : m_pPanes) {
        if (!pane || !focus || (focus != pane->ViewHandle() && !::IsChild(pane->ViewHandle(), focus))) continue;
        m_pActive = pane;
        std::vector<HWND> stops = pane->TabStops();
        int next = NextFocusStop(stops, focus, 0, previous);
        if (next >= 0 && stops[next] != focus) ::SetFocus(stops[next]);
        // True even if the focus stayed put: the result tells whether a pane held the focus, not
        // whether it moved.
        return true;
    }
    return false;
}

RECT Splitter::BarRect() const {
    RECT rc = ClientRect();
    return RECT{m_nLeft, 0, m_nLeft + BarWidth(), rc.bottom};
}

void Splitter::Layout() const {
    RECT rc = ClientRect();
    const int bar = BarWidth();
    // Limits a copy and leaves m_nLeft alone, so a window made narrow and then wide again gets its
    // bar back. In a client area 150 wide with a bar of 6, the bar stands at 144 while m_nLeft
    // stays 200.
    int left = std::max(0, std::min(m_nLeft, static_cast<int>(rc.right) - bar));
    if (HWND h = PaneHandle(0)) ::MoveWindow(h, 0, 0, left, rc.bottom, TRUE);
    if (HWND h = PaneHandle(1)) ::MoveWindow(h, left + bar, 0, std::max(0, static_cast<int>(rc.right) - left - bar), rc.bottom, TRUE);
}

void Splitter::MoveBar(int x) {
    RECT rc = ClientRect();
    // Unlike Layout, this stores the limited position, so the next key step starts from where the
    // bar really is.
    m_nLeft = std::max(0, std::min(x, static_cast<int>(rc.right) - BarWidth()));
    Layout();
}

void Splitter::StartKeyboardTracking() {
    m_bTracking = true;
    m_bKeyboard = true;
    m_nTrackStart = m_nLeft;
    ::SetFocus(Handle());
    ::SetCapture(Handle());
    PointerToBar();
}

void Splitter::PointerToBar() const {
    POINT p{m_nLeft + BarWidth() / 2, ClientRect().bottom / 2};
    ::ClientToScreen(Handle(), &p);
    ::SetCursorPos(p.x, p.y);
}

void Splitter::EndTracking(bool keep) {
    if (!m_bTracking) return;
    // Cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED at once, and
    // OnCaptureChanged would otherwise end the tracking a second time.
    m_bTracking = false;
    m_bKeyboard = false;
    if (::GetCapture() == Handle()) ::ReleaseCapture();
    if (!keep) MoveBar(m_nTrackStart);
    // The keyboard mode moved the focus to the splitter itself; this gives it back to a view.
    if (m_pActive) ::SetFocus(m_pActive->FocusTarget());
}

void Splitter::OnLButtonDown(UINT, POINT) {
    m_bTracking = true;
    m_bKeyboard = false;
    m_nTrackStart = m_nLeft;
    ::SetCapture(Handle());
}

// In the keyboard split mode only the keys move the bar: the system reports the pointer's
// moves to the bar as mouse moves, and late, on a busy machine after the keys that followed.
void Splitter::OnMouseMove(UINT, POINT at) {
    // Keeps the bar centred under the pointer: with a bar of 6, a pointer at 203 puts the left
    // edge at 200.
    if (m_bTracking && !m_bKeyboard) MoveBar(at.x - BarWidth() / 2);
}

void Splitter::OnLButtonUp(UINT, POINT) {
    if (m_bTracking) EndTracking(true);
}

bool Splitter::OnCaptureChanged(HWND gaining) {
    // The splitter's own SetCapture can also cause this message; then it is the window gaining the
    // capture, and tracking goes on.
    if (m_bTracking && gaining != Handle()) EndTracking(true);
    return false;
}

bool Splitter::OnKeyDown(UINT key) {
    if (!m_bKeyboard) return false;
    if (key == VK_LEFT || key == VK_RIGHT) {
        MoveBar(m_nLeft + Scaled(key == VK_LEFT ? -kKeyboardStep : kKeyboardStep, m_nDpi));
        PointerToBar();
    } else if (key == VK_RETURN) EndTracking(true);
    else if (key == VK_ESCAPE) EndTracking(false);
    // While the mode is on, keys without a meaning here are taken too.
    return true;
}

HandlerTable<Splitter> Splitter::Handlers() {
    static constexpr Handler<Splitter> rows[] = {
        fw::OnSize<&Splitter::OnSize>(),
        fw::OnMouse<&Splitter::OnLButtonDown>(WM_LBUTTONDOWN),
        fw::OnMouse<&Splitter::OnMouseMove>(WM_MOUSEMOVE),
        fw::OnMouse<&Splitter::OnLButtonUp>(WM_LBUTTONUP),
        fw::OnMessage<&Splitter::OnCancelMode>(WM_CANCELMODE),
        fw::OnCaptureChanged<&Splitter::OnCaptureChanged>(),
        fw::OnKeyDown<&Splitter::OnKeyDown>(),
    };
    return rows;
}

// The pane commands live with the splitter they act on.
bool View::RunCommand(UINT id) {
    if (!m_pSplitter) return false;
    switch (id) {
    case ID_WINDOW_SPLIT: m_pSplitter->StartKeyboardTracking(); return true;
    case ID_NEXT_PANE: m_pSplitter->ActivateNext(false); return true;
    case ID_PREV_PANE: m_pSplitter->ActivateNext(true); return true;
    default: return false;
    }
}

bool View::HasCommand(UINT id) const {
    // These ids must match the cases of RunCommand.
    return m_pSplitter && (id == ID_WINDOW_SPLIT || id == ID_NEXT_PANE || id == ID_PREV_PANE);
}

}  // namespace fw

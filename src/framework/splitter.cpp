#include "framework/splitter.h"

#include "framework/standard_ids.h"
#include "framework/view.h"

#include <algorithm>

namespace fw {
namespace {

constexpr char kClassName[] = "ZorbelSplitter";
constexpr int kKeyboardStep = 8;

}  // namespace

bool Splitter::CreateStatic(HWND parent, UINT id) {
    static bool registered = false;
    if (!registered) {
        RegisterClass(kClassName, 0, ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_SIZEWE)),
                      reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
        registered = true;
    }
    return Create(kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, RECT{}, parent, id);
}

void Splitter::SetPane(int column, View* view, int idealWidth) {
    panes_[column] = view;
    view->AttachSplitter(this);
    if (column == 0) left_ = idealWidth;
}

HWND Splitter::PaneHandle(int column) const { return panes_[column] ? panes_[column]->ViewHandle() : nullptr; }

void Splitter::SetActivePane(View* view) { active_ = view; }

void Splitter::ActivateFrom(HWND hwnd) {
    for (View* pane : panes_) {
        if (!pane) continue;
        HWND h = pane->ViewHandle();
        if (hwnd == h || ::IsChild(h, hwnd)) {
            active_ = pane;
            return;
        }
    }
}

void Splitter::ActivateNext(bool /*previous*/) {
    // With two panes, the next and the previous pane are the same: the other one.
    if (!active_) return;
    View* other = active_ == panes_[0] ? panes_[1] : panes_[0];
    if (!other) return;
    active_ = other;
    ::SetFocus(other->ViewHandle());
}

RECT Splitter::BarRect() const {
    RECT rc = ClientRect();
    return RECT{left_, 0, left_ + kBarWidth, rc.bottom};
}

void Splitter::Layout() const {
    RECT rc = ClientRect();
    int left = std::max(0, std::min(left_, static_cast<int>(rc.right) - kBarWidth));
    if (HWND h = PaneHandle(0)) ::MoveWindow(h, 0, 0, left, rc.bottom, TRUE);
    if (HWND h = PaneHandle(1)) ::MoveWindow(h, left + kBarWidth, 0, std::max(0, static_cast<int>(rc.right) - left - kBarWidth), rc.bottom, TRUE);
}

void Splitter::MoveBar(int x) {
    RECT rc = ClientRect();
    left_ = std::max(0, std::min(x, static_cast<int>(rc.right) - kBarWidth));
    Layout();
}

void Splitter::StartKeyboardTracking() {
    tracking_ = true;
    keyboard_ = true;
    trackStart_ = left_;
    ::SetFocus(Handle());
    ::SetCapture(Handle());
    POINT p{left_ + kBarWidth / 2, ClientRect().bottom / 2};
    ::ClientToScreen(Handle(), &p);
    ::SetCursorPos(p.x, p.y);
}

void Splitter::EndTracking(bool keep) {
    if (!tracking_) return;
    tracking_ = false;
    keyboard_ = false;
    if (::GetCapture() == Handle()) ::ReleaseCapture();
    if (!keep) MoveBar(trackStart_);
    if (active_) ::SetFocus(active_->ViewHandle());
}

bool Splitter::HandleMessage(const Message& m, LRESULT& result) {
    static constexpr Handler<Splitter> table[] = {
        fw::OnSize<Splitter, &Splitter::OnSize>(),
    };
    if (Dispatch(*this, table, m, result)) return true;
    switch (m.id) {
    case WM_LBUTTONDOWN:
        tracking_ = true;
        keyboard_ = false;
        trackStart_ = left_;
        ::SetCapture(Handle());
        return true;
    case WM_MOUSEMOVE:
        if (tracking_) MoveBar(static_cast<short>(LOWORD(m.lp)) - kBarWidth / 2);
        return true;
    case WM_LBUTTONUP:
        if (tracking_) EndTracking(true);
        return true;
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
        if (tracking_ && reinterpret_cast<HWND>(m.lp) != Handle()) EndTracking(true);
        return false;
    case WM_KEYDOWN:
        if (!keyboard_) return false;
        if (m.wp == VK_LEFT) MoveBar(left_ - kKeyboardStep);
        else if (m.wp == VK_RIGHT) MoveBar(left_ + kKeyboardStep);
        else if (m.wp == VK_RETURN) EndTracking(true);
        else if (m.wp == VK_ESCAPE) EndTracking(false);
        return true;
    default:
        return Window::HandleMessage(m, result);
    }
}

// The pane commands live with the splitter they act on.
bool View::RunCommand(UINT id) {
    if (!splitter_) return false;
    switch (id) {
    case ID_WINDOW_SPLIT: splitter_->StartKeyboardTracking(); return true;
    case ID_NEXT_PANE: splitter_->ActivateNext(false); return true;
    case ID_PREV_PANE: splitter_->ActivateNext(true); return true;
    default: return false;
    }
}

bool View::HasCommand(UINT id) const {
    return splitter_ && (id == ID_WINDOW_SPLIT || id == ID_NEXT_PANE || id == ID_PREV_PANE);
}

}  // namespace fw

/*
 * Ties an HWND to a C++ object through the window's user data and routes its messages to that
 * object. ClassProc serves windows of classes registered here and SubclassProc serves controls
 * bound after creation; both look up the object and enter Process. Process offers the message to
 * the child it came from, then to HandleMessage, and falls back on Default. The binding ends at
 * WM_NCDESTROY or in the destructor, whichever comes first.
 */
#include "framework/window.h"

namespace fw {
namespace {

Window* Bound(HWND hwnd) { return reinterpret_cast<Window*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA)); }

// Marks a window bound to an object of ours. The window's user data may be anyone's, and its
// procedure another's laid over ours (a subclass of the common controls' that draws over a
// list), so neither tells.
constexpr char kBoundProperty[] = "Zorbel.Window";

}  // namespace

Window::~Window() {
    // Windows are destroyed explicitly by their owners; this only drops a stale binding.
    if (m_hWnd) Unbind();
}

// The property is tested before the user data is read, since a foreign window's user data cast to
// Window* would be a wild pointer.
Window* Window::FromHandle(HWND hwnd) {
    if (!hwnd || !::GetPropA(hwnd, kBoundProperty)) return nullptr;
    return Bound(hwnd);
}

void Window::RegisterClass(const char* name, UINT style, HCURSOR cursor, HBRUSH background, HICON icon) {
    WNDCLASSA wc{};
    if (::GetClassInfoA(::GetModuleHandleA(nullptr), name, &wc)) return;
    wc.style = style;
    wc.lpfnWndProc = &ClassProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hIcon = icon;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    ::RegisterClassA(&wc);
}

bool Window::Create(const char* className, const char* text, DWORD style, const RECT& rect, HWND parent,
                    UINT id, DWORD exStyle) {
    HINSTANCE instance = ::GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    // Decides who binds. For ClassProc, `this` travels as the creation parameter and handlers
    // already run inside CreateWindowExA; any other class gets null and is subclassed afterwards,
    // so its creation messages never reach this object.
    bool ownClass = ::GetClassInfoA(instance, className, &wc) && wc.lpfnWndProc == &ClassProc;
    // For a child window this parameter carries the control id; for other styles `id` is ignored.
    HMENU menuOrId = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : nullptr;
    HWND hwnd = ::CreateWindowExA(exStyle, className, text, style, rect.left, rect.top, rect.right - rect.left,
                                  rect.bottom - rect.top, parent, menuOrId, instance, ownClass ? this : nullptr);
    if (!hwnd) return false;
    if (!ownClass) Subclass(hwnd);
    return true;
}

void Window::Subclass(HWND hwnd) {
    m_hWnd = hwnd;
    ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ::SetPropA(hwnd, kBoundProperty, reinterpret_cast<HANDLE>(this));
    // Replaced last: SubclassProc finds the object through the user data, and without it would
    // give the control's messages to DefWindowProcA.
    m_fnPreviousProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc)));
}

bool Window::DestroyWindow() {
    if (!m_hWnd) return false;
    return ::DestroyWindow(m_hWnd) != FALSE;
}

RECT Window::ClientRect() const {
    RECT rc{};
    ::GetClientRect(m_hWnd, &rc);
    return rc;
}

void Window::Unbind() {
    if (m_fnPreviousProc) {
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_fnPreviousProc));
    }
    ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, 0);
    ::RemovePropA(m_hWnd, kBoundProperty);
    // A null handle keeps the destructor from unbinding a second time.
    m_hWnd = nullptr;
    m_fnPreviousProc = nullptr;
}

LRESULT Window::Send(UINT msg, WPARAM wp, LPARAM lp) const {
    if (!m_fnPreviousProc) return ::SendMessageA(m_hWnd, msg, wp, lp);
    auto current = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC));
    // Nothing over our own procedure: it would call this object, so the call is made here
    // (list fills send tens of thousands of messages).
    if (current == &SubclassProc) return const_cast<Window*>(this)->Process({msg, wp, lp});
    return ::CallWindowProcA(current, m_hWnd, msg, wp, lp);
}

// The order matters: once the child takes the message, this window's HandleMessage does not run.
bool Window::Offer(const Message& m, LRESULT& result) { return ReflectToChild(m, result) || HandleMessage(m, result); }

LRESULT Window::Default(const Message& m) {
    if (m_fnPreviousProc) return ::CallWindowProcA(m_fnPreviousProc, m_hWnd, m.id, m.wp, m.lp);
    return ::DefWindowProcA(m_hWnd, m.id, m.wp, m.lp);
}

LRESULT Window::Process(const Message& m) {
    LRESULT result = 0;
    bool handled = false;
    try {
        handled = Offer(m, result);
    } catch (...) {
        // Nothing may unwind into the system; the message gets its default processing.
        handled = false;
    }
    // The window's last message gets its default processing whatever a handler answered. Default
    // comes before Unbind, which clears the handle and previous procedure it needs.
    if (m.id == WM_NCDESTROY) {
        LRESULT r = Default(m);
        Unbind();
        return r;
    }
    return handled ? result : Default(m);
}

LRESULT CALLBACK Window::ClassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams);
        if (self) {
            self->m_hWnd = hwnd;
            ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
            ::SetPropA(hwnd, kBoundProperty, reinterpret_cast<HANDLE>(self));
        }
    }
    Window* self = Bound(hwnd);
    // Reached by messages sent ahead of WM_NCCREATE, such as WM_GETMINMAXINFO, and by windows
    // created without an object.
    if (!self) return ::DefWindowProcA(hwnd, msg, wp, lp);
    return self->Process({msg, wp, lp});
}

LRESULT CALLBACK Window::SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Window* self = Bound(hwnd);
    if (!self) return ::DefWindowProcA(hwnd, msg, wp, lp);
    return self->Process({msg, wp, lp});
}

bool ReflectToChild(const Message& m, LRESULT& result) {
    HWND from = nullptr;
    UINT reflected = 0;
    if (m.id == WM_NOTIFY) {
        from = reinterpret_cast<const NMHDR*>(m.lp)->hwndFrom;
        reflected = kReflectNotify;
    } else if (m.id == WM_COMMAND && m.lp != 0) {
        // Menu and accelerator commands have a zero lParam and name no control, so `from` stays
        // null and they are left to the parent.
        from = reinterpret_cast<HWND>(m.lp);
        reflected = kReflectCommand;
    }
    Window* child = Window::FromHandle(from);
    if (!child) return false;
    // Calls the handlers directly under the shifted id, WM_COMMAND 0x111 becoming 0xBD11; false
    // lets the parent handle the original message.
    return child->HandleMessage({reflected, m.wp, m.lp}, result);
}

}  // namespace fw

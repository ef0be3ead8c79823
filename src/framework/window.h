// The window base: binds an HWND to its C++ object and dispatches messages through
// per-class handler tables. Notifications and commands from a control are offered to the
// control's own object first (reflection), then to its parent.
#pragma once
#include "platform/seam/win32.h"

#include <cstddef>

namespace fw {

struct Message {
    UINT id;
    WPARAM wp;
    LPARAM lp;
};

// Message ids under which a parent reflects a child's notification to the child.
constexpr UINT kReflectNotify = 0xBC00 + WM_NOTIFY;
constexpr UINT kReflectCommand = 0xBC00 + WM_COMMAND;

class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();

    HWND Handle() const { return m_hWnd; }
    explicit operator bool() const { return m_hWnd != nullptr; }
    static Window* FromHandle(HWND hwnd);

    // Creates a window of a system or registered class and binds it to this object.
    bool Create(const char* className, const char* text, DWORD style, const RECT& rect, HWND parent,
                UINT id, DWORD exStyle = 0);
    // Binds an existing window (a control) to this object, keeping its procedure for defaults.
    void Subclass(HWND hwnd);
    virtual bool DestroyWindow();

    void Show(int cmd) const { ::ShowWindow(m_hWnd, cmd); }
    void Move(int x, int y, int cx, int cy, bool repaint = true) const { ::MoveWindow(m_hWnd, x, y, cx, cy, repaint); }
    // Sends a message to the window. A control's own messages go straight to the control's
    // procedure: this object handles notifications, never the messages it sends itself.
    LRESULT Send(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const {
        return m_fnPreviousProc ? ::CallWindowProcA(m_fnPreviousProc, m_hWnd, msg, wp, lp) : ::SendMessageA(m_hWnd, msg, wp, lp);
    }
    DWORD Style() const { return static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_STYLE)); }
    void SetStyle(DWORD style) const { ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(style)); }
    RECT ClientRect() const;

    // Registers a window class whose procedure binds to objects on WM_NCCREATE.
    static void RegisterClass(const char* name, UINT style, HCURSOR cursor, HBRUSH background, HICON icon = nullptr);

protected:
    // Handles a message; true when handled, with the result in `result`.
    virtual bool HandleMessage(const Message& m, LRESULT& result);
    // The processing that the window would get without this object.
    LRESULT Default(const Message& m);
    // Dialogs keep the system's dialog procedure: they only record their handle.
    void AttachDialog(HWND hwnd) { m_hWnd = hwnd; }
    void DetachDialog() { m_hWnd = nullptr; }

private:
    friend bool ReflectToChild(const Message& m, LRESULT& result);
    static LRESULT CALLBACK ClassProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK SubclassProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT Process(const Message& m);
    void Unbind();

    HWND m_hWnd = nullptr;
    WNDPROC m_fnPreviousProc = nullptr;
};

// Offers a child's WM_NOTIFY or WM_COMMAND to the child's object; true when it took it.
bool ReflectToChild(const Message& m, LRESULT& result);

// Handler tables: {message, code, typed member}. The `Handler` makers below crack the
// message parameters once, so that page code never sees WPARAM or LPARAM.
template <class T>
struct Handler {
    UINT message;
    UINT code;  // notification code, for notifications and control commands
    UINT id;    // control id, for control commands
    bool (*invoke)(T&, const Message&, LRESULT&);
};

template <class T, std::size_t N>
bool Dispatch(T& self, const Handler<T> (&table)[N], const Message& m, LRESULT& result) {
    for (const Handler<T>& h : table) {
        if (h.message != m.id) continue;
        if (m.id == kReflectNotify && reinterpret_cast<const NMHDR*>(m.lp)->code != h.code) continue;
        if ((m.id == WM_COMMAND || m.id == kReflectCommand) && HIWORD(m.wp) != h.code) continue;
        if (m.id == WM_COMMAND && LOWORD(m.wp) != h.id) continue;
        if (h.invoke(self, m, result)) return true;
    }
    return false;
}

// A notification that the control sent and its parent reflected: LRESULT F(const NMHDR&).
template <class T, LRESULT (T::*F)(const NMHDR&)>
constexpr Handler<T> OnNotify(UINT code) {
    return {kReflectNotify, code, 0, [](T& t, const Message& m, LRESULT& r) {
                r = (t.*F)(*reinterpret_cast<const NMHDR*>(m.lp));
                return true;
            }};
}
// A notification code sent through WM_COMMAND by the control itself, reflected to it.
template <class T, void (T::*F)()>
constexpr Handler<T> OnReflectedCommand(UINT code) {
    return {kReflectCommand, code, 0, [](T& t, const Message&, LRESULT& r) {
                (t.*F)();
                r = 0;
                return true;
            }};
}
// A button click (or other control command) from a child with the given id: void F().
template <class T, void (T::*F)()>
constexpr Handler<T> OnControl(UINT id) {
    return {WM_COMMAND, BN_CLICKED, id, [](T& t, const Message&, LRESULT& r) {
                (t.*F)();
                r = 0;
                return true;
            }};
}
// WM_SIZE: void F(UINT type, int cx, int cy).
template <class T, void (T::*F)(UINT, int, int)>
constexpr Handler<T> OnSize() {
    return {WM_SIZE, 0, 0, [](T& t, const Message& m, LRESULT& r) {
                (t.*F)(static_cast<UINT>(m.wp), LOWORD(m.lp), HIWORD(m.lp));
                r = 0;
                return true;
            }};
}
// A message without parameters that the handler always takes: void F().
template <class T, void (T::*F)()>
constexpr Handler<T> OnMessage(UINT message) {
    return {message, 0, 0, [](T& t, const Message&, LRESULT& r) {
                (t.*F)();
                r = 0;
                return true;
            }};
}
// WM_CHAR: bool F(UINT ch), false to let the default processing have it.
template <class T, bool (T::*F)(UINT)>
constexpr Handler<T> OnChar() {
    return {WM_CHAR, 0, 0, [](T& t, const Message& m, LRESULT& r) {
                r = 0;
                return (t.*F)(static_cast<UINT>(m.wp));
            }};
}

}  // namespace fw

// The window base: binds an HWND to its C++ object and dispatches messages through
// per-class handler tables (handler_table.h). Notifications and commands from a control are
// offered to the control's own object first (reflection), then to its parent.
#pragma once
#include "seam/win32.h"

namespace fw {

struct Message {
    UINT id;
    WPARAM wp;
    LPARAM lp;
};

// Message ids under which a parent reflects a child's notification to the child.
constexpr UINT kReflectNotify = 0xBC00 + WM_NOTIFY;
constexpr UINT kReflectCommand = 0xBC00 + WM_COMMAND;

// Sees a window's messages before the window's object does: drawing laid over a control
// (the text over an empty list) without a procedure put over the window's own, which would
// take every message the control is sent through the system.
class MessageHook {
public:
    // True when the hook handled the message, with the result in `result`.
    virtual bool Hook(HWND hwnd, const Message& m, LRESULT& result) = 0;

protected:
    ~MessageHook() = default;
};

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
    // The hook that sees this window's messages first (one at most); null for none.
    void SetHook(MessageHook* hook) { m_pHook = hook; }
    MessageHook* Hook() const { return m_pHook; }

    void Show(int cmd) const { ::ShowWindow(m_hWnd, cmd); }
    void Move(int x, int y, int cx, int cy, bool repaint = true) const { ::MoveWindow(m_hWnd, x, y, cx, cy, repaint); }
    // Sends a message to the window. A subclassed control gets it through its current
    // procedure, so that its handlers, and any procedure put over them, see it too.
    LRESULT Send(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const;
    DWORD Style() const { return static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_STYLE)); }
    void SetStyle(DWORD style) const { ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(style)); }
    RECT ClientRect() const;

    // Registers a window class whose procedure binds to objects on WM_NCCREATE; a class of
    // that name already registered is kept.
    static void RegisterClass(const char* name, UINT style, HCURSOR cursor, HBRUSH background, HICON icon = nullptr);

protected:
    // Handles a message; true when handled, with the result in `result`. Classes add their
    // handlers through WithHandlers (handler_table.h), which chains to the base by itself.
    virtual bool HandleMessage(const Message&, LRESULT&) { return false; }
    // A child's notification or command goes to the child's object first, then to this one.
    bool Offer(const Message& m, LRESULT& result);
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
    MessageHook* m_pHook = nullptr;
};

// Offers a child's WM_NOTIFY or WM_COMMAND to the child's object; true when it took it.
bool ReflectToChild(const Message& m, LRESULT& result);

// Sends command `id` to `window` as a menu item would.
inline LRESULT SendCommand(HWND window, UINT id) { return ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

}  // namespace fw

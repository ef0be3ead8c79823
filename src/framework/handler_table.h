// Handler tables: each window class lists {message, notification code or control id, typed
// member} rows, and `WithHandlers` offers a message to the class's rows and then to its base
// class by itself. The makers below crack WPARAM and LPARAM once, so that the handlers get
// typed arguments; a notification handler's parameter is checked against the structure that
// its code comes with.
//
// What a handler returns says whether it took the message: void takes it with the result 0;
// bool takes it when true (result 0), false leaves it to the base class and the default
// processing; LRESULT or int takes it with that result.
#pragma once
#include "framework/window.h"

#include <cstddef>
#include <tuple>
#include <type_traits>

namespace fw {

// Which parts of a message a row compares beyond the message id.
enum class Filter : unsigned char { None, Code, CodeAndId };

// The part of a row that decides whether it takes a message.
struct HandlerKey {
    UINT message;
    Filter filter;
    UINT code;  // notification code, for notifications and control commands
    UINT id;    // control id, for control commands
    bool afterDefault;  // the default processing runs first and its result stands

    bool Matches(const Message& m) const {
        if (message != m.id) return false;
        if (filter == Filter::None) return true;
        bool notify = m.id == WM_NOTIFY || m.id == kReflectNotify;
        UINT c = notify ? reinterpret_cast<const NMHDR*>(m.lp)->code : HIWORD(m.wp);
        if (c != code) return false;
        return filter != Filter::CodeAndId || LOWORD(m.wp) == id;
    }
};

template <class T>
struct Handler {
    HandlerKey key;
    bool (*invoke)(T&, const Message&, LRESULT&);
};

// A class's rows, as its `static HandlerTable<T> Handlers()` returns them.
template <class T>
class HandlerTable {
public:
    template <std::size_t N>
    constexpr HandlerTable(const Handler<T> (&rows)[N]) : m_pRows(rows), m_nSize(N) {}
    const Handler<T>* begin() const { return m_pRows; }
    const Handler<T>* end() const { return m_pRows + m_nSize; }

private:
    const Handler<T>* m_pRows;
    std::size_t m_nSize;
};

// Gives class T (which defines `static HandlerTable<T> Handlers()`) the message handling of
// its table, chained to the handling of Base.
template <class T, class Base>
class WithHandlers : public Base {
public:
    using Base::Base;

protected:
    bool HandleMessage(const Message& m, LRESULT& result) override {
        for (const Handler<T>& h : T::Handlers()) {
            if (!h.key.Matches(m)) continue;
            if (h.key.afterDefault) {
                LRESULT processed = this->Default(m);
                h.invoke(static_cast<T&>(*this), m, result);
                result = processed;
                return true;
            }
            if (h.invoke(static_cast<T&>(*this), m, result)) return true;
        }
        return Base::HandleMessage(m, result);
    }
};

// The structure that comes with a notification code; NMHDR where nothing more specific exists.
template <UINT Code> struct NotifyData { using type = NMHDR; };
template <> struct NotifyData<TVN_ITEMEXPANDINGA> { using type = NMTREEVIEWA; };
template <> struct NotifyData<TVN_SELCHANGINGA> { using type = NMTREEVIEWA; };
template <> struct NotifyData<TVN_SELCHANGEDA> { using type = NMTREEVIEWA; };
template <> struct NotifyData<TVN_DELETEITEMA> { using type = NMTREEVIEWA; };
template <> struct NotifyData<TVN_DELETEITEMW> { using type = NMTREEVIEWW; };
template <> struct NotifyData<TVN_ITEMEXPANDINGW> { using type = NMTREEVIEWW; };
template <> struct NotifyData<TVN_SELCHANGINGW> { using type = NMTREEVIEWW; };
template <> struct NotifyData<TVN_SELCHANGEDW> { using type = NMTREEVIEWW; };
template <> struct NotifyData<LVN_COLUMNCLICK> { using type = NMLISTVIEW; };
template <> struct NotifyData<LVN_DELETEITEM> { using type = NMLISTVIEW; };
template <> struct NotifyData<LVN_DELETEALLITEMS> { using type = NMLISTVIEW; };
template <> struct NotifyData<LVN_KEYDOWN> { using type = NMLVKEYDOWN; };
template <> struct NotifyData<TVN_KEYDOWN> { using type = NMTVKEYDOWN; };
template <> struct NotifyData<TTN_GETDISPINFOA> { using type = NMTTDISPINFOA; };
template <> struct NotifyData<TBN_HOTITEMCHANGE> { using type = NMTBHOTITEM; };
template <> struct NotifyData<static_cast<UINT>(PSN_APPLY)> { using type = PSHNOTIFY; };

namespace detail {

template <class F> struct Member;
template <class C, class R, class... A>
struct Member<R (C::*)(A...)> {
    using Class = C;
    using Result = R;
    using Args = std::tuple<A...>;
};

// Runs a handler and turns what it returned into "handled" and the result.
template <class R, class Call>
bool Finish(LRESULT& result, Call call) {
    if constexpr (std::is_void_v<R>) {
        call();
        result = 0;
        return true;
    } else if constexpr (std::is_same_v<R, bool>) {
        result = 0;
        return call();
    } else {
        result = static_cast<LRESULT>(call());
        return true;
    }
}

template <auto F> using ClassOf = typename Member<decltype(F)>::Class;
template <auto F> using ResultOf = typename Member<decltype(F)>::Result;

template <auto F>
constexpr Handler<ClassOf<F>> Row(UINT message, Filter filter, UINT code, UINT id,
                                  bool (*invoke)(ClassOf<F>&, const Message&, LRESULT&)) {
    return {{message, filter, code, id, false}, invoke};
}

// A notification row for `message` (reflected or not): F(const N&) or F(N&) with N the code's structure.
template <UINT Code, auto F>
constexpr Handler<ClassOf<F>> NotifyRow(UINT message) {
    using P = std::tuple_element_t<0, typename Member<decltype(F)>::Args>;
    using Data = std::remove_reference_t<P>;
    static_assert(std::is_same_v<std::remove_cv_t<Data>, typename NotifyData<Code>::type>,
                  "the handler's parameter is not the structure of its notification code");
    return Row<F>(message, Filter::Code, Code, 0, [](ClassOf<F>& t, const Message& m, LRESULT& r) {
        Data& data = *reinterpret_cast<Data*>(m.lp);
        return Finish<ResultOf<F>>(r, [&] { return (t.*F)(data); });
    });
}

// The crackers: each turns WPARAM and LPARAM into a handler's arguments.
struct NoArgs {
    std::tuple<> operator()(const Message&) const { return {}; }
};
template <class A>
struct FirstArg {
    std::tuple<A> operator()(const Message& m) const { return {static_cast<A>(m.wp)}; }
};
template <class A>
struct SecondArg {
    std::tuple<A> operator()(const Message& m) const { return {reinterpret_cast<A>(m.lp)}; }
};
struct PaintArgs {
    std::tuple<HDC> operator()(const Message& m) const { return {reinterpret_cast<HDC>(m.wp)}; }
};
struct CommandArgs {
    std::tuple<UINT, UINT, HWND> operator()(const Message& m) const {
        return {LOWORD(m.wp), HIWORD(m.wp), reinterpret_cast<HWND>(m.lp)};
    }
};
struct SizeArgs {
    std::tuple<UINT, int, int> operator()(const Message& m) const {
        return {static_cast<UINT>(m.wp), LOWORD(m.lp), HIWORD(m.lp)};
    }
};
struct MouseArgs {
    std::tuple<UINT, POINT> operator()(const Message& m) const {
        return {static_cast<UINT>(m.wp), POINT{static_cast<short>(LOWORD(m.lp)), static_cast<short>(HIWORD(m.lp))}};
    }
};
struct ActivateArgs {
    std::tuple<UINT, bool> operator()(const Message& m) const { return {LOWORD(m.wp), HIWORD(m.wp) != 0}; }
};
struct MenuPopupArgs {
    std::tuple<HMENU, UINT, bool> operator()(const Message& m) const {
        return {reinterpret_cast<HMENU>(m.wp), LOWORD(m.lp), HIWORD(m.lp) != 0};
    }
};
struct DpiArgs {
    std::tuple<int, RECT> operator()(const Message& m) const {
        return {HIWORD(m.wp), *reinterpret_cast<const RECT*>(m.lp)};
    }
};
struct MenuSelectArgs {
    std::tuple<UINT, UINT, HMENU> operator()(const Message& m) const {
        return {LOWORD(m.wp), HIWORD(m.wp), reinterpret_cast<HMENU>(m.lp)};
    }
};

// A row whose handler F gets the arguments that Crack takes from the message.
template <auto F, class Crack>
constexpr Handler<ClassOf<F>> Cracked(UINT message, Filter filter = Filter::None, UINT code = 0, UINT id = 0) {
    return Row<F>(message, filter, code, id, [](ClassOf<F>& t, const Message& m, LRESULT& r) {
        return Finish<ResultOf<F>>(r, [&] {
            return std::apply([&](auto... args) { return (t.*F)(args...); }, Crack{}(m));
        });
    });
}

}  // namespace detail

// A notification that the control sent and its parent reflected to the control's object.
template <UINT Code, auto F>
constexpr auto OnNotify() {
    return detail::NotifyRow<Code, F>(kReflectNotify);
}
// A notification from a child, handled by the parent that receives it.
template <UINT Code, auto F>
constexpr auto OnChildNotify() {
    return detail::NotifyRow<Code, F>(WM_NOTIFY);
}
// A notification code sent through WM_COMMAND by the control itself, reflected to it: F().
template <auto F>
constexpr auto OnReflectedCommand(UINT code) {
    return detail::Cracked<F, detail::NoArgs>(kReflectCommand, Filter::Code, code);
}
// A command from the child with the given id, a button click unless `code` says otherwise: F().
template <auto F>
constexpr auto OnControl(UINT id, UINT code = BN_CLICKED) {
    return detail::Cracked<F, detail::NoArgs>(WM_COMMAND, Filter::CodeAndId, code, id);
}
// Any WM_COMMAND: F(UINT id, UINT code, HWND from), `from` null for menus and accelerators.
template <auto F>
constexpr auto OnCommand() {
    return detail::Cracked<F, detail::CommandArgs>(WM_COMMAND);
}
// A message whose parameters the handler does not need: F().
template <auto F>
constexpr auto OnMessage(UINT message) {
    return detail::Cracked<F, detail::NoArgs>(message);
}
// WM_SIZE: F(UINT type, int cx, int cy).
template <auto F>
constexpr auto OnSize() {
    return detail::Cracked<F, detail::SizeArgs>(WM_SIZE);
}
// A mouse message in client coordinates (WM_MOUSEMOVE, WM_LBUTTONDOWN, ...): F(UINT keys, POINT at).
template <auto F>
constexpr auto OnMouse(UINT message) {
    return detail::Cracked<F, detail::MouseArgs>(message);
}
// WM_KEYDOWN: F(UINT virtualKey).
template <auto F>
constexpr auto OnKeyDown() {
    return detail::Cracked<F, detail::FirstArg<UINT>>(WM_KEYDOWN);
}
// WM_PAINT: F(HDC given), `given` the device context a sender supplied, null for a plain paint.
template <auto F>
constexpr auto OnPaint() {
    return detail::Cracked<F, detail::PaintArgs>(WM_PAINT);
}
// WM_CHAR: F(UINT ch).
template <auto F>
constexpr auto OnChar() {
    return detail::Cracked<F, detail::FirstArg<UINT>>(WM_CHAR);
}
// WM_CAPTURECHANGED: F(HWND gaining), the window that takes the mouse capture.
template <auto F>
constexpr auto OnCaptureChanged() {
    return detail::Cracked<F, detail::SecondArg<HWND>>(WM_CAPTURECHANGED);
}
// WM_ACTIVATE: F(UINT state, bool minimized).
template <auto F>
constexpr auto OnActivate() {
    return detail::Cracked<F, detail::ActivateArgs>(WM_ACTIVATE);
}
// WM_INITMENUPOPUP: F(HMENU popup, UINT index, bool windowMenu).
template <auto F>
constexpr auto OnInitMenuPopup() {
    return detail::Cracked<F, detail::MenuPopupArgs>(WM_INITMENUPOPUP);
}
// WM_MENUSELECT: F(UINT item, UINT flags, HMENU menu).
template <auto F>
constexpr auto OnMenuSelect() {
    return detail::Cracked<F, detail::MenuSelectArgs>(WM_MENUSELECT);
}
// WM_DPICHANGED: F(int dpi, const RECT& suggested), the new DPI and the window's rectangle at it.
template <auto F>
constexpr auto OnDpiChanged() {
    return detail::Cracked<F, detail::DpiArgs>(WM_DPICHANGED);
}
// The row's handler runs after the window's default processing, whose result stands.
template <class T>
constexpr Handler<T> AfterDefault(Handler<T> row) {
    row.key.afterDefault = true;
    return row;
}

}  // namespace fw

// The window base's dispatch: a class's table is offered a message before its base class's
// table, without the class calling the base; what a handler returns decides whether the base
// and the default processing still see it; a row may run after the default processing; a
// child's command goes to the child's object first; and Send on a subclassed control goes
// through the procedure the control has now.
#include "framework/handler_table.h"
#include "framework/splitter.h"
#include "support/window_fixture.h"

#include <string>
#include <vector>

namespace {

constexpr UINT kPing = WM_APP + 1;
constexpr UINT kPong = WM_APP + 2;
constexpr UINT kChildId = 7;

std::vector<std::string> calls;

// A subclassed edit control: its base row answers kPing and kPong.
class BaseEdit : public fw::WithHandlers<BaseEdit, fw::Window> {
public:
    static fw::HandlerTable<BaseEdit> Handlers() {
        static constexpr fw::Handler<BaseEdit> rows[] = {
            fw::OnMessage<&BaseEdit::OnPing>(kPing),
            fw::OnMessage<&BaseEdit::OnPong>(kPong),
        };
        return rows;
    }

private:
    LRESULT OnPing() {
        calls.push_back("base ping");
        return 1;
    }
    LRESULT OnPong() {
        calls.push_back("base pong");
        return 2;
    }
};

// Takes kPing itself, leaves kPong to the base, and looks at the text length after the edit
// control has counted it; a reflected change of its text arrives here.
class DerivedEdit : public fw::WithHandlers<DerivedEdit, BaseEdit> {
public:
    int lengthSeen = -1;

    static fw::HandlerTable<DerivedEdit> Handlers() {
        static constexpr fw::Handler<DerivedEdit> rows[] = {
            fw::OnMessage<&DerivedEdit::OnPing>(kPing),
            fw::OnMessage<&DerivedEdit::OnPong>(kPong),
            fw::AfterDefault(fw::OnMessage<&DerivedEdit::OnTextLength>(WM_GETTEXTLENGTH)),
            fw::OnReflectedCommand<&DerivedEdit::OnChange>(EN_CHANGE),
        };
        return rows;
    }

private:
    LRESULT OnPing() {
        calls.push_back("derived ping");
        return 10;
    }
    bool OnPong() {
        calls.push_back("derived pong");
        return false;
    }
    LRESULT OnTextLength() {
        calls.push_back("text length");
        return 99;  // the default's result stands
    }
    void OnChange() { calls.push_back("edit reflected change"); }
};

// The parent: sees the commands of its children that their objects leave.
class Host : public fw::WithHandlers<Host, fw::Window> {
public:
    static fw::HandlerTable<Host> Handlers() {
        static constexpr fw::Handler<Host> rows[] = {
            fw::OnCommand<&Host::OnCommandFrom>(),
        };
        return rows;
    }

private:
    void OnCommandFrom(UINT id, UINT code, HWND) {
        calls.push_back("host command " + std::to_string(id) + " " + std::to_string(code));
    }
};

// A procedure put over the control after it was subclassed, as another component might.
WNDPROC underneath = nullptr;
LRESULT CALLBACK Overlay(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kPing) calls.push_back("overlay");
    return ::CallWindowProcA(underneath, hwnd, msg, wp, lp);
}

// The fixture's window is the host.
class WindowDispatchTest : public WindowTest<Host> {
protected:
    void SetUp() override {
        calls.clear();
        WindowTest::SetUp();
        ASSERT_TRUE(edit.Create("EDIT", "", WS_CHILD, RECT{0, 0, 100, 20}, window.Handle(), kChildId));
    }

    DerivedEdit edit;
};

TEST_F(WindowDispatchTest, TheClassTableComesFirstAndTheBaseTableGetsWhatItLeaves) {
    EXPECT_EQ(10, ::SendMessageA(edit.Handle(), kPing, 0, 0));
    EXPECT_EQ(2, ::SendMessageA(edit.Handle(), kPong, 0, 0));
    EXPECT_EQ((std::vector<std::string>{"derived ping", "derived pong", "base pong"}), calls);
}

TEST_F(WindowDispatchTest, AnAfterDefaultRowRunsOnceTheControlHasAnswered) {
    ::SetWindowTextA(edit.Handle(), "four");
    calls.clear();
    EXPECT_EQ(4, ::SendMessageA(edit.Handle(), WM_GETTEXTLENGTH, 0, 0));
    EXPECT_EQ((std::vector<std::string>{"text length"}), calls);
}

TEST_F(WindowDispatchTest, AChildsCommandGoesToItsObjectFirstAndTheParentSeesTheRest) {
    LPARAM from = reinterpret_cast<LPARAM>(edit.Handle());
    ::SendMessageA(window.Handle(), WM_COMMAND, MAKEWPARAM(kChildId, EN_CHANGE), from);  // the edit's own row
    ::SendMessageA(window.Handle(), WM_COMMAND, MAKEWPARAM(kChildId, EN_KILLFOCUS), from);
    ::SendMessageA(window.Handle(), WM_COMMAND, MAKEWPARAM(40001, 0), 0);
    EXPECT_EQ((std::vector<std::string>{"edit reflected change", "host command 7 512", "host command 40001 0"}), calls);
}

TEST_F(WindowDispatchTest, SendGoesThroughTheProcedureTheControlHasNow) {
    EXPECT_EQ(10, edit.Send(kPing));  // the object's own rows see what it sends
    underneath = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(edit.Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Overlay)));
    EXPECT_EQ(10, edit.Send(kPing));
    EXPECT_EQ((std::vector<std::string>{"derived ping", "overlay", "derived ping"}), calls);
    ::SetWindowLongPtrA(edit.Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(underneath));
}

// The framework's windows are of the classes the program names: two names, two classes, each
// window bound to its object.
TEST_F(WindowDispatchTest, ASplitterIsOfTheClassTheProgramNames) {
    for (const char* name : {"ZorbelTestSplitterA", "ZorbelTestSplitterB"}) {
        fw::Splitter splitter;
        ASSERT_TRUE(splitter.CreateStatic(name, window.Handle(), kChildId + 1)) << name;
        char kind[64] = {};
        ::GetClassNameA(splitter.Handle(), kind, sizeof kind);
        EXPECT_STREQ(name, kind);
        EXPECT_EQ(&splitter, fw::Window::FromHandle(splitter.Handle())) << name;
        splitter.DestroyWindow();
    }
}

}  // namespace

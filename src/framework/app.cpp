/*
 * Pumps the thread's messages on behalf of the main window. The lasting loop and the one that
 * drains the queue share a single dispatch step, which offers a message to the frame's key
 * handling and then to the accelerator table before the target window gets it. Both give the frame
 * its idle pass once the queue is empty.
 */
#include "framework/app.h"

#include "framework/frame.h"

namespace fw {
namespace {

Application* g_application = nullptr;

// Messages after which the idle pass need not run again.
bool IsIdleMessage(const MSG& msg) {
    return msg.message != WM_PAINT && msg.message != WM_TIMER && msg.message != 0x0118 /* caret blink */ &&
           msg.message != WM_MOUSEMOVE && msg.message != WM_NCMOUSEMOVE;
}

}  // namespace

Application::Application() { g_application = this; }
Application::~Application() {
    // A later object may have taken the slot, and it must stay registered.
    if (g_application == this) g_application = nullptr;
}

Application* Application::Instance() { return g_application; }

void Application::LoadAccelerators(UINT id) {
    m_hAccelerators = ::LoadAcceleratorsA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
}

void Application::DispatchOne(MSG& msg) {
    PreTranslate(msg);
    HWND frame = m_pMainWindow ? m_pMainWindow->Handle() : nullptr;
    // Messages for windows outside the frame's tree skip both keyboard steps and are dispatched
    // directly.
    if (frame && (msg.hwnd == frame || ::IsChild(frame, msg.hwnd)) && m_pMainWindow->PreTranslateKey(msg)) return;
    if (frame && m_hAccelerators && (msg.hwnd == frame || ::IsChild(frame, msg.hwnd)) &&
        ::TranslateAcceleratorA(frame, m_hAccelerators, &msg)) {
        return;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
}

void Application::PumpPending() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // The peek has already removed the quit message, so it is posted again, exit code
        // included, for the loop further out.
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        DispatchOne(msg);
    }
    if (m_pMainWindow && m_pMainWindow->Handle()) m_pMainWindow->OnIdle();
}

int Application::Run() {
    MSG msg;
    bool idlePending = true;
    for (;;) {
        // The pass runs once per burst: the flag then stays down until IsIdleMessage accepts a
        // message, so a timer tick or mouse move alone does not repeat it.
        if (idlePending && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (m_pMainWindow && m_pMainWindow->Handle()) m_pMainWindow->OnIdle();
            idlePending = false;
        }
        BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) break;
        DispatchOne(msg);
        if (IsIdleMessage(msg)) idlePending = true;
    }
    return static_cast<int>(msg.wParam);
}

}  // namespace fw

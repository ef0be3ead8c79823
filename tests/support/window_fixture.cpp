/*
 * Makes a hidden window from a class registered once per process, and empties the thread's message
 * queue after destroying it.
 */
#include "support/window_fixture.h"

namespace {

constexpr char kClassName[] = "ZorbelTestWindow";

}  // namespace

bool CreateBareWindow(fw::Window& window) {
    static const bool registered = (fw::Window::RegisterClass(kClassName, 0, ::LoadCursor(nullptr, IDC_ARROW),
                                                              reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)),
                                    true);
    (void)registered;
    return window.Create(kClassName, "Test window", WS_OVERLAPPEDWINDOW, RECT{100, 100, 500, 400}, nullptr, 0);
}

void DestroyBareWindow(fw::Window& window) {
    if (window.Handle()) window.DestroyWindow();
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A WM_QUIT is dropped here, since one left queued would end the next test's message loop.
        if (msg.message == WM_QUIT) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

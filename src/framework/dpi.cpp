#include "framework/dpi.h"

#include "platform/seam/late_bound.h"

namespace fw {
namespace {

// Windows 10 1607 and later; bound at the first call so that the program starts on older systems.
using GetDpiForWindowFn = UINT WINAPI(HWND);
using GetSystemMetricsForDpiFn = int WINAPI(int, UINT);

int ScreenDpi() {
    HDC screen = ::GetDC(nullptr);
    int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ::ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kDesignDpi;
}

}  // namespace

int DpiOf(HWND hwnd) {
    static GetDpiForWindowFn* const dpiForWindow = platform::LateBound<GetDpiForWindowFn>("user32.dll", "GetDpiForWindow");
    UINT dpi = hwnd && dpiForWindow ? dpiForWindow(hwnd) : 0;
    return dpi ? static_cast<int>(dpi) : ScreenDpi();
}

int SystemMetric(int index, int dpi) {
    static GetSystemMetricsForDpiFn* const forDpi =
        platform::LateBound<GetSystemMetricsForDpiFn>("user32.dll", "GetSystemMetricsForDpi");
    if (forDpi) return forDpi(index, static_cast<UINT>(dpi));
    return ::MulDiv(::GetSystemMetrics(index), dpi, ScreenDpi());
}

int DrawingFor(int dpi) {
    int drawing = 0;
    for (int k = 1; k < static_cast<int>(sizeof kDrawingPercents / sizeof kDrawingPercents[0]); ++k) {
        if (dpi * 100 >= kDesignDpi * kDrawingPercents[k]) drawing = k;
    }
    return drawing;
}

}  // namespace fw

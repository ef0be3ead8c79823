/*
 * Finds the DPI of a window and sizes system metrics, bitmaps and fonts for a given DPI. The two
 * per-DPI system calls are looked up once and kept in statics; where one is absent, the screen's
 * DPI serves instead. ScaledFonts carries state between calls: each window's first font and the
 * fonts made last.
 */
#include "framework/dpi.h"

#include "seam/handle.h"
#include "seam/late_bound.h"

#include <algorithm>
#include <cstring>

namespace fw {
namespace {

// Windows 10 1607 and later; bound at the first call so that the program starts on older systems.
using GetDpiForWindowFn = UINT WINAPI(HWND);
using GetSystemMetricsForDpiFn = int WINAPI(int, UINT);

// Never returns 0, since SystemMetric divides by it; 96 stands in when the screen gives no value.
int ScreenDpi() {
    ClientDC screen(nullptr);
    int dpi = screen ? ::GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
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
    // GetSystemMetrics answers for the screen's DPI, so its value is scaled from there: 16 at 96
    // becomes 24 at 144.
    return ::MulDiv(::GetSystemMetrics(index), dpi, ScreenDpi());
}

int DrawingFor(int dpi) {
    int drawing = 0;
    for (int k = 1; k < static_cast<int>(sizeof kDrawingPercents / sizeof kDrawingPercents[0]); ++k) {
        // Whole products avoid rounding: 144 DPI gives 14400 against 96 * 150 = 14400, so drawing
        // 2; 143 DPI stays at drawing 1.
        if (dpi * 100 >= kDesignDpi * kDrawingPercents[k]) drawing = k;
    }
    return drawing;
}

UniqueBitmap LoadDrawing(UINT bitmapId, int width, int dpi, int& drawnWidth, BITMAP& info) {
    int drawing = DrawingFor(dpi);
    drawnWidth = DrawnSize(width, drawing);
    UINT id = bitmapId + static_cast<UINT>(drawing) * kDrawingIdStep;
    UniqueBitmap strip(static_cast<HBITMAP>(
        ::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (strip && !::GetObjectA(strip.get(), sizeof info, &info)) strip.reset();
    return strip;
}

// `windows` must include each window still using a font made here: the earlier fonts are freed at
// the end, after the new ones are set.
void ScaledFonts::Rescale(const std::vector<HWND>& windows, int fromDpi, int toDpi) {
    std::vector<std::pair<LOGFONTA, UniqueFont>> made;
    for (HWND window : windows) {
        HFONT font = reinterpret_cast<HFONT>(::SendMessageA(window, WM_GETFONT, 0, 0));
        auto first = std::find_if(m_vecFirst.begin(), m_vecFirst.end(), [&](const FirstFont& f) { return f.window == window; });
        if (first == m_vecFirst.end()) {
            FirstFont seen{window, {}, fromDpi};
            if (!font || !::GetObjectA(font, sizeof seen.font, &seen.font)) continue;
            first = m_vecFirst.insert(m_vecFirst.end(), seen);
        }
        LOGFONTA wanted = first->font;
        // Scaled from the first font, not the current one, so rounding does not add up: -12 at 96
        // DPI gives -18 at 144.
        wanted.lfHeight = ::MulDiv(wanted.lfHeight, toDpi, first->dpi);
        wanted.lfWidth = ::MulDiv(wanted.lfWidth, toDpi, first->dpi);
        // Windows that shared a font share its successor.
        auto found = std::find_if(made.begin(), made.end(),
                                  [&](const auto& f) { return std::memcmp(&f.first, &wanted, sizeof wanted) == 0; });
        if (found == made.end()) {
            UniqueFont created(::CreateFontIndirectA(&wanted));
            if (!created) {
                // The window keeps its font: one of ours stays for as long as it uses it.
                auto held = std::find_if(m_vecFonts.begin(), m_vecFonts.end(), [&](const auto& f) { return f.second.get() == font; });
                // Moved into `made`, the font outlives the replacement of m_vecFonts below; a font
                // not made here needs no keeping.
                if (held != m_vecFonts.end()) made.push_back(std::move(*held));
                continue;
            }
            made.emplace_back(wanted, std::move(created));
            // The insertion may have moved the elements, so the iterator is taken anew.
            found = made.end() - 1;
        }
        ::SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(found->second.get()), TRUE);
    }
    // No window draws with the fonts made before any longer.
    m_vecFonts = std::move(made);
}

}  // namespace fw

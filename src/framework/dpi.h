// Pixel sizes at the resolution a window is shown at. The layout's sizes in pixels are those
// of 96 DPI; at another DPI each grows with it, and images come from drawings made larger.
#pragma once
#include "seam/handle.h"

#include <utility>
#include <vector>

namespace fw {

constexpr int kDesignDpi = 96;

// The DPI of the monitor the window is on (GetDpiForWindow, where the system has it); the
// screen's (its LOGPIXELSY) where the system has no per-window DPI or no window is given.
int DpiOf(HWND hwnd);
// A size of so many pixels at 96 DPI, in pixels at `dpi`.
inline int Scaled(int pixels, int dpi) { return ::MulDiv(pixels, dpi, kDesignDpi); }
// A system metric (GetSystemMetrics index) at `dpi`.
int SystemMetric(int index, int dpi);

// Every bitmap is drawn at 100, 125, 150 and 200 % of its size at 96 DPI: drawing k of
// bitmap B is the bitmap numbered B + k * kDrawingIdStep.
constexpr int kDrawingPercents[] = {100, 125, 150, 200};
constexpr UINT kDrawingIdStep = 1000;
// The drawing that serves `dpi`: the largest that is no larger than the DPI asks for.
int DrawingFor(int dpi);
// The width of the images of drawing `drawing` that are `pixels` wide at 96 DPI.
inline int DrawnSize(int pixels, int drawing) { return pixels * kDrawingPercents[drawing] / 100; }
// The strip of bitmap `bitmapId` drawn for `dpi`, its size in `info`, and the width of its
// images, `width` pixels wide at 96 DPI.
UniqueBitmap LoadDrawing(UINT bitmapId, int width, int dpi, int& drawnWidth, BITMAP& info);

// The fonts of windows whose DPI changed, made anew at the new DPI: the same faces, as many
// points high. Each is made from the window's first font, so that a way back leads to the same
// size. It owns the fonts it made, which the windows use until it makes others.
class ScaledFonts {
public:
    // Gives each window its font at `toDpi`; a window met for the first time has a font for `fromDpi`.
    void Rescale(const std::vector<HWND>& windows, int fromDpi, int toDpi);

private:
    struct FirstFont {
        HWND window;
        LOGFONTA font;
        int dpi;
    };
    std::vector<FirstFont> m_vecFirst;
    std::vector<std::pair<LOGFONTA, UniqueFont>> m_vecFonts;
};

}  // namespace fw

// The frame's toolbar (from a toolbar resource and its bitmap) and its one-pane status bar.
#pragma once
#include "seam/handle.h"
#include "framework/window.h"

#include <string>
#include <vector>

namespace fw {

// Toolbar built from a toolbar resource (type 241: version, image width, image height,
// count, command ids with 0 for separators) and the bitmap of the same number.
class ToolBar : public Window {
public:
    bool CreateBar(HWND parent, UINT id, UINT resource);
    // Images and buttons for the DPI the bar is shown at.
    bool SetDpi(int dpi);
    int ButtonCount() const { return static_cast<int>(Send(TB_BUTTONCOUNT)); }
    // Command of the button at `index`; 0 for a separator.
    UINT CommandAt(int index) const;
    RECT ItemRect(int index) const;
    // By position: several buttons may carry the same command, and a command id reaches only the first.
    void SetButtonState(int index, bool enabled, bool checked) const;
    BYTE StateAt(int index) const;
    bool IsEnabledAt(int index) const { return (StateAt(index) & TBSTATE_ENABLED) != 0; }
    bool IsCheckedAt(int index) const { return (StateAt(index) & TBSTATE_CHECKED) != 0; }
    int Height() const;

private:
    UniqueImageList m_imlButtons;  // the toolbar draws from it; it must outlive the window's use
    UINT m_nResource = 0;          // the toolbar resource, and the number of its bitmap
    int m_nImageWidth = 0;         // of the images at 96 DPI
};

class StatusBar : public Window {
public:
    bool CreateBar(HWND parent, UINT id);
    void SetText(const std::string& text) const;
    std::string Text() const;
};

}  // namespace fw

// The frame's toolbar (from a toolbar resource and its bitmap) and its one-pane status bar.
#pragma once
#include "framework/handle.h"
#include "framework/window.h"

#include <string>
#include <vector>

namespace fw {

// Toolbar built from a toolbar resource (type 241: version, image width, image height,
// count, command ids with 0 for separators) and the bitmap of the same number.
class ToolBar : public Window {
public:
    bool CreateBar(HWND parent, UINT id, UINT resource);
    int ButtonCount() const { return static_cast<int>(Send(TB_BUTTONCOUNT)); }
    // Command of the button at `index`; 0 for a separator.
    UINT CommandAt(int index) const;
    RECT ItemRect(int index) const;
    void SetButtonState(UINT command, bool enabled, bool checked) const;
    bool IsEnabled(UINT command) const { return Send(TB_ISBUTTONENABLED, command) != 0; }
    bool IsChecked(UINT command) const { return Send(TB_ISBUTTONCHECKED, command) != 0; }
    int Height() const;

private:
    UniqueImageList m_imlButtons;  // the toolbar draws from it; it must outlive the window's use
};

class StatusBar : public Window {
public:
    bool CreateBar(HWND parent, UINT id);
    void SetText(const std::string& text) const;
    std::string Text() const;
};

}  // namespace fw

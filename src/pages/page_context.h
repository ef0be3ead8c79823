// What the frame holds for the pages and hands them when it creates them.
#pragma once
#include "framework/window.h"

#include <string>

// The frame's state that the pages, the page host and the commands read.
struct FrameState {
    std::wstring m_strMachine;   // "\\NAME" as the network or the user named it, or empty for the local computer
    int m_nViewStyle = 0;        // 0 large icons, 1 details, 2 small icons, 3 list
    bool m_bShowHidden = false;  // hidden shares are listed
    int m_nCurPage = 0;          // the page on show, 0 to 4
    bool m_bListPage = false;    // the page on show is Shares, Services or Processes
};

// What a page needs of the frame that hosts it.
struct PageContext {
    const FrameState& state;
    const fw::Window& owner;  // owns the page's popup menus
};

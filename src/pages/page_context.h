// What the frame holds for the pages and hands them when it creates them.
#pragma once
#include "framework/window.h"

// How the list pages lay out their rows: the list-view types, by their LVS_ values.
enum class ViewStyle { LargeIcons = LVS_ICON, Details = LVS_REPORT, SmallIcons = LVS_SMALLICON, List = LVS_LIST };

// The frame's options that the pages read when they load; the frame owns them.
struct FrameState {
    ViewStyle m_nViewStyle = ViewStyle::LargeIcons;
    bool m_bShowHidden = false;  // hidden shares are listed
};

// What a page needs of the frame that hosts it.
struct PageContext {
    const FrameState& state;
    const fw::Window& owner;  // owns the page's popup menus, dialogs and messages
};

// The framework's standard command, window and string numbers. Plain defines: the resource
// script includes them too.
#pragma once

// Standard commands.
#define ID_APP_ABOUT 57664
#define ID_APP_EXIT 57665
#define ID_EDIT_COPY 57634
#define ID_WINDOW_SPLIT 57653
#define ID_NEXT_PANE 57680
#define ID_PREV_PANE 57681
#define ID_VIEW_TOOLBAR 59392
#define ID_VIEW_STATUS_BAR 59393

// Standard window ids.
#define IDW_TOOLBAR 0xE800
#define IDW_STATUS_BAR 0xE801
#define IDW_PANE_FIRST 0xE900

// Standard strings.
#define IDS_APP_TITLE 57344
#define IDS_READY 57345

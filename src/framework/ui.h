// Small user-facing helpers: the application message box, the wait cursor, menus and
// image lists, each through the platform seam where the user is involved.
#pragma once
#include "seam/handle.h"

#include <string>

namespace fw {

// The application's message box: caption "Zorbel" (IDS_APP_TITLE), modal to the main window,
// and the exclamation icon added to OK, OK/Cancel, Yes/No and Yes/No/Cancel boxes that ask
// for no icon. Shown with the wide call, so that a name in the text appears as it is.
int AppMessageBox(const std::wstring& text, UINT type = MB_OK);
// The program's own narrow text.
int AppMessageBox(const std::string& text, UINT type = MB_OK);
// The flags the message box gets: the exclamation icon added where the rule says.
UINT AddDefaultIcon(UINT type);

// The wait cursor for the life of the object.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR m_hPreviousCursor;
};

// Menus.
UniqueMenu LoadMenuResource(UINT id);
// Shows a popup for the right mouse button at a screen point; the owner gets the command.
void TrackPopup(HMENU popup, POINT screen, HWND owner);
// The screen position of the mouse when the current message was sent.
POINT MessagePos();

// An image list cut from a bitmap strip of images `width` pixels wide at 96 DPI, growth 10,
// teal mask, from the bitmap's drawing for `dpi` (dpi.h).
UniqueImageList LoadImageStrip(UINT bitmapId, int width, int dpi);
// The same list with the images of the drawing for another DPI, where their size differs: the
// handle stays, so that the controls that show it keep it (given it again, they measure their
// rows anew).
bool ResizeImageStrip(HIMAGELIST list, UINT bitmapId, int width, int dpi);

}  // namespace fw

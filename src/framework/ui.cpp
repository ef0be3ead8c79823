/*
 * Wraps the system calls behind message boxes, the wait cursor, menus and toolbar-like image
 * strips. The message boxes share one path that finds the owner window and the default icon. The
 * two strip functions draw the bitmap for a DPI in the same way, one into a new image list and the
 * other into an existing one.
 */
#include "framework/ui.h"

#include "framework/app.h"
#include "framework/dpi.h"
#include "framework/frame.h"
#include "framework/standard_ids.h"
#include "framework/strings.h"

namespace fw {

UINT AddDefaultIcon(UINT type) {
    UINT buttons = type & MB_TYPEMASK;
    bool asksNoIcon = (type & MB_ICONMASK) == 0;
    bool plainButtons = buttons == MB_OK || buttons == MB_OKCANCEL || buttons == MB_YESNO || buttons == MB_YESNOCANCEL;
    // MB_YESNO alone gains the exclamation icon; a type that names an icon, or has other buttons
    // such as MB_RETRYCANCEL, passes unchanged.
    return asksNoIcon && plainButtons ? type | MB_ICONEXCLAMATION : type;
}

int AppMessageBox(const std::wstring& text, UINT type) {
    std::wstring caption = Widen(LoadString(IDS_APP_TITLE));
    Application* app = Application::Instance();
    HWND owner = app && app->MainWindow() ? app->MainWindow()->Handle() : nullptr;
    // Modal to the main window: the window that is active now (a dialog above the frame) owns it.
    HWND active = ::GetActiveWindow();
    if (active && (active == owner || ::GetWindow(active, GW_OWNER))) owner = active;
    return sys().MessageBoxW(owner, text.c_str(), caption.c_str(), AddDefaultIcon(type));
}

int AppMessageBox(const std::string& text, UINT type) { return AppMessageBox(Widen(text), type); }

// Each object restores the cursor it replaced, so nested ones must end in reverse order, as local
// variables do.
WaitCursor::WaitCursor() : m_hPreviousCursor(sys().SetCursor(::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)))) {}
WaitCursor::~WaitCursor() { sys().SetCursor(m_hPreviousCursor); }

UniqueMenu LoadMenuResource(UINT id) {
    return UniqueMenu(::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id)));
}

void TrackPopup(HMENU popup, POINT screen, HWND owner) {
    sys().TrackPopupMenu(popup, TPM_RIGHTBUTTON, screen.x, screen.y, 0, owner, nullptr);
}

POINT MessagePos() {
    DWORD pos = ::GetMessagePos();
    // The casts keep the sign: on a monitor left of the main one, x = -10 arrives as 65526 and
    // becomes -10 again.
    return POINT{static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
}

UniqueImageList LoadImageStrip(UINT bitmapId, int width, int dpi) {
    int drawnWidth = 0;
    BITMAP info{};
    UniqueBitmap strip = LoadDrawing(bitmapId, width, dpi, drawnWidth, info);
    if (!strip) return UniqueImageList();
    // The strip's width gives the number of images: 160 pixels drawn at 16 each make 10.
    UniqueImageList list(ImageList_Create(drawnWidth, info.bmHeight, ILC_COLOR24 | ILC_MASK, info.bmWidth / drawnWidth, 10));
    // The list copies the pixels, so the bitmap can go when this function returns. This colour
    // becomes transparent and must match the one in ResizeImageStrip.
    if (list) ImageList_AddMasked(list.get(), strip.get(), RGB(0, 128, 128));
    return list;
}

bool ResizeImageStrip(HIMAGELIST list, UINT bitmapId, int width, int dpi) {
    int drawnWidth = 0;
    BITMAP info{};
    UniqueBitmap strip = LoadDrawing(bitmapId, width, dpi, drawnWidth, info);
    if (!strip) return false;
    int cx = 0, cy = 0;
    // Images already of this size are left as they are.
    if (ImageList_GetIconSize(list, &cx, &cy) && cx == drawnWidth && cy == info.bmHeight) return true;
    // Setting the size empties the list.
    return ImageList_SetIconSize(list, drawnWidth, info.bmHeight) && ImageList_AddMasked(list, strip.get(), RGB(0, 128, 128)) >= 0;
}

}  // namespace fw

/*
 * Builds a toolbar from a resource and wraps the system's toolbar and status bar controls in typed
 * calls. Creation checks the resource, makes the window, has SetDpi load the images and only then
 * adds the buttons. SetDpi can run again for another DPI, because it needs only the window and the
 * resource id and image width that creation kept. The setters for button state and status text
 * first read what the control holds and send nothing when it already matches.
 */
#include "framework/bars.h"

#include "framework/dpi.h"

namespace fw {
namespace {

constexpr WORD kToolbarResourceType = 241;

}  // namespace

bool ToolBar::CreateBar(HWND parent, UINT id, UINT resource) {
    HINSTANCE instance = ::GetModuleHandleA(nullptr);
    HRSRC found = ::FindResourceA(instance, MAKEINTRESOURCEA(resource), MAKEINTRESOURCEA(kToolbarResourceType));
    if (!found) return false;
    const WORD* data = static_cast<const WORD*>(::LockResource(::LoadResource(instance, found)));
    DWORD bytes = ::SizeofResource(instance, found);
    // The resource is read as WORDs: the first must be 1, the second is the image width, the
    // fourth the item count, and the command ids follow. With 10 items it must hold at least 8 +
    // 20 = 28 bytes, or the loop below would read past its end.
    if (!data || bytes < 8 || data[0] != 1) return false;
    const int count = data[3];
    if (bytes < 8u + 2u * static_cast<DWORD>(count)) return false;
    m_nResource = resource;
    m_nImageWidth = data[1];

    DWORD style = WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS | TBSTYLE_FLAT | CCS_TOP | CCS_NODIVIDER;
    if (!Create(TOOLBARCLASSNAMEA, "", style, RECT{}, parent, id)) return false;
    // The control has to know the structure's size before it is given any button.
    Send(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    if (!SetDpi(DpiOf(Handle()))) return false;

    std::vector<TBBUTTON> buttons;
    int image = 0;
    for (int i = 0; i < count; ++i) {
        TBBUTTON b{};
        b.idCommand = data[4 + i];
        if (b.idCommand == 0) {
            b.fsStyle = BTNS_SEP;
        } else {
            // Separators use up no image: ids 10, 0, 11 give the buttons images 0 and 1, although
            // the second button is at index 2.
            b.iBitmap = image++;
            b.fsState = TBSTATE_ENABLED;
            b.fsStyle = BTNS_BUTTON;
        }
        buttons.push_back(b);
    }
    Send(TB_ADDBUTTONSA, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    Send(TB_AUTOSIZE);
    return true;
}

// The images are the resource's bitmap drawn for the DPI (its height the drawing's); the
// buttons are 7 pixels at 96 DPI wider and higher than their images.
bool ToolBar::SetDpi(int dpi) {
    int imageWidth = 0;
    BITMAP info{};
    UniqueBitmap strip = LoadDrawing(m_nResource, m_nImageWidth, dpi, imageWidth, info);
    // Nothing has been sent to the control yet, so a failure here or at the image list leaves the
    // toolbar with its present images and sizes.
    if (!strip) return false;
    // The light grey background is masked out, so that the button colour shows through and
    // disabled buttons are drawn from the glyph's shape.
    UniqueImageList images(ImageList_Create(imageWidth, info.bmHeight, ILC_COLOR24 | ILC_MASK, info.bmWidth / imageWidth, 0));
    if (!images) return false;
    ImageList_AddMasked(images.get(), strip.get(), RGB(192, 192, 192));
    Send(TB_SETBITMAPSIZE, 0, MAKELPARAM(imageWidth, info.bmHeight));
    Send(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images.get()));
    const int margin = Scaled(7, dpi);
    Send(TB_SETBUTTONSIZE, 0, MAKELPARAM(imageWidth + margin, info.bmHeight + margin));
    // The toolbar no longer draws from the old list.
    m_imlButtons = std::move(images);
    Send(TB_AUTOSIZE);
    return true;
}

UINT ToolBar::CommandAt(int index) const {
    TBBUTTON b{};
    Send(TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&b));
    return (b.fsStyle & BTNS_SEP) ? 0 : static_cast<UINT>(b.idCommand);
}

RECT ToolBar::ItemRect(int index) const {
    RECT rc{};
    Send(TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rc));
    return rc;
}

BYTE ToolBar::StateAt(int index) const {
    TBBUTTON b{};
    Send(TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&b));
    return b.fsState;
}

void ToolBar::SetButtonState(int index, bool enabled, bool checked) const {
    BYTE state = StateAt(index);
    // Only the enabled and checked bits are replaced; others, such as hidden or wrap, survive. A
    // state of 0x24 (wrap, enabled) asked to be disabled and checked becomes 0x21.
    BYTE wanted = static_cast<BYTE>((state & ~(TBSTATE_ENABLED | TBSTATE_CHECKED)) | (enabled ? TBSTATE_ENABLED : 0) |
                                    (checked ? TBSTATE_CHECKED : 0));
    if (wanted == state) return;
    TBBUTTONINFOA info{};
    info.cbSize = sizeof info;
    // Without the by-index flag the control would take the index for a command id.
    info.dwMask = TBIF_BYINDEX | TBIF_STATE;
    info.fsState = wanted;
    Send(TB_SETBUTTONINFOA, index, reinterpret_cast<LPARAM>(&info));
}

int ToolBar::Height() const {
    RECT rc{};
    ::GetWindowRect(Handle(), &rc);
    return rc.bottom - rc.top;
}

bool StatusBar::CreateBar(HWND parent, UINT id) {
    if (!Create(STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | CCS_BOTTOM | SBARS_SIZEGRIP, RECT{}, parent, id)) return false;
    // A right edge of -1 stretches the single part to the end of the bar.
    int right = -1;
    return Send(SB_SETPARTS, 1, reinterpret_cast<LPARAM>(&right)) != 0;
}

void StatusBar::SetText(const std::string& text) const {
    if (Text() != text) Send(SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::string StatusBar::Text() const {
    char buffer[512] = {};
    // The read message takes no buffer size, so the length is checked first: up to 511 characters
    // fit with their terminator, and a longer text comes back as an empty string.
    if (LOWORD(Send(SB_GETTEXTLENGTHA, 0)) < sizeof buffer) Send(SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

}  // namespace fw

#include "pages/page_kinds.h"

void AttachListImages(const fw::ListCtrl& list, const PageImages& images) {
    list.Send(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images.small));
    list.Send(LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(images.large));
}

void ApplyViewStyle(fw::Window& list, ViewStyle style) {
    list.SetStyle((list.Style() & ~LVS_TYPEMASK) | static_cast<DWORD>(style));
    list.Send(LVM_ARRANGE, LVA_DEFAULT);
    // The control redraws only what it moved: the old layout would stay under the new one,
    // the details header included.
    ::RedrawWindow(list.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

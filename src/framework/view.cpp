/*
 * Turns the split and pane-cycling command ids into calls on the attached splitter; RunCommand and
 * HasCommand must list the same ids, and both answer false while no splitter is attached.
 */
#include "framework/view.h"

#include "framework/splitter.h"
#include "res/resource.h"

namespace fw {

bool View::RunCommand(UINT id) {
    if (!m_pSplitter) return false;
    switch (id) {
    case ID_WINDOW_SPLIT: m_pSplitter->StartKeyboardTracking(); return true;
    case ID_NEXT_PANE: m_pSplitter->ActivateNext(false); return true;
    case ID_PREV_PANE: m_pSplitter->ActivateNext(true); return true;
    default: return false;
    }
}

bool View::HasCommand(UINT id) const {
    return m_pSplitter && (id == ID_WINDOW_SPLIT || id == ID_NEXT_PANE || id == ID_PREV_PANE);
}

}  // namespace fw

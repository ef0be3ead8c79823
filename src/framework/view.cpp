#include "framework/view.h"

#include "framework/splitter.h"
#include "res/resource.h"

namespace fw {

bool View::RunCommand(UINT id) {
    if (!splitter_) return false;
    switch (id) {
    case ID_WINDOW_SPLIT: splitter_->StartKeyboardTracking(); return true;
    case ID_NEXT_PANE: splitter_->ActivateNext(false); return true;
    case ID_PREV_PANE: splitter_->ActivateNext(true); return true;
    default: return false;
    }
}

bool View::HasCommand(UINT id) const {
    return splitter_ && (id == ID_WINDOW_SPLIT || id == ID_NEXT_PANE || id == ID_PREV_PANE);
}

}  // namespace fw

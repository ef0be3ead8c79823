// A view: a pane of the splitter that takes commands while it is the active pane.
#pragma once
#include "framework/command.h"

#include <vector>

namespace fw {

class Splitter;

class View : public CommandTarget {
public:
    virtual HWND ViewHandle() const = 0;
    // The controls of the pane that F6 and Shift+F6 stop at, and those that Tab moves among,
    // in order; where the focus goes when the pane becomes active. The view itself unless a
    // view says otherwise.
    virtual std::vector<HWND> CycleStops() const { return {ViewHandle()}; }
    virtual std::vector<HWND> TabStops() const { return {ViewHandle()}; }
    virtual HWND FocusTarget() const { return ViewHandle(); }
    // Called once by the frame after the client area exists.
    virtual void OnInitialUpdate() {}

    void AttachSplitter(Splitter* splitter) { m_pSplitter = splitter; }
    Splitter* OwnerSplitter() const { return m_pSplitter; }

    // Split, next pane and previous pane are handled by the active pane's view.
    bool RunCommand(UINT id) override;
    bool HasCommand(UINT id) const override;

private:
    Splitter* m_pSplitter = nullptr;
};

}  // namespace fw

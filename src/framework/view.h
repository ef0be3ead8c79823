// A view: a pane of the splitter that takes commands while it is the active pane.
#pragma once
#include "framework/command.h"

namespace fw {

class Splitter;

class View : public CommandTarget {
public:
    virtual HWND ViewHandle() const = 0;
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

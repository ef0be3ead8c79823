// The application object: the message loop with the accelerator table and idle processing.
#pragma once
#include "framework/command.h"
#include "seam/handle.h"

namespace fw {

class FrameWindow;

class Application : public CommandTarget {
public:
    Application();
    virtual ~Application();

    void SetMainWindow(FrameWindow* frame) { m_pMainWindow = frame; }
    FrameWindow* MainWindow() const { return m_pMainWindow; }
    void LoadAccelerators(UINT id);

    // Runs the loop until WM_QUIT; returns its exit code.
    int Run();
    // Handles one message the way the loop does (accelerators first). Tests use it too.
    void DispatchOne(MSG& msg);
    // Processes what is queued now, then runs the idle pass.
    void PumpPending();

    // The one application object.
    static Application* Instance();

protected:
    // Before dispatching: keyboard and mouse hooks of the frame (active pane tracking).
    virtual void PreTranslate(const MSG&) {}

private:
    FrameWindow* m_pMainWindow = nullptr;
    HACCEL m_hAccelerators = nullptr;
};

}  // namespace fw

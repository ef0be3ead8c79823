// The application object: creates the network image list and the main frame, owns both,
// and handles the About command.
#pragma once
#include "framework/app.h"
#include "seam/handle.h"

#include <memory>

class CMainFrame;
class CPageTabCtrl;

class CAdminApp : public fw::WithCommands<CAdminApp, fw::Application> {
public:
    CAdminApp();
    ~CAdminApp() override;

    // Start-up; false when the frame could not be created.
    BOOL InitInstance();
    CMainFrame* Frame() const { return m_pFrame.get(); }

    fw::UniqueImageList m_imlNet;              // bitmap IDB_NET, shown by the tree and the Users page
    CPageTabCtrl* m_pPageTabCtrl = nullptr;    // set once the frame has created the page host

    static fw::CommandTable<CAdminApp> Commands();

protected:
    void PreTranslate(const MSG& msg) override;

private:
    void OnAppAbout(UINT);

    std::unique_ptr<CMainFrame> m_pFrame;
};

// The one application object, its frame and its page host.
CAdminApp& AdminApp();
CMainFrame& MainFrame();
CPageTabCtrl& PageHost();

#include "app/admin_app.h"

#include "app/about_dlg.h"
#include "app/main_frame.h"
#include "pagehost/tab_view.h"
#include "framework/ui.h"
#include "res/resource.h"

namespace {

constexpr SIZE kFrameSize{760, 520};

}  // namespace

CAdminApp::CAdminApp() = default;

CAdminApp::~CAdminApp() {
    if (frame_ && frame_->Handle()) frame_->DestroyWindow();
}

fw::CommandTable<CAdminApp> CAdminApp::Commands() {
    static const fw::Command<CAdminApp> rows[] = {
        {ID_APP_ABOUT, ID_APP_ABOUT, &CAdminApp::OnAppAbout, nullptr},
    };
    return rows;
}

BOOL CAdminApp::InitInstance() {
    // The common controls stand where the three-dimensional dialog controls stood.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS |
                                             ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&icc);
    m_imlNet = fw::LoadImageStrip(IDB_NET, 16);
    LoadAccelerators(IDR_MAINFRAME);

    frame_ = std::make_unique<CMainFrame>(*this, m_imlNet.get());
    SetMainWindow(frame_.get());
    if (!frame_->CreateFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | fw::FWS_ADDTOTITLE, kFrameSize)) {
        SetMainWindow(nullptr);
        frame_.reset();
        return FALSE;
    }
    m_pPageTabCtrl = &frame_->TabView().m_tabCtrl;
    // The toolbar shows its buttons' states from the first paint on.
    frame_->OnIdle();
    frame_->Show(SW_SHOW);
    ::UpdateWindow(frame_->Handle());
    return TRUE;
}

void CAdminApp::PreTranslate(const MSG& msg) {
    // The pane the user clicks in becomes the active pane.
    if (frame_ && (msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN || msg.message == WM_MBUTTONDOWN)) {
        frame_->m_wndSplitter.ActivateFrom(msg.hwnd);
    }
}

void CAdminApp::OnAppAbout(UINT) {
    CAboutDlg about;
    about.DoModal(frame_ ? frame_->Handle() : nullptr);
}

CAdminApp& AdminApp() { return *static_cast<CAdminApp*>(fw::Application::Instance()); }
CMainFrame& MainFrame() { return *AdminApp().Frame(); }
CPageTabCtrl& PageHost() { return *AdminApp().m_pPageTabCtrl; }

#include "app/admin_app.h"

#include "app/about_dlg.h"
#include "app/main_frame.h"
#include "pagehost/tab_view.h"
#include "framework/dpi.h"
#include "framework/ui.h"
#include "res/resource.h"

namespace {

// The first window over most of the work area, so that the list pages show their columns.
constexpr int kFrameEighthsOfWorkArea = 7;

}  // namespace

CAdminApp::CAdminApp() = default;

CAdminApp::~CAdminApp() {
    if (m_pFrame && m_pFrame->Handle()) m_pFrame->DestroyWindow();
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
    // No window yet: the screen's DPI; the frame fits the list to its own.
    m_imlNet = fw::LoadImageStrip(IDB_NET, 16, fw::DpiOf(nullptr));
    LoadAccelerators(IDR_MAINFRAME);

    m_pFrame = std::make_unique<CMainFrame>(*this, m_imlNet.get());
    SetMainWindow(m_pFrame.get());
    if (!m_pFrame->CreateFrame(CMainFrame::kClassName, IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | fw::FWS_ADDTOTITLE, kFrameEighthsOfWorkArea)) {
        SetMainWindow(nullptr);
        m_pFrame.reset();
        return FALSE;
    }
    m_pPageTabCtrl = &m_pFrame->TabView().m_wndTabCtrl;
    // The toolbar shows its buttons' states from the first paint on.
    m_pFrame->OnIdle();
    m_pFrame->Show(SW_SHOW);
    ::UpdateWindow(m_pFrame->Handle());
    return TRUE;
}

void CAdminApp::PreTranslate(const MSG& msg) {
    // The pane the user clicks in becomes the active pane.
    if (m_pFrame && (msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN || msg.message == WM_MBUTTONDOWN)) {
        m_pFrame->m_wndSplitter.ActivateFrom(msg.hwnd);
    }
}

void CAdminApp::OnAppAbout(UINT) {
    CAboutDlg about;
    about.DoModal(m_pFrame ? m_pFrame->Handle() : nullptr);
}

CAdminApp& AdminApp() { return *static_cast<CAdminApp*>(fw::Application::Instance()); }
CMainFrame& MainFrame() { return *AdminApp().Frame(); }
CPageTabCtrl& PageHost() { return *AdminApp().m_pPageTabCtrl; }

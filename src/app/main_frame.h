// The main frame: the state the rest of the program reads (current machine, page on show,
// view style, hidden-shares option), the splitter with the two views, and the frame's commands.
#pragma once
#include "app/connect_dialog.h"
#include "framework/frame.h"
#include "framework/splitter.h"

#include <memory>
#include <string>

class CCompView;
class CTabView;

class CMainFrame : public fw::WithCommands<CMainFrame, fw::FrameWindow> {
public:
    CMainFrame();
    ~CMainFrame() override;

    fw::Splitter m_wndSplitter;
    int m_nViewStyle = 0;        // 0 large icons, 1 details, 2 small icons, 3 list
    bool m_bListPage = false;    // the page on show is Shares, Services or Processes
    bool m_bShowHidden = false;  // hidden shares are listed
    int m_nCurPage = 0;          // the page on show, 0 to 4
    std::string m_strMachine;    // "\\NAME", or empty for the local computer

    CCompView& Tree() const { return *m_pCompView; }
    CTabView& TabView() const { return *m_pTabView; }
    // "Zorbel - " and the machine name without its backslashes.
    void SetTitleForMachine(const std::string& machine) const;

    Route CommandRoute() override;
    // Tab and Shift+Tab move among the controls of the pane that holds the focus.
    bool PreTranslateKey(const MSG& msg) override;
    static fw::CommandTable<CMainFrame> Commands();

protected:
    int OnCreate() override;
    void OnClose() override;
    HWND DefaultFocus() const override;

private:
    BOOL OnCreateClient();
    void OnRefreshTree(UINT);
    void OnShowHidden(UINT);
    void OnUpdateShowHidden(fw::CommandUI& ui);
    void OnViewStyle(UINT id);
    void OnUpdateViewStyle(fw::CommandUI& ui);
    void OnPage(UINT id);
    void OnUpdatePage(fw::CommandUI& ui);
    void OnShutdown(UINT);
    void OnAbortShutdown(UINT);
    void OnHomePage(UINT);
    void OnConnectComputer(UINT);

    std::unique_ptr<CCompView> m_pCompView;
    std::unique_ptr<CTabView> m_pTabView;
    ComputerNames m_namesConnected;  // offered by Connect to Computer
};

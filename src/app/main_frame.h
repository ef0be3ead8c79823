// The main frame: the state the rest of the program reads (current machine, page on show,
// view style, hidden-shares option), the splitter with the two views, and the frame's commands.
#pragma once
#include "app/connect_dialog.h"
#include "framework/frame.h"
#include "framework/splitter.h"
#include "pages/page_context.h"

#include <memory>
#include <string>

class CCompView;
class CTabView;

// The frame state (m_strMachine, m_nViewStyle, m_bShowHidden, m_nCurPage, m_bListPage) is the
// frame's own; the views and pages get a reference to it when the frame creates them.
class CMainFrame : public fw::WithCommands<CMainFrame, fw::FrameWindow>, public FrameState {
public:
    // Commands that nobody else takes go to `app`; `imlNet` is the application's image list.
    // The program's window classes: other programs find the frame by its class.
    static constexpr char kClassName[] = "ZorbelFrame";
    static constexpr char kSplitterClassName[] = "ZorbelSplitter";

    CMainFrame(fw::CommandTarget& app, HIMAGELIST imlNet);
    ~CMainFrame() override;

    fw::Splitter m_wndSplitter;

    CCompView& Tree() const { return *m_pCompView; }
    CTabView& TabView() const { return *m_pTabView; }
    // "Zorbel - " and the machine name without its backslashes.
    // With the account of Connect As: "Zorbel - SERVER1 (as ADMIN\ops)".
    void SetTitleForMachine(const std::wstring& machine);

    Route CommandRoute() override;
    // Tab and Shift+Tab move among the controls of the pane that holds the focus.
    bool PreTranslateKey(const MSG& msg) override;
    static fw::CommandTable<CMainFrame> Commands();

protected:
    int OnCreate() override;
    void OnClose() override;
    HWND DefaultFocus() const override;
    void ApplyDpi(int fromDpi, int toDpi) override;
    std::vector<HWND> TextWindows() const override;
    // Zorbel's sessions end with the window.
    void OnDestroyFrame() override;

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
    void OnConnectAs(UINT);
    void OnDisconnectAs(UINT);
    void OnUpdateDisconnectAs(fw::CommandUI& ui);
    void ShowTitle() const;
    // A computer chosen in the tree or by name becomes the current machine; the title shows it
    // as `shown` (by name or address as the user gave it).
    void OnComputerChosen(const std::wstring& machine, const std::wstring& shown);

    std::unique_ptr<CCompView> m_pCompView;
    std::unique_ptr<CTabView> m_pTabView;
    ComputerNames m_namesConnected;  // offered by Connect to Computer
    std::wstring m_strShownName;     // the current computer as the title shows it
    fw::CommandTarget& m_rApp;
    HIMAGELIST m_imlNet;              // the application's, shown by the tree and the Users page
};

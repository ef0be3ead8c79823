// The main frame: the options the pages read (view style, hidden-shares option), the splitter
// with the two views, and the frame's commands. The page host owns the current machine and the
// page on show.
#pragma once
#include "app/connect_dialog.h"
#include "app/first_check.h"
#include "framework/frame.h"
#include "framework/splitter.h"
#include "netapi/machine.h"
#include "pages/page.h"

#include <memory>
#include <string>

class CCompView;
class CTabView;

// The frame state (m_nViewStyle, m_bShowHidden) is the frame's own; the pages get a reference
// to it when the frame creates them.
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
    // The machine the pages show: the page host's.
    const netapi::Machine& CurrentMachine() const;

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
    void OnHomePage(UINT);
    void OnConnectComputer(UINT);
    void OnConnectAs(UINT);
    void OnDisconnectAs(UINT);
    void OnUpdateDisconnectAs(fw::CommandUI& ui);
    // The title and the pages after a session with the current machine began or ended.
    void ReadAgainUnderTheSession();
    // "Zorbel - " and the machine's title; with the account of Connect As:
    // "Zorbel - SERVER1 (as ADMIN\ops)".
    void ShowTitle(const netapi::Machine& machine) const;
    // A computer chosen in the tree or by name becomes the current machine; the title shows it
    // by its title (the name or address as the user gave it).
    void OnComputerChosen(const netapi::Machine& machine);
    // A computer chosen in the tree: checked first that it answers, the first time.
    void ChooseFromTree(const netapi::Machine& machine);
    // The host shows `page`: its menu bar goes on the frame.
    void OnPageShown(PageId page, HMENU menu);

    std::unique_ptr<CCompView> m_pCompView;
    std::unique_ptr<CTabView> m_pTabView;
    ComputerNames m_namesConnected;  // offered by Connect to Computer
    CFirstCheck m_chkFirst;          // the tree's computers answer before their first load
    fw::CommandTarget& m_rApp;
    HIMAGELIST m_imlNet;              // the application's, shown by the tree and the Users page
};

// The page host: the tab control that owns the five machine pages, loads each lazily for
// the current machine, tells the frame of the page on show and owns the page selector. A
// page's window is made when the page first comes on show or is first asked for, so that the
// program's window shows without waiting for the four pages it does not show.
#pragma once
#include "framework/controls.h"
#include "framework/frame.h"
#include "framework/read_progress.h"
#include "seam/handle.h"
#include "framework/splitter.h"
#include "netapi/machine.h"
#include "pagehost/page_combo.h"
#include "pages/page.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CInfoCtrl;
class CShareCtrl;
class CUserCtrl;
class CServiceCtrl;
class CProcessCtrl;

// What the page host needs of the frame that creates it.
struct HostContext {
    const FrameState& state;       // the options the pages read when they load
    fw::FrameWindow& frame;        // holds the selector on its toolbar; owns popups and boxes
    const fw::Splitter& splitter;  // Tab in the selector moves to its first pane
    HIMAGELIST imlNet;             // the application's image list, shown by the Users page
    // A page came on show: the frame shows `menu`, the page's menu bar.
    std::function<void(PageId page, HMENU menu)> onPageShown;
};

class CPageTabCtrl : public fw::WithHandlers<CPageTabCtrl, fw::TabCtrl> {
public:
    static constexpr int kTabStrip = 28;  // room left for the tabs above the pages, at 96 DPI

    explicit CPageTabCtrl(const HostContext& context);
    ~CPageTabCtrl() override;

    bool Create(DWORD style, const RECT& rect, HWND parent, UINT id);
    bool DestroyWindow() override;
    void DestroyPages();

    // `machine` becomes every page's machine: the page on show loads for it at once, the
    // others when they come on show.
    void OnMachineChanged(const netapi::Machine& machine);
    // F5 on a page: its machine is called again even if it did not answer a moment ago; a page
    // that says why it is empty is read whole, another read again keeping the user's place.
    void RefreshPage();
    // F5: the current machine is called again even if it did not answer a moment ago; the page
    // on show, where it says that its machine does not answer, is read anew.
    void ForgetUnanswered();
    void ReadAgainIfUnanswered();
    // A page's read runs in the background.
    bool IsLoading(PageId page) const;
    // The machine the pages show: the one last handed to OnMachineChanged.
    const netapi::Machine& CurrentMachine() const { return m_machine; }

    // Shows `page` in the tabs, the selector and the frame's menu, loading it if it is not loaded.
    void SelectPage(PageId page);
    PageId CurrentPage() const;
    CPage& ActivePage() const { return *m_pPages[CurSel()]; }
    // The page on show; null before the pages exist.
    CPage* PageOnShow() const;
    // The page, its window made (hidden) if it had none yet.
    CPage& Page(PageId page);
    // Makes the windows of the pages not made yet: before a DPI change, so that it reaches every page.
    void MakeAllPages();
    // The windows of the pages made.
    std::vector<HWND> PageWindows() const;
    bool IsLoaded(PageId page) const { return m_bLoaded[static_cast<int>(page)]; }
    HMENU Menu(PageId page) const { return m_menus[static_cast<int>(page)].get(); }

    // A command for the pages: the page on show takes it first, then the others in their order
    // (a page's command reaches its page whichever page is on show). Only the page on show
    // answers for a command's state.
    bool RunPageCommand(UINT id);
    bool UpdatePageCommand(fw::CommandUI& ui) const;
    bool HasPageCommand(UINT id) const;

    void SetViewStyle(ViewStyle style) const;
    // The tabs, the pages' columns and images, and the page selector for another DPI.
    void SetDpi(int dpi);
    int TabStrip() const;

    // The pages' controls, as the benchmark and the tests drive them.
    CInfoCtrl& Info();
    CShareCtrl& Shares();
    CUserCtrl& Users();
    CServiceCtrl& Services();
    CProcessCtrl& Processes();

    CPageComboBox m_wndPageCombo;
    fw::UniqueImageList m_imlSmall;
    fw::UniqueImageList m_imlLarge;

    static fw::HandlerTable<CPageTabCtrl> Handlers();

private:
    // Makes the page's window, hidden, below the tabs, for the host's DPI, images and view
    // style; false if the system could not make it.
    bool MakePage(int index);
    bool IsMade(int index) const;
    // Tells the user that the page's window could not be made, with the system's reason.
    void SayNotMade(int index) const;
    PageImages Images() const;
    bool CreatePageCombo();
    // The selector over the toolbar's six first buttons.
    RECT PageComboRect() const;
    // The tabs and the pages made show the host's image lists.
    void AttachImageLists() const;
    void PlacePages(int cx, int cy) const;
    void ShowPage(int index);
    void HidePage(int index);
    // Starts the page's read for the current machine, the page empty meanwhile; a machine that
    // did not answer lately is not called: the page says so.
    void LoadPage(int index);
    // Stops waiting for the page's read: what the page had stays, and it is read anew when shown.
    void StopLoading(int index);
    // A page's read began or is on show: the frame's progress, the machines that do not answer.
    void OnLoadBegun(int index);
    void OnLoadEnded(int index);
    // The page's read leaves the frame's progress, the status bar saying `status` (empty: "Ready").
    void EndProgress(int index, const std::wstring& status = std::wstring());
    // The page's window and menu on show, without loading it.
    void DisplayPage(int index);
    // The pages in the order a command is offered to them: the page on show, then the others.
    std::vector<int> CommandOrder() const;
    void OnSize(UINT type, int cx, int cy);
    bool OnPaint(HDC given);
    LRESULT OnSelChanging(const NMHDR&);
    LRESULT OnSelChange(const NMHDR&);

    HostContext m_ctxHost;
    int m_nDpi = 96;  // of the tabs, the pages' columns and the image lists
    std::unique_ptr<CPage> m_pPages[kPageCount];
    fw::UniqueMenu m_menus[kPageCount];
    bool m_bLoaded[kPageCount] = {};
    fw::ReadProgress::Id m_nProgress[kPageCount] = {};  // each page's read in the frame's progress; 0: none
    netapi::Machine m_machine;
};

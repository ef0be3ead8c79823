// The page host: the tab control that owns the five machine pages, loads each lazily for
// the current machine, puts the page's menu on the frame and owns the page selector.
#pragma once
#include "framework/controls.h"
#include "framework/frame.h"
#include "seam/handle.h"
#include "framework/splitter.h"
#include "pagehost/page_combo.h"
#include "pages/page_context.h"

#include <memory>
#include <string>

class CInfoCtrl;
class CShareCtrl;
class CUserCtrl;
class CServiceCtrl;
class CProcessCtrl;

// What the page host needs of the frame that creates it.
struct HostContext {
    FrameState& state;
    fw::FrameWindow& frame;        // shows the page menus and the selector; owns popups and boxes
    const fw::Splitter& splitter;  // Tab in the selector moves to its first pane
    HIMAGELIST imlNet;             // the application's image list, shown by the Users page
};

class CPageTabCtrl : public fw::WithHandlers<CPageTabCtrl, fw::TabCtrl> {
public:
    static constexpr int kPageCount = 5;
    static constexpr int kTabStrip = 28;  // room left for the tabs above the pages, at 96 DPI

    explicit CPageTabCtrl(const HostContext& context);
    ~CPageTabCtrl() override;

    bool Create(DWORD style, const RECT& rect, HWND parent, UINT id);
    bool DestroyWindow() override;
    void DestroyPages();

    void OnMachineChanged(const std::wstring& machine);
    void ShowPage(int index);
    void HidePage(int index);
    void SelectPage(int index);
    void SetViewStyle(int style);
    // The tabs, the pages' columns and images, and the page selector for another DPI.
    void SetDpi(int dpi);
    int TabStrip() const;
    void LoadPage(int index, const std::wstring& machine);
    // Loads the page again, keeping the selected row or node where it still exists.
    void ReloadPage(int index, const std::wstring& machine);

    CInfoCtrl& Info() const { return *m_pInfo; }
    CShareCtrl& Shares() const { return *m_pShares; }
    CUserCtrl& Users() const { return *m_pUsers; }
    CServiceCtrl& Services() const { return *m_pServices; }
    CProcessCtrl& Processes() const { return *m_pProcesses; }
    bool IsLoaded(int index) const { return m_bLoaded[index]; }
    HMENU Menu(int index) const { return m_menus[index].get(); }

    fw::Window* m_pPages[kPageCount] = {};
    fw::UniqueMenu m_menus[kPageCount];
    bool m_bLoaded[kPageCount] = {};
    CPageComboBox m_wndPageCombo;
    fw::UniqueImageList m_imlSmall;
    fw::UniqueImageList m_imlLarge;

    static fw::HandlerTable<CPageTabCtrl> Handlers();

private:
    bool CreatePages(const RECT& rect);
    bool CreatePageCombo();
    // The selector over the toolbar's six first buttons.
    RECT PageComboRect() const;
    // The tabs, the list pages and the Users page show the host's image lists.
    void AttachImageLists() const;
    void PlacePages(int cx, int cy) const;
    // The page's window, menu and frame state, without loading it.
    void DisplayPage(int index);
    void OnSize(UINT type, int cx, int cy);
    bool OnPaint(HDC given);
    LRESULT OnSelChanging(const NMHDR&);
    LRESULT OnSelChange(const NMHDR&);

    HostContext m_ctxHost;
    int m_nDpi = 96;  // of the tabs, the pages' columns and the image lists
    std::unique_ptr<CInfoCtrl> m_pInfo;
    std::unique_ptr<CShareCtrl> m_pShares;
    std::unique_ptr<CUserCtrl> m_pUsers;
    std::unique_ptr<CServiceCtrl> m_pServices;
    std::unique_ptr<CProcessCtrl> m_pProcesses;
};

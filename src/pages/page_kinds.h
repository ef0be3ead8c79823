// The two kinds of page around their controls: a list page (Shares, Services, Processes) and a
// tree page (Information, Users). Each control loads itself for a machine; the page keeps the
// machine, creates the control and answers the host for it.
#pragma once
#include "pages/page.h"
#include "pages/selection_keeper.h"

// The list pages' rows take the host's small and large pictures; the view style lays them out.
void AttachListImages(const fw::ListCtrl& list, const PageImages& images);
void ApplyViewStyle(fw::Window& list, ViewStyle style);

template <class List>
class CListPageOf : public CPage {
public:
    explicit CListPageOf(const PageContext& context) : m_wndList(context), m_ctxPage(context) {}

    bool CreatePage(const RECT& rect, HWND parent, UINT id) override {
        if (!m_wndList.Create(WC_LISTVIEWA, kListStyle, rect, parent, id)) return false;
        m_wndList.Show(SW_HIDE);
        return EmptyText().Attach(m_wndList.Handle());
    }
    fw::Window& Control() override { return m_wndList; }
    PageShows Shows() const override { return {&m_wndList, nullptr}; }
    void Reload() override { ReloadKeepingPlace(m_wndList, PageMachine()); }
    void Empty() override { DeleteAllRows(m_wndList); }
    CPageLoad& PageLoad() override { return m_wndList.Load(); }
    const ReadOutcome& Outcome() const override { return m_wndList.Outcome(); }
    void AttachImages(const PageImages& images) override { AttachListImages(m_wndList, images); }
    void SetDpi(int fromDpi, int toDpi) override { m_wndList.ScaleColumns(fromDpi, toDpi); }
    void SetViewStyle(ViewStyle style) override { ApplyViewStyle(m_wndList, style); }

    List m_wndList;

protected:
    void Load() override { m_wndList.StartLoad(PageMachine(), nullptr); }
    // The frame: it owns the commands' dialogs and messages.
    HWND Owner() const { return m_ctxPage.owner.Handle(); }

    PageContext m_ctxPage;

private:
    static constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LVS_ICON | LVS_SINGLESEL |
                                        LVS_SORTASCENDING | LVS_SHAREIMAGELISTS;
};

template <class Tree>
class CTreePageOf : public CPage {
public:
    explicit CTreePageOf(const PageContext& context) : m_wndTree(context), m_ctxPage(context) {}

    bool CreatePage(const RECT& rect, HWND parent, UINT id) override {
        if (!m_wndTree.Create(WC_TREEVIEWA, kTreeStyle, rect, parent, id)) return false;
        m_wndTree.Show(SW_HIDE);
        return EmptyText().Attach(m_wndTree.Handle());
    }
    fw::Window& Control() override { return m_wndTree; }
    PageShows Shows() const override { return {nullptr, &m_wndTree}; }
    void Reload() override { ReloadKeepingPlace(m_wndTree, PageMachine()); }
    void Empty() override { m_wndTree.DeleteAll(); }
    CPageLoad& PageLoad() override { return m_wndTree.Load(); }
    const ReadOutcome& Outcome() const override { return m_wndTree.Outcome(); }
    void AttachImages(const PageImages&) override {}
    void SetDpi(int, int) override {}

    Tree m_wndTree;

protected:
    void Load() override { m_wndTree.StartLoad(PageMachine(), nullptr); }
    // The frame: it owns the commands' dialogs and messages.
    HWND Owner() const { return m_ctxPage.owner.Handle(); }

    PageContext m_ctxPage;

private:
    static constexpr DWORD kTreeStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | TVS_HASBUTTONS |
                                        TVS_HASLINES | TVS_LINESATROOT | TVS_DISABLEDRAGDROP;
};

// What a machine page is to the host that shows it: its control, caption, picture and menu,
// its load for a machine, its commands with their update handlers, and what it shows for
// Copy and Export List. The host holds the five pages as CPage and knows nothing more of them.
#pragma once
#include "framework/command.h"
#include "framework/controls.h"
#include "framework/empty_text.h"
#include "netapi/machine.h"
#include "pages/page_context.h"
#include "pages/page_load.h"
#include "pages/read_outcome.h"

// The five pages, in the order of their tabs and of their pictures in the host's strips.
enum class PageId { Info, Shares, Users, Services, Processes };
constexpr int kPageCount = 5;

// The host's picture strips that the pages show.
struct PageImages {
    HIMAGELIST small = nullptr;  // the list pages' rows in small icons, details and list
    HIMAGELIST large = nullptr;  // the list pages' rows in large icons
    HIMAGELIST net = nullptr;    // the application's network pictures: the Users page's nodes
};

// What a page shows, for Copy and Export List: its list, or its tree.
struct PageShows {
    const fw::ListCtrl* list = nullptr;
    const fw::TreeCtrl* tree = nullptr;
};

// A page: a command target whose table holds the page's commands and their update handlers.
// The host offers it every command first while it is on show, and its commands after the page
// on show declined them while it is not; only the page on show answers for a command's state.
class CPage : public fw::CommandTarget {
public:
    // Creates the page's control, hidden, as the child `id` of `parent` over `rect`.
    virtual bool CreatePage(const RECT& rect, HWND parent, UINT id) = 0;
    virtual fw::Window& Control() = 0;
    // The tab's and the page selector's text, the picture in the host's strips, the menu bar
    // (IDR_MENU_...) the frame shows with the page.
    virtual const char* Caption() const = 0;
    virtual int Image() const = 0;
    virtual UINT MenuId() const = 0;
    virtual PageShows Shows() const = 0;
    // A list page follows the view style.
    bool IsListPage() const { return Shows().list != nullptr; }

    // `machine` becomes the page's machine, which its commands act on and which it loads for.
    void SetMachine(const netapi::Machine& machine) { m_machine = machine; }
    // Reads the page whole for `machine`, which becomes its machine: in the background, the
    // page empty meanwhile.
    void LoadForMachine(const netapi::Machine& machine) {
        m_machine = machine;
        m_txtEmpty.Clear();
        Empty();
        Load();
    }
    // Reads the page again for its machine in the background, keeping the user's place: the
    // rows stay until the read arrives, then the selected row or node is selected again where
    // it still exists, and a tree's open nodes are opened again.
    virtual void Reload() = 0;
    // Empties the page without reading it.
    virtual void Empty() = 0;
    // The page's reads in the background, and how the last one shown ended.
    virtual CPageLoad& PageLoad() = 0;
    virtual const ReadOutcome& Outcome() const = 0;
    // What the status bar calls the page's read ("the shares": "Reading the shares of SERVER1").
    virtual const wchar_t* Reading() const = 0;
    // The text over the empty page when its read was refused or failed with `error`: "Access
    // is denied. Reading the shares of SERVER1 needs administrator rights there: use Connect
    // As.", or the system's text for another error.
    virtual std::wstring RefusalText(DWORD error) const;
    // What the status bar says once a read is on show; empty for "Ready" (or the failure that
    // cut it short).
    virtual std::wstring LoadedStatus() const { return std::wstring(); }
    // The text over the page while it is empty: why it is.
    fw::EmptyText& EmptyText() { return m_txtEmpty; }
    const fw::EmptyText& EmptyText() const { return m_txtEmpty; }
    // The machine the host last handed the page.
    const netapi::Machine& PageMachine() const { return m_machine; }

    virtual void AttachImages(const PageImages& images) = 0;
    // The columns and pictures for another DPI.
    virtual void SetDpi(int fromDpi, int toDpi) = 0;
    virtual void SetViewStyle(ViewStyle) {}

protected:
    // Starts reading the page whole for PageMachine().
    virtual void Load() = 0;

private:
    netapi::Machine m_machine;
    fw::EmptyText m_txtEmpty;
};

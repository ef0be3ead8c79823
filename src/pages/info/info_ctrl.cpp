/*
 * Shows what one read of a machine found as a tree: a root for the computer and below it a section
 * for each group of facts. StartLoad has the read made in the background and passes the result to
 * Fill, while LoadForMachine does both in place and returns when the tree is built. Fill rebuilds
 * the tree from nothing each time, so no node handle outlives a load. It also keeps the read's
 * outcome for the host to ask for.
 */
#include "pages/info/info_ctrl.h"

#include "framework/keyboard.h"
#include "seam/handle.h"
#include "framework/dpi.h"
#include "framework/read_texts.h"
#include "framework/unanswered.h"
#include "framework/ui.h"
#include "pages/context_menu.h"
#include "res/resource.h"

#include <cstdio>

namespace {

// Positions in the IDB_INFO strip, so they must follow the order of its pictures; 1, 2 and 9 are
// not used here.
enum Image { kRootImage = 0, kSectionImage = 3, kFactImage = 4, kAddressImage = 5, kDrivesImage = 6,
             kFloppyImage = 7, kDiskImage = 8, kUsersImage = 10, kUserImage = 11 };

constexpr DWORD kVersionMask = 0x0F;  // the other bits of the major version are flags

}  // namespace

// NT is tested first, so a type with both bits counts as NT. The mask strips the flags from the
// major version: 0x14 with minor 0 becomes 4 and gives "Windows NT 4.0".
std::string OperatingSystemText(DWORD type, DWORD major, DWORD minor) {
    if (type & SV_TYPE_NT) {
        char text[64];
        std::snprintf(text, sizeof text, "Windows NT %d.%d", static_cast<int>(major & kVersionMask), static_cast<int>(minor));
        return text;
    }
    if (type & SV_TYPE_WINDOWS) return "Windows 95/98";
    return "Operating System";
}

// An empty result means that none of the three server bits was set, which is what makes the
// machine a workstation. Fill asks for the role only when the NT bit is set.
std::string RoleText(DWORD type) {
    std::string role;
    if (type & SV_TYPE_DOMAIN_CTRL) role += "Primary Domain Controler";
    if (type & SV_TYPE_DOMAIN_BAKCTRL) role += "Backup Domain Controler";
    if (type & SV_TYPE_SERVER_NT) role += "Standalone Server";
    return role.empty() ? "Workstation" : role;
}

bool CInfoCtrl::Create(const char* className, DWORD style, const RECT& rect, HWND parent, UINT id) {
    if (!fw::Window::Create(className, "", style, rect, parent, id)) return false;
    // The window must exist by now, since the DPI is taken from its handle. A tree view does not
    // free its image list, so the member keeps it alive.
    m_imlInfo = fw::LoadImageStrip(IDB_INFO, 16, fw::DpiOf(Handle()));
    SetImageList(m_imlInfo.get());
    return true;
}

void CInfoCtrl::SetDpi(int dpi) {
    fw::ResizeImageStrip(m_imlInfo.get(), IDB_INFO, 16, dpi);
    SetImageList(m_imlInfo.get());  // the tree measures its rows anew
}

void CInfoCtrl::StartLoad(const netapi::Machine& machine, CPageLoad::Loaded loaded) {
    // The read captures only a copy of the server name and touches nothing of the control; the
    // second function holds the machine by value, so the root names the machine that was read even
    // if the page has moved on.
    m_load.Start([server = machine.Server()] { return ReadInfo(server); },
                 [this, machine](InfoRead read) { Fill(machine, read); }, std::move(loaded));
}

void CInfoCtrl::LoadForMachine(const netapi::Machine& machine) { Fill(machine, ReadInfo(machine.Server())); }

void CInfoCtrl::Fill(const netapi::Machine& machine, const InfoRead& read) {
    DeleteAll();
    // Stored before the early return below, so that Outcome() is right for a page left empty too.
    m_outcome = read.m_outcome;
    HTREEITEM root = Insert(L"Computer : " + machine.Name(), kRootImage, TVI_ROOT, TVI_SORT);
    // A machine that answers none of the calls: the host says so over the empty page.
    bool anyRead = read.m_bServerInfo || read.m_bAddress || read.m_bUsersRead || read.m_bDrivesRead;
    // Both conditions count: if only the address was found, the tree stays and the other sections
    // give their errors. The root goes again because the host's text needs an empty page.
    if (!anyRead && fw::IsNoAnswer(read.m_outcome.m_dwError)) {
        DeleteAll();
        return;
    }
    // A section has three cases: read, failed with a reason, or neither, and then it is left out.
    // A Windows 95 machine, for example, is not asked for users or drives, so both flags are
    // false, both errors are 0 and neither section appears.
    if (read.m_bServerInfo) {
        HTREEITEM section = Insert("Operating System", kSectionImage, root, TVI_SORT);
        Insert(OperatingSystemText(read.m_dwType, read.m_dwMajor, read.m_dwMinor), kFactImage, section);
        if (read.m_dwType & SV_TYPE_NT) Insert(RoleText(read.m_dwType), kFactImage, section);
    } else if (read.m_dwServerInfoError) {
        InsertUnavailable(L"Operating System", kSectionImage, root, read.m_dwServerInfoError);
    }
    // The address read records no error, so without a result this section is simply missing.
    if (read.m_bAddress) {
        HTREEITEM section = Insert("Information", kSectionImage, root);
        Insert(read.m_strHostName, kFactImage, section);
        Insert(read.m_strAddress, kAddressImage, section);
    }
    // The flag is set only by a batch with entries: a successful read that lists nobody shows no
    // section. Users read before a later batch failed are still listed, as the flag is tested
    // before the error.
    if (read.m_bUsersRead) {
        HTREEITEM section = Insert("Logged on Users", kUsersImage, root);
        for (const std::wstring& user : read.m_vecUsers) Insert(user, kUserImage, section);
    } else if (read.m_dwUsersError) {
        InsertUnavailable(L"Logged on Users", kUsersImage, root, read.m_dwUsersError);
    }
    if (read.m_bDrivesRead) {
        HTREEITEM section = Insert("Drives", kDrivesImage, root);
        for (const std::wstring& name : read.m_vecDrives) {
            // Drives are told apart by name alone: "A:" and "B:" in either case get the floppy
            // picture, and "C:" gets the disk.
            bool floppy = fw::EqualsNoCase(name, std::wstring(L"a:")) || fw::EqualsNoCase(name, std::wstring(L"b:"));
            Insert(name, floppy ? kFloppyImage : kDiskImage, section);
        }
    } else if (read.m_dwDrivesError) {
        InsertUnavailable(L"Drives", kDrivesImage, root, read.m_dwDrivesError);
    }
    // Comes last because a tree view expands only a node that already has children. Sections that
    // were read stay closed.
    Expand(root);
}

// A section whose read failed keeps its place, open, with the reason as its one line.
void CInfoCtrl::InsertUnavailable(const std::wstring& section, int image, HTREEITEM root, DWORD error) {
    HTREEITEM node = Insert(section, image, root);
    Insert(fw::NotAvailableText(error), kFactImage, node);
    Expand(node);
}

LRESULT CInfoCtrl::OnRClick(const NMHDR&) {
    ShowTreeRefreshMenu(m_ctxPage.owner.Handle(), *this, "Refresh Information\tCtrl+F5");
    return 0;
}

// The page has no node menu: the keyboard opens the refresh item at the selected node.
void CInfoCtrl::OnContextKey() {
    ShowRefreshMenu(m_ctxPage.owner.Handle(), KeyboardMenuPoint(*this, Selection()), "Refresh Information\tCtrl+F5");
}

fw::HandlerTable<CInfoCtrl> CInfoCtrl::Handlers() {
    static constexpr fw::Handler<CInfoCtrl> rows[] = {
        fw::OnNotify<NM_RCLICK, &CInfoCtrl::OnRClick>(),
        fw::OnKeyboardContextMenu<&CInfoCtrl::OnContextKey>(),
    };
    return rows;
}

#include "pages/info/info_ctrl.h"

#include "framework/keyboard.h"
#include "seam/handle.h"
#include "framework/dpi.h"
#include "framework/ui.h"
#include "pages/context_menu.h"
#include "netapi/machine_name.h"
#include "netapi/netapi.h"
#include "res/resource.h"

#include <cstdio>
#include <cwchar>

namespace {

enum Image { kRootImage = 0, kSectionImage = 3, kFactImage = 4, kAddressImage = 5, kDrivesImage = 6,
             kFloppyImage = 7, kDiskImage = 8, kUsersImage = 10, kUserImage = 11 };

constexpr DWORD kVersionMask = 0x0F;  // the other bits of the major version are flags

using fw::UniqueAddressList;

}  // namespace

std::string OperatingSystemText(DWORD type, DWORD major, DWORD minor) {
    if (type & SV_TYPE_NT) {
        char text[64];
        std::snprintf(text, sizeof text, "Windows NT %d.%d", static_cast<int>(major & kVersionMask), static_cast<int>(minor));
        return text;
    }
    if (type & SV_TYPE_WINDOWS) return "Windows 95/98";
    return "Operating System";
}

std::string RoleText(DWORD type) {
    std::string role;
    if (type & SV_TYPE_DOMAIN_CTRL) role += "Primary Domain Controler";
    if (type & SV_TYPE_DOMAIN_BAKCTRL) role += "Backup Domain Controler";
    if (type & SV_TYPE_SERVER_NT) role += "Standalone Server";
    return role.empty() ? "Workstation" : role;
}

std::string AddressText(const unsigned char* bytes, int length) {
    std::string text;
    for (int i = 0; i < length; ++i) text += std::to_string(static_cast<int>(bytes[i])) + ".";
    if (!text.empty()) text.pop_back();
    return text;
}

bool CInfoCtrl::Create(const char* className, DWORD style, const RECT& rect, HWND parent, UINT id) {
    if (!fw::Window::Create(className, "", style, rect, parent, id)) return false;
    m_imlInfo = fw::LoadImageStrip(IDB_INFO, 16, fw::DpiOf(Handle()));
    SetImageList(m_imlInfo.get());
    return true;
}

void CInfoCtrl::SetDpi(int dpi) {
    fw::ResizeImageStrip(m_imlInfo.get(), IDB_INFO, 16, dpi);
    SetImageList(m_imlInfo.get());  // the tree measures its rows anew
}

void CInfoCtrl::LoadForMachine(const std::wstring& machine) {
    DeleteAll();
    HTREEITEM root = Insert(L"Computer : " + netapi::ComputerName(machine), kRootImage, TVI_ROOT, TVI_SORT);
    bool tryNtSections = false;
    bool added = InsertOperatingSystem(machine, root, tryNtSections);
    added = InsertNetworkInfo(machine, root) || added;
    if (tryNtSections) {
        added = InsertLoggedOnUsers(machine, root) || added;
        added = InsertDrives(machine, root) || added;
    }
    if (added) {
        Expand(root);
    } else {
        DeleteAll();
        sys().MessageBeep(MB_OK);
    }
}

bool CInfoCtrl::InsertOperatingSystem(const std::wstring& machine, HTREEITEM root, bool& tryNtSections) {
    tryNtSections = false;
    fw::NetBuffer<SERVER_INFO_101> info;
    if (!netapi::Succeeded(sys().NetServerGetInfo(netapi::Arg(machine), 101, info.put()))) {
        tryNtSections = true;
        return false;
    }
    if (!info) return false;
    const SERVER_INFO_101& si = *info.get();
    HTREEITEM section = Insert("Operating System", kSectionImage, root, TVI_SORT);
    Insert(OperatingSystemText(si.sv101_type, si.sv101_version_major, si.sv101_version_minor), kFactImage, section);
    if (si.sv101_type & SV_TYPE_NT) {
        tryNtSections = true;
        Insert(RoleText(si.sv101_type), kFactImage, section);
    }
    return true;
}

bool CInfoCtrl::InsertNetworkInfo(const std::wstring& machine, HTREEITEM root) {
    fw::SocketLibrary sockets;
    if (sockets.Error() != 0) return false;
    // The computer's name in DNS and its first IPv4 address; a result without one gives no section.
    ADDRINFOW hints{};
    hints.ai_family = AF_INET;
    hints.ai_flags = AI_CANONNAME;
    UniqueAddressList host;
    if (sys().GetAddrInfoW(netapi::ComputerName(machine).c_str(), nullptr, &hints, host.put()) != 0 || !host) return false;
    const ADDRINFOW& first = *host.get();
    bool usable = first.ai_family == AF_INET && first.ai_addr && first.ai_addrlen >= sizeof(sockaddr_in);
    if (usable) {
        HTREEITEM section = Insert("Information", kSectionImage, root);
        Insert(netapi::Text(first.ai_canonname), kFactImage, section);
        const auto& address = reinterpret_cast<const sockaddr_in&>(*first.ai_addr).sin_addr;
        Insert(AddressText(reinterpret_cast<const unsigned char*>(&address), 4), kAddressImage, section);
    }
    return usable;
}

bool CInfoCtrl::InsertLoggedOnUsers(const std::wstring& machine, HTREEITEM root) {
    HTREEITEM section = nullptr;
    netapi::EnumerateBatches<WKSTA_USER_INFO_1>(
        [&](fw::NetBuffer<WKSTA_USER_INFO_1>& buffer, DWORD& read, DWORD& total, DWORD& resume) {
            return sys().NetWkstaUserEnum(netapi::Arg(machine), 1, buffer.put(), 1000, &read, &total, &resume);
        },
        [&](const WKSTA_USER_INFO_1* entries, DWORD count) {
            for (DWORD i = 0; i < count; ++i) {
                if (!section) section = Insert("Logged on Users", kUsersImage, root);
                std::wstring user = netapi::Text(entries[i].wkui1_username);
                if (user.empty()) continue;
                Insert(netapi::Text(entries[i].wkui1_logon_domain) + L"\\" + user, kUserImage, section);
            }
        });
    return section != nullptr;
}

bool CInfoCtrl::InsertDrives(const std::wstring& machine, HTREEITEM root) {
    fw::NetBuffer<wchar_t> drives;
    DWORD read = 0, total = 0;
    // More data to follow is no failure: the drives returned are shown.
    if (!netapi::Delivered(sys().NetServerDiskEnum(netapi::Arg(machine), 0, drives.put(), 200, &read, &total, nullptr))) {
        return false;
    }
    HTREEITEM section = Insert("Drives", kDrivesImage, root);
    // Each drive name is a letter, a colon and a terminator: three wide characters.
    DWORD fits = netapi::WithinCeiling(netapi::TrustedCount(drives, read * 3) / 3);
    for (DWORD i = 0; i < fits; ++i) {
        std::wstring name(drives.get() + 3 * i, wcsnlen(drives.get() + 3 * i, 2));
        bool floppy = fw::EqualsNoCase(name, std::wstring(L"a:")) || fw::EqualsNoCase(name, std::wstring(L"b:"));
        Insert(name, floppy ? kFloppyImage : kDiskImage, section);
    }
    return true;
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

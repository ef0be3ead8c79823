#include "pages/info/info_read.h"

#include "netapi/machine_name.h"
#include "netapi/netapi.h"
#include "seam/handle.h"

#include <cwchar>

namespace {

using fw::UniqueAddressList;

size_t SectionsRead(const InfoRead& read) {
    return size_t(read.m_bServerInfo) + size_t(read.m_bAddress) + size_t(read.m_bUsersRead) + size_t(read.m_bDrivesRead);
}

// Answers whether the sections of Windows NT are worth reading: where the machine did not say
// its type, or said it is NT.
bool ReadServerInfo(const std::wstring& machine, InfoRead& read) {
    fw::NetBuffer<SERVER_INFO_101> info;
    NET_API_STATUS status = sys().NetServerGetInfo(netapi::Arg(machine), 101, info.put());
    if (!netapi::Succeeded(status)) {
        read.m_outcome.Fail(status, 0);
        read.m_dwServerInfoError = status;
        return true;
    }
    if (!info) return false;
    read.m_bServerInfo = true;
    read.m_dwType = info.get()->sv101_type;
    read.m_dwMajor = info.get()->sv101_version_major;
    read.m_dwMinor = info.get()->sv101_version_minor;
    return (read.m_dwType & SV_TYPE_NT) != 0;
}

// The computer's name in DNS and its first IPv4 address; a result without one gives no section.
void ReadAddress(const std::wstring& machine, InfoRead& read) {
    fw::SocketLibrary sockets;
    if (sockets.Error() != 0) return;
    ADDRINFOW hints{};
    hints.ai_family = AF_INET;
    hints.ai_flags = AI_CANONNAME;
    UniqueAddressList host;
    if (sys().GetAddrInfoW(netapi::ComputerName(machine).c_str(), nullptr, &hints, host.put()) != 0 || !host) return;
    const ADDRINFOW& first = *host.get();
    if (first.ai_family != AF_INET || !first.ai_addr || first.ai_addrlen < sizeof(sockaddr_in)) return;
    read.m_bAddress = true;
    read.m_strHostName = netapi::Text(first.ai_canonname);
    const auto& address = reinterpret_cast<const sockaddr_in&>(*first.ai_addr).sin_addr;
    read.m_strAddress = AddressText(reinterpret_cast<const unsigned char*>(&address), 4);
}

void ReadLoggedOnUsers(const std::wstring& machine, InfoRead& read) {
    NET_API_STATUS last = NERR_Success;
    netapi::EnumerateBatches<WKSTA_USER_INFO_1>(
        [&](fw::NetBuffer<WKSTA_USER_INFO_1>& buffer, DWORD& count, DWORD& total, DWORD& resume) {
            last = sys().NetWkstaUserEnum(netapi::Arg(machine), 1, buffer.put(), 1000, &count, &total, &resume);
            return last;
        },
        [&](const WKSTA_USER_INFO_1* entries, DWORD count) {
            for (DWORD i = 0; i < count; ++i) {
                read.m_bUsersRead = true;  // a batch with entries gives the section, named ones or not
                std::wstring user = netapi::Text(entries[i].wkui1_username);
                if (user.empty()) continue;
                read.m_vecUsers.push_back(netapi::Text(entries[i].wkui1_logon_domain) + L"\\" + user);
            }
        });
    if (!netapi::Delivered(last)) {
        read.m_outcome.Fail(last, SectionsRead(read));
        read.m_dwUsersError = last;
    }
}

void ReadDrives(const std::wstring& machine, InfoRead& read) {
    fw::NetBuffer<wchar_t> drives;
    DWORD count = 0, total = 0;
    // More data to follow is no failure: the drives returned are shown.
    NET_API_STATUS status = sys().NetServerDiskEnum(netapi::Arg(machine), 0, drives.put(), 200, &count, &total, nullptr);
    if (!netapi::Delivered(status)) {
        read.m_outcome.Fail(status, SectionsRead(read));
        read.m_dwDrivesError = status;
        return;
    }
    read.m_bDrivesRead = true;
    // Each drive name is a letter, a colon and a terminator: three wide characters.
    DWORD fits = netapi::WithinCeiling(netapi::TrustedCount(drives, count * 3) / 3);
    for (DWORD i = 0; i < fits; ++i) read.m_vecDrives.emplace_back(drives.get() + 3 * i, wcsnlen(drives.get() + 3 * i, 2));
}

}  // namespace

std::string AddressText(const unsigned char* bytes, int length) {
    std::string text;
    for (int i = 0; i < length; ++i) text += std::to_string(static_cast<int>(bytes[i])) + ".";
    if (!text.empty()) text.pop_back();
    return text;
}

InfoRead ReadInfo(const std::wstring& machine) {
    InfoRead read;
    bool tryNtSections = ReadServerInfo(machine, read);
    ReadAddress(machine, read);
    if (tryNtSections) {
        ReadLoggedOnUsers(machine, read);
        ReadDrives(machine, read);
    }
    return read;
}

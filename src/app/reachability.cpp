#include "app/reachability.h"

#include "seam/handle.h"
#include "framework/strings.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace app {
namespace {

using fw::UniqueAddressList;
using fw::UniqueSocket;

constexpr unsigned short kPorts[] = {445, 139};

// When a step of the check must have ended, on the system's clock.
class Deadline {
public:
    explicit Deadline(DWORD milliseconds) : m_nEnd(sys().GetTickCount64() + milliseconds) {}
    // The time left; 0 once the deadline has passed.
    DWORD Left() const {
        ULONGLONG now = sys().GetTickCount64();
        return now < m_nEnd ? static_cast<DWORD>(m_nEnd - now) : 0;
    }

private:
    ULONGLONG m_nEnd;
};

DWORD LastSocketError() { return static_cast<DWORD>(sys().WSAGetLastError()); }

bool Contains(const fd_set& set, SOCKET s) {
    return std::find(set.fd_array, set.fd_array + std::min<u_int>(set.fd_count, FD_SETSIZE), s) !=
           set.fd_array + std::min<u_int>(set.fd_count, FD_SETSIZE);
}

// The bytes of an address: 4 for IPv4, 16 for IPv6, none for another family.
std::vector<unsigned char> AddressBytes(const ADDRINFOW& entry) {
    if (entry.ai_family == AF_INET && entry.ai_addrlen >= sizeof(sockaddr_in)) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&reinterpret_cast<sockaddr_in*>(entry.ai_addr)->sin_addr);
        return {bytes, bytes + 4};
    }
    if (entry.ai_family == AF_INET6 && entry.ai_addrlen >= sizeof(sockaddr_in6)) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&reinterpret_cast<sockaddr_in6*>(entry.ai_addr)->sin6_addr);
        return {bytes, bytes + 16};
    }
    return {};
}

bool IsLoopback(const std::vector<unsigned char>& bytes) {
    static const std::vector<unsigned char> v6 = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    return (bytes.size() == 4 && bytes[0] == 127) || bytes == v6;
}

// Whether the text is an address rather than a name (an IPv6 one with its zone or without):
// addresses are written in ASCII.
bool IsAddressLiteral(const std::wstring& name) {
    if (std::any_of(name.begin(), name.end(), [](wchar_t c) { return c == 0 || c > 0x7F; })) return false;
    std::string ascii(name.begin(), name.end());
    in6_addr v6{};
    in_addr v4{};
    return ::inet_pton(AF_INET, ascii.c_str(), &v4) == 1 ||
           ::inet_pton(AF_INET6, ascii.substr(0, ascii.find('%')).c_str(), &v6) == 1;
}

// Resolves a name into a list of stream addresses while `deadline` lasts; the error,
// WSAETIMEDOUT when the deadline passed first, or 0. A resolution still under way when the
// wait ends finishes by itself.
DWORD Resolve(const std::wstring& name, const Deadline& deadline, UniqueAddressList& list) {
    ADDRINFOW hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    platform::ResolutionHandle resolution;
    if (int error = sys().StartResolution(name.c_str(), &hints, resolution.put())) return static_cast<DWORD>(error);
    if (!resolution->Wait(deadline.Left())) return WSAETIMEDOUT;
    int error = resolution->Result(list.put());
    if (error == 0 && !list) return WSAHOST_NOT_FOUND;
    return static_cast<DWORD>(error);
}

// Whether the address literal `name` resolved into `list` is one of the local computer's.
bool IsOwnAddress(const UniqueAddressList& list, const std::wstring& localName, const Deadline& deadline) {
    std::vector<unsigned char> wanted = AddressBytes(*list.get());
    if (IsLoopback(wanted)) return true;
    UniqueAddressList own;
    if (localName.empty() || Resolve(localName, deadline, own) != 0) return false;
    for (const ADDRINFOW* entry = own.get(); entry; entry = entry->ai_next) {
        if (AddressBytes(*entry) == wanted) return true;
    }
    return false;
}

// One connection attempt to `port` of an address, waiting while `deadline` lasts. The error,
// or 0 when the connection was accepted.
DWORD TryConnect(const ADDRINFOW& entry, unsigned short port, const Deadline& deadline) {
    sockaddr_storage address{};
    if (entry.ai_addrlen > sizeof address || AddressBytes(entry).empty()) return WSAEAFNOSUPPORT;
    std::memcpy(&address, entry.ai_addr, entry.ai_addrlen);
    // The port stands at the same place in both address families.
    reinterpret_cast<sockaddr_in&>(address).sin_port = htons(port);

    UniqueSocket s(sys().socket(entry.ai_family, SOCK_STREAM, IPPROTO_TCP));
    if (!s) return LastSocketError();
    u_long nonBlocking = 1;
    if (sys().ioctlsocket(s.get(), static_cast<long>(FIONBIO), &nonBlocking) != 0) return LastSocketError();
    if (sys().connect(s.get(), reinterpret_cast<const sockaddr*>(&address), static_cast<int>(entry.ai_addrlen)) == 0) {
        return 0;
    }
    DWORD error = LastSocketError();
    if (error != WSAEWOULDBLOCK) return error;
    if (DWORD left = deadline.Left()) {
        fd_set writable, failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(s.get(), &writable);
        FD_SET(s.get(), &failed);
        timeval timeout{static_cast<long>(left / 1000), static_cast<long>(left % 1000 * 1000)};
        int ready = sys().select(0, nullptr, &writable, &failed, &timeout);
        if (ready == SOCKET_ERROR) return LastSocketError();
        if (ready == 0) return WSAETIMEDOUT;
        if (Contains(writable, s.get())) return 0;
        int refusal = 0;
        int length = sizeof refusal;
        if (sys().getsockopt(s.get(), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&refusal), &length) != 0) {
            return LastSocketError();
        }
        return refusal != 0 ? static_cast<DWORD>(refusal) : WSAECONNREFUSED;
    }
    return WSAETIMEDOUT;
}

Reachability CheckStarted(const std::wstring& name, const std::wstring& localName) {
    UniqueAddressList list;
    Deadline resolving(kStepMilliseconds);
    if (DWORD error = Resolve(name, resolving, list)) return {false, error};
    if (IsAddressLiteral(name) && IsOwnAddress(list, localName, resolving)) return {true, 0};
    size_t count = 0;
    for (const ADDRINFOW* entry = list.get(); entry; entry = entry->ai_next) ++count;
    DWORD error = WSAETIMEDOUT;
    for (unsigned short port : kPorts) {
        Deadline trying(kStepMilliseconds);
        size_t left = count;
        for (const ADDRINFOW* entry = list.get(); entry; entry = entry->ai_next, --left) {
            // Each address has its share of the time that is left, so that one that never
            // answers (an IPv6 address without a route) leaves the others theirs.
            error = TryConnect(*entry, port, Deadline(static_cast<DWORD>(trying.Left() / left)));
            if (error == 0) return {false, 0, true};
        }
    }
    return {false, error, true};
}

}  // namespace

Reachability CheckComputer(const std::wstring& name, const std::wstring& localName) {
    if (fw::EqualsNoCase(name, localName) || fw::EqualsNoCase(name, std::wstring(L"localhost"))) return {true, 0};
    fw::SocketLibrary sockets;
    if (int error = sockets.Error()) return {false, static_cast<DWORD>(error)};
    return CheckStarted(name, localName);
}

}  // namespace app

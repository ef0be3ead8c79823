// The simulated network's name resolution: names, DNS names and addresses (IPv4, and IPv6 in
// the ipv6-literal.net form that a server name takes) lead to its computers, and a resolution
// takes the time the network gives it on the network's clock, so that the waits for it can be
// bounded in tests that never sleep.
#include "seam/sim/sim_internal.h"

#include <cctype>
#include <cwctype>
#include <utility>

namespace sim {
namespace {

const std::vector<unsigned char> kLoopback4 = {127, 0, 0, 1};
const std::vector<unsigned char> kLoopback6 = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
const std::string kLiteralDomain = ".IPV6-LITERAL.NET";

std::string Upper(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

// The bytes of an address written as text: IPv4, or IPv6 as such or in its ipv6-literal.net
// form ("fe80--21s4.ipv6-literal.net": "-" for ":", "s" for the zone's "%"); none for a name.
// The zone tells which of the local interfaces leads there, not which computer it is.
std::vector<unsigned char> AddressOfText(const std::wstring& wide) {
    const std::string text = Utf8(wide);  // an address is ASCII; a name that is not finds none
    in_addr v4{};
    if (::inet_pton(AF_INET, text.c_str(), &v4) == 1) {
        const auto* b = reinterpret_cast<const unsigned char*>(&v4);
        return {b, b + 4};
    }
    std::string v6Text = text;
    char zone = '%';
    size_t n = kLiteralDomain.size();
    if (text.size() > n && Upper(text.substr(text.size() - n)) == kLiteralDomain) {
        v6Text = Upper(text.substr(0, text.size() - n));  // a DNS name, whatever its case
        std::replace(v6Text.begin(), v6Text.end(), '-', ':');
        zone = 'S';
    }
    v6Text = v6Text.substr(0, v6Text.find(zone));
    in6_addr v6{};
    if (::inet_pton(AF_INET6, v6Text.c_str(), &v6) != 1) return {};
    const auto* b = reinterpret_cast<const unsigned char*>(&v6);
    return {b, b + 16};
}

bool IsLocalhost(const std::wstring& name) { return SameNoCase(name, L"localhost"); }

}  // namespace

// A resolution started by StartResolution: its answer is known from the start and handed out
// once the network's clock has reached its end.
class Network::Resolution final : public platform::NameResolution {
public:
    Resolution(Network& net, std::string name, ULONGLONG endsAt, int error, PADDRINFOW list)
        : m_rNet(net), m_strName(std::move(name)), m_nEndsAt(endsAt), m_nError(error), m_pList(list) {}

    // Nothing but the end of the resolution ends a wait early: the windows' paint messages
    // are the real ones, and the callers repaint after every wait.
    bool Wait(DWORD milliseconds) override {
        m_rNet.Enter("ResolutionWait", std::to_string(milliseconds));
        if (m_rNet.m_nTicks < m_nEndsAt) {
            m_rNet.Advance(static_cast<DWORD>(std::min<ULONGLONG>(milliseconds, m_nEndsAt - m_rNet.m_nTicks)));
        }
        return m_rNet.m_nTicks >= m_nEndsAt;
    }

    int Result(PADDRINFOW* list) override {
        *list = nullptr;
        if (DWORD e = m_rNet.Enter("ResolutionResult", m_strName)) return static_cast<int>(e);
        if (m_rNet.m_nTicks < m_nEndsAt) return WSAEINPROGRESS;
        *list = std::exchange(m_pList, nullptr);
        return m_nError;
    }

    void Release() override {
        if (m_pList) m_rNet.m_mapAddressLists.erase(m_pList);
        m_rNet.m_setResolutions.erase(this);
        delete this;
    }

private:
    ~Resolution() override = default;
    Network& m_rNet;
    std::string m_strName;
    ULONGLONG m_nEndsAt;
    int m_nError;
    PADDRINFOW m_pList;  // until it is handed out
};

Computer* Network::Owner(const std::vector<unsigned char>& address) {
    if (address == kLoopback4 || address == kLoopback6) return &Local();
    for (const auto& c : m_vecComputers) {
        if (c->reachable && std::find(c->addresses.begin(), c->addresses.end(), address) != c->addresses.end()) {
            return c.get();
        }
    }
    return nullptr;
}

Computer* Network::ComputerNamed(const std::wstring& name) {
    std::vector<unsigned char> address = AddressOfText(name);
    if (!address.empty()) return Owner(address);
    if (IsLocalhost(name)) return &Local();
    if (Computer* c = Find(name)) return c;
    size_t dot = name.find(L'.');
    return dot == std::wstring::npos ? nullptr : Find(name.substr(0, dot));
}

std::vector<std::vector<unsigned char>> Network::AddressesOf(const std::wstring& name, Computer** named) {
    *named = nullptr;
    std::vector<unsigned char> address = AddressOfText(name);
    if (!address.empty()) return {address};
    if (IsLocalhost(name)) return {kLoopback6, kLoopback4};
    Computer* c = ComputerNamed(name);
    if (!c || !c->reachable) return {};
    *named = c;
    return c->addresses;
}

PADDRINFOW Network::Resolve(const std::wstring& name, const ADDRINFOW* hints, Computer** named) {
    std::vector<std::vector<unsigned char>> found = AddressesOf(name, named);
    int family = hints ? hints->ai_family : AF_UNSPEC;
    found.erase(std::remove_if(found.begin(), found.end(),
                               [&](const std::vector<unsigned char>& a) {
                                   return (family == AF_INET && a.size() != 4) || (family == AF_INET6 && a.size() != 16);
                               }),
                found.end());
    if (found.empty()) return nullptr;
    Computer* c = *named;
    auto list = std::make_unique<AddressList>();
    list->canonicalName = name;
    if (c && !SameNoCase(c->name, localName) && c->name.find(L'.') == std::wstring::npos) {
        list->canonicalName = c->name;
        for (wchar_t& ch : list->canonicalName) ch = static_cast<wchar_t>(std::towupper(ch));
        list->canonicalName += L".office.example";
    } else if (c) {
        list->canonicalName = c->name;
    }
    list->entries.resize(found.size());
    list->addresses.resize(found.size());
    for (size_t i = 0; i < found.size(); ++i) {
        ADDRINFOW& entry = list->entries[i];
        sockaddr_storage& storage = list->addresses[i];
        if (found[i].size() == 4) {
            auto& in = reinterpret_cast<sockaddr_in&>(storage);
            in.sin_family = AF_INET;
            std::memcpy(&in.sin_addr, found[i].data(), 4);
            entry.ai_addrlen = sizeof in;
        } else {
            auto& in = reinterpret_cast<sockaddr_in6&>(storage);
            in.sin6_family = AF_INET6;
            std::memcpy(&in.sin6_addr, found[i].data(), 16);
            entry.ai_addrlen = sizeof in;
        }
        entry.ai_family = storage.ss_family;
        entry.ai_socktype = SOCK_STREAM;
        entry.ai_protocol = IPPROTO_TCP;
        entry.ai_addr = reinterpret_cast<sockaddr*>(&storage);
        entry.ai_next = i + 1 < found.size() ? &list->entries[i + 1] : nullptr;
    }
    if (hints && (hints->ai_flags & AI_CANONNAME)) list->entries[0].ai_canonname = &list->canonicalName[0];
    PADDRINFOW handed = &list->entries[0];
    m_mapAddressLists[handed] = std::move(list);
    return handed;
}

int Network::StartResolution(PCWSTR node, const ADDRINFOW* hints, platform::NameResolution** resolution) {
    *resolution = nullptr;
    std::wstring name = node ? node : L"";
    if (DWORD e = Enter("StartResolution", Utf8(name))) return static_cast<int>(e);
    Computer* named = nullptr;
    PADDRINFOW handed = Resolve(name, hints, &named);
    // An address and "localhost" resolve at once, a computer's name as the computer says, and a
    // name that nobody has as the network says.
    bool isName = AddressOfText(name).empty() && !IsLocalhost(name);
    DWORD takes = named ? named->resolveMilliseconds : isName ? unknownNameMilliseconds : 0;
    auto* started = new Resolution(*this, Utf8(name), m_nTicks + takes, handed ? 0 : WSAHOST_NOT_FOUND, handed);
    m_setResolutions.insert(started);
    *resolution = started;
    return 0;
}

ULONGLONG Network::GetTickCount64() {
    Enter("GetTickCount64");
    return m_nTicks;
}

void Network::Advance(DWORD milliseconds) {
    m_nTicks += milliseconds;
    waitedMilliseconds += milliseconds;
}

}  // namespace sim

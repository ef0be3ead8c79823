// Sessions under another account: WNetAddConnection2W to a computer's IPC$ carries the
// account to every later call to that computer, until WNetCancelConnection2W ends it. As on
// Windows, a second session with the same computer under another account is refused (1219),
// a wrong account or password fails the logon (1326), and a computer that is not there is
// not found (53). The password is checked, never kept or logged.
#include "seam/sim/sim_internal.h"

namespace sim {
namespace {

// "DOMAIN\user" of "user@domain" and of ".\user" (the computer's own account).
std::wstring AccountName(const std::wstring& user, const std::wstring& computer) {
    size_t at = user.find(L'@');
    if (user.find(L'\\') == std::wstring::npos && at != std::wstring::npos) {
        return user.substr(at + 1) + L"\\" + user.substr(0, at);
    }
    if (user.size() > 2 && user[0] == L'.' && user[1] == L'\\') return computer + user.substr(1);
    return user;
}

// The computer and share of "\\NAME\SHARE".
bool SplitRemoteName(const wchar_t* remote, std::wstring& computer, std::wstring& share) {
    std::wstring name = ServerName(remote);
    size_t slash = name.find(L'\\');
    if (!remote || remote[0] != L'\\' || slash == std::wstring::npos || slash == 0) return false;
    computer = name.substr(0, slash);
    share = name.substr(slash + 1);
    return !share.empty();
}

}  // namespace

bool Network::TakesLogon(const Computer& c, LPCWSTR user, LPCWSTR password) const {
    std::wstring account = AccountName(user ? user : L"", c.name);
    for (const auto& logon : c.logons) {
        if (SameNoCase(logon.first, account)) return password && logon.second == password;
    }
    return false;
}

DWORD Network::WNetAddConnection2W(LPNETRESOURCEW resource, LPCWSTR password, LPCWSTR user, DWORD flags) {
    const wchar_t* remote = resource ? resource->lpRemoteName : nullptr;
    // Everything but the password goes into the log.
    if (DWORD e = Enter("WNetAddConnection2W", Utf8(remote) + " " + Utf8(user) + " " + std::to_string(flags))) return e;
    std::wstring name, share;
    if (!SplitRemoteName(remote, name, share)) return ERROR_BAD_NET_NAME;
    Computer* c = ComputerNamed(name);
    if (!c || !c->reachable) return ERROR_BAD_NETPATH;
    bool shared = SameNoCase(share, L"IPC$");
    for (const Share& s : c->shares) shared = shared || SameNoCase(s.name, share);
    if (!shared) return ERROR_BAD_NET_NAME;
    std::wstring account = user ? AccountName(user, c->name) : std::wstring();
    auto session = sessions.find(c->name);
    if (session != sessions.end()) return SameNoCase(session->second, account) ? NO_ERROR : ERROR_SESSION_CREDENTIAL_CONFLICT;
    if (!user) return c->refusesCaller ? ERROR_ACCESS_DENIED : NO_ERROR;
    if (!TakesLogon(*c, user, password)) return ERROR_LOGON_FAILURE;
    sessions[c->name] = account;
    return NO_ERROR;
}

DWORD Network::WNetCancelConnection2W(LPCWSTR name, DWORD flags, BOOL force) {
    if (DWORD e = Enter("WNetCancelConnection2W", Utf8(name) + " " + std::to_string(flags) + " " +
                                                      std::to_string(force)))
        return e;
    std::wstring computer, share;
    if (!SplitRemoteName(name, computer, share)) return ERROR_NOT_CONNECTED;
    Computer* c = ComputerNamed(computer);
    if (!c || !sessions.erase(c->name)) return ERROR_NOT_CONNECTED;
    return NO_ERROR;
}

}  // namespace sim

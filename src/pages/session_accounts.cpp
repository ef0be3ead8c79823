/*
 * Keeps one account per machine name for the life of the process and uses it for management
 * connections. The lookups go through Entry, which ignores case, so Remember, Find and Forget
 * agree on what counts as the same machine.
 */
#include "pages/session_accounts.h"

#include "framework/strings.h"

#include <map>
#include <vector>

namespace sessions {
namespace {

// Keyed by the machine as it is addressed; a computer reached by two names has two sessions,
// as the system keeps them.
std::map<std::wstring, Account>& Accounts() {
    static std::map<std::wstring, Account> accounts;
    return accounts;
}

std::map<std::wstring, Account>::iterator Entry(const std::wstring& machine) {
    auto& accounts = Accounts();
    // The map's own find compares case exactly and would miss "\\SRV" stored as "\\srv", hence the
    // scan.
    for (auto it = accounts.begin(); it != accounts.end(); ++it) {
        if (fw::EqualsNoCase(it->first, machine)) return it;
    }
    return accounts.end();
}

}  // namespace

const Account* Find(const std::wstring& machine) {
    auto it = Entry(machine);
    // Points into the map: the result must not be used after Forget or Remember for that machine.
    return it == Accounts().end() ? nullptr : &it->second;
}

void Remember(const std::wstring& machine, std::wstring user, std::unique_ptr<CSecretText> password) {
    // Removes an entry spelled in another case, which the assignment below would leave beside the
    // new one.
    Forget(machine);
    Accounts()[machine] = Account{std::move(user), std::move(password)};
}

void Forget(const std::wstring& machine) {
    auto it = Entry(machine);
    if (it != Accounts().end()) Accounts().erase(it);
}

std::vector<std::wstring> Machines() {
    std::vector<std::wstring> machines;
    // Names are copied, so a caller can call Forget while going through the result.
    for (const auto& entry : Accounts()) machines.push_back(entry.first);
    return machines;
}

HRESULT ConnectManagement(const std::wstring& machine, LPCWSTR nameSpace, platform::ManagementService** service) {
    const Account* account = Find(machine);
    // Null for both means the current user. A remembered account needs a password object, because
    // it is dereferenced here.
    return sys().ConnectManagement(machine.c_str(), nameSpace, account ? account->user.c_str() : nullptr,
                                   account ? account->password->c_str() : nullptr, service);
}

std::wstring SessionShare(const std::wstring& machine) { return machine + L"\\IPC$"; }

}  // namespace sessions

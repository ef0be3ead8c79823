// The accounts Zorbel works as on other computers (Connect As). A computer's IPC$ session
// carries its account to the network management, service manager, registry and LSA calls;
// the management service is handed the account with each connection, so the password stays
// here, in a buffer wiped when the session ends, for as long as the session lasts. Nothing of
// it is written anywhere.
#pragma once
#include "pages/secret_text.h"
#include "seam/platform.h"

#include <memory>
#include <string>
#include <vector>

namespace sessions {

struct Account {
    std::wstring user;  // "DOMAIN\user" or "user@domain", as the session was made
    std::unique_ptr<CSecretText> password;
};

// The account of `machine` ("\\NAME"), or null when Zorbel calls it as the logged-on user.
const Account* Find(const std::wstring& machine);
// Records the session made with `machine`, replacing an earlier one.
void Remember(const std::wstring& machine, std::wstring user, std::unique_ptr<CSecretText> password);
// Forgets it (the password wiped).
void Forget(const std::wstring& machine);
// The machines with a session, for ending them all.
std::vector<std::wstring> Machines();

// The management service of `machine` in `nameSpace`, as its session's account where it has one.
HRESULT ConnectManagement(const std::wstring& machine, LPCWSTR nameSpace, platform::ManagementService** service);

// The IPC$ share of `machine` that carries a session: "\\NAME\IPC$".
std::wstring SessionShare(const std::wstring& machine);

}  // namespace sessions

// The right to log on as a service (SeServiceLogonRight), which an account needs to run a
// service: without it the service fails to start (error 1069). When an account is chosen for a
// service it is granted the right on the service's machine, as the system's own service manager
// grants it.
#pragma once
#include <string>

// Whether a service that runs as `account` needs the right: every account but the manager's own
// (LocalSystem, LocalService, NetworkService and the other NT AUTHORITY accounts) and the
// virtual NT SERVICE accounts, which hold it by being what they are.
bool NeedsServiceLogonRight(const std::wstring& account);

// Grants `account` the right on `machine` and says so; a refusal is shown after `refusedLead`
// with the system's text for it.
void GrantServiceLogonRight(const std::wstring& machine, const std::wstring& account, const std::wstring& refusedLead);

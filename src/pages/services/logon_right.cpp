/*
 * Decides from an account's name whether it needs the service logon right, and grants that right
 * with a message for either outcome. GrantServiceLogonRight does not repeat the test, so its
 * caller asks NeedsServiceLogonRight first.
 */
#include "pages/services/logon_right.h"

#include "framework/error_text.h"
#include "framework/strings.h"
#include "framework/ui.h"
#include "pages/services/service_query.h"
#include "pages/users/lsa_policy.h"

namespace {

bool StartsWithNoCase(const std::wstring& text, const std::wstring& start) {
    return text.size() >= start.size() && fw::EqualsNoCase(text.substr(0, start.size()), start);
}

}  // namespace

bool NeedsServiceLogonRight(const std::wstring& account) {
    std::wstring name = StartsWithNoCase(account, L".\\") ? account.substr(2) : account;
    // The empty entry covers a blank account and a bare ".\". ".\LocalSystem" loses its prefix and
    // matches here, "NT AUTHORITY\LocalService" is caught by its prefix below, and "DOMAIN\svc"
    // passes both tests and needs the right.
    for (const wchar_t* own : {L"", L"LocalSystem", L"LocalService", L"NetworkService"}) {
        if (fw::EqualsNoCase(name, std::wstring(own))) return false;
    }
    return !StartsWithNoCase(name, L"NT AUTHORITY\\") && !StartsWithNoCase(name, L"NT SERVICE\\");
}

void GrantServiceLogonRight(const std::wstring& machine, const std::wstring& account, const std::wstring& refusedLead) {
    // ".\name" is the machine's own account: the machine's policy looks it up by its name alone.
    std::wstring name = StartsWithNoCase(account, L".\\") ? account.substr(2) : account;
    if (DWORD error = GrantAccountRight(machine, name, L"SeServiceLogonRight")) {
        fw::AppMessageBox(refusedLead + L"\n" + fw::Widen(fw::ErrorText(error)), MB_OK);
        return;
    }
    fw::AppMessageBox(L"The account " + account + L" has been granted the Log On As A Service right.",
                      MB_OK | MB_ICONINFORMATION);
}

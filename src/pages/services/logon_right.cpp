#include "pages/services/logon_right.h"

#include "framework/strings.h"
#include "framework/ui.h"
#include "pages/services/service_query.h"
#include "pages/users/lsa_policy.h"

namespace {

bool StartsWithNoCase(const std::string& text, const std::string& start) {
    return text.size() >= start.size() && fw::EqualsNoCase(text.substr(0, start.size()), start);
}

}  // namespace

bool NeedsServiceLogonRight(const std::string& account) {
    std::string name = StartsWithNoCase(account, ".\\") ? account.substr(2) : account;
    for (const char* own : {"", "LocalSystem", "LocalService", "NetworkService"}) {
        if (fw::EqualsNoCase(name, own)) return false;
    }
    return !StartsWithNoCase(name, "NT AUTHORITY\\") && !StartsWithNoCase(name, "NT SERVICE\\");
}

void GrantServiceLogonRight(const std::string& machine, const std::string& account, const std::string& refusedLead) {
    // ".\name" is the machine's own account: the machine's policy looks it up by its name alone.
    std::string name = StartsWithNoCase(account, ".\\") ? account.substr(2) : account;
    if (DWORD error = GrantAccountRight(machine, name, L"SeServiceLogonRight")) {
        fw::AppMessageBox(refusedLead + "\n" + svcquery::SystemText(error), MB_OK);
        return;
    }
    fw::AppMessageBox("The account " + account + " has been granted the Log On As A Service right.",
                      MB_OK | MB_ICONINFORMATION);
}

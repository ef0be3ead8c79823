/*
 * Fills a simulated network with computers and with the services, processes, shares, accounts and
 * groups each of them holds. BuildLabNetwork adds the computers and hands most of them to
 * Populate, which sets the type, drives and addresses and then calls one helper for each kind of
 * content. Populate settles the account domain before AddUsers, which builds account names from
 * it. Exceptions such as an older version or a refused caller are written onto a computer after
 * Populate has run. The look-alike computers are filled by AddTwins instead. The browsing tree is
 * set at the end and refers to computers by name only.
 */
#include "lab/lab_network.h"

#include "pages/shares/share_manage.h"

#include <string>
#include <vector>

namespace {

// Widens char by char without decoding a code page, so it is right for ASCII only. AddShares
// passes it nothing else; text with other letters needs a wide literal.
std::wstring W(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// What the manager of a Windows NT server of the lab keeps about its own services.
struct KnownService {
    // AddServices compares this name, not the display name, to find the services that get special
    // settings, and the dependency lists refer to services by it too.
    const wchar_t* name;
    const wchar_t* display;
    DWORD state;
    DWORD start;
    // Also decides the service type: AddServices searches it for "services.exe", and the search is
    // case-sensitive.
    const wchar_t* path;
    const wchar_t* account;
    const wchar_t* group;
    std::vector<std::wstring> dependencies;  // "+" marks a load-order group
    const wchar_t* description;
};

// Built on the first call and shared by all later ones. AddServices copies from it into each
// computer, so a change to one computer's services does not reach another's.
const std::vector<KnownService>& KnownServices() {
    static const std::vector<KnownService> kKnown = {
        {L"Alerter", L"Alerter", SERVICE_RUNNING, SERVICE_AUTO_START, L"%SystemRoot%\\System32\\services.exe",
         L"LocalSystem", L"", {L"LanmanWorkstation"}, L"Notifies selected users and computers of administrative alerts."},
        {L"Browser", L"Computer Browser", SERVICE_RUNNING, SERVICE_AUTO_START, L"%SystemRoot%\\System32\\services.exe",
         L"LocalSystem", L"", {L"LanmanWorkstation", L"LanmanServer"},
         L"Maintains an up-to-date list of computers on the network and supplies it to programs that ask."},
        {L"ClipSrv", L"ClipBook Server", SERVICE_STOPPED, SERVICE_DEMAND_START, L"%SystemRoot%\\system32\\clipsrv.exe",
         L"LocalSystem", L"", {L"NetDDE"}, L"Lets remote ClipBook viewers see the pages of this computer's ClipBook."},
        {L"DHCP", L"DHCP Client", SERVICE_RUNNING, SERVICE_AUTO_START, L"%SystemRoot%\\System32\\services.exe",
         L"LocalSystem", L"TDI", {L"Tcpip", L"Afd", L"+NetBIOSGroup"}, L"Obtains network addresses and names for this computer."},
        {L"EventLog", L"EventLog", SERVICE_RUNNING, SERVICE_AUTO_START, L"%SystemRoot%\\system32\\services.exe",
         L"LocalSystem", L"Event log", {}, L"Records the events that programs and the system report."},
        {L"LanmanServer", L"Server", SERVICE_RUNNING, SERVICE_AUTO_START, L"%SystemRoot%\\System32\\services.exe",
         L"LocalSystem", L"", {}, L"Shares this computer's files, printers and named pipes over the network."},
        {L"LanmanWorkstation", L"Workstation", SERVICE_RUNNING, SERVICE_AUTO_START,
         L"%SystemRoot%\\System32\\services.exe", L"LocalSystem", L"NetworkProvider", {},
         L"Creates and keeps client connections to network servers."},
        {L"Messenger", L"Messenger", SERVICE_PAUSED, SERVICE_AUTO_START, L"%SystemRoot%\\System32\\services.exe",
         L"LocalSystem", L"", {L"LanmanWorkstation", L"NetBIOS"}, L"Sends and receives the messages of the net send command."},
        {L"NetDDE", L"Network DDE", SERVICE_STOPPED, SERVICE_DEMAND_START, L"%SystemRoot%\\system32\\netdde.exe",
         L"LocalSystem", L"NetDDEGroup", {L"NetDDEDSDM"}, L"Carries dynamic data exchange between programs on the network."},
        {L"Netlogon", L"Net Logon", SERVICE_STOPPED, SERVICE_DEMAND_START, L"%SystemRoot%\\System32\\lsass.exe",
         L"LocalSystem", L"RemoteValidation", {L"LanmanWorkstation"}, L"Authenticates the users and services of the domain."},
        {L"PlugPlay", L"Plug and Play", SERVICE_RUNNING, SERVICE_AUTO_START, L"%SystemRoot%\\system32\\services.exe",
         L"LocalSystem", L"PlugPlay", {}, L"Recognises hardware as it is added or removed."},
        {L"RemoteAccess", L"Remote Access Service", SERVICE_START_PENDING, SERVICE_DEMAND_START,
         L"%SystemRoot%\\system32\\rasman.exe", L"LocalSystem", L"", {L"RasMan", L"+NetBIOSGroup"},
         L"Lets remote users dial in to this computer."},
        {L"RpcSs", L"Remote Procedure Call (RPC) Service", SERVICE_RUNNING, SERVICE_AUTO_START,
         L"%SystemRoot%\\system32\\RpcSs.exe", L"LocalSystem", L"", {}, L"The endpoint mapper and other RPC services."},
        {L"Schedule", L"Task Scheduler", SERVICE_STOPPED, SERVICE_DEMAND_START, L"%SystemRoot%\\System32\\AtSvc.Exe",
         L"LocalSystem", L"", {}, L"Runs programs at the times the at command gives."},
        {L"Spooler", L"Print Spooler", SERVICE_RUNNING, SERVICE_AUTO_START, L"%SystemRoot%\\system32\\spoolss.exe",
         L"LocalSystem", L"SpoolerGroup", {L"RpcSs"}, L"Keeps the print jobs of this computer until the printers take them."},
        {L"TapiSrv", L"Telephony Service", SERVICE_STOPPED, SERVICE_DEMAND_START, L"%SystemRoot%\\System32\\tapisrv.exe",
         L"LocalSystem", L"", {}, L"Telephony support for programs that dial."},
        {L"UPS", L"Uninterruptible Power Supply", SERVICE_STOPPED, SERVICE_DISABLED, L"%SystemRoot%\\System32\\ups.exe",
         L"LocalSystem", L"", {}, L"Shuts the computer down in order when the power fails."},
    };
    return kKnown;
}

// Appends the table's services first, then as many numbered ones as extra says; zero adds none.
void AddServices(sim::Computer& c, int extra) {
    for (const KnownService& k : KnownServices()) {
        sim::Service s;
        s.name = k.name;
        s.display = k.display;
        s.state = k.state;
        // Spooler is tested first because its path, spoolss.exe, would otherwise make it a plain
        // own-process service without the interactive flag. Of the rest, Alerter runs in
        // services.exe and becomes a shared process, while Netlogon in lsass.exe gets its own.
        s.config.type = s.name == L"Spooler" ? SERVICE_WIN32_OWN_PROCESS | SERVICE_INTERACTIVE_PROCESS
                        : std::wstring(k.path).find(L"services.exe") != std::wstring::npos ? SERVICE_WIN32_SHARE_PROCESS
                                                                                           : SERVICE_WIN32_OWN_PROCESS;
        s.config.start = k.start;
        s.config.path = k.path;
        s.config.account = k.account;
        s.config.group = k.group;
        s.config.dependencies = k.dependencies;
        s.config.description = k.description;
        // Agrees with the table, where Browser is running and lists LanmanServer among its
        // dependencies.
        if (s.name == L"LanmanServer") s.refusals["stop"] = ERROR_DEPENDENT_SERVICES_RUNNING;
        if (s.name == L"EventLog") s.refusals["pause"] = ERROR_INVALID_SERVICE_CONTROL;
        if (s.name == L"Spooler") {
            s.stopPendingQueries = 5;
            // Windows counts the reset period in seconds, so 86400 is one day.
            s.config.resetPeriod = 86400;
            // Delays are in milliseconds, so 60000 is one minute. The entries go by failure:
            // restart after the first and the second, do nothing after the third.
            s.config.actions = {{SC_ACTION_RESTART, 60000}, {SC_ACTION_RESTART, 60000}, {SC_ACTION_NONE, 0}};
        }
        if (s.name == L"Schedule") {
            s.config.resetPeriod = 0;
            s.config.actions = {{SC_ACTION_RUN_COMMAND, 120000}};
            // The program's path contains a space, so the quotes are needed to tell where it ends
            // and where the parameters, /service Schedule, begin.
            s.config.command = L"\"C:\\Program Files\\Admin\\notify.exe\" /service Schedule";
        }
        // Only administrators may change the event log's settings.
        if (s.name == L"EventLog") s.grantedAccess = SERVICE_ALL_ACCESS & ~SERVICE_CHANGE_CONFIG;
        // The list receives a copy, so every special setting has to be made before this line.
        c.services.push_back(s);
    }
    for (int i = 0; i < extra; ++i) {
        sim::Service s;
        s.name = L"AppSvc" + std::to_wstring(i + 1);
        s.display = L"Line-of-business service " + std::to_wstring(i + 1);
        // The first of every three is stopped: AppSvc1 and AppSvc4 are, AppSvc2 and AppSvc3 run.
        // The start type below uses the same condition, so the stopped ones are the ones started
        // by hand.
        s.state = i % 3 == 0 ? SERVICE_STOPPED : SERVICE_RUNNING;
        s.config.start = i % 3 == 0 ? SERVICE_DEMAND_START : SERVICE_AUTO_START;
        s.config.path = L"D:\\Apps\\Service" + std::to_wstring(i + 1) + L"\\appsvc.exe -service";
        // AddUsers grants the right to log on as a service to this same account name; change both
        // together.
        s.config.account = L"SALES\\svc-apps";
        s.config.dependencies = {L"RpcSs", L"LanmanWorkstation"};
        s.config.description = L"Runs line-of-business application " + std::to_wstring(i + 1) + L" for the sales department.";
        c.services.push_back(s);
    }
}

// Appends the fixed names with growing ids, then the numbered workers.
void AddProcesses(sim::Computer& c, int extra) {
    static const char* const kNames[] = {"Idle", "System", "smss", "csrss", "winlogon", "services", "lsass",
                                         "spoolss", "RpcSs", "explorer", "NOTEPAD", "WINWORD", "EXCEL", "_Total"};
    int id = 0;
    for (const char* name : kNames) {
        std::string n = name;
        c.processes.push_back({std::u16string(n.begin(), n.end()), id});
        // Gives 0, 2, 23, 86, 275 and so on; without the case for 0, System would get 17. Ids
        // roughly triple with each name and reach 5580122 for _Total. The step also runs after the
        // last name, so kNames can grow to 18 names before it overflows an int.
        id = id == 0 ? 2 : id * 3 + 17;
    }
    for (int i = 0; i < extra; ++i) {
        std::string n = "worker" + std::to_string(i + 1);
        // Ids go up in fours from 4000. With 120 workers the last is 4476, which still lies
        // between lsass at 2543 and spoolss at 7646.
        c.processes.push_back({std::u16string(n.begin(), n.end()), 4000 + 4 * i});
    }
}

void AddShares(sim::Computer& c, int extra) {
    // Lets the shares below be written as narrow literals. An empty path is passed on as it is,
    // for shares with no folder behind them.
    auto add = [&](const std::string& name, DWORD type, const std::string& remark, const std::string& path, DWORD max) {
        sim::Share s;
        s.name = W(name);
        s.type = type;
        s.remark = W(remark);
        s.path = W(path);
        s.maxUses = max;
        c.shares.push_back(s);
    };
    // STYPE_DISKTREE is 0, so STYPE_SPECIAL alone already means an administrative disk share. Code
    // that looks at the kind of share has to mask the special bit off first.
    add("ADMIN$", STYPE_SPECIAL, "Remote Admin", "C:\\WINNT", SHI_USES_UNLIMITED);
    add("C$", STYPE_SPECIAL, "Default share", "C:\\", SHI_USES_UNLIMITED);
    add("IPC$", STYPE_SPECIAL | STYPE_IPC, "Remote IPC", "", SHI_USES_UNLIMITED);
    // The name ends in $ but the special bit is not set, so a check of the name and a check of the
    // type give different answers for this share.
    add("print$", STYPE_DISKTREE, "Printer Drivers", "C:\\WINNT\\system32\\spool\\drivers", SHI_USES_UNLIMITED);
    add("public", STYPE_DISKTREE, "Files for everyone", "C:\\PUBLIC", SHI_USES_UNLIMITED);
    add("projects", STYPE_DISKTREE, "Project documents", "D:\\PROJECTS", 10);
    add("laser", STYPE_PRINTQ, "LaserJet on the second floor", "", SHI_USES_UNLIMITED);
    add("COM1", STYPE_DEVICE, "Modem", "", 1);
    for (int i = 0; i < extra; ++i) {
        add("dept" + std::to_string(i + 1), STYPE_DISKTREE, "Department folder " + std::to_string(i + 1),
            "D:\\DEPT\\" + std::to_string(i + 1), 25);
    }
    // Each entry is share, user, computer. One user appears in two spellings and from two
    // computers, and the last connection has no user at all. Windows ignores case in account
    // names, so the two spellings mean one account.
    c.connections = {{L"public", L"operator", L"station7"}, {L"public", L"JSmith", L"Station9"},
                     {L"public", L"jsmith", L"laptop12"}, {L"projects", L"", L"kiosk"}};
    // The paths lie under the folders AddShares gives public and projects. Permissions are bits
    // that may be combined, as in the second entry, and the last has the create bit without read
    // or write.
    c.files = {{101, L"C:\\PUBLIC\\REPORT.DOC", L"jsmith", L"STATION9", PERM_FILE_READ},
               {102, L"C:\\PUBLIC\\BUDGET.XLS", L"jsmith", L"STATION9", PERM_FILE_READ | PERM_FILE_WRITE},
               {103, L"C:\\PUBLIC\\NOTES.TXT", L"operator", L"STATION7", PERM_FILE_READ},
               {104, L"D:\\PROJECTS\\PLAN.MPP", L"jsmith", L"STATION9", PERM_FILE_CREATE}};
}

// groups is the number of extra users, and also the number of extra global groups, each holding
// one of those users.
void AddUsers(sim::Computer& c, int groups) {
    // The first and the last entry are the same user, so the list can hold duplicates, as Windows
    // does when it reports one entry per logon.
    c.loggedOn = {{L"SALES", L"jsmith"}, {L"SALES", L"operator"}, {L"SALES", L"jsmith"}};
    const DWORD normal = UF_SCRIPT | UF_NORMAL_ACCOUNT;
    // The closing products are days in seconds: 90 * 86400 is 7776000. Entries that stop earlier,
    // such as Guest, leave the remaining fields at their defaults.
    c.users = {{L"Administrator", L"", L"Built-in account for administering the computer/domain",
                normal | UF_DONT_EXPIRE_PASSWD, true, true, 1700000000, 90 * 86400},
               {L"Guest", L"", L"Built-in account for guest access to the computer/domain",
                normal | UF_ACCOUNTDISABLE | UF_PASSWD_CANT_CHANGE | UF_DONT_EXPIRE_PASSWD, true},
               {L"jsmith", L"John Smith", L"Sales engineer", normal, false, true, 1703000000, 12 * 86400},
               {L"operator", L"Night Operator", L"Runs the backups", normal | UF_LOCKOUT, false, true, 1702000000,
                40 * 86400},
               {L"backup", L"Backup Service", L"Account of the backup software", normal | UF_PASSWD_CANT_CHANGE, false,
                true, 0, 200 * 86400}};
    // Must follow the assignment above, which replaces the whole list.
    for (int i = 0; i < groups; ++i) c.users.push_back({L"member" + std::to_wstring(i + 1), L"Team member", L"", normal});
    // Members are bare account names here, because a global group holds accounts of its own
    // domain. The local groups further down can hold others and so write the domain in front.
    c.globalGroups = {{L"Domain Admins", {{L"Administrator"}, {L"jsmith"}}, L"Designated administrators of the domain", true},
                      {L"Domain Users", {{L"Administrator"}, {L"jsmith"}, {L"operator"}, {L"Guest"}}, L"All domain users", true},
                      {L"None", {{L"backup"}}, L"Ordinary users", true}};
    for (int i = 0; i < groups; ++i) {
        // Team 1 holds member1, Team 2 member2, and so on. The names are built the same way as in
        // the user loop above, and a change to one must be made in the other.
        c.globalGroups.push_back({L"Team " + std::to_wstring(i + 1), {{L"member" + std::to_wstring(i + 1)}}});
    }
    // The machine's own accounts by its account domain (a domain controller's is the domain), the
    // domain's by the domain's.
    const std::wstring own = (c.accountDomain.empty() ? c.name : c.accountDomain) + L"\\";
    // A member without a type has the default one; groups are marked as such. Two members stand
    // for accounts that no longer resolve: one deleted but still named, one unknown with an empty
    // name.
    c.localGroups = {{L"Administrators", {{own + L"Administrator"}, {L"SALES\\Domain Admins", SidTypeGroup}},
                      L"Members can fully administer the computer/domain", true},
                     {L"Backup Operators", {{own + L"backup"}, {L"SALES\\oldadmin", SidTypeDeletedAccount}},
                      L"Members can bypass file security to back up files", true},
                     {L"Guests", {{own + L"Guest"}, {L"", SidTypeUnknown}}, L"Users granted guest access", true},
                     {L"Users", {{L"SALES\\Domain Users", SidTypeGroup}, {own + L"operator"}}, L"Ordinary users", true}};
    // Rights are listed by account or group, and one person may hold the same right twice:
    // Administrator has SeBackupPrivilege directly and again through the Administrators group.
    c.rights = {{own + L"Administrator", {L"SeNetworkLogonRight", L"SeBackupPrivilege", L"SeShutdownPrivilege"}},
                {L"BUILTIN\\Administrators", {L"SeNetworkLogonRight", L"SeBackupPrivilege", L"SeRestorePrivilege",
                                              L"SeRemoteShutdownPrivilege", L"SeShutdownPrivilege"}},
                {L"BUILTIN\\Backup Operators", {L"SeBackupPrivilege", L"SeRestorePrivilege"}},
                {L"SALES\\Domain Users", {L"SeNetworkLogonRight", L"SeInteractiveLogonRight"}},
                {own + L"backup", {L"SeBatchLogonRight", L"SeServiceLogonRight"}},
                // The account the line-of-business services run as.
                {L"SALES\\svc-apps", {L"SeServiceLogonRight"}}};
    c.audit.on = true;
    c.audit.options = {3, 2, 0, 0, 0, 1, 3, 0, 2};
    c.policy.minLength = 6;
    c.policy.history = 5;
    c.policy.lockoutThreshold = 5;
}

// size scales the contents and lastByte ends both addresses. Drives and addresses are assigned,
// not appended, so a caller that wants to add an address must do it afterwards.
void Populate(sim::Computer& c, DWORD type, int size, unsigned char lastByte) {
    c.type = type;
    // The domain controllers keep the accounts of the domain SALES.
    if (type & (SV_TYPE_DOMAIN_CTRL | SV_TYPE_DOMAIN_BAKCTRL)) c.accountDomain = L"SALES";
    c.drives = {L"A:", L"C:", L"D:", L"E:"};
    c.addresses = {{192, 168, 10, lastByte}, {10, 0, 0, lastByte}};
    AddServices(c, size);
    AddProcesses(c, size);
    AddShares(c, size);
    // Integer division: a size of 120 gives 30 teams, 5 gives one and 2 gives none.
    AddUsers(c, size / 4);
}

// Names that today's machines carry beside their look-alikes: a full-width letter, a letter
// outside the code page, names in other scripts. Each pair is two objects, and every command
// must reach the one chosen. TWINS is in the tree; lager.straße.example, a DNS name with "ß",
// answers Connect to Computer.
void AddTwins(sim::Computer& c) {
    // Assigns every list it fills, replacing what was there, and leaves the addresses to the
    // caller.
    c.type = SV_TYPE_NT | SV_TYPE_SERVER_NT | SV_TYPE_SERVER;
    c.major = 10;
    c.drives = {L"C:", L"D:"};
    const std::wstring own = c.name + L"\\";
    c.shares = {{L"public", STYPE_DISKTREE, L"Files for everyone", L"C:\\PUBLIC"},
                {L"\uFF30ublic", STYPE_DISKTREE, L"Full-width \u201CP\u201D: another share", L"C:\\PUBLIC2"},
                {L"\u5171\u4EAB", STYPE_DISKTREE, L"\u5171\u4EAB\u6587\u4EF6\u5939", L"D:\\\u5171\u4EAB"},
                {L"\u0395\u03BB\u03BB\u03AC\u03B4\u03B1", STYPE_DISKTREE, L"\u0391\u03B8\u03AE\u03BD\u03B1", L"D:\\GR"},
                {L"ADMIN$", STYPE_SPECIAL, L"Remote Admin", L"C:\\Windows"}};
    // Each connection pairs a share with the user of the same spelling, plain with plain and
    // full-width with full-width, so a mixed-up name shows as a wrong pair.
    c.connections = {{L"public", L"bob", L"station7"}, {L"\uFF30ublic", L"\uFF42ob", L"station9"}};
    c.files = {{201, L"C:\\PUBLIC\\bob.txt", L"bob", L"STATION7", PERM_FILE_READ},
               {202, L"C:\\PUBLIC2\\\uFF42ob.txt", L"\uFF42ob", L"STATION9", PERM_FILE_READ | PERM_FILE_WRITE}};
    const DWORD normal = UF_SCRIPT | UF_NORMAL_ACCOUNT;
    // U+FF42 is a full-width b and U+0141 an L with a stroke. Both fall back to the plain letter
    // in a best-fit conversion, which would make two accounts one.
    c.users = {{L"Administrator", L"", L"Built-in account for administering the computer", normal, true, true},
               {L"bob", L"Bob Baker", L"Sales", normal, false, true},
               {L"\uFF42ob", L"Bob (full-width b)", L"Another account", normal, false, true},
               {L"Lukasz", L"Lukasz Nowak", L"Warehouse", normal, false, true},
               {L"\u0141ukasz", L"\u0141ukasz Kowalski", L"Accounts", normal, false, true}};
    c.globalGroups = {{L"None", {{L"bob"}, {L"\uFF42ob"}, {L"Lukasz"}, {L"\u0141ukasz"}}, L"Ordinary users", true}};
    // The two accounts of a pair never share a local group here: Users has the plain b and the
    // stroked L, the Greek group the other two. A lookup that confuses them shows the wrong
    // membership.
    c.localGroups = {{L"Administrators", {{own + L"Administrator"}, {own + L"\u0141ukasz"}}, L"Administrators", true},
                     {L"\u0395\u03BB\u03BB\u03AC\u03B4\u03B1", {{own + L"Lukasz"}, {own + L"\uFF42ob"}}, L"\u0391\u03B8\u03AE\u03BD\u03B1"},
                     {L"Users", {{own + L"bob"}, {own + L"\u0141ukasz"}}, L"Ordinary users", true}};
    // Builds the path from the service name, so look-alikes differ in their path as well.
    auto service = [](const std::wstring& name, const std::wstring& display, DWORD state, const std::wstring& description) {
        sim::Service s;
        s.name = name;
        s.display = display;
        s.state = state;
        s.config.start = SERVICE_DEMAND_START;
        s.config.path = L"C:\\Programs\\" + name + L"\\service.exe";
        s.config.description = description;
        return s;
    };
    // In both look-alike pairs one service runs and the other is stopped, so a start or stop that
    // reaches the wrong one is visible in the states.
    c.services = {service(L"Dienst-\u00DCberwachung", L"Dienst-\u00DCberwachung", SERVICE_RUNNING, L"\u00DCberwacht die Dienste."),
                  service(L"Dienst-Uberwachung", L"Dienst-Uberwachung (ASCII)", SERVICE_STOPPED, L"Its look-alike without the umlaut."),
                  service(L"\u670D\u52A1", L"\u670D\u52A1 (\u4E2D\u6587)", SERVICE_RUNNING, L"\u4E00\u4E2A\u670D\u52A1"),
                  service(L"Spooler", L"Print Spooler", SERVICE_RUNNING, L"Keeps the print jobs."),
                  service(L"\uFF33pooler", L"Full-width Spooler", SERVICE_STOPPED, L"Its look-alike.")};
    // The two explorers differ by id as well as by the full-width first letter, U+FF45.
    c.processes = {{u"System", 4}, {u"explorer", 1204}, {u"\u670D\u52A1", 2210}, {u"\uFF45xplorer", 2212}};
}

void AddLookAlikes(sim::Network& net) {
    sim::Computer& twins = net.AddComputer(L"TWINS");
    twins.addresses = {{192, 168, 10, 70}};
    AddTwins(twins);
    sim::Computer& lager = net.AddComputer(L"lager.stra\u00DFe.example");
    lager.addresses = {{192, 168, 10, 71}};
    AddTwins(lager);
}

}  // namespace

// Each reference that AddComputer returns is finished with before the next computer is added, so
// nothing here depends on it staying valid after that.
void BuildLabNetwork(sim::Network& net) {
    net.interactive = true;
    net.hasShareLibrary = true;
    // Captures nothing, so it can outlive this call; it passes the owner window and the machine
    // name straight on.
    net.onShareManage = [](HWND owner, LPCWSTR machine) { shares::OwnShareManage(owner, machine); };

    Populate(net.Local(), SV_TYPE_NT | SV_TYPE_WORKSTATION, 10, 5);
    // The largest computer: 137 services, 134 processes and 128 shares, counting the fixed ones,
    // and 30 teams.
    Populate(net.AddComputer("SERVER1"), SV_TYPE_NT | SV_TYPE_SERVER_NT | SV_TYPE_SERVER, 120, 20);
    // The domain controller bit makes Populate set the account domain to SALES, as it does for
    // BDC02.
    Populate(net.AddComputer("PDC01"), SV_TYPE_NT | SV_TYPE_DOMAIN_CTRL | SV_TYPE_SERVER, 40, 2);
    Populate(net.AddComputer("BDC02"), SV_TYPE_NT | SV_TYPE_DOMAIN_BAKCTRL | SV_TYPE_SERVER, 20, 3);
    // Only Windows Vista and later know the delayed automatic start: the lab's workstation is
    // one. BDC02 and STATION7 keep no service descriptions or recovery actions (Windows NT 4).
    for (const char* nt4 : {"SERVER1", "PDC01", "BDC02"}) net.Find(nt4)->hasDelayedStart = false;
    net.Find("BDC02")->hasConfig2 = false;
    sim::Computer& win98 = net.AddComputer("STATION9");
    Populate(win98, SV_TYPE_WINDOWS | SV_TYPE_WORKSTATION, 2, 49);
    win98.major = 4;
    win98.minor = 10;
    win98.hasConfig2 = false;
    win98.hasDelayedStart = false;
    Populate(net.AddComputer("STATION7"), SV_TYPE_NT | SV_TYPE_WORKSTATION, 5, 47);
    net.Find("STATION7")->hasConfig2 = false;
    net.Find("STATION7")->hasDelayedStart = false;
    // Not populated, yet listed under WORKGROUP below, so it can be chosen in the tree but not
    // reached.
    net.AddComputer("OFFLINE3").reachable = false;
    // A client whose Remote Registry is stopped, as client Windows ships: its registry cannot be
    // connected, its management service lists its processes.
    sim::Computer& noRegistry = net.AddComputer("NOREGSRV");
    Populate(noRegistry, SV_TYPE_NT | SV_TYPE_WORKSTATION, 5, 62);
    noRegistry.major = 10;
    noRegistry.remoteRegistry = false;
    // Computers that network browsing does not list, for Connect to Computer: one answers (by
    // its name or by one of its addresses, an IPv6 one among them), one refuses file sharing,
    // one never answers.
    sim::Computer& files = net.AddComputer("FILESRV2");
    Populate(files, SV_TYPE_NT | SV_TYPE_SERVER_NT | SV_TYPE_SERVER, 30, 60);
    // Sixteen bytes make an IPv6 address, four an IPv4 one. It comes after Populate, whose
    // assignment would discard it.
    files.addresses.push_back({0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x60});
    sim::Computer& printer = net.AddComputer("PRINTSRV");
    printer.addresses = {{192, 168, 10, 61}};
    // No port is listed at all, unlike BRANCH5 below, whose two file-sharing ports are listed as
    // silent.
    printer.ports = {};
    sim::Computer& branch = net.AddComputer("BRANCH5");
    branch.addresses = {{10, 5, 0, 1}};
    // 445 carries file sharing directly over TCP, 139 over NetBIOS. A silent port sends back no
    // refusal, so a caller learns nothing until its own timeout ends.
    branch.ports = {{445, sim::PortAnswer::kSilent}, {139, sim::PortAnswer::kSilent}};

    // A workgroup server that knows none of the caller's accounts: it refuses every call with
    // access denied until Connect As gives it its own administrator.
    sim::Computer& workgroup = net.AddComputer("WKSRV");
    Populate(workgroup, SV_TYPE_NT | SV_TYPE_SERVER_NT | SV_TYPE_SERVER, 12, 62);
    // Set after Populate, when AddUsers has already put the computer's name before the accounts.
    // Both are WKSRV, so the names still agree.
    workgroup.accountDomain = L"WKSRV";
    workgroup.refusesCaller = true;
    // The account is written with the account domain set above and matches the Administrator that
    // AddUsers creates.
    workgroup.logons = {{L"WKSRV\\Administrator", L"Lab-Passw0rd"}};

    AddLookAlikes(net);

    // Three levels: provider, domain, computer names. STATION7 stands under two providers but is
    // one computer. EMPTYDOMAIN and the last provider have nothing beneath them, so code that
    // opens a node must accept an empty list.
    net.providers = {
        {L"Microsoft Windows Network",
         {{L"SALES", {net.localName, L"SERVER1", L"PDC01", L"BDC02", L"STATION7", L"STATION9", L"TWINS"}},
          {L"WORKGROUP", {L"OFFLINE3", L"WKSRV", L"NOREGSRV"}},
          {L"EMPTYDOMAIN", {}}}},
        {L"NetWare Network", {{L"WAREHOUSE", {L"STATION7"}}}},
        {L"Web Client Network", {}},
    };
}

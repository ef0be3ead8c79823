#include "lab/lab_network.h"

#include "shares/share_manage.h"

#include <string>
#include <vector>

namespace {

std::wstring W(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// What the manager of a Windows NT server of the lab keeps about its own services.
struct KnownService {
    const char* name;
    const char* display;
    DWORD state;
    DWORD start;
    const char* path;
    const char* account;
    const char* group;
    std::vector<std::string> dependencies;  // "+" marks a load-order group
    const char* description;
};

const std::vector<KnownService>& KnownServices() {
    static const std::vector<KnownService> kKnown = {
        {"Alerter", "Alerter", SERVICE_RUNNING, SERVICE_AUTO_START, "%SystemRoot%\\System32\\services.exe",
         "LocalSystem", "", {"LanmanWorkstation"}, "Notifies selected users and computers of administrative alerts."},
        {"Browser", "Computer Browser", SERVICE_RUNNING, SERVICE_AUTO_START, "%SystemRoot%\\System32\\services.exe",
         "LocalSystem", "", {"LanmanWorkstation", "LanmanServer"},
         "Maintains an up-to-date list of computers on the network and supplies it to programs that ask."},
        {"ClipSrv", "ClipBook Server", SERVICE_STOPPED, SERVICE_DEMAND_START, "%SystemRoot%\\system32\\clipsrv.exe",
         "LocalSystem", "", {"NetDDE"}, "Lets remote ClipBook viewers see the pages of this computer's ClipBook."},
        {"DHCP", "DHCP Client", SERVICE_RUNNING, SERVICE_AUTO_START, "%SystemRoot%\\System32\\services.exe",
         "LocalSystem", "TDI", {"Tcpip", "Afd", "+NetBIOSGroup"}, "Obtains network addresses and names for this computer."},
        {"EventLog", "EventLog", SERVICE_RUNNING, SERVICE_AUTO_START, "%SystemRoot%\\system32\\services.exe",
         "LocalSystem", "Event log", {}, "Records the events that programs and the system report."},
        {"LanmanServer", "Server", SERVICE_RUNNING, SERVICE_AUTO_START, "%SystemRoot%\\System32\\services.exe",
         "LocalSystem", "", {}, "Shares this computer's files, printers and named pipes over the network."},
        {"LanmanWorkstation", "Workstation", SERVICE_RUNNING, SERVICE_AUTO_START,
         "%SystemRoot%\\System32\\services.exe", "LocalSystem", "NetworkProvider", {},
         "Creates and keeps client connections to network servers."},
        {"Messenger", "Messenger", SERVICE_PAUSED, SERVICE_AUTO_START, "%SystemRoot%\\System32\\services.exe",
         "LocalSystem", "", {"LanmanWorkstation", "NetBIOS"}, "Sends and receives the messages of the net send command."},
        {"NetDDE", "Network DDE", SERVICE_STOPPED, SERVICE_DEMAND_START, "%SystemRoot%\\system32\\netdde.exe",
         "LocalSystem", "NetDDEGroup", {"NetDDEDSDM"}, "Carries dynamic data exchange between programs on the network."},
        {"Netlogon", "Net Logon", SERVICE_STOPPED, SERVICE_DEMAND_START, "%SystemRoot%\\System32\\lsass.exe",
         "LocalSystem", "RemoteValidation", {"LanmanWorkstation"}, "Authenticates the users and services of the domain."},
        {"PlugPlay", "Plug and Play", SERVICE_RUNNING, SERVICE_AUTO_START, "%SystemRoot%\\system32\\services.exe",
         "LocalSystem", "PlugPlay", {}, "Recognises hardware as it is added or removed."},
        {"RemoteAccess", "Remote Access Service", SERVICE_START_PENDING, SERVICE_DEMAND_START,
         "%SystemRoot%\\system32\\rasman.exe", "LocalSystem", "", {"RasMan", "+NetBIOSGroup"},
         "Lets remote users dial in to this computer."},
        {"RpcSs", "Remote Procedure Call (RPC) Service", SERVICE_RUNNING, SERVICE_AUTO_START,
         "%SystemRoot%\\system32\\RpcSs.exe", "LocalSystem", "", {}, "The endpoint mapper and other RPC services."},
        {"Schedule", "Task Scheduler", SERVICE_STOPPED, SERVICE_DEMAND_START, "%SystemRoot%\\System32\\AtSvc.Exe",
         "LocalSystem", "", {}, "Runs programs at the times the at command gives."},
        {"Spooler", "Print Spooler", SERVICE_RUNNING, SERVICE_AUTO_START, "%SystemRoot%\\system32\\spoolss.exe",
         "LocalSystem", "SpoolerGroup", {"RpcSs"}, "Keeps the print jobs of this computer until the printers take them."},
        {"TapiSrv", "Telephony Service", SERVICE_STOPPED, SERVICE_DEMAND_START, "%SystemRoot%\\System32\\tapisrv.exe",
         "LocalSystem", "", {}, "Telephony support for programs that dial."},
        {"UPS", "Uninterruptible Power Supply", SERVICE_STOPPED, SERVICE_DISABLED, "%SystemRoot%\\System32\\ups.exe",
         "LocalSystem", "", {}, "Shuts the computer down in order when the power fails."},
    };
    return kKnown;
}

void AddServices(sim::Computer& c, int extra) {
    for (const KnownService& k : KnownServices()) {
        sim::Service s;
        s.name = k.name;
        s.display = k.display;
        s.state = k.state;
        s.config.type = s.name == "Spooler" ? SERVICE_WIN32_OWN_PROCESS | SERVICE_INTERACTIVE_PROCESS
                        : std::string(k.path).find("services.exe") != std::string::npos ? SERVICE_WIN32_SHARE_PROCESS
                                                                                         : SERVICE_WIN32_OWN_PROCESS;
        s.config.start = k.start;
        s.config.path = k.path;
        s.config.account = k.account;
        s.config.group = k.group;
        s.config.dependencies = k.dependencies;
        s.config.description = k.description;
        if (s.name == "LanmanServer") s.refusals["stop"] = ERROR_DEPENDENT_SERVICES_RUNNING;
        if (s.name == "EventLog") s.refusals["pause"] = ERROR_INVALID_SERVICE_CONTROL;
        if (s.name == "Spooler") {
            s.stopPendingQueries = 5;
            s.config.resetPeriod = 86400;
            s.config.actions = {{SC_ACTION_RESTART, 60000}, {SC_ACTION_RESTART, 60000}, {SC_ACTION_NONE, 0}};
        }
        if (s.name == "Schedule") {
            s.config.resetPeriod = 0;
            s.config.actions = {{SC_ACTION_RUN_COMMAND, 120000}};
            s.config.command = "\"C:\\Program Files\\Admin\\notify.exe\" /service Schedule";
        }
        // Only administrators may change the event log's settings.
        if (s.name == "EventLog") s.deniedAccess = SERVICE_CHANGE_CONFIG;
        c.services.push_back(s);
    }
    for (int i = 0; i < extra; ++i) {
        sim::Service s;
        s.name = "AppSvc" + std::to_string(i + 1);
        s.display = "Line-of-business service " + std::to_string(i + 1);
        s.state = i % 3 == 0 ? SERVICE_STOPPED : SERVICE_RUNNING;
        s.config.start = i % 3 == 0 ? SERVICE_DEMAND_START : SERVICE_AUTO_START;
        s.config.path = "D:\\Apps\\Service" + std::to_string(i + 1) + "\\appsvc.exe -service";
        s.config.account = "SALES\\svc-apps";
        s.config.dependencies = {"RpcSs", "LanmanWorkstation"};
        s.config.description = "Runs line-of-business application " + std::to_string(i + 1) + " for the sales department.";
        c.services.push_back(s);
    }
}

void AddProcesses(sim::Computer& c, int extra) {
    static const char* const kNames[] = {"Idle", "System", "smss", "csrss", "winlogon", "services", "lsass",
                                         "spoolss", "RpcSs", "explorer", "NOTEPAD", "WINWORD", "EXCEL", "_Total"};
    int id = 0;
    for (const char* name : kNames) {
        std::string n = name;
        c.processes.push_back({std::u16string(n.begin(), n.end()), id});
        id = id == 0 ? 2 : id * 3 + 17;
    }
    for (int i = 0; i < extra; ++i) {
        std::string n = "worker" + std::to_string(i + 1);
        c.processes.push_back({std::u16string(n.begin(), n.end()), 4000 + 4 * i});
    }
}

void AddShares(sim::Computer& c, int extra) {
    auto add = [&](const std::string& name, DWORD type, const std::string& remark, const std::string& path, DWORD max) {
        sim::Share s;
        s.name = W(name);
        s.type = type;
        s.remark = W(remark);
        s.path = W(path);
        s.maxUses = max;
        c.shares.push_back(s);
    };
    add("ADMIN$", STYPE_SPECIAL, "Remote Admin", "C:\\WINNT", SHI_USES_UNLIMITED);
    add("C$", STYPE_SPECIAL, "Default share", "C:\\", SHI_USES_UNLIMITED);
    add("IPC$", STYPE_SPECIAL | STYPE_IPC, "Remote IPC", "", SHI_USES_UNLIMITED);
    add("print$", STYPE_DISKTREE, "Printer Drivers", "C:\\WINNT\\system32\\spool\\drivers", SHI_USES_UNLIMITED);
    add("public", STYPE_DISKTREE, "Files for everyone", "C:\\PUBLIC", SHI_USES_UNLIMITED);
    add("projects", STYPE_DISKTREE, "Project documents", "D:\\PROJECTS", 10);
    add("laser", STYPE_PRINTQ, "LaserJet on the second floor", "", SHI_USES_UNLIMITED);
    add("COM1", STYPE_DEVICE, "Modem", "", 1);
    for (int i = 0; i < extra; ++i) {
        add("dept" + std::to_string(i + 1), STYPE_DISKTREE, "Department folder " + std::to_string(i + 1),
            "D:\\DEPT\\" + std::to_string(i + 1), 25);
    }
    c.connections = {{L"public", L"operator", L"station7"}, {L"public", L"JSmith", L"Station9"},
                     {L"public", L"jsmith", L"laptop12"}, {L"projects", L"", L"kiosk"}};
    c.files = {{101, L"C:\\PUBLIC\\REPORT.DOC", L"jsmith", L"STATION9", PERM_FILE_READ},
               {102, L"C:\\PUBLIC\\BUDGET.XLS", L"jsmith", L"STATION9", PERM_FILE_READ | PERM_FILE_WRITE},
               {103, L"C:\\PUBLIC\\NOTES.TXT", L"operator", L"STATION7", PERM_FILE_READ},
               {104, L"D:\\PROJECTS\\PLAN.MPP", L"jsmith", L"STATION9", PERM_FILE_CREATE}};
}

void AddUsers(sim::Computer& c, int groups) {
    c.loggedOn = {{L"SALES", L"jsmith"}, {L"SALES", L"operator"}, {L"SALES", L"jsmith"}};
    const DWORD normal = UF_SCRIPT | UF_NORMAL_ACCOUNT;
    c.users = {{L"Administrator", L"", L"Built-in account for administering the computer/domain",
                normal | UF_DONT_EXPIRE_PASSWD, true, true, 1700000000, 90 * 86400},
               {L"Guest", L"", L"Built-in account for guest access to the computer/domain",
                normal | UF_ACCOUNTDISABLE | UF_PASSWD_CANT_CHANGE | UF_DONT_EXPIRE_PASSWD, true},
               {L"jsmith", L"John Smith", L"Sales engineer", normal, false, true, 1703000000, 12 * 86400},
               {L"operator", L"Night Operator", L"Runs the backups", normal | UF_LOCKOUT, false, true, 1702000000,
                40 * 86400},
               {L"backup", L"Backup Service", L"Account of the backup software", normal | UF_PASSWD_CANT_CHANGE, false,
                true, 0, 200 * 86400}};
    for (int i = 0; i < groups; ++i) c.users.push_back({L"member" + std::to_wstring(i + 1), L"Team member", L"", normal});
    c.globalGroups = {{L"Domain Admins", {{L"Administrator"}, {L"jsmith"}}, L"Designated administrators of the domain", true},
                      {L"Domain Users", {{L"Administrator"}, {L"jsmith"}, {L"operator"}, {L"Guest"}}, L"All domain users", true},
                      {L"None", {{L"backup"}}, L"Ordinary users", true}};
    for (int i = 0; i < groups; ++i) {
        c.globalGroups.push_back({L"Team " + std::to_wstring(i + 1), {{L"member" + std::to_wstring(i + 1)}}});
    }
    // The machine's own accounts by its account domain (a domain controller's is the domain), the
    // domain's by the domain's.
    const std::wstring own = W(c.accountDomain.empty() ? c.name : c.accountDomain) + L"\\";
    c.localGroups = {{L"Administrators", {{own + L"Administrator"}, {L"SALES\\Domain Admins", SidTypeGroup}},
                      L"Members can fully administer the computer/domain", true},
                     {L"Backup Operators", {{own + L"backup"}, {L"SALES\\oldadmin", SidTypeDeletedAccount}},
                      L"Members can bypass file security to back up files", true},
                     {L"Guests", {{own + L"Guest"}, {L"", SidTypeUnknown}}, L"Users granted guest access", true},
                     {L"Users", {{L"SALES\\Domain Users", SidTypeGroup}, {own + L"operator"}}, L"Ordinary users", true}};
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

void Populate(sim::Computer& c, DWORD type, int size, unsigned char lastByte) {
    c.type = type;
    // The domain controllers keep the accounts of the domain SALES.
    if (type & (SV_TYPE_DOMAIN_CTRL | SV_TYPE_DOMAIN_BAKCTRL)) c.accountDomain = "SALES";
    c.drives = {L"A:", L"C:", L"D:", L"E:"};
    c.addresses = {{192, 168, 10, lastByte}, {10, 0, 0, lastByte}};
    AddServices(c, size);
    AddProcesses(c, size);
    AddShares(c, size);
    AddUsers(c, size / 4);
}

}  // namespace

void BuildLabNetwork(sim::Network& net) {
    net.interactive = true;
    net.hasShareLibrary = true;
    net.onShareManage = [](HWND owner, LPCWSTR machine) { shares::OwnShareManage(owner, machine); };

    Populate(net.Local(), SV_TYPE_NT | SV_TYPE_WORKSTATION, 10, 5);
    Populate(net.AddComputer("SERVER1"), SV_TYPE_NT | SV_TYPE_SERVER_NT | SV_TYPE_SERVER, 120, 20);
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
    net.AddComputer("OFFLINE3").reachable = false;
    // Computers that network browsing does not list, for Connect to Computer: one answers (by
    // its name or by one of its addresses, an IPv6 one among them), one refuses file sharing,
    // one never answers.
    sim::Computer& files = net.AddComputer("FILESRV2");
    Populate(files, SV_TYPE_NT | SV_TYPE_SERVER_NT | SV_TYPE_SERVER, 30, 60);
    files.addresses.push_back({0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x60});
    sim::Computer& printer = net.AddComputer("PRINTSRV");
    printer.addresses = {{192, 168, 10, 61}};
    printer.ports = {};
    sim::Computer& branch = net.AddComputer("BRANCH5");
    branch.addresses = {{10, 5, 0, 1}};
    branch.ports = {{445, sim::PortAnswer::kSilent}, {139, sim::PortAnswer::kSilent}};

    net.providers = {
        {"Microsoft Windows Network",
         {{"SALES", {net.localName, "SERVER1", "PDC01", "BDC02", "STATION7", "STATION9"}},
          {"WORKGROUP", {"OFFLINE3"}},
          {"EMPTYDOMAIN", {}}}},
        {"NetWare Network", {{"WAREHOUSE", {"STATION7"}}}},
        {"Web Client Network", {}},
    };
}

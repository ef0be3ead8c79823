// The simulated network's processes: opening, ending and starting them on the local
// computer, its process snapshots, and every computer's management service, which ends and
// starts processes there. Every handle and connection is accounted for.
#include "seam/sim/sim_internal.h"

#include <algorithm>
#include <cstring>

namespace sim {
namespace {

// The one namespace OpenManagement accepts; the comparison there ignores case.
constexpr wchar_t kProcessNamespace[] = L"root\\cimv2";
// These two ids are recognised by number in ImageName and EndRefusal, so the name stored in the
// sample plays no part for them.
constexpr int32_t kIdleId = 0;
constexpr int32_t kSystemId = 4;

// The management service's own codes and the results of Win32_Process's methods.
constexpr HRESULT kNotFound = static_cast<HRESULT>(0x80041002);
constexpr HRESULT kInvalidNamespace = static_cast<HRESULT>(0x8004100E);
constexpr HRESULT kInvalidMethod = static_cast<HRESULT>(0x8004102E);
constexpr HRESULT kTransportFailure = static_cast<HRESULT>(0x80041015);
constexpr HRESULT kInvalidQuery = static_cast<HRESULT>(0x80041017);
// Unlike the HRESULTs above, which make the call itself fail, these travel in the ReturnValue
// output while the call returns S_OK.
constexpr uint32_t kMethodAccessDenied = 2;
constexpr uint32_t kMethodPathNotFound = 9;
constexpr uint32_t kMethodUnknownFailure = 8;
constexpr uint32_t kMethodInvalidParameter = 21;

// What a process's image is called in a snapshot and by the management service.
std::wstring ImageName(const perf::ProcessSample& p, bool management) {
    // The process with id 0 has a different name in each source, so code that matches processes by
    // name across the two has to allow for that.
    if (p.id == kIdleId) return management ? L"System Idle Process" : L"[System Process]";
    if (p.id == kSystemId) return L"System";
    // Samples carry the name without an extension, so a sample named notepad is reported as
    // notepad.exe.
    return std::wstring(p.name.begin(), p.name.end()) + L".exe";
}

// The program a command line starts, as the performance data names it: the first word (or
// quoted text), its folder and extension dropped.
std::u16string ProgramName(const std::wstring& commandLine) {
    // For "C:\Tools\my app.exe" /x with the path in quotes, the quoted text is taken, the folder
    // goes, then the extension, leaving my app. An empty or all-blank command line leaves this
    // empty, which CreateProcessW treats as no program.
    std::wstring program;
    size_t start = commandLine.find_first_not_of(L' ');
    if (start != std::wstring::npos && commandLine[start] == L'"') {
        size_t end = commandLine.find(L'"', start + 1);
        // With no closing quote, everything after the opening one counts as the program.
        program = commandLine.substr(start + 1, end == std::wstring::npos ? std::wstring::npos : end - start - 1);
    } else if (start != std::wstring::npos) {
        // When no space follows, find returns npos, and npos - start is still a count beyond the
        // end of the text, so substr takes all that is left.
        program = commandLine.substr(start, commandLine.find(L' ', start) - start);
    }
    size_t slash = program.find_last_of(L"\\/");
    if (slash != std::wstring::npos) program = program.substr(slash + 1);
    size_t dot = program.rfind(L'.');
    // A dot in first place is kept, so a name such as .tool does not shrink to nothing.
    if (dot != std::wstring::npos && dot > 0) program.resize(dot);
    return std::u16string(program.begin(), program.end());
}

// Returns a pointer into the computer's vector, or null when no process has the id. Start and
// EndProcess change that vector, so don't keep the pointer across a call to either.
perf::ProcessSample* FindProcess(Computer& c, int32_t id) {
    auto it = std::find_if(c.processes.begin(), c.processes.end(), [&](const perf::ProcessSample& p) { return p.id == id; });
    return it == c.processes.end() ? nullptr : &*it;
}

// Why ending the process fails: 0 when it may be ended.
DWORD EndRefusal(const Computer& c, int32_t id) {
    // The two fixed ids are decided before the computer's own table is consulted, so an entry in
    // endRefusals cannot change their answer.
    if (id == kIdleId) return ERROR_INVALID_PARAMETER;
    if (id == kSystemId) return ERROR_ACCESS_DENIED;
    auto it = c.endRefusals.find(id);
    return it == c.endRefusals.end() ? 0 : it->second;
}

// Does nothing when the id is absent. Kernel objects hold the id rather than a pointer to the
// sample, so handles to the process stay in the map and must still be closed.
void EndProcess(Computer& c, int32_t id) {
    c.processes.erase(std::remove_if(c.processes.begin(), c.processes.end(),
                                     [&](const perf::ProcessSample& p) { return p.id == id; }),
                      c.processes.end());
}

// Turns a Win32 error into the number a Win32_Process method reports: ERROR_ACCESS_DENIED, which
// is 5, becomes 2, and an error without its own case becomes 8.
uint32_t MethodResult(DWORD error) {
    switch (error) {
    case ERROR_SUCCESS: return 0;
    case ERROR_ACCESS_DENIED: return kMethodAccessDenied;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return kMethodPathNotFound;
    case ERROR_INVALID_PARAMETER: return kMethodInvalidParameter;
    default: return kMethodUnknownFailure;
    }
}

// The process id of an object path "Win32_Process.Handle=\"N\""; -1 for any other path.
int32_t ProcessIdOf(const std::wstring& path) {
    const std::wstring prefix = L"Win32_Process.Handle=\"";
    // The prefix itself ends in a quote, so the last-character test alone would accept a bare
    // prefix and the length below would wrap around. Requiring two more characters leaves room for
    // a digit and the closing quote.
    if (path.compare(0, prefix.size(), prefix) != 0 || path.size() < prefix.size() + 2 || path.back() != L'"') return -1;
    std::wstring digits = path.substr(prefix.size(), path.size() - prefix.size() - 1);
    // Nine digits at most keeps the value at or below 999999999, which fits int32_t, so stol
    // cannot overflow.
    if (digits.empty() || digits.find_first_not_of(L"0123456789") != std::wstring::npos || digits.size() > 9) return -1;
    return static_cast<int32_t>(std::stol(digits));
}

// Null means the name is not in the list; a listed name with a null value still gives a pointer,
// so callers must check the type held as well. Names are compared with case.
const platform::ManagementValue* FindValue(const platform::NamedValues& values, const std::wstring& name) {
    for (const platform::NamedValue& v : values) {
        if (v.name == name) return &v.value;
    }
    return nullptr;
}

// Each pair begins with a space, as in " CommandLine=notepad.exe", so the text can be appended
// straight after the method name in the log detail.
std::string Describe(const platform::NamedValues& values) {
    std::string text;
    for (const platform::NamedValue& v : values) {
        text += " " + Utf8(v.name) + "=";
        if (const auto* s = std::get_if<std::wstring>(&v.value)) text += Utf8(*s);
        else if (const auto* n = std::get_if<uint32_t>(&v.value)) text += std::to_string(*n);
        else text += "(null)";
    }
    return text;
}

}  // namespace

// One open connection to one computer's service. It is created by OpenManagement, counted in the
// network's m_setManagementConnections while it lives, and destroyed only through Release.
class Network::Management final : public platform::ManagementService {
public:
    Management(Network& net, Computer& computer) : m_rNet(net), m_rComputer(computer) {}

    // Failure comes back in two ways: a failing HRESULT when the call cannot be carried out, or
    // S_OK with a nonzero ReturnValue when the method ran and refused. Callers need to look at
    // both.
    HRESULT ExecMethod(const std::wstring& path, const std::wstring& method, const platform::NamedValues& in,
                       platform::NamedValues& out) override {
        // The caller lists the outputs it wants by name and only those are filled. Clearing them
        // first means a call that fails leaves nulls, not values from an earlier call.
        for (platform::NamedValue& v : out) v.value = std::monostate{};
        if (DWORD e = m_rNet.Enter("ManagementExecMethod",
                                   Utf8(m_rComputer.name) + " " + Utf8(path) + " " + Utf8(method) + Describe(in)))
            return HRESULT_FROM_WIN32(e);
        if (path == L"Win32_Process" && method == L"Create") {
            const platform::ManagementValue* command = FindValue(in, L"CommandLine");
            const std::wstring* text = command ? std::get_if<std::wstring>(command) : nullptr;
            // A command line that is missing, null, not a string or empty gives ReturnValue 21
            // with S_OK.
            if (!text || text->empty()) return Result(out, MethodResult(ERROR_INVALID_PARAMETER));
            // Tested before Start, so a refused start neither adds a process nor uses up an id.
            if (m_rComputer.startRefusal) return Result(out, MethodResult(m_rComputer.startRefusal));
            int32_t id = m_rNet.Start(m_rComputer, *text);
            for (platform::NamedValue& v : out) {
                if (v.name == L"ProcessId") v.value = static_cast<uint32_t>(id);
            }
            return Result(out, 0);
        }
        // The path is judged before the method: a malformed path gives kNotFound whatever the
        // method, while Create on a process's own path gives kInvalidMethod.
        int32_t id = ProcessIdOf(path);
        if (id < 0) return kNotFound;
        if (method != L"Terminate") return kInvalidMethod;
        // Existence comes before refusal, so an id listed in endRefusals whose process is not
        // running is reported as not found.
        if (!FindProcess(m_rComputer, id)) return kNotFound;
        DWORD refusal = EndRefusal(m_rComputer, id);
        // The idle process cannot be opened locally; the service refuses it as the system.
        if (refusal == ERROR_INVALID_PARAMETER) refusal = ERROR_ACCESS_DENIED;
        // With no refusal the process is removed and MethodResult maps the same 0 to a ReturnValue
        // of 0.
        if (!refusal) EndProcess(m_rComputer, id);
        return Result(out, MethodResult(refusal));
    }

    HRESULT GetProperty(const std::wstring& path, const std::wstring& property, platform::ManagementValue& value) override {
        value = std::monostate{};
        if (DWORD e = m_rNet.Enter("ManagementGetProperty", Utf8(m_rComputer.name) + " " + Utf8(path) + " " + Utf8(property)))
            return HRESULT_FROM_WIN32(e);
        int32_t id = ProcessIdOf(path);
        perf::ProcessSample* process = id < 0 ? nullptr : FindProcess(m_rComputer, id);
        // A bad path, a process that is not running and a property other than Name all give the
        // same code, with value left null.
        if (!process || property != L"Name") return kNotFound;
        value = ImageName(*process, true);
        return S_OK;
    }

    // The service answers the program's one query, with the running processes in their order.
    HRESULT ExecQuery(const std::wstring& query, const std::vector<std::wstring>& properties,
                      std::vector<platform::NamedValues>& rows) override {
        rows.clear();
        std::string detail = Utf8(m_rComputer.name) + " " + Utf8(query);
        for (const std::wstring& name : properties) detail += " " + Utf8(name);
        if (DWORD e = m_rNet.Enter("ManagementExecQuery", detail)) return HRESULT_FROM_WIN32(e);
        // The text must match exactly; the query is compared, not parsed.
        if (query != platform::kProcessListQuery) return kInvalidQuery;
        for (const perf::ProcessSample& process : m_rComputer.processes) {
            if (process.name == u"_Total") continue;  // the performance data's sum, no process
            platform::NamedValues row;
            for (const std::wstring& name : properties) {
                platform::ManagementValue value;
                if (name == L"Name") value = ImageName(process, true);
                else if (name == L"ProcessId") value = static_cast<uint32_t>(process.id);
                // A property that is not known here is added with a null value, so every row has
                // the requested columns in the requested order.
                row.push_back({name, value});
            }
            rows.push_back(std::move(row));
        }
        return S_OK;
    }

    void Release() override {
        // The set entry must go first, because m_rNet is a member and cannot be read once the
        // object is deleted. The caller's pointer is invalid afterwards.
        m_rNet.m_setManagementConnections.erase(this);
        delete this;
    }

private:
    // Private, so that a connection cannot be deleted without leaving the set.
    ~Management() override = default;
    // Stores the number only if the caller asked for ReturnValue, and returns S_OK either way.
    static HRESULT Result(platform::NamedValues& out, uint32_t result) {
        for (platform::NamedValue& v : out) {
            if (v.name == L"ReturnValue") v.value = result;
        }
        return S_OK;
    }

    Network& m_rNet;
    // A reference, so each call sees the computer's current processes, including those started or
    // ended since the connection was made. The Computer must stay at the same address while the
    // connection is open.
    Computer& m_rComputer;
};

// The map owns the object and the handle is just its key. The counter moves on with each object,
// so the value of a closed handle is not handed out again here.
HANDLE Network::NewKernelObject(std::unique_ptr<KernelObject> object) {
    HANDLE h = reinterpret_cast<HANDLE>(m_nNextHandle++);
    m_mapKernelObjects[h] = std::move(object);
    return h;
}

// Erasing destroys the object, so closing the same handle a second time returns false.
bool Network::CloseKernelObject(HANDLE handle) { return m_mapKernelObjects.erase(handle) > 0; }

// Appends one line for each handle or connection not yet closed; what the list already holds is
// kept.
void Network::OpenProcessResources(std::vector<std::string>& open) const {
    for (const auto& entry : m_mapKernelObjects) {
        switch (entry.second->kind) {
        case KernelObject::kProcess: open.push_back("process " + std::to_string(entry.second->id)); break;
        case KernelObject::kThread: open.push_back("thread of process " + std::to_string(entry.second->id)); break;
        case KernelObject::kSnapshot: open.push_back("process snapshot"); break;
        }
    }
    for (size_t i = 0; i < m_setManagementConnections.size(); ++i) open.push_back("management connection");
}

// Shared by CreateProcessW and the service's Create. It does not look at startRefusal, so both
// test that first.
int32_t Network::Start(Computer& c, const std::wstring& commandLine) {
    int32_t id = c.nextProcessId;
    // Steps of 4 leave room for the thread id, which CreateProcessW sets to id + 1: process 1000
    // has thread 1001, and the next process is 1004.
    c.nextProcessId += 4;
    c.processes.push_back({ProgramName(commandLine), id});
    return id;
}

HANDLE Network::OpenProcess(DWORD access, BOOL, DWORD processId) {
    if (DWORD e = Enter("OpenProcess", std::to_string(access) + " " + std::to_string(processId))) return (void)e, nullptr;
    Computer& c = Local();
    int32_t id = static_cast<int32_t>(processId);
    DWORD refusal = EndRefusal(c, id);
    // An error from EndRefusal takes precedence. Otherwise the id must be running or be in
    // openableEnded, whose processes have ended but can still be opened.
    if (!refusal && !FindProcess(c, id) && !c.openableEnded.count(id)) refusal = ERROR_INVALID_PARAMETER;
    if (refusal) {
        m_nLastError = refusal;
        return nullptr;
    }
    // The requested access is stored because TerminateProcess checks it later.
    return NewKernelObject(std::make_unique<KernelObject>(KernelObject{KernelObject::kProcess, &c, id, access, {}}));
}

BOOL Network::TerminateProcess(HANDLE process, UINT exitCode) {
    if (DWORD e = Enter("TerminateProcess", std::to_string(exitCode))) return (void)e, FALSE;
    auto it = m_mapKernelObjects.find(process);
    // Thread and snapshot handles share the map with process handles, so the kind has to be
    // checked too.
    if (it == m_mapKernelObjects.end() || it->second->kind != KernelObject::kProcess) {
        m_nLastError = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    KernelObject& object = *it->second;
    // This has to precede the next test, which would deny an id that is no longer among the
    // running processes.
    if (object.computer->openableEnded.count(object.id)) return TRUE;
    // Without the right, or once the process has ended, the system denies it.
    if (!(object.access & PROCESS_TERMINATE) || !FindProcess(*object.computer, object.id)) {
        m_nLastError = ERROR_ACCESS_DENIED;
        return FALSE;
    }
    // Only the process goes; the handle remains open until it is closed.
    EndProcess(*object.computer, object.id);
    return TRUE;
}

BOOL Network::CreateProcessW(LPCWSTR application, LPWSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                             BOOL inherit, DWORD flags, LPVOID environment, LPCWSTR directory, LPSTARTUPINFOW startup,
                             LPPROCESS_INFORMATION info) {
    std::wstring command = commandLine ? commandLine : L"";
    if (DWORD e = Enter("CreateProcessW", (application ? Utf8(application) : "(none)") + "|" + Utf8(command) + "|" +
                                              (directory ? Utf8(directory) : "(none)") + "|" + std::to_string(inherit) + " " +
                                              std::to_string(flags) + (environment ? " environment" : "") +
                                              (startup && startup->cb == sizeof *startup ? "" : " bad-startup")))
        return (void)e, FALSE;
    Computer& c = Local();
    // A command line that names no program fails before startRefusal is considered, so it gives
    // ERROR_FILE_NOT_FOUND even on a computer that refuses starts.
    if (ProgramName(command).empty()) {
        m_nLastError = ERROR_FILE_NOT_FOUND;
        return FALSE;
    }
    if (c.startRefusal) {
        m_nLastError = c.startRefusal;
        return FALSE;
    }
    int32_t id = Start(c, command);
    // The caller receives two handles and must close both; each is listed as open on its own until
    // then.
    info->hProcess = NewKernelObject(
        std::make_unique<KernelObject>(KernelObject{KernelObject::kProcess, &c, id, PROCESS_ALL_ACCESS, {}}));
    info->hThread = NewKernelObject(std::make_unique<KernelObject>(KernelObject{KernelObject::kThread, &c, id, 0, {}}));
    info->dwProcessId = static_cast<DWORD>(id);
    info->dwThreadId = static_cast<DWORD>(id + 1);
    return TRUE;
}

// Copies the process list as it is now, so later starts and ends do not alter what the snapshot
// returns. Failure is INVALID_HANDLE_VALUE, not null as in OpenProcess.
HANDLE Network::CreateToolhelp32Snapshot(DWORD flags, DWORD processId) {
    if (DWORD e = Enter("CreateToolhelp32Snapshot", std::to_string(flags) + " " + std::to_string(processId)))
        return (void)e, INVALID_HANDLE_VALUE;
    Computer& c = Local();
    auto snapshot = std::make_unique<KernelObject>(KernelObject{KernelObject::kSnapshot, &c, 0, 0, {}});
    for (const perf::ProcessSample& p : c.processes) {
        PROCESSENTRY32W entry{};
        entry.dwSize = sizeof entry;
        entry.th32ProcessID = static_cast<DWORD>(p.id);
        std::wstring image = ImageName(p, false);
        // Copies at most one character less than the array holds. The entry starts zeroed, so a
        // longer name is cut short but still terminated.
        std::wcsncpy(entry.szExeFile, image.c_str(), sizeof entry.szExeFile / sizeof entry.szExeFile[0] - 1);
        snapshot->entries.push_back(entry);
    }
    return NewKernelObject(std::move(snapshot));
}

BOOL Network::Process32FirstW(HANDLE snapshot, LPPROCESSENTRY32W entry) {
    // The entry is read for the log before anything is checked, so it must not be null.
    if (DWORD e = Enter("Process32FirstW", std::to_string(entry->dwSize))) return (void)e, FALSE;
    return ReadSnapshot(snapshot, entry, true);
}

BOOL Network::Process32NextW(HANDLE snapshot, LPPROCESSENTRY32W entry) {
    if (DWORD e = Enter("Process32NextW", std::to_string(entry->dwSize))) return (void)e, FALSE;
    return ReadSnapshot(snapshot, entry, false);
}

// The reading position is kept in the snapshot object, not in the caller's entry, so all readers
// of one handle share it.
BOOL Network::ReadSnapshot(HANDLE snapshot, LPPROCESSENTRY32W entry, bool first) {
    auto it = m_mapKernelObjects.find(snapshot);
    // The caller must set dwSize before the call, as with the real function; a smaller size is
    // refused before the entry is written.
    if (it == m_mapKernelObjects.end() || it->second->kind != KernelObject::kSnapshot || entry->dwSize < sizeof *entry) {
        m_nLastError = ERROR_INVALID_PARAMETER;
        return FALSE;
    }
    KernelObject& object = *it->second;
    // Process32FirstW rewinds, so one snapshot can be walked more than once.
    if (first) object.next = 0;
    // An empty snapshot ends here on the first read, with the same error that marks the end of a
    // walk.
    if (object.next >= object.entries.size()) {
        m_nLastError = ERROR_NO_MORE_FILES;
        return FALSE;
    }
    *entry = object.entries[object.next++];
    return TRUE;
}

HRESULT Network::ConnectManagement(LPCWSTR machine, LPCWSTR nameSpace, LPCWSTR user, LPCWSTR password,
                                   platform::ManagementService** service) {
    *service = nullptr;
    // Everything but the password goes into the log.
    std::string detail = Utf8(machine) + " " + Utf8(nameSpace) + (user ? " " + Utf8(user) : std::string());
    if (DWORD e = Enter("ConnectManagement", detail)) return HRESULT_FROM_WIN32(e);
    // The service connects as the account it is given, whatever sessions the caller has.
    if (user && password) {
        // A known, reachable computer is settled inside this block by the given account alone.
        // Otherwise control falls through to Target, and the checks after it choose the error.
        Computer* known = ComputerNamed(ServerName(machine));
        if (known && known->reachable) {
            if (!TakesLogon(*known, user, password)) return platform::kManagementAccessDenied;
            return OpenManagement(*known, nameSpace, service);
        }
    }
    Computer* c = Target(machine);
    // A refusal also leaves c null, so it must be told apart before the null is taken to mean an
    // invalid name or a computer that was not found.
    if (!c && m_bRefused) return platform::kManagementAccessDenied;
    // An unknown computer is not found (a name with ":" is no name at all); a known one whose
    // service is down does not answer.
    if (!c) return m_bInvalidName ? HRESULT_FROM_WIN32(ERROR_INVALID_NAME) : kTransportFailure;
    // Only administrators may reach another computer's management service: DCOM refuses the rest.
    if (!c->callerIsAdministrator && c != Find(localName)) return E_ACCESSDENIED;
    return OpenManagement(*c, nameSpace, service);
}

HRESULT Network::OpenManagement(Computer& c, LPCWSTR nameSpace, platform::ManagementService** service) {
    // Tested before the namespace, so a service that is down gives the same error whichever
    // namespace was asked for.
    if (!c.managementReachable) return HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE);
    if (!nameSpace || !SameNoCase(kProcessNamespace, nameSpace)) return kInvalidNamespace;
    auto* connection = new Management(*this, c);
    // From here the connection counts as open. The caller holds the only pointer it is given and
    // must call Release on it.
    m_setManagementConnections.insert(connection);
    *service = connection;
    return S_OK;
}

}  // namespace sim

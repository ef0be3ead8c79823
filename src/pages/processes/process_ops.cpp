/*
 * Ends or starts a process, picking the route by IsLocalComputer: the Win32 process calls for the
 * local computer, a root\cimv2 connection and Win32_Process for another. Both routes to end a
 * process first look up the name that the id has now and compare it with the name the caller saw,
 * since the system reuses ids. Failures of either route come back as a ProcessOutcome whose code
 * is a Win32 code or an HRESULT. The started process's id is written only on success.
 */
#include "pages/processes/process_ops.h"

#include "seam/handle.h"
#include "framework/strings.h"
#include "pages/processes/process_management.h"
#include "pages/processes/process_snapshot.h"
#include "pages/session_accounts.h"
#include "netapi/machine_name.h"

#include <algorithm>

namespace {


constexpr wchar_t kNamespace[] = L"root\\cimv2";
constexpr wchar_t kProcessClass[] = L"Win32_Process";
constexpr UINT kExitCode = 1;

// The third member, otherName, stays empty: only kOtherProcess carries a name.
ProcessOutcome Failed(DWORD error) { return {ProcessOutcome::kFailed, error, {}}; }
ProcessOutcome Done() { return {}; }

// The code behind a Win32_Process method's result value (0: done).
DWORD MethodError(const platform::ManagementValue& result) {
    // The variant may hold no uint32_t, for instance when the slot was left empty: without a
    // number success cannot be claimed, so the answer is E_FAIL. A result without a case of its
    // own ends there too.
    const uint32_t* value = std::get_if<uint32_t>(&result);
    if (!value) return static_cast<DWORD>(E_FAIL);
    switch (*value) {
    case 0: return ERROR_SUCCESS;
    case 2: return ERROR_ACCESS_DENIED;
    case 3: return ERROR_PRIVILEGE_NOT_HELD;
    case 9: return ERROR_PATH_NOT_FOUND;
    case 21: return ERROR_INVALID_PARAMETER;
    default: return static_cast<DWORD>(E_FAIL);
    }
}

ProcessOutcome Ended() { return {ProcessOutcome::kEnded, 0, {}}; }

// Whether the snapshot's entries list the id, and by which name.
bool Listed(int id, const std::vector<ProcessEntry>& entries, std::wstring* name = nullptr) {
    // Stops at the first entry with the id; `name` is written only when one is found, so a caller
    // must not read it after false.
    auto it = std::find_if(entries.begin(), entries.end(), [&](const ProcessEntry& e) { return e.id == id; });
    if (it == entries.end()) return false;
    if (name) *name = NameOf(*it);
    return true;
}

ProcessOutcome EndLocalProcess(int id, const std::wstring& expectedName) {
    std::vector<ProcessEntry> entries;
    DWORD error = 0;
    // The handle is opened before the snapshot is taken, and with the terminate right alone. In
    // the reverse order the id could pass to a new process between the name check and the end.
    fw::UniqueKernelHandle process(sys().OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(id)));
    if (!process) {
        // The system answers an id without a process as it answers the idle process's, which it
        // never opens: a snapshot tells them apart.
        error = sys().GetLastError();
        // The snapshot gets an error variable of its own, so that a failed snapshot does not
        // replace the code of OpenProcess, which is the one reported.
        DWORD snapshotError = 0;
        // For example, id 4321 that is gone gives ERROR_INVALID_PARAMETER and is missing from the
        // snapshot: kEnded. Id 0 gives the same code but is listed, so it stays a failure, as does
        // a refusal such as ERROR_ACCESS_DENIED.
        if (error == ERROR_INVALID_PARAMETER && TakeProcessSnapshot(entries, snapshotError) && !Listed(id, entries)) {
            return Ended();
        }
        return Failed(error);
    }
    // The open handle keeps the id from going to another process: check the name now.
    if (!TakeProcessSnapshot(entries, error)) return Failed(error);
    std::wstring name;
    // Not listed: it has ended (some systems still open an ended process, and "end" it).
    if (!Listed(id, entries, &name)) return Ended();
    // The name found goes back with the outcome, so that the caller can tell which process has the
    // id now. Nothing has been ended at this point.
    if (!fw::EqualsNoCase(name, expectedName)) return {ProcessOutcome::kOtherProcess, 0, name};
    if (!sys().TerminateProcess(process.get(), kExitCode)) return Failed(sys().GetLastError());
    return Done();
}

ProcessOutcome EndRemoteProcess(const std::wstring& machine, int id, const std::wstring& expectedName) {
    platform::ManagementConnection service;
    HRESULT hr = sessions::ConnectManagement(machine, kNamespace, service.put());
    if (FAILED(hr)) return Failed(ManagementError(hr));
    // The object path of one instance, its key in quotes: id 1234 gives
    // Win32_Process.Handle="1234".
    std::wstring path = std::wstring(kProcessClass) + L".Handle=\"" + std::to_wstring(id) + L"\"";
    platform::ManagementValue name;
    hr = service->GetProperty(path, L"Name", name);
    // No such instance: the process has ended.
    if (hr == platform::kManagementNotFound) return Ended();
    if (FAILED(hr)) return Failed(ManagementError(hr));
    if (const std::wstring* image = std::get_if<std::wstring>(&name)) {
        // The service gives the bare image name; SnapshotProcessName brings it to the form of the
        // listed names, so that both sides of the comparison are built alike.
        std::wstring now = SnapshotProcessName(*image, static_cast<DWORD>(id));
        if (!fw::EqualsNoCase(now, expectedName)) return {ProcessOutcome::kOtherProcess, 0, now};
    }
    // The caller names the results it wants and ExecMethod fills in their values; they are read
    // back by position below, so the order here matters.
    platform::NamedValues results = {{L"ReturnValue", {}}};
    hr = service->ExecMethod(path, L"Terminate", {{L"Reason", uint32_t{kExitCode}}}, results);
    if (hr == platform::kManagementNotFound) return Ended();  // it ended in the meantime
    if (FAILED(hr)) return Failed(ManagementError(hr));
    // A successful `hr` says only that the method was called; whether the process was ended is in
    // ReturnValue, for example 2 for access denied.
    DWORD error = MethodError(results[0].value);
    return error ? Failed(error) : Done();
}

ProcessOutcome StartLocalProcess(const std::wstring& commandLine, const std::wstring& folder, DWORD& id) {
    std::wstring command = commandLine;  // the call may write into it
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // With no application name given, the system takes the program from the command line itself,
    // which is why the dialog quotes a program with spaces first. A null folder lets the new
    // process start in this program's current one.
    if (!sys().CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                              folder.empty() ? nullptr : folder.c_str(), &startup, &info)) {
        return Failed(sys().GetLastError());
    }
    // Neither is needed: closed as these go, the thread's handle first.
    fw::UniqueKernelHandle process(info.hProcess);
    fw::UniqueKernelHandle thread(info.hThread);
    id = info.dwProcessId;
    return Done();
}

ProcessOutcome StartRemoteProcess(const std::wstring& machine, const std::wstring& commandLine,
                                  const std::wstring& folder, DWORD& id) {
    platform::ManagementConnection service;
    HRESULT hr = sessions::ConnectManagement(machine, kNamespace, service.put());
    if (FAILED(hr)) return Failed(ManagementError(hr));
    platform::NamedValues in = {{L"CommandLine", commandLine}};
    // The parameter is left out, not sent empty, when no folder was given.
    if (!folder.empty()) in.push_back({L"CurrentDirectory", folder});
    platform::NamedValues results = {{L"ReturnValue", {}}, {L"ProcessId", {}}};
    hr = service->ExecMethod(kProcessClass, L"Create", in, results);
    if (FAILED(hr)) return Failed(ManagementError(hr));
    // ReturnValue is judged before ProcessId, which has a meaning only when Create succeeded.
    if (DWORD error = MethodError(results[0].value)) return Failed(error);
    const uint32_t* newId = std::get_if<uint32_t>(&results[1].value);
    if (!newId) return Failed(static_cast<DWORD>(E_FAIL));
    id = *newId;
    return Done();
}

}  // namespace

bool IsLocalComputer(const std::wstring& machine) {
    // An empty name stands for the local computer and is settled before the names are compared.
    return machine.empty() || netapi::NamesLocalComputer(machine, netapi::LocalComputerName());
}

std::wstring ComputerDisplayName(const std::wstring& machine) { return netapi::ShownComputerName(machine); }

ProcessOutcome EndProcess(const std::wstring& machine, int id, const std::wstring& expectedName) {
    return IsLocalComputer(machine) ? EndLocalProcess(id, expectedName) : EndRemoteProcess(machine, id, expectedName);
}

ProcessOutcome StartProcess(const std::wstring& machine, const std::wstring& commandLine, const std::wstring& folder,
                            DWORD& id) {
    return IsLocalComputer(machine) ? StartLocalProcess(commandLine, folder, id)
                                    : StartRemoteProcess(machine, commandLine, folder, id);
}

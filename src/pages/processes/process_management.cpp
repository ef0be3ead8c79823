/*
 * Gathers a machine's processes from the first source that gives them. The performance data comes
 * first; when it holds none, the local computer falls back on a snapshot, and a remote one on its
 * management service, which is also asked when the registry cannot be opened. Along the way the
 * reason for each miss is kept, so that the result carries a sentence about its source and, when
 * everything failed, the error that explains it best.
 */
#include "pages/processes/process_management.h"

#include "framework/error_text.h"
#include "framework/strings.h"
#include "framework/unanswered.h"
#include "netapi/machine_name.h"
#include "pages/processes/process_snapshot.h"
#include "pages/session_accounts.h"

namespace {

constexpr wchar_t kNamespace[] = L"root\\cimv2";

std::wstring ErrorText(DWORD code) { return fw::Widen(fw::SystemErrorText(code)); }

}  // namespace

// Turns the named management failures into Win32 codes, so they can be reported like the
// registry's errors. Other values pass through with their bits unchanged.
DWORD ManagementError(HRESULT hr) {
    switch (hr) {
    case platform::kManagementNotFound: return ERROR_NOT_FOUND;
    case platform::kManagementAccessDenied: return ERROR_ACCESS_DENIED;
    case platform::kManagementUnreachable: return RPC_S_SERVER_UNAVAILABLE;
    default: return static_cast<DWORD>(hr);
    }
}

HRESULT ReadManagedProcesses(const std::wstring& machine, std::vector<ProcessEntry>& entries) {
    entries.clear();
    platform::ManagementConnection service;
    HRESULT hr = sessions::ConnectManagement(machine, kNamespace, service.put());
    if (FAILED(hr)) return hr;
    std::vector<platform::NamedValues> rows;
    hr = service->ExecQuery(platform::kProcessListQuery, {L"Name", L"ProcessId"}, rows);
    // The rows are taken over before `hr` is returned, so a query that fails midway can leave
    // entries beside its error. Callers must check the result, not just whether the list is empty.
    for (const platform::NamedValues& row : rows) {
        // A row without both values is no process the page can list or end.
        const std::wstring* name = std::get_if<std::wstring>(&row[0].value);
        // The positions follow the order of the names in the query call: 0 is Name, 1 is
        // ProcessId. std::get_if gives null when the value has another type.
        const uint32_t* id = std::get_if<uint32_t>(&row[1].value);
        if (!name || !id) continue;
        ProcessEntry entry;
        entry.name.assign(name->begin(), name->end());
        entry.id = static_cast<int>(*id);
        entries.push_back(std::move(entry));
    }
    return hr;
}

ProcessList ReadMachineProcesses(const std::wstring& machine) {
    ProcessList list;
    const std::wstring lead = L"Processes of " + netapi::ShownComputerName(machine) + L": ";
    std::wstring unread;  // why the performance data gave none
    // Stays 0 when the registry opened but held no processes, which later lets the service's own
    // error be the one reported.
    DWORD unreadError = 0;
    {
        // The inner block closes the registry roots before the management service is asked.
        RegistryRoots roots(machine);
        if (roots.IsOpen()) {
            list.entries = roots.ReadProcessList();
            if (!list.entries.empty()) {
                list.source = lead + L"from its performance data.";
                return list;
            }
            // Performance data without processes (Wine's has none): the local computer's snapshot.
            if (roots.IsLocal()) {
                // The snapshot is final for the local computer: even an empty one is returned
                // without asking the management service.
                list.entries = ReadProcessSnapshot();
                list.source = lead + L"from the system's process list.";
                return list;
            }
            unread = L"its performance data holds no processes";
        } else {
            unreadError = static_cast<DWORD>(roots.Error());
            unread = L"its performance data could not be read (" + ErrorText(unreadError) + L")";
        }
    }
    HRESULT hr = ReadManagedProcesses(machine, list.entries);
    // On success the registry's failure appears only in the source text, and list.error is not
    // set. On failure a definite registry error, such as access denied, is kept; if IsNoAnswer
    // holds for it, or there was none, the service's error takes its place.
    if (SUCCEEDED(hr)) {
        list.source = lead + L"from its management service (WMI); " + unread + L".";
    } else {
        // A stopped Remote Registry fails as a machine that does not answer would: the service's
        // answer tells which it is.
        list.error = unreadError && !fw::IsNoAnswer(unreadError) ? unreadError : ManagementError(hr);
        list.source = lead + L"none read: " + unread + L", nor its management service (WMI) (" +
                      ErrorText(ManagementError(hr)) + L").";
    }
    return list;
}

/*
 * Walks a toolhelp snapshot of the local computer and turns each process into an entry named as
 * the performance data would name it. TakeProcessSnapshot tells a whole walk from a broken one;
 * ReadProcessSnapshot drops that answer and keeps whatever was read.
 */
#include "pages/processes/process_snapshot.h"

#include "seam/handle.h"

namespace {

// A walk that never ends on a faulty platform stops here.
constexpr int kMostProcesses = 65536;

}  // namespace

std::wstring SnapshotProcessName(const std::wstring& exeFile, DWORD id) {
    if (id == 0) return L"Idle.exe";
    size_t slash = exeFile.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? exeFile : exeFile.substr(slash + 1);
    size_t dot = name.rfind(L'.');
    // Only the last extension goes: "C:\Tools\agent.v2.exe" becomes "agent.v2", then
    // "agent.v2.exe" again. A dot in first place is part of the name, so ".tool" gives
    // ".tool.exe".
    if (dot != std::wstring::npos && dot > 0) name.resize(dot);
    return name.empty() ? L"unknown" : name + L".exe";
}

bool TakeProcessSnapshot(std::vector<ProcessEntry>& entries, DWORD& error) {
    entries.clear();
    fw::UniqueKernelHandle snapshot(sys().CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) {
        error = sys().GetLastError();
        return false;
    }
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = sys().Process32FirstW(snapshot.get(), &entry); more;
         more = sys().Process32NextW(snapshot.get(), &entry)) {
        // Ends the name within its array whatever was written there, since it is read as a
        // terminated string next.
        entry.szExeFile[sizeof entry.szExeFile / sizeof entry.szExeFile[0] - 1] = L'\0';
        std::wstring name = SnapshotProcessName(entry.szExeFile, entry.th32ProcessID);
        entries.push_back({std::u16string(name.begin(), name.end()), static_cast<int>(entry.th32ProcessID)});
        if (entries.size() >= static_cast<size_t>(kMostProcesses)) break;
        entry.dwSize = sizeof entry;
    }
    // The walk's last call also returns FALSE at the normal end, and only ERROR_NO_MORE_FILES
    // marks that end. Stopping at the limit counts as success too, whatever the code is.
    error = sys().GetLastError();
    return entries.size() >= static_cast<size_t>(kMostProcesses) || error == ERROR_NO_MORE_FILES;
}

std::vector<ProcessEntry> ReadProcessSnapshot() {
    std::vector<ProcessEntry> entries;
    DWORD error = 0;
    TakeProcessSnapshot(entries, error);
    return entries;
}

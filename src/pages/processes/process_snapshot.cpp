#include "pages/processes/process_snapshot.h"

namespace {

// A snapshot handle: INVALID_HANDLE_VALUE when there is none.
class Snapshot {
public:
    Snapshot() : m_hSnapshot(sys().CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0)) {}
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    ~Snapshot() {
        if (*this) sys().CloseHandle(m_hSnapshot);
    }
    explicit operator bool() const { return m_hSnapshot != INVALID_HANDLE_VALUE && m_hSnapshot != nullptr; }
    HANDLE get() const { return m_hSnapshot; }

private:
    HANDLE m_hSnapshot;
};

// A walk that never ends on a faulty platform stops here.
constexpr int kMostProcesses = 65536;

}  // namespace

std::string SnapshotProcessName(const std::string& exeFile, DWORD id) {
    if (id == 0) return "Idle.exe";
    size_t slash = exeFile.find_last_of("\\/");
    std::string name = slash == std::string::npos ? exeFile : exeFile.substr(slash + 1);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name.empty() ? "unknown" : name + ".exe";
}

bool TakeProcessSnapshot(std::vector<ProcessEntry>& entries, DWORD& error) {
    entries.clear();
    Snapshot snapshot;
    if (!snapshot) {
        error = sys().GetLastError();
        return false;
    }
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = sys().Process32First(snapshot.get(), &entry); more;
         more = sys().Process32Next(snapshot.get(), &entry)) {
        entry.szExeFile[sizeof entry.szExeFile - 1] = '\0';
        entries.push_back({SnapshotProcessName(entry.szExeFile, entry.th32ProcessID), static_cast<int>(entry.th32ProcessID)});
        if (entries.size() >= static_cast<size_t>(kMostProcesses)) break;
        entry.dwSize = sizeof entry;
    }
    error = sys().GetLastError();
    return entries.size() >= static_cast<size_t>(kMostProcesses) || error == ERROR_NO_MORE_FILES;
}

std::vector<ProcessEntry> ReadProcessSnapshot() {
    std::vector<ProcessEntry> entries;
    DWORD error = 0;
    TakeProcessSnapshot(entries, error);
    return entries;
}

// The simulated network's registry and performance data: connections to a computer's
// registry, its counter-name table, and the performance block built from its processes.
#include "seam/sim/sim_internal.h"

namespace sim {
namespace {

// Answers registry calls from the Computer records and hands out keys as entries of m_mapKeys. A
// connection gives a local-machine or a performance key. Opening the one known subkey, under
// HKEY_LOCAL_MACHINE or a connected local-machine key, gives a counter key. Only counter and
// performance keys hold a value to query. A caller learns the size first or grows its buffer after
// ERROR_MORE_DATA, and m_nPerfQueries carries that exchange from one performance query to the
// next.
constexpr char kPerflibKey[] = "software\\microsoft\\windows nt\\currentversion\\perflib\\009";

}  // namespace

// A block set on the computer wins. Otherwise one is built anew on each call, so changes to the
// processes show, and the reference holds only until the next build overwrites the shared member.
const std::vector<uint8_t>& Network::PerfBytes(const Computer& c) {
    if (!c.perfData.empty()) return c.perfData;
    m_vecBuiltPerfData = perf::BuildProcessBlock(c.processes);
    return m_vecBuiltPerfData;
}

LONG Network::RegConnectRegistryW(LPCWSTR machine, HKEY root, PHKEY result) {
    *result = nullptr;
    bool performance = root == HKEY_PERFORMANCE_DATA;
    if (DWORD e = Enter("RegConnectRegistryW", Utf8(machine) + (performance ? " performance" : " local")))
        return static_cast<LONG>(e);
    Computer* c = Target(machine);
    if (!c) return Unreached(ERROR_BAD_NETPATH);
    // A remote computer without the remote registry answers like one that is not there; the local
    // computer is exempt.
    if (!c->remoteRegistry && c != Find(localName)) return ERROR_BAD_NETPATH;
    // The counter also numbers the service handles, so the two kinds never share a value.
    HKEY h = reinterpret_cast<HKEY>(m_nNextHandle++);
    m_mapKeys[h] = std::make_unique<RegKey>(RegKey{c, performance ? RegKey::kPerformance : RegKey::kLocalMachine});
    *result = h;
    return ERROR_SUCCESS;
}

LONG Network::RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result) {
    *result = nullptr;
    if (DWORD e = Enter("RegOpenKeyExA", std::string(subKey ? subKey : "") + " " + std::to_string(options) + " " +
                                           std::to_string(access)))
        return static_cast<LONG>(e);
    Computer* c = nullptr;
    if (key == HKEY_LOCAL_MACHINE) {
        c = Find(localName);
    } else {
        // Only a connected local-machine key leads further; a performance or counter key ends as
        // an invalid handle.
        auto it = m_mapKeys.find(key);
        if (it != m_mapKeys.end() && it->second->kind == RegKey::kLocalMachine) c = it->second->computer;
    }
    if (!c) return ERROR_INVALID_HANDLE;
    if (!subKey || lstrcmpiA(subKey, kPerflibKey) != 0) return ERROR_FILE_NOT_FOUND;
    HKEY h = reinterpret_cast<HKEY>(m_nNextHandle++);
    // The access asked for is kept unchecked here; RegQueryValueExA tests it.
    m_mapKeys[h] = std::make_unique<RegKey>(RegKey{c, RegKey::kCounters, access});
    *result = h;
    return ERROR_SUCCESS;
}

LONG Network::RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
    if (DWORD e = Enter("RegQueryValueExA", std::string(name ? name : "") + " " + std::to_string(size ? *size : 0) +
                                              (data ? " data" : " size")))
        return static_cast<LONG>(e);
    Computer* c = nullptr;
    RegKey::Kind kind = RegKey::kLocalMachine;
    // The predefined performance key has no entry in the map, so it needs full access here to pass
    // the KEY_QUERY_VALUE check.
    REGSAM access = KEY_ALL_ACCESS;
    if (key == HKEY_PERFORMANCE_DATA) {
        c = Find(localName);
        kind = RegKey::kPerformance;
    } else {
        auto it = m_mapKeys.find(key);
        if (it != m_mapKeys.end()) {
            c = it->second->computer;
            kind = it->second->kind;
            access = it->second->access;
        }
    }
    if (!c || kind == RegKey::kLocalMachine) return ERROR_INVALID_HANDLE;
    if (!(access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    if (kind == RegKey::kCounters && (!name || std::strcmp(name, "Counters") != 0)) return ERROR_FILE_NOT_FOUND;
    if (type) *type = kind == RegKey::kCounters ? REG_MULTI_SZ : REG_BINARY;
    // Handed out as held, not copied: the benchmark measures what the reader itself uses.
    const std::vector<uint8_t>& value = kind == RegKey::kCounters ? c->counterTable : PerfBytes(*c);
    DWORD available = size ? *size : 0;
    if (!data) {
        // Only the size question gets the claimed size; a read still goes by the real one.
        bool claimed = kind == RegKey::kCounters && c->reportedTableSize;
        if (size) *size = claimed ? c->reportedTableSize : static_cast<DWORD>(value.size());
        return ERROR_SUCCESS;
    }
    if (available < value.size()) {
        // With reportedPerfSize 1000, a block of 5000 bytes and a buffer of 10, the first answer
        // is 1000, the retry with 1000 is told 5000, and the third read succeeds.
        bool first = kind == RegKey::kPerformance && m_nPerfQueries++ == 0;
        *size = (first && c->reportedPerfSize) ? c->reportedPerfSize : static_cast<DWORD>(value.size());
        return ERROR_MORE_DATA;
    }
    std::memcpy(data, value.data(), value.size());
    *size = static_cast<DWORD>(value.size());
    // A successful read starts the count again, so the next short read may get the claimed size
    // once more.
    if (kind == RegKey::kPerformance) m_nPerfQueries = 0;
    return ERROR_SUCCESS;
}

LONG Network::RegCloseKey(HKEY key) {
    bool predefined = key == HKEY_LOCAL_MACHINE || key == HKEY_PERFORMANCE_DATA;
    // The result of Enter is ignored: a close is carried out whatever it returns.
    Enter("RegCloseKey", predefined ? "predefined" : "");
    if (predefined) return ERROR_SUCCESS;
    return m_mapKeys.erase(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

}  // namespace sim

/*
 * Answers the service sheet's questions by querying the service manager and copying the replies
 * into plain structures. A service is opened with no more access than its query needs, and a
 * failure comes back as an error code, a false result or m_nError, with nothing shown to the user.
 * ReadServiceDependsOn takes the names from the configuration and passes them to ReadDependsOn,
 * which turns them into nodes.
 */
#include "pages/services/service_reads.h"

#include "pages/services/service_query.h"

DWORD ReadServiceSettings(const std::wstring& machine, const std::wstring& name, CServiceSettings& out) {
    svcquery::COpenService service(machine, name, SERVICE_QUERY_CONFIG | SERVICE_QUERY_STATUS);
    if (!service) return service.Error();
    // Filled locally and moved to `out` at the very end, so a failed configuration read leaves the
    // caller's settings as they were.
    CServiceSettings settings;
    if (DWORD error = svcquery::QueryConfig(service.Get(), settings.m_config)) return error;
    SERVICE_STATUS status{};
    // From here on a failure does not fail the read: it clears the part's flag, and the pages must
    // test that flag before using the value.
    settings.m_bHasState = sys().QueryServiceStatus(service.Get(), &status) != FALSE;
    settings.m_nState = status.dwCurrentState;
    settings.m_bHasDescription = svcquery::QueryDescription(service.Get(), settings.m_strDescription) == 0;
    settings.m_bHasFailureActions = svcquery::QueryFailureActions(service.Get(), settings.m_failureActions) == 0;
    settings.m_bHasDelayedStart = svcquery::QueryDelayedStart(service.Get(), settings.m_bDelayedStart) == 0;
    out = std::move(settings);
    return 0;
}

bool ReadServiceState(const std::wstring& machine, const std::wstring& name, DWORD& state) {
    svcquery::COpenService service(machine, name, SERVICE_QUERY_STATUS);
    SERVICE_STATUS status{};
    bool known = service && sys().QueryServiceStatus(service.Get(), &status);
    // When the query fails this is 0, from the zeroed structure, which is no valid service state.
    state = status.dwCurrentState;
    return known;
}

CDependencyLevel ReadDependsOn(const std::wstring& machine, const std::vector<std::wstring>& names) {
    CDependencyLevel level;
    for (const std::wstring& dependency : names) {
        CDependencyLevel::Node node;
        node.m_bGroup = svcconfig::IsGroup(dependency);
        // A group is configured with a one-character mark before its name: "+TDI" gives the node
        // "TDI".
        node.m_strName = node.m_bGroup ? dependency.substr(1) : dependency;
        if (!node.m_bGroup) {
            svcconfig::Config config;
            svcquery::COpenService service(machine, node.m_strName, SERVICE_QUERY_CONFIG);
            // A dependency that cannot be opened or queried still gets its node, with the display
            // name left empty.
            if (service && svcquery::QueryConfig(service.Get(), config) == 0) node.m_strDisplay = config.display;
        }
        level.m_vecNodes.push_back(std::move(node));
    }
    return level;
}

CDependencyLevel ReadServiceDependsOn(const std::wstring& machine, const std::wstring& name) {
    svcconfig::Config config;
    // Open while its dependencies are read.
    svcquery::COpenService service(machine, name, SERVICE_QUERY_CONFIG);
    DWORD error = service ? svcquery::QueryConfig(service.Get(), config) : service.Error();
    if (!error) return ReadDependsOn(machine, config.dependencies);
    CDependencyLevel level;
    level.m_nError = error;
    return level;
}

CDependencyLevel ReadDependents(const std::wstring& machine, const std::wstring& name) {
    CDependencyLevel level;
    std::vector<svcconfig::Entry> entries;
    svcquery::COpenService service(machine, name, SERVICE_ENUMERATE_DEPENDENTS);
    level.m_nError = service ? svcquery::QueryDependents(service.Get(), entries) : service.Error();
    if (level.m_nError) return level;
    // The enumeration already carries the display names, so no dependent has to be opened.
    for (const svcconfig::Entry& entry : entries) level.m_vecNodes.push_back({entry.name, entry.display, false});
    return level;
}

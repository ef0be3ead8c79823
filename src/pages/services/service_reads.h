// What the service sheet reads from a machine, as plain data: the reads run on a worker (they
// touch no window), and the pages are filled from their results on the window's thread.
#pragma once
#include "pages/services/service_page.h"

#include <string>
#include <vector>

// The service's settings, read with query access only: 0, or the error that kept its
// configuration from being read. The parts older machines do not have are left out.
DWORD ReadServiceSettings(const std::wstring& machine, const std::wstring& service, CServiceSettings& out);

// The service's state: false when it cannot be read.
bool ReadServiceState(const std::wstring& machine, const std::wstring& service, DWORD& state);

// One level of a dependency tree: its services and groups, or why it cannot be read.
struct CDependencyLevel {
    struct Node {
        std::wstring m_strName;     // the service's key name, or the group's name, as the manager gave it
        std::wstring m_strDisplay;  // a service's display name; empty when unknown
        bool m_bGroup = false;
    };
    DWORD m_nError = 0;
    std::vector<Node> m_vecNodes;
};

// The services and groups of `names` (a service's dependencies as configured), each service's
// display name read where the service can be read.
CDependencyLevel ReadDependsOn(const std::wstring& machine, const std::vector<std::wstring>& names);
// What `service` depends on, read from its configuration.
CDependencyLevel ReadServiceDependsOn(const std::wstring& machine, const std::wstring& service);
// The services that depend on `service`.
CDependencyLevel ReadDependents(const std::wstring& machine, const std::wstring& service);

/*
 * Reads what is known of one share: its information, its connections and the files their users
 * have open. ReadConnections lists the connections first, looks up each user's files by the path
 * in the details it was given, and then reads the share again through ReadShareDetails. Each stage
 * keeps its own status in the result, so a failure in one doesn't discard what the others read.
 */
#include "pages/shares/share_reads.h"

#include "netapi/netapi.h"

namespace {

// The share's information at `level`; 0 or the machine's error, ERROR_INVALID_DATA for an
// answer without a buffer.
template <class Info>
NET_API_STATUS ReadAtLevel(const netapi::Machine& machine, const std::wstring& share, DWORD level,
                           fw::NetBuffer<Info>& out) {
    // The level must fit Info, since the buffer is read as that structure: 502 with
    // SHARE_INFO_502, 1 with SHARE_INFO_1.
    NET_API_STATUS status = sys().NetShareGetInfo(netapi::Arg(machine), netapi::Arg(share), level, out.put());
    if (!netapi::Succeeded(status)) out.reset();
    else if (!out) status = ERROR_INVALID_DATA;
    // Any status that counts as success becomes plain 0, which the callers compare with.
    return netapi::Succeeded(status) ? 0 : status;
}

// The open files of the connection's user under `path`; the machine's error when they cannot
// be read.
void ReadOpenFiles(const netapi::Machine& machine, const std::wstring& path, CConnectionRead& connection) {
    fw::NetBuffer<FILE_INFO_3> files;
    DWORD read = 0, total = 0;
    NET_API_STATUS status = sys().NetFileEnum(netapi::Arg(machine), netapi::Arg(path), netapi::Arg(connection.m_strUser),
                                              3, files.put(), MAX_PREFERRED_LENGTH, &read, &total, nullptr);
    if (!netapi::Succeeded(status)) {
        // The error stays with this connection, so the remaining users' files are still read.
        connection.m_nFilesStatus = status;
        return;
    }
    DWORD count = netapi::WithinCeiling(netapi::TrustedCount(files, read));
    for (DWORD i = 0; i < count; ++i) {
        const FILE_INFO_3& file = files.get()[i];
        connection.m_vecFiles.push_back({netapi::Text(file.fi3_pathname), file.fi3_id, file.fi3_permissions});
    }
}

}  // namespace

NET_API_STATUS ReadShareDetails(const netapi::Machine& machine, const std::wstring& share, CShareDetails& out) {
    // Cleared first, so after a failure both flags are false and no values of an earlier read
    // remain.
    out = CShareDetails();
    fw::NetBuffer<SHARE_INFO_502> info;
    NET_API_STATUS status = ReadAtLevel(machine, share, 502, info);
    if (status == 0) {
        out.m_bDetails = true;
        out.m_strRemark = netapi::Text(info.get()->shi502_remark);
        out.m_strPath = netapi::Text(info.get()->shi502_path);
        out.m_nMaxUses = info.get()->shi502_max_uses;
        out.m_nCurrentUses = info.get()->shi502_current_uses;
        return 0;
    }
    // Administrators alone read the details: anyone else gets the summary.
    if (status != ERROR_ACCESS_DENIED) return status;
    fw::NetBuffer<SHARE_INFO_1> summary;
    status = ReadAtLevel(machine, share, 1, summary);
    if (status == 0) {
        out.m_bSummary = true;
        out.m_strRemark = netapi::Text(summary.get()->shi1_remark);
    }
    // When level 502 is refused but level 1 succeeds, this is 0 with m_bSummary set. The path is
    // then empty and both use counts are 0 because they were not read, so callers must check
    // m_bDetails before using them.
    return status;
}

CConnectionsRead ReadConnections(const netapi::Machine& machine, const std::wstring& share, const CShareDetails& details) {
    CConnectionsRead out;
    fw::NetBuffer<CONNECTION_INFO_1> connections;
    DWORD read = 0, total = 0;
    NET_API_STATUS listed = sys().NetConnectionEnum(netapi::Arg(machine), netapi::Arg(share), 1, connections.put(),
                                                    MAX_PREFERRED_LENGTH, &read, &total, nullptr);
    if (!netapi::Succeeded(listed)) {
        out.m_nListStatus = listed;
    } else {
        DWORD count = netapi::WithinCeiling(netapi::TrustedCount(connections, read));
        for (DWORD i = 0; i < count; ++i) {
            const CONNECTION_INFO_1& entry = connections.get()[i];
            // Starts with no files and status 0, and stays so when the lookup below is skipped; an
            // empty list therefore doesn't prove that no file is open.
            CConnectionRead connection{netapi::Text(entry.coni1_username), netapi::Text(entry.coni1_netname), {}, 0};
            // The files are listed by the share's path: the summary has none.
            if (!connection.m_strUser.empty() && details.m_bDetails && !details.m_strPath.empty()) {
                ReadOpenFiles(machine, details.m_strPath, connection);
            }
            out.m_vecConnections.push_back(std::move(connection));
        }
    }
    connections.reset();
    // The fresh details go into the result only. The files above were found with the caller's
    // path, so a changed path takes effect once the caller passes the new details in.
    out.m_nShareStatus = ReadShareDetails(machine, share, out.m_details);
    return out;
}

/*
 * Reads a machine's shares in batches into plain rows and notes the error if the listing fails.
 */
#include "pages/shares/share_read.h"

#include "netapi/netapi.h"

// "docs$" is hidden, "docs" is not. The empty test must come first, as back() needs a character.
bool IsHiddenShare(const std::wstring& name) { return !name.empty() && name.back() == L'$'; }

ShareRead ReadShares(const std::wstring& machine, bool showHidden, DWORD batchBytes) {
    ShareRead read;
    NET_API_STATUS status = NERR_Success;
    netapi::EnumerateBatches<SHARE_INFO_1>(
        [&](fw::NetBuffer<SHARE_INFO_1>& buffer, DWORD& count, DWORD& total, DWORD& resume) {
            // Kept outside the lambda so that the last batch's status can be judged after the
            // loop.
            status = sys().NetShareEnum(netapi::Arg(machine), 1, buffer.put(), batchBytes, &count, &total, &resume);
            return status;
        },
        [&](const SHARE_INFO_1* entries, DWORD count) {
            for (DWORD i = 0; i < count; ++i) {
                ShareRow row{netapi::Text(entries[i].shi1_netname), netapi::Text(entries[i].shi1_remark),
                             entries[i].shi1_type};
                if (!showHidden && IsHiddenShare(row.m_strName)) continue;
                read.m_vecRows.push_back(std::move(row));
            }
        });
    // Rows from earlier batches are kept, and their number goes with the error.
    if (!netapi::Delivered(status)) read.m_outcome.Fail(status, read.m_vecRows.size());
    return read;
}

// The one message that lists what of a change failed, for the sheets and the policy dialogs.
#pragma once
#include <string>
#include <vector>

// Shows the report of the changes that failed, each named, under what failed and where
// ("Unable to apply the changes to jsmith on ALPHA"); true when there were none.
bool ReportFailures(const std::wstring& failed, const std::vector<std::wstring>& failures);

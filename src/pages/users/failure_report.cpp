/*
 * Lists the failures in one message, a line for each, and stays silent when there are none.
 */
#include "pages/users/failure_report.h"

#include "framework/ui.h"

bool ReportFailures(const std::wstring& failed, const std::vector<std::wstring>& failures) {
    if (failures.empty()) return true;
    std::wstring report = failed + L":\n";
    for (const std::wstring& failure : failures) report += L"\n" + failure;
    fw::AppMessageBox(report, MB_OK | MB_ICONSTOP);
    return false;
}

/*
 * Carries the steps the sheets' pages share: an edit lights the Apply button, a failed write
 * becomes a line of text, and Apply reports those lines together under one heading.
 */
#include "pages/users/sheets/sheet_changes.h"

#include "framework/strings.h"
#include "framework/error_text.h"
#include "pages/users/failure_report.h"
#include "netapi/machine_name.h"

bool ApplyOutcome(const std::wstring& account, const std::wstring& machine, const std::vector<std::wstring>& failures) {
    const std::wstring failed = L"Unable to apply the changes to " + account + L" on " + netapi::ShownComputerName(machine);
    return ReportFailures(failed, failures);
}

bool MarkChanged(const fw::PropertyPage& page, UINT code, HWND from) {
    // A menu command has code 0, the same as BN_CLICKED, but no window, so `from` tells the two
    // apart.
    if (from && (code == EN_CHANGE || code == BN_CLICKED)) page.SetModified();
    return false;
}

void Moved(const fw::PropertyPage& page, bool changed) {
    if (changed) page.SetModified();
    else sys().MessageBeep(MB_OK);
}

std::wstring Failure(const std::wstring& what, NET_API_STATUS status) {
    return what + L": " + fw::Widen(fw::ErrorSentence(status));
}

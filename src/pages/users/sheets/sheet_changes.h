// What the pages of the user's and the group's sheets do alike with a change: light the
// sheet's Apply button, name a failed write, and answer Apply with what failed.
#pragma once
#include "framework/dialog.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Reports the changes to `account` that were not written; false keeps the sheet open on the page.
bool ApplyOutcome(const std::wstring& account, const std::wstring& machine, const std::vector<std::wstring>& failures);

// An edit changed or a box was clicked on `page`: the sheet's Apply button comes on. The
// command is left to the page's other handling.
bool MarkChanged(const fw::PropertyPage& page, UINT code, HWND from);

// Moves a name between a pick list's lists; the Apply button comes on, or the beep when
// there was nothing to move.
void Moved(const fw::PropertyPage& page, bool changed);

// "<what>: <the system's text>", as a failure is listed.
std::wstring Failure(const std::wstring& what, NET_API_STATUS status);

// One write of a page's Apply: a call to the machine, with copies of what it writes.
using SheetWrite = std::function<NET_API_STATUS()>;
// Runs a page's writes in order on a worker, modal to the sheet of `page`, naming the changes
// to `account` on `machine`: each write's status, or nothing when the wait was given up. The
// writes may take place all the same then: `changed` is set, so that the page is read again
// when the sheet closes.
std::optional<std::vector<NET_API_STATUS>> RunWrites(const fw::PropertyPage& page, const std::wstring& account,
                                                     const std::wstring& machine, std::vector<SheetWrite> writes,
                                                     bool& changed);

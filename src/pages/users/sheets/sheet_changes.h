// What the pages of the user's and the group's sheets do alike with a change: light the
// sheet's Apply button, name a failed write, and answer Apply with what failed.
#pragma once
#include "framework/dialog.h"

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

// What a dialog's fields take: the most characters of each, as the call that receives it
// accepts them. A field is limited to that while the user types, and a text that is longer
// all the same (pasted, or set) is refused before any call, naming the field and its limit.
#pragma once
#include "seam/win32.h"

#include <cstddef>
#include <string>

// The limits of the network management and service calls (lmcons.h and the service manager).
constexpr size_t kAccountNameLimit = 20;         // user and group names (the account check's)
constexpr size_t kShareNameLimit = NNLEN;        // 80
constexpr size_t kCommentLimit = MAXCOMMENTSZ;   // 256: remarks, descriptions, full names
constexpr size_t kSharePathLimit = MAX_PATH - 1;  // 259
constexpr size_t kServiceNameLimit = 256;         // key and display names
constexpr size_t kServiceTextLimit = 2048;        // a service's path and description
constexpr size_t kPasswordLimit = PWLEN;          // 256
constexpr size_t kQualifiedNameLimit = 2 * 256 + 1;  // "DOMAIN\name"

// Limits the dialog's field to `limit` characters as the user types (EM_LIMITTEXT).
void LimitField(HWND dialog, int field, size_t limit);

// "The <label> can be at most <limit> characters long."
std::wstring TooLongText(const char* label, size_t limit);

// Whether the field's text fits `limit`; when it does not, says so with TooLongText, puts the
// focus on the field with its text selected, and answers false.
bool FieldFits(HWND dialog, int field, const char* label, size_t limit);

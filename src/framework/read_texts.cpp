/*
 * Builds the messages for reads that failed by joining the caller's names with the system's
 * reason, which arrives as narrow text and is widened first.
 */
#include "framework/read_texts.h"

#include "framework/error_text.h"
#include "framework/strings.h"

namespace fw {

std::wstring PartialReadText(const std::wstring& what, size_t read, DWORD error) {
    return what + L": " + std::to_wstring(read) + L" read, then: " + Widen(SystemErrorText(error)) + L".";
}

std::wstring NoAnswerText(const std::wstring& machine, DWORD error) {
    return machine + L" does not answer: " + Widen(SystemErrorText(error)) + L". Press F5 to try again.";
}

std::wstring RefusedReadText(const std::wstring& what, const std::wstring& owner, DWORD error) {
    const std::wstring reason = Widen(ErrorSentence(error));
    // Only access denied earns the advice, since another account can cure it; for any other error
    // the reason stands alone.
    if (error != ERROR_ACCESS_DENIED) return reason;
    return reason + L" Reading " + what + L" of " + owner + L" needs administrator rights there: use Connect As.";
}

std::wstring NotAvailableText(DWORD error) { return L"Not available: " + Widen(ErrorSentence(error)); }

}  // namespace fw

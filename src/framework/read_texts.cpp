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

}  // namespace fw

// Work that changes a machine, run modally: its calls go to a worker (background.h) while the
// window that started it waits as under a modal dialog, painting but taking no input, and a
// small progress dialog with Cancel comes up when the work takes longer than half a second.
#pragma once
#include "seam/win32.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace fw {

// How long the work runs before the progress dialog comes up.
constexpr UINT kProgressDelayMs = 500;

// Runs `work` on a worker of the application's background work. The top-level window of
// `owner` (the frame, or a dialog over it) is disabled meanwhile, as a modal dialog disables
// its owner, and this thread dispatches its messages until the work ends; after
// kProgressDelayMs the progress dialog (IDD_PROGRESS, naming `operation`) opens over it.
// Answers true when the work ended; false when the user stopped waiting (Cancel, or Esc, in
// the progress dialog) or the program is quitting: the work then runs on unwatched, to its
// end or to the end of the process, which it does not hold. `work` takes and keeps only plain
// data (it may outlive the caller) and touches no window.
bool RunModalWork(HWND owner, const std::wstring& operation, std::function<void()> work);

// The same for work with a result: the result, or nothing when the user stopped waiting.
template <class Work>
std::optional<std::invoke_result_t<Work&>> RunModal(HWND owner, const std::wstring& operation, Work work) {
    using Result = std::invoke_result_t<Work&>;
    auto result = std::make_shared<std::optional<Result>>();
    if (!RunModalWork(owner, operation, [result, work]() mutable { result->emplace(work()); })) return std::nullopt;
    return std::move(*result);
}

}  // namespace fw

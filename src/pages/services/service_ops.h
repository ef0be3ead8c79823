// The five service operations of the Services page: start, stop, pause, continue and remove
// one service of a machine, named as the manager gave it, each with its messages.
#pragma once
#include <string>

enum class ServiceOperation { kStart, kStop, kPause, kContinue };

// The removal waits at most this long for a stop to end (300 steps of 100 ms).
constexpr int kStopWaitSteps = 300;

// Starts, stops, pauses or continues `service` on `machine` when its state allows it (else
// the default beep); the outcome is shown. True when the service list should be read again.
bool RunServiceOperation(const std::wstring& machine, const std::wstring& service, ServiceOperation operation);

// Asks, then stops `service` on `machine`, waits for the stop and removes it; the outcome is
// shown. True when the service list should be read again.
bool RemoveService(const std::wstring& machine, const std::wstring& service);

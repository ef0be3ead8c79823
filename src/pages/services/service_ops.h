// The five service operations of the Services page: start, stop, pause, continue and remove
// one service of a machine, named as the manager gave it, each with its messages.
#pragma once
#include "netapi/machine.h"
#include "seam/win32.h"

#include <string>

enum class ServiceOperation { kStart, kStop, kPause, kContinue };

// The rights each operation opens the service with, and no more: an account granted only
// the right to stop a service can stop it. The manager is opened only to connect.
constexpr DWORD kStartRights = SERVICE_START | SERVICE_QUERY_STATUS;
constexpr DWORD kStopRights = SERVICE_STOP | SERVICE_QUERY_STATUS | SERVICE_ENUMERATE_DEPENDENTS;
constexpr DWORD kPauseContinueRights = SERVICE_PAUSE_CONTINUE | SERVICE_QUERY_STATUS;
// A removal stops the service first and waits for the stop.
constexpr DWORD kRemoveRights = DELETE | SERVICE_STOP | SERVICE_QUERY_STATUS;

// The removal waits at most this long for a stop to end (300 steps of 100 ms).
constexpr int kStopWaitSteps = 300;

// Starts, stops, pauses or continues `service` on `machine` when its state allows it (else
// the default beep); the outcome is shown. True when the service list should be read again.
bool RunServiceOperation(const netapi::Machine& machine, const std::wstring& service, ServiceOperation operation);

// Asks, then stops `service` on `machine`, waits for the stop and removes it; the outcome is
// shown. True when the service list should be read again.
bool RemoveService(const netapi::Machine& machine, const std::wstring& service);

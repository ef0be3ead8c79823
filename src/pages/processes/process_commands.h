// The Processes page's commands: ending the selected process (ID_PROCESS_KILL) and starting
// a new one (ID_PROCESS_NEW) on the machine given, with the questions and messages around them.
#pragma once
#include "pages/processes/process_ctrl.h"

#include <string>

// Asks, then ends the process of the page's first selected row; a success reloads the page.
// No row selected: the default beep.
void KillSelectedProcess(CProcessCtrl& page, const netapi::Machine& machine);
// The spawn dialog over `owner`; once a process started, reloads the page and selects its row.
void SpawnNewProcess(CProcessCtrl& page, const netapi::Machine& machine, HWND owner);

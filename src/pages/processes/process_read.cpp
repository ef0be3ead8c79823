/*
 * Gathers one process read into plain data for the page: entries and source are moved over, and a
 * failure is noted with the number of entries that came with it. Running out of memory does not
 * leave as an exception but clears m_bComplete.
 */
#include "pages/processes/process_read.h"

#include "pages/processes/process_management.h"

#include <new>

ProcessRead ReadProcesses(const std::wstring& machine) {
    ProcessRead read;
    try {
        ProcessList list = ReadMachineProcesses(machine);
        read.m_vecEntries = std::move(list.entries);
        read.m_strSource = std::move(list.source);
        read.m_outcome.Fail(list.error, read.m_vecEntries.size());
    } catch (const std::bad_alloc&) {
        read.m_bComplete = false;
    }
    return read;
}

// How a page's read from a machine ended, as plain data that travels from the worker that read
// it to the window that shows it.
#pragma once
#include "seam/win32.h"

#include <cstddef>

// Whole, or cut short by the machine's failure after some of its items.
struct ReadOutcome {
    DWORD m_dwError = 0;   // the failure that ended the read; 0 when it was read whole
    size_t m_nRead = 0;    // the items read before it

    bool Failed() const { return m_dwError != 0; }
    // Notes the first failure and how many items had been read by then.
    void Fail(DWORD error, size_t read) {
        if (Failed() || error == 0) return;
        m_dwError = error;
        m_nRead = read;
    }
};

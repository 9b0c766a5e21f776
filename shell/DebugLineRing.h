#pragma once
#include "platform/posix/Mutex.h"

#include <atomic>
#include <string>

// The last 500 system-log lines for the debug page. Lines arrive from any thread; the page reads
// rows on the UI thread and redraws when TakeNewLineFlag says something came.
class DebugLineRing {
public:
    static constexpr int LINE_COUNT = 500;

    DebugLineRing();   // line 0 holds "Application started"; it is the newest

    // Stores a copy as the newest line, overwriting the oldest once 500 are held. Any thread.
    void AddLine(const char* text);
    // Row 499 is the newest line, row 0 the oldest of the last 500; empty for rows outside 0..499.
    std::string GetRow(int row);
    // Whether a line came since the last call; clears the flag.
    bool TakeNewLineFlag() { return m_newLine.exchange(false); }

private:
    Mutex m_mutex;
    std::string m_lines[LINE_COUNT];   // guarded by m_mutex
    int m_newest = 0;                  // guarded by m_mutex
    std::atomic<bool> m_newLine{false};
};

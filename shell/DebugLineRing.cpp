/*
 * The newest line's index moves round a fixed array under the mutex, and the flag is raised after
 * the text is stored.
 */
#include "shell/DebugLineRing.h"

DebugLineRing::DebugLineRing()
{
    m_lines[0] = "Application started";
}

void DebugLineRing::AddLine(const char* text)
{
    {
        Mutex::Key hold(m_mutex);
        m_newest = (m_newest + 1) % LINE_COUNT;
        m_lines[m_newest] = text ? text : "";
    }
    m_newLine.store(true);
}

std::string DebugLineRing::GetRow(int row)
{
    if (row < 0 || row >= LINE_COUNT)
        return {};
    Mutex::Key hold(m_mutex);
    // With m_newest 2, row 499 gives 2 and row 0 gives -497, which wraps to 3.
    int k = m_newest + row - (LINE_COUNT - 1);
    if (k < 0)
        k += LINE_COUNT;
    return m_lines[k];
}

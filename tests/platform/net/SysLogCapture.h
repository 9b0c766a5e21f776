/*
 * Installs itself as the log's sink for its lifetime; lines are stored under a mutex, so threads
 * may log while a test reads.
 */
#pragma once
// Keeps every system-log line written while it is installed.
#include <mutex>
#include <string>
#include <vector>

#include "platform/posix/SysLog.h"

class SysLogCapture : public SysLogSink {
public:
    SysLogCapture() { SysLog::Install(this); }
    // Leaves no sink, not an earlier one, so captures must not overlap.
    ~SysLogCapture() override { SysLog::Install(nullptr); }
    void WriteLine(const char* line) override
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_lines.emplace_back(line);
    }
    std::string All()
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        std::string all;
        for (const auto& l : m_lines)
            all += l + "\n";
        return all;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

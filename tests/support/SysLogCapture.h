#pragma once
#include <algorithm>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "platform/posix/SysLog.h"

// Keeps every system-log line written, from any thread, while it exists; only one at a time.
class SysLogCapture : public SysLogSink {
public:
    SysLogCapture() { SysLog::Install(this); }
    ~SysLogCapture() override { SysLog::Install(nullptr); }
    SysLogCapture(const SysLogCapture&) = delete;
    SysLogCapture& operator=(const SysLogCapture&) = delete;

    void WriteLine(const char* line) override
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_lines.emplace_back(line);
    }

    std::vector<std::string> Lines()
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        return m_lines;
    }
    // Every line so far, each ended by "\n".
    std::string All()
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        std::string all;
        for (const auto& l : m_lines)
            all += l + "\n";
        return all;
    }
    // Lines that contain `part`.
    size_t Count(const std::string& part)
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        return static_cast<size_t>(
            std::count_if(m_lines.begin(), m_lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; }));
    }
    // Lines that are exactly `line`.
    size_t CountExact(const std::string& line)
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        return static_cast<size_t>(std::count(m_lines.begin(), m_lines.end(), line));
    }
    void Clear()
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_lines.clear();
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;   // guarded by m_mutex
};

#pragma once
#include <cstdarg>

// Where the lower layers write system-log lines. The root installs a sink that keeps the debug
// page's ring and the log file; without one, lines are dropped. Lines are formatted into a bounded
// buffer; device or file text is passed as an argument, never as the format.
class SysLogSink {
public:
    virtual ~SysLogSink() = default;
    virtual void WriteLine(const char* line) = 0;   // any thread
};

class SysLog {
public:
    static constexpr int MAX_LINE = 1024;

    static void Install(SysLogSink* sink);   // null removes it; the caller keeps ownership
    static void Write(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void WriteV(const char* format, va_list args);
};

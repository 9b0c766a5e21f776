/*
 * Formats each line on the caller's stack and passes it to the sink held in an atomic pointer.
 */
#include "platform/posix/SysLog.h"

#include <atomic>
#include <cstdio>

namespace {
std::atomic<SysLogSink*> g_sink{nullptr};
}

void SysLog::Install(SysLogSink* sink)
{
    g_sink.store(sink);
}

void SysLog::Write(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteV(format, args);
    va_end(args);
}

void SysLog::WriteV(const char* format, va_list args)
{
    SysLogSink* sink = g_sink.load();
    if (!sink || !format)
        return;
    char line[MAX_LINE];
    // Longer text is cut to 1023 characters, as vsnprintf keeps room for the terminator.
    vsnprintf(line, sizeof line, format, args);
    sink->WriteLine(line);
}

/*
 * Tracks one outstanding recall by comparing the acknowledgement count with the one seen at Start,
 * and turns the frame's result code into a message. Start arms the wait, and Poll disarms it on an
 * answer or on the time limit. ResultText keeps no state and can be called at any point.
 */
#include "mainframe/FrameRecallWait.h"

#include "platform/posix/TickClock.h"

#include <cstdio>

void FrameRecallWait::Start(uint32_t ackCount)
{
    m_waiting = true;
    // A count taken after sending could already include a quick answer, and the wait would then
    // run to its limit.
    m_count = ackCount;
    m_start = TickClock::NowMs();
}

FrameRecallWait::State FrameRecallWait::Poll(uint32_t ackCount)
{
    if (!m_waiting)
        return IDLE;
    // Checked ahead of the clock, so an answer found at a late poll still counts. Any difference
    // will do, which also covers a count that wraps.
    if (ackCount != m_count) {
        m_waiting = false;
        return ANSWERED;
    }
    if (TickClock::NowMs() - m_start >= LIMIT_MS) {
        m_waiting = false;
        return TIMED_OUT;
    }
    return WAITING;
}

std::string FrameRecallWait::ResultText(uint8_t result, int type)
{
    static constexpr const char* TYPE_NAMES[] = {"scene", "engine", "engine", "engine", "engine", "routing", "system"};
    const char* name = (type >= 0 && type <= 6) ? TYPE_NAMES[type] : "preset";
    char text[256];
    switch (result) {
    case 0:
    case 1:
        return {};
    case 3:
        return "This engine requires 1 free DSP processor.\nYou need to recall the 'Empty Engine' preset\n"
               "into one of the other engines.";
    case 4:
    case 5:
    case 6:
        // The number of processors is the code less 2: 4 asks for 2 and 6 asks for 4. Code 3 has
        // its own singular text.
        std::snprintf(text, sizeof text,
                      "This engine requires %d free DSP processors.\nYou need to recall the 'Empty Engine' preset\n"
                      "into one of the other engines.",
                      result - 2);
        return text;
    case 7:
        std::snprintf(text, sizeof text,
                      "The DSP resources needed by this %s\nrequires that the 'clock mode'\n"
                      "system setting is set to 'normal'.",
                      name);
        return text;
    case 9:
        std::snprintf(text, sizeof text, "Could not load %s preset.\nOnly Zoisite can be loaded in engine 3.", name);
        return text;
    case 10:
        std::snprintf(text, sizeof text, "Could not load %s.\nAlgorithm available in GEN2 only.", name);
        return text;
    case 11:
        std::snprintf(text, sizeof text, "Could not load %s.\nPlease use an Zoisite preset.", name);
        return text;
    default:
        std::snprintf(text, sizeof text, "Could not load %s preset.\nThe preset may have been corrupted.", name);
        return text;
    }
}

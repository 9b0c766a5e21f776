#pragma once
#include <cstdint>
#include <string>

// Waits for the frame's answer to a recall without blocking: the page starts it after sending the
// command and polls it from its tick (a busy dialog stays up meanwhile). Reads TickClock. UI thread.
class FrameRecallWait {
public:
    static constexpr uint32_t LIMIT_MS = 10000;
    static constexpr const char* NO_ANSWER = "The Frame did not respond to the recall command.";

    enum State { IDLE, WAITING, ANSWERED, TIMED_OUT };

    // `ackCount` is the task's recall-acknowledgement count before the command went out.
    void Start(uint32_t ackCount);
    // WAITING until the count moves (ANSWERED) or LIMIT_MS passed (TIMED_OUT); a finished wait
    // reports its end once and is IDLE after.
    State Poll(uint32_t ackCount);
    bool IsWaiting() const { return m_waiting; }

    // The message for a recall result; empty for 0 and 1 (success). `type` 0 scene, 1..4 engines,
    // 5 routing.
    static std::string ResultText(uint8_t result, int type);

private:
    bool m_waiting = false;
    uint32_t m_count = 0;
    uint32_t m_start = 0;
};

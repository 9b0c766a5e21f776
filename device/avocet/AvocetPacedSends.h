#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <vector>

// The HvMsg messages of a unit link that wait for their turn: a paced message (one read of a
// start-up stage) leaves PACE_MS after the paced one before it, and anything sent while some wait
// goes behind them, so the unit sees the order they were sent in. The link's own passes send
// what is due; nobody sleeps for the pause. Times are of the monotonic clock, in nanoseconds.
//
// Threads: the owning link's, under its task mutex.
class AvocetPacedSends {
public:
    static constexpr uint32_t PACE_MS = 10;
    static constexpr size_t MAX_WAITING = 64;   // far more than one stage's reads and the writes behind them

    // Whether a message may leave at `nowNs` rather than wait: nothing waits and, for a paced
    // one, the pause after the last paced message has passed. A paced message that may leave
    // starts the next pause.
    bool MayLeaveNow(bool paced, uint64_t nowNs);
    // Queues a message behind the waiting ones; false (nothing queued) when MAX_WAITING wait.
    bool Queue(std::span<const uint32_t> words, bool paced);
    // Sends, through `send`, every waiting message that is due at `nowNs`, in order.
    void SendDue(uint64_t nowNs, const std::function<void(std::span<const uint32_t>)>& send);
    // When the first waiting message is due; 0 when none waits.
    uint64_t NextDueNs() const;
    bool IsWaiting() const { return !m_waiting.empty(); }
    // The waiting messages go unsent (a closed link, a new reading); the pause stays.
    void Clear() { m_waiting.clear(); }

private:
    struct Message {
        std::vector<uint32_t> words;
        bool paced;
    };
    std::deque<Message> m_waiting;
    uint64_t m_pauseEndNs = 0;   // no paced message leaves before this
};

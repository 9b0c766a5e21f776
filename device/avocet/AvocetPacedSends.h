#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <vector>

// The HvMsg messages of a unit link that wait for their turn: a paced message (one read of a
// start-up stage) reaches the wire PACE_MS after the paced one before it, and anything sent while
// some wait goes behind them, so the unit sees the order they were sent in. The pause counts from
// when the link's transmit task wrote the paced message to the socket (Written), not from when it
// was handed over: a transmit task held back on a busy machine would otherwise shorten the next
// gap on the wire. The link's own passes send what is due; nobody sleeps for the pause. Times are
// of the monotonic clock, in nanoseconds.
//
// Threads: the owning link's, under its task mutex.
class AvocetPacedSends {
public:
    static constexpr uint32_t PACE_MS = 10;
    static constexpr size_t MAX_WAITING = 64;   // far more than one stage's reads and the writes behind them

    static constexpr uint32_t WRITE_LOOK_MS = 1;   // how often a pass looks for the write of a paced message

    // Whether a message may leave at `nowNs` rather than wait: nothing waits and, for a paced
    // one, the last paced message has been written and the pause after it has passed. A paced
    // message that may leave waits for its own write (Written) before the next one leaves.
    bool MayLeaveNow(bool paced, uint64_t nowNs);
    // Queues a message behind the waiting ones; false (nothing queued) when MAX_WAITING wait.
    bool Queue(std::span<const uint32_t> words, bool paced);
    // Sends, through `send`, every waiting message that is due at `nowNs`, in order.
    void SendDue(uint64_t nowNs, const std::function<void(std::span<const uint32_t>)>& send);
    // The last paced message handed over was written to the socket at `writtenNs`: its pause starts.
    void Written(uint64_t writtenNs);
    // Whether a paced message has been handed over and its write not yet noted.
    bool AwaitsWrite() const { return m_awaitsWrite; }
    // When the first waiting message is due (while a write is awaited, WRITE_LOOK_MS after
    // `nowNs`, to look again); 0 when none waits.
    uint64_t NextDueNs(uint64_t nowNs) const;
    bool IsWaiting() const { return !m_waiting.empty(); }
    // The waiting messages go unsent (a closed link, a new reading), and so does a handed-over
    // paced message whose write was not seen yet; the pause stays.
    void Clear()
    {
        m_waiting.clear();
        m_awaitsWrite = false;
    }

private:
    bool PauseOver(uint64_t nowNs) const;
    void Handed(uint64_t nowNs);

    struct Message {
        std::vector<uint32_t> words;
        bool paced;
    };
    std::deque<Message> m_waiting;
    uint64_t m_pauseEndNs = 0;   // no paced message leaves before this
    bool m_awaitsWrite = false;  // nor while the last one handed over is not yet written
};

/*
 * Decides when a message may go to the wire: MayLeaveNow answers for an immediate send, and what
 * it refuses is to be queued and later drained by SendDue. Both start the pause through Handed,
 * and Written then moves its end to match the real write.
 */
#include "device/avocet/AvocetPacedSends.h"

#include <algorithm>

namespace {

constexpr uint64_t NS_PER_MS = 1000000;

}  // namespace

bool AvocetPacedSends::MayLeaveNow(bool paced, uint64_t nowNs)
{
    if (!m_waiting.empty() || (paced && !PauseOver(nowNs)))
        return false;
    if (paced)
        Handed(nowNs);
    return true;
}

bool AvocetPacedSends::Queue(std::span<const uint32_t> words, bool paced)
{
    if (m_waiting.size() >= MAX_WAITING)
        return false;
    m_waiting.push_back({std::vector<uint32_t>(words.begin(), words.end()), paced});
    return true;
}

void AvocetPacedSends::SendDue(uint64_t nowNs, const std::function<void(std::span<const uint32_t>)>& send)
{
    while (!m_waiting.empty()) {
        Message& front = m_waiting.front();
        if (front.paced) {
            if (!PauseOver(nowNs))
                return;
            Handed(nowNs);
        }
        // Taken out of the queue before the call, so a callback that queues or clears cannot
        // disturb the message being sent.
        const Message message = std::move(front);
        m_waiting.pop_front();
        send(message.words);
    }
}

void AvocetPacedSends::Written(uint64_t writtenNs)
{
    if (!m_awaitsWrite)
        return;
    m_awaitsWrite = false;
    // Handed over at 0 ms and written at 3 ms, the pause ends at 13 ms rather than 10.
    m_pauseEndNs = std::max(m_pauseEndNs, writtenNs + PACE_MS * NS_PER_MS);
}

uint64_t AvocetPacedSends::NextDueNs(uint64_t nowNs) const
{
    if (m_waiting.empty())
        return 0;
    if (!m_waiting.front().paced)
        return 1;
    if (m_awaitsWrite)
        return std::max(m_pauseEndNs, nowNs + WRITE_LOOK_MS * NS_PER_MS);
    // 0 would mean that nothing waits, so 1 stands for due at once.
    return m_pauseEndNs > 0 ? m_pauseEndNs : 1;
}

bool AvocetPacedSends::PauseOver(uint64_t nowNs) const
{
    return !m_awaitsWrite && nowNs >= m_pauseEndNs;
}

void AvocetPacedSends::Handed(uint64_t nowNs)
{
    // The write comes later; until it is seen the pause counts from now at the earliest.
    m_pauseEndNs = nowNs + PACE_MS * NS_PER_MS;
    m_awaitsWrite = true;
}

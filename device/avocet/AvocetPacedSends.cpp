#include "device/avocet/AvocetPacedSends.h"

namespace {

constexpr uint64_t NS_PER_MS = 1000000;

}  // namespace

bool AvocetPacedSends::MayLeaveNow(bool paced, uint64_t nowNs)
{
    if (!m_waiting.empty() || (paced && nowNs < m_pauseEndNs))
        return false;
    if (paced)
        m_pauseEndNs = nowNs + PACE_MS * NS_PER_MS;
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
            if (nowNs < m_pauseEndNs)
                return;
            m_pauseEndNs = nowNs + PACE_MS * NS_PER_MS;
        }
        const Message message = std::move(front);
        m_waiting.pop_front();
        send(message.words);
    }
}

uint64_t AvocetPacedSends::NextDueNs() const
{
    if (m_waiting.empty())
        return 0;
    return m_waiting.front().paced && m_pauseEndNs > 0 ? m_pauseEndNs : 1;
}

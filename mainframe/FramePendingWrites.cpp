/*
 * Numbers block requests and local writes from one counter, so comparing two orders tells which
 * came first. Asked and Written fill the two lists, and Arrived matches a block to its request and
 * puts the later writes back into the mirror. Each of them expires old requests first, and a write
 * stays only while an older request that carries it is open.
 */
#include "mainframe/FramePendingWrites.h"

#include "mainframe/FrameMirror.h"

#include <algorithm>

bool FramePendingWrites::Carries(uint8_t blockType, uint8_t type)
{
    if (blockType == FrameMirror::TYPE_SCENE)
        return type <= FrameMirror::TYPE_ROUTING;
    return blockType == type;
}

void FramePendingWrites::Expire(uint32_t now)
{
    const size_t before = m_requests.size();
    // Unsigned subtraction survives the clock's wrap: asked at 0xFFFFFF00 and now 0x100 gives 512
    // ms.
    std::erase_if(m_requests, [now](const Request& r) { return now - r.at >= REPLY_LIMIT_MS; });
    if (m_requests.size() != before)
        Prune();
}

void FramePendingWrites::Prune()
{
    std::erase_if(m_writes, [this](const Write& w) {
        return std::none_of(m_requests.begin(), m_requests.end(),
                            [&w](const Request& r) { return r.order < w.order && Carries(r.type, w.type); });
    });
}

void FramePendingWrites::Asked(uint8_t blockType, uint32_t now)
{
    Expire(now);
    if (m_requests.size() >= MAX_REQUESTS)
        m_requests.erase(m_requests.begin());
    m_requests.push_back({blockType, now, ++m_order});
    Prune();
}

void FramePendingWrites::Written(uint8_t type, uint8_t group, int32_t id, int32_t value, uint32_t now)
{
    Expire(now);
    const bool awaited = std::any_of(m_requests.begin(), m_requests.end(),
                                     [type](const Request& r) { return Carries(r.type, type); });
    if (!awaited)
        return;
    const uint32_t order = ++m_order;
    for (Write& w : m_writes) {
        if (w.type == type && w.group == group && w.id == id) {
            w.value = value;
            // The new order matters. With requests 1 and 3 open and this write moved from 2 to 4,
            // the reply to 3 restores it too; left at 2 it would not.
            w.order = order;
            return;
        }
    }
    if (m_writes.size() >= MAX_WRITES)
        m_writes.erase(m_writes.begin());
    m_writes.push_back({type, group, id, value, order});
}

void FramePendingWrites::Arrived(uint8_t blockType, uint32_t now, FrameMirror& mirror)
{
    Expire(now);
    // Requests are in asking order, so this finds the oldest of exactly this type.
    const auto answered = std::find_if(m_requests.begin(), m_requests.end(),
                                       [blockType](const Request& r) { return r.type == blockType; });
    if (answered == m_requests.end())
        return;
    const uint32_t asked = answered->order;
    m_requests.erase(answered);
    for (const Write& w : m_writes)
        if (w.order > asked && Carries(blockType, w.type))
            mirror.Store(w.type, w.group, w.id, w.value);
    Prune();
}

void FramePendingWrites::Clear()
{
    m_requests.clear();
    m_writes.clear();
}

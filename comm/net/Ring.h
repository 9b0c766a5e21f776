#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

// A lock-free ring of `capacity` entries between exactly one producer thread and one consumer
// thread; capacity - 1 entries are usable (full when the next write would meet the read position).
// The write position belongs to the producer, the read position to the consumer; both run freely
// and are taken modulo the capacity, which must be a power of two.
template <typename T>
class Ring {
public:
    explicit Ring(uint32_t capacity) : m_capacity(capacity), m_mask(capacity - 1), m_entries(new T[capacity]) {}
    Ring(const Ring&) = delete;
    Ring& operator=(const Ring&) = delete;

    uint32_t Capacity() const { return m_capacity; }

    // Producer side. False when the ring is full (the entry is not stored).
    bool Push(const T& value)
    {
        const uint32_t w = m_write.load(std::memory_order_relaxed);
        if (w - m_read.load(std::memory_order_acquire) >= m_capacity - 1)
            return false;
        m_entries[w & m_mask] = value;
        m_write.store(w + 1, std::memory_order_release);
        return true;
    }
    // Producer side: all `count` entries, published together, or none when they do not all fit
    // (false), so that the consumer never sees a part of them.
    bool PushAll(const T* values, uint32_t count)
    {
        const uint32_t w = m_write.load(std::memory_order_relaxed);
        if (count > m_capacity - 1 - (w - m_read.load(std::memory_order_acquire)))
            return false;
        for (uint32_t i = 0; i < count; ++i)
            m_entries[(w + i) & m_mask] = values[i];
        m_write.store(w + count, std::memory_order_release);
        return true;
    }
    // Producer side, for large entries: the slot to fill, or null when full; Commit publishes it.
    T* BeginPush()
    {
        const uint32_t w = m_write.load(std::memory_order_relaxed);
        if (w - m_read.load(std::memory_order_acquire) >= m_capacity - 1)
            return nullptr;
        return &m_entries[w & m_mask];
    }
    void CommitPush() { m_write.store(m_write.load(std::memory_order_relaxed) + 1, std::memory_order_release); }

    // Producer side: everything pushed so far that the consumer has not taken is to be dropped.
    void DiscardPending()
    {
        m_discardTo.store(m_write.load(std::memory_order_relaxed), std::memory_order_relaxed);
        m_discardGen.fetch_add(1, std::memory_order_release);
    }

    // Consumer side. False when empty.
    bool Pop(T& out)
    {
        const T* p = Front();
        if (!p)
            return false;
        out = *p;
        PopFront();
        return true;
    }
    // Consumer side: the oldest entry, or null when empty; PopFront releases it.
    const T* Front()
    {
        uint32_t r = m_read.load(std::memory_order_relaxed);
        const uint32_t gen = m_discardGen.load(std::memory_order_acquire);
        if (gen != m_seenGen) {
            m_seenGen = gen;
            const uint32_t discard = m_discardTo.load(std::memory_order_relaxed);
            if (static_cast<int32_t>(discard - r) > 0) {
                r = discard;
                m_read.store(r, std::memory_order_release);
            }
        }
        if (r == m_write.load(std::memory_order_acquire))
            return nullptr;
        return &m_entries[r & m_mask];
    }
    void PopFront() { m_read.store(m_read.load(std::memory_order_relaxed) + 1, std::memory_order_release); }
    // Consumer side: drops everything written so far.
    void Clear() { m_read.store(m_write.load(std::memory_order_acquire), std::memory_order_release); }

    // The free-running positions: the producer's, after the last entry pushed (exact on the
    // producer's side), and the consumer's, after the last entry taken (exact on its side).
    uint32_t WritePosition() const { return m_write.load(std::memory_order_acquire); }
    uint32_t ReadPosition() const { return m_read.load(std::memory_order_acquire); }

    // Either side; exact only on the consumer's side.
    uint32_t Size() const { return m_write.load(std::memory_order_acquire) - m_read.load(std::memory_order_acquire); }
    bool IsEmpty() const { return Size() == 0; }

private:
    const uint32_t m_capacity;
    const uint32_t m_mask;
    std::unique_ptr<T[]> m_entries;
    alignas(64) std::atomic<uint32_t> m_write{0};      // producer only
    alignas(64) std::atomic<uint32_t> m_read{0};       // consumer only
    std::atomic<uint32_t> m_discardTo{0};              // producer only
    std::atomic<uint32_t> m_discardGen{0};             // producer only; counts DiscardPending calls
    uint32_t m_seenGen = 0;                            // consumer only
};

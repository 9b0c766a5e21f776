#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The changed parameters of one (preset type, group): bit (id mod 8) of byte (id / 8). The
// parameter mirror keeps one per group under the task mutex.
class ParamDirtyMap {
public:
    explicit ParamDirtyMap(int32_t idCount = 256);

    int32_t GetIdCount() const { return m_idCount; }
    // Ids outside 0..idCount-1 are ignored. True when the id was not marked before.
    bool Mark(int32_t id)
    {
        if (!Holds(id))
            return false;
        uint8_t& bits = m_bits[static_cast<size_t>(id) / 8];
        const uint8_t bit = Bit(id);
        const bool fresh = (bits & bit) == 0;
        bits |= bit;
        return fresh;
    }
    void Unmark(int32_t id)
    {
        if (Holds(id))
            m_bits[static_cast<size_t>(id) / 8] &= static_cast<uint8_t>(~Bit(id));
    }
    bool IsMarked(int32_t id) const { return Holds(id) && (m_bits[static_cast<size_t>(id) / 8] & Bit(id)) != 0; }
    bool Any() const;
    void Clear();
    // Copies this map into `out` (resized to match) and clears this one.
    void TakeInto(ParamDirtyMap& out);

    // Calls fn(id) for every marked id in ascending order, skipping zero bytes whole.
    template <typename Fn>
    void ForEach(Fn&& fn) const
    {
        for (size_t byte = 0; byte < m_bits.size(); ++byte) {
            const uint8_t bits = m_bits[byte];
            if (bits == 0)
                continue;
            for (int bit = 0; bit < 8; ++bit) {
                if (bits & (1u << bit))
                    fn(static_cast<int32_t>(byte * 8 + bit));
            }
        }
    }

private:
    bool Holds(int32_t id) const { return id >= 0 && id < m_idCount; }
    static uint8_t Bit(int32_t id) { return static_cast<uint8_t>(1u << (id % 8)); }

    int32_t m_idCount;
    std::vector<uint8_t> m_bits;
};

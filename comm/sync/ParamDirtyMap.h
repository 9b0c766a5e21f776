#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The changed parameters of one (preset type, group): bit (id mod 8) of byte (id / 8). A
// synchronisation task marks ids under its mutex; the device ball takes a copy and clears the map
// under the same mutex, then walks the copy outside it.
class ParamDirtyMap {
public:
    explicit ParamDirtyMap(int32_t idCount = 256);

    int32_t GetIdCount() const { return m_idCount; }
    // Ids outside 0..idCount-1 are ignored.
    void Mark(int32_t id);
    void Unmark(int32_t id);
    bool IsMarked(int32_t id) const;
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
    int32_t m_idCount;
    std::vector<uint8_t> m_bits;
};

#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class FrameMirror;

// The program's own writes that a current-data block asked for before them must not undo: the
// frame answers in order, so it built that block before it applied the write, and still holds the
// written value. Storage and bookkeeping only; the synchronisation task's mutex guards it.
//
// Block types: 6 the system block; 0 the scene block, which carries the routing (5) and the four
// engines (1..4); 5 and 1..4 their own parts of it.
class FramePendingWrites {
public:
    static constexpr size_t MAX_REQUESTS = 16;
    static constexpr size_t MAX_WRITES = 2048;   // a whole system block written id by id twice over
    // A block not come by then is taken as lost: the start-up sequence asks again after as long.
    static constexpr uint32_t REPLY_LIMIT_MS = 10000;

    // A block of `blockType` was asked for.
    void Asked(uint8_t blockType, uint32_t now);
    // The program wrote (type, group, id); held only while a block that carries it is awaited.
    void Written(uint8_t type, uint8_t group, int32_t id, int32_t value, uint32_t now);
    // A block of `blockType` was loaded into `mirror`: the writes made after the request it
    // answers are stored again. A block nobody asked for holds the frame's values of now.
    void Arrived(uint8_t blockType, uint32_t now, FrameMirror& mirror);
    // The link was lost: no reply of the old connection will come.
    void Clear();

    size_t RequestCount() const { return m_requests.size(); }
    size_t WriteCount() const { return m_writes.size(); }

private:
    struct Request {
        uint8_t type;
        uint32_t at;
        uint32_t order;
    };
    struct Write {
        uint8_t type, group;
        int32_t id;
        int32_t value;
        uint32_t order;
    };

    static bool Carries(uint8_t blockType, uint8_t type);
    void Expire(uint32_t now);
    // Drops the writes that no awaited block asked for before them could undo.
    void Prune();

    std::vector<Request> m_requests;   // in the order asked
    std::vector<Write> m_writes;
    uint32_t m_order = 0;
};

#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

// One meter kind of a unit: a module of status words. Indices heldFirst..heldLast are levels that
// take only rises and keep a hold, of which 1..levels fall back; flagFirst..flagLast are activity
// words that drop to flagReset (zeroFlag to 0) when no new value came for a while.
struct AvocetMeterKind {
    int32_t firstId;      // the module's first status id
    int32_t size;         // its words
    int32_t lastIndex;    // the last index a value may arrive at
    int32_t levels;
    int32_t flagFirst;
    int32_t flagLast;     // below flagFirst: no flags
    int32_t flagReset;
    int32_t zeroFlag;     // -1: none
    int32_t heldFirst;
    int32_t heldLast;
};
// A stretch of a kind's words set to one value when a reading starts.
struct AvocetMeterFill {
    int kind;
    int32_t firstIndex;
    int32_t lastIndex;
    int32_t value;
};
// Status ids that come in blocks of their own, without the module's valid flag.
struct AvocetMeterRawBlock {
    int kind;
    int32_t firstId;
    int32_t lastId;
};

// The meters of a unit of the newer families, kept in the status words of its parameter store with
// a change count, a hold and three times per word: values in tenths of a dB, levels held to at most
// LEVEL_LIMIT, holds for HOLD_MS, a fall of v + v / 16 - 4 every STEP_MS (integer division, towards
// zero). An index one module size past a held level reads that level's hold.
//
// Threads: the task's mutex held, except GetCount, which any thread may read (a pass old at most).
class AvocetMeterStore {
public:
    static constexpr int KINDS = 7;
    static constexpr int32_t LEVEL_LIMIT = 30;
    static constexpr int32_t FLOOR = -600;        // at or below: neither falls nor moves its hold
    static constexpr int32_t ACTIVE_LEVEL = -599; // from here up a level marks activity
    static constexpr uint32_t HOLD_MS = 3000;
    static constexpr uint32_t STEP_MS = 40;

    struct Layout {
        int32_t firstStatusId;
        std::span<const AvocetMeterKind, KINDS> kinds;
        std::span<const AvocetMeterFill> fills;
        std::span<const AvocetMeterRawBlock> rawBlocks;
        bool countsHolds = false;     // a hold that rises or moves counts a change of its word
        bool passesAfter = false;     // a time has passed once the clock lies after it (else: reached it)
    };
    enum BlockResult { BLOCK_STORED = 0, BLOCK_INVALID = 1, BLOCK_UNHANDLED = 2 };

    // `words` are the status words from the layout's first status id on; they must outlive the store.
    AvocetMeterStore(const Layout& layout, std::span<std::atomic<int32_t>> words);
    ~AvocetMeterStore();

    // The words as a new reading of the unit leaves them: levels and holds at -100.0 dB, the fills.
    void Reset();
    // A value arrives; `t` is the time the link passes it with. True when a word changed.
    bool Set(int kind, int index, int32_t value, uint32_t t);
    // One pass of the ballistics at `now`. True when a word changed.
    bool Step(uint32_t now);
    // A block of program status ids from `firstId`: spread over its kind's indices. BLOCK_INVALID
    // (`valid` the flag) when the block carries its module's valid flag and the flag is not 1.
    BlockResult StoreBlock(int32_t firstId, std::span<const uint32_t> values, uint32_t t, int& kind, int32_t& valid);
    // The kind whose module holds the status id, or -1.
    int KindOf(int32_t id) const;

    int32_t Get(int kind, int index) const;
    uint32_t GetCount(int kind, int index) const;
    // The change count of a status id, whether or not a kind holds it; 0 outside the words.
    uint32_t GetCountOf(int32_t id) const;
    // Counts a change of a status word that came as a parameter (history read in whole).
    void Count(int32_t id);
    int32_t GetHold(int kind, int index) const;

private:
    // The word's position in the status words, or -1.
    int32_t Position(int kind, int index) const;
    void Counted(int32_t position);

    Layout m_layout;
    std::span<std::atomic<int32_t>> m_words;
    std::unique_ptr<int32_t[]> m_hold;
    std::unique_ptr<uint32_t[]> m_release;
    std::unique_ptr<uint32_t[]> m_holdTime;
    std::unique_ptr<uint32_t[]> m_flagTime;
    std::unique_ptr<std::atomic<uint32_t>[]> m_count;
};

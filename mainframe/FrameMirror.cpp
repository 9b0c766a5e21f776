/*
 * Maps addresses made of type, group and id onto bytes of two big-endian blocks and a few live
 * fields, so the same data can be reached value by value or as a whole block. Get and Store check
 * the id and branch by type into paired helpers for engines, system groups and cards, and both
 * halves of a pair must use the same offsets. Engines and routing lie inside the scene block, so
 * loading a scene replaces them too. The algorithm number held in an engine's block selects the
 * group that reaches its values and its record, so it must be in place before either is addressed.
 */
#include "mainframe/FrameMirror.h"

#include <algorithm>
#include <cstring>

namespace {

// Four records of 52 bytes run from 14 to 221, right up to the first MIDI word at 222.
constexpr size_t CARD_RECORD_OFFSET = 14;
constexpr size_t CARD_RECORD_SIZE = 52;
// Sixteen labels of 20 characters fill 256..575, so the second set starts at 576 and ends at 895,
// just before the general word at 900.
constexpr size_t LABELS_A_OFFSET = 256;
constexpr size_t LABELS_B_OFFSET = 576;
constexpr int32_t LABEL_LENGTH = FrameMirror::LABEL_IDS;
constexpr int32_t NAME_LENGTH = 32;
// The word of the highest id starts at 58 + 2 * 255 = 568 and takes the last two bytes of the
// 570-byte engine block. A larger MAX_ID would run into the next engine, or past the scene block
// for engine 4.
constexpr size_t ENGINE_VALUES_OFFSET = 58;
constexpr size_t SCENE_BYPASS_OFFSET = 34;
// Counted from the start of the routing block; 42 + 64 ids = 106, exactly the block's size.
constexpr size_t ROUTING_GRID_OFFSET = 42;
constexpr int32_t ROUTING_GRID_IDS = 64;
// Keeps an id inside the m_status arrays, so it must not exceed their length.
constexpr int32_t STATUS_IDS = 50;

// A 16-bit word of a card record and the ids that name it (the card types name one setting by
// different ids).
struct CardWord {
    // Counted from the start of the card's record: offset 6 in slot 2 is byte 14 + 2 * 52 + 6 =
    // 124 of the system block.
    size_t offset;
    // Spare places must be written as -1, because one left out would become 0, and 0 is a real id
    // (the first row).
    int32_t ids[5];
};
// Ids in one row are aliases: a value stored through id 28 is read back through 44, 86 and 103.
// The card type in the slot is not consulted.
constexpr CardWord CARD_WORDS[] = {
    {0, {0, -1, -1, -1, -1}},
    {6, {28, 44, 86, 103, -1}},
    {8, {10, 30, 80, -1, -1}},
    {10, {11, 31, 81, -1, -1}},
    {12, {12, 32, -1, -1, -1}},
    {14, {13, 33, 82, -1, -1}},
    {16, {18, 34, 83, 87, 108}},
    {18, {19, 35, 88, 109, -1}},
    {20, {20, 36, 84, 89, 110}},
    {22, {21, 37, 90, 111, -1}},
    {24, {91, 112, -1, -1, -1}},
    {26, {92, 113, -1, -1, -1}},
    {28, {93, 114, -1, -1, -1}},
    {30, {94, 115, -1, -1, -1}},
    {32, {95, 116, -1, -1, -1}},
};

// A 24-bit value over four bytes from `offset`: bytes 0, 1 and 3 hold bits 16-23, 8-15 and 0-7;
// byte 2 is cleared on writing and ORed into bits 8-15 on reading.
struct CardTriple {
    // Four bytes are covered from here, so the rows at 8 and 12 lie over the words at 8, 10, 12
    // and 14. Storing id 104, for example, also changes what ids 10 and 11 read.
    size_t offset;
    int32_t ids[4];
};
constexpr CardTriple CARD_TRIPLES[] = {
    {2, {27, 43, 85, 102}},
    {8, {104, 123, -1, -1}},
    {12, {106, 125, -1, -1}},
};

// System words of the general group by id (0 where the id is not a word of the block).
constexpr size_t GeneralWord(int32_t id)
{
    // Zero can stand for "no word" because none of these ids maps to offset 0; a word placed there
    // could not be reached.
    switch (id) {
    case 33: return 8;
    case 34: return 10;
    case 35: return 12;
    case 38: return 250;
    case 39: return 252;
    case 44: return 900;
    case 45: return 910;
    case 46: return 912;
    case 47: return 916;
    case 49: return 918;
    case 50: return 48;
    default: return 0;
    }
}

// System words of the MIDI group by id (0 where not a plain word).
constexpr size_t MidiWord(int32_t id)
{
    // The step from 234 to 242 leaves out 236 and 240, which hold flag pairs, and 238, which
    // belongs to id 11.
    constexpr size_t FIRST_TEN[] = {222, 224, 226, 228, 230, 232, 234, 242, 244, 246};
    if (id >= 0 && id <= 9)
        return FIRST_TEN[id];
    switch (id) {
    case 11: return 238;
    case 13: return 248;
    case 16: return 914;
    default: return 0;
    }
}

// The high byte comes first and the result is unsigned: FF FB reads 65531, and a caller that wants
// -5 has to cast, as GetEngine does for algorithm values.
uint16_t GetWord(const uint8_t* p)
{
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

// Only the low 16 bits are kept, so -5 is written as FF FB and 65536 as 0.
void PutWord(uint8_t* p, int32_t value)
{
    p[0] = static_cast<uint8_t>((value >> 8) & 0xFF);
    p[1] = static_cast<uint8_t>(value & 0xFF);
}

// Where a card id lives, found by the id alone: a system block fills the four card groups id by id.
struct CardPlace {
    const CardWord* word = nullptr;       // the word wins where an id is in both tables
    const CardTriple* triple = nullptr;
};
// Built at compile time and indexed by id without a check, so GetCard and StoreCard rely on Get
// and Store having limited the id to 0..255. An id in neither table keeps two null pointers.
constexpr std::array<CardPlace, FrameMirror::MAX_ID + 1> CARD_PLACES = [] {
    std::array<CardPlace, FrameMirror::MAX_ID + 1> places{};
    for (const CardWord& w : CARD_WORDS)
        for (int32_t id : w.ids)
            if (id >= 0 && !places[static_cast<size_t>(id)].word)
                places[static_cast<size_t>(id)].word = &w;
    // Has to follow the word pass, since it skips ids that already have a word.
    for (const CardTriple& t : CARD_TRIPLES)
        for (int32_t id : t.ids)
            if (id >= 0 && !places[static_cast<size_t>(id)].word && !places[static_cast<size_t>(id)].triple)
                places[static_cast<size_t>(id)].triple = &t;
    return places;
}();

}  // namespace

FrameMirror::FrameMirror() = default;

size_t FrameMirror::BlockSize(uint8_t type)
{
    switch (type) {
    case TYPE_SCENE: return SCENE_SIZE;
    case 1: case 2: case 3: case 4: return ENGINE_SIZE;
    case TYPE_ROUTING: return ROUTING_SIZE;
    case TYPE_SYSTEM: return SYSTEM_SIZE;
    default: return 0;
    }
}

// The span looks straight into the mirror's storage: later stores and loads show through it, so
// the lock is needed for as long as it is read, not just for this call.
std::span<const uint8_t> FrameMirror::GetBlock(uint8_t type) const
{
    switch (type) {
    case TYPE_SCENE: return {m_scene.data(), SCENE_SIZE};
    case 1: case 2: case 3: case 4: return {m_scene.data() + ENGINE_OFFSET[type - 1], ENGINE_SIZE};
    case TYPE_ROUTING: return {m_scene.data() + ROUTING_OFFSET, ROUTING_SIZE};
    case TYPE_SYSTEM: return {m_system.data(), SYSTEM_SIZE};
    default: return {};
    }
}

// Only the block bytes change; the live fields keep their values. Loading an engine or a scene can
// also change the algorithm number, and with it the group that reaches the engine's values.
bool FrameMirror::LoadBlock(uint8_t type, std::span<const uint8_t> data)
{
    const size_t size = BlockSize(type);
    if (size == 0 || data.size() != size)
        return false;
    uint8_t* target = nullptr;
    switch (type) {
    case TYPE_SCENE: target = m_scene.data(); break;
    case TYPE_ROUTING: target = Scene(ROUTING_OFFSET); break;
    case TYPE_SYSTEM: target = m_system.data(); break;
    // The size check has already refused types without a block, so only 1..4 arrive here and the
    // index stays within 0..3.
    default: target = Scene(ENGINE_OFFSET[type - 1]); break;
    }
    std::memcpy(target, data.data(), size);
    return true;
}

// The word can hold up to 65535 while a group is one byte, so an engine with a number above 255
// has no group that matches it.
int32_t FrameMirror::GetAlgorithm(int engine) const
{
    if (engine < 1 || engine > ENGINES)
        return 0;
    return GetWord(m_scene.data() + ENGINE_OFFSET[engine - 1] + 34);
}

int FrameMirror::RecordOf(uint8_t type, uint8_t group) const
{
    switch (type) {
    case TYPE_SYSTEM:
        if (group == GROUP_GENERAL)
            return 0;
        if (group == GROUP_MIDI)
            return 1;
        if (group >= GROUP_CARD_0 && group < GROUP_CARD_0 + CARD_SLOTS)
            return 2 + (group - GROUP_CARD_0);
        // All labels share one record, so it can tell that some label changed but not which.
        if (group >= GROUP_LABELS_A && group <= GROUP_LABELS_LAST)
            return RECORD_LABELS;
        if (group == GROUP_GLOBAL)
            return 7;
        // The status groups 120 and 121 end up here: they can be stored but have no record.
        return -1;
    case TYPE_SCENE: return group == 0 ? 8 : -1;
    case TYPE_ROUTING:
        if (group == 0)
            return 9;
        return group == GROUP_ROUTING_GRID ? 10 : -1;
    case 1: case 2: case 3: case 4:
        // Group 0 is tested before the algorithm, so an engine whose algorithm number is 0 still
        // answers with its general record.
        if (group == 0)
            return RECORD_ENGINE_GENERAL_0 + (type - 1);
        return group == GetAlgorithm(type) ? RECORD_ENGINE_ALGORITHM_0 + (type - 1) : -1;
    default: return -1;
    }
}

void FrameMirror::RecordAddress(int record, uint8_t& type, uint8_t& group) const
{
    // This pair remains when the record is outside 0..18; RecordOf answers -1 for it.
    type = 255;
    group = 255;
    if (record == 0 || record == 1) {
        type = TYPE_SYSTEM;
        group = static_cast<uint8_t>(record);
    } else if (record >= 2 && record <= 5) {
        type = TYPE_SYSTEM;
        group = static_cast<uint8_t>(GROUP_CARD_0 + record - 2);
    } else if (record == RECORD_LABELS) {
        type = TYPE_SYSTEM;
        group = GROUP_LABELS_A;
    } else if (record == 7) {
        type = TYPE_SYSTEM;
        group = GROUP_GLOBAL;
    } else if (record == 8) {
        type = TYPE_SCENE;
        group = 0;
    } else if (record == 9 || record == 10) {
        type = TYPE_ROUTING;
        group = static_cast<uint8_t>(record - 9);
    } else if (record >= RECORD_ENGINE_GENERAL_0 && record < RECORD_ENGINE_ALGORITHM_0) {
        type = static_cast<uint8_t>(record - RECORD_ENGINE_GENERAL_0 + 1);
        group = 0;
    } else if (record >= RECORD_ENGINE_ALGORITHM_0 && record < RECORDS) {
        // The type is set first because the algorithm lookup needs it. Record 16 gives type 2, and
        // if engine 2 runs algorithm 7 the group is 7. When the group falls back to 0, RecordOf
        // leads to the engine's general record (12 here), not back to 16.
        type = static_cast<uint8_t>(record - RECORD_ENGINE_ALGORITHM_0 + 1);
        const int32_t algorithm = GetAlgorithm(type);
        group = (algorithm > 0 && algorithm <= 255) ? static_cast<uint8_t>(algorithm) : 0;
    }
}

int32_t FrameMirror::Get(uint8_t type, uint8_t group, int32_t id) const
{
    // This check comes before everything else because the helpers index arrays and CARD_PLACES by
    // id and test only upper limits or nothing at all.
    if (id < 0 || id > MAX_ID)
        return 0;
    switch (type) {
    case TYPE_SCENE:
        if (group != 0)
            return 0;
        if (id < NAME_LENGTH)
            return m_scene[static_cast<size_t>(id)];
        // Ids 32..35 are bits 0..3 of one word, so id 34 reads bit 2.
        if (id <= 35)
            return (GetWord(m_scene.data() + SCENE_BYPASS_OFFSET) >> (id - 32)) & 1;
        return 0;
    case TYPE_ROUTING:
        if (group == 0 && id < NAME_LENGTH)
            return m_scene[ROUTING_OFFSET + static_cast<size_t>(id)];
        if (group == GROUP_ROUTING_GRID && id < ROUTING_GRID_IDS)
            return m_scene[ROUTING_OFFSET + ROUTING_GRID_OFFSET + static_cast<size_t>(id)];
        return 0;
    case 1: case 2: case 3: case 4: return GetEngine(type, group, id);
    case TYPE_SYSTEM: return GetSystemGroup(group, id);
    default: return 0;
    }
}

// Values are narrowed to the width of their place without an error: a byte field given 300 keeps
// 44 and the call still returns true.
bool FrameMirror::Store(uint8_t type, uint8_t group, int32_t id, int32_t value)
{
    if (id < 0 || id > MAX_ID)
        return false;
    switch (type) {
    case TYPE_SCENE:
        if (group != 0)
            return false;
        if (id < NAME_LENGTH) {
            m_scene[static_cast<size_t>(id)] = static_cast<uint8_t>(value);
            return true;
        }
        if (id <= 35) {
            // Read, change one bit and write back, so that the other flags in the word survive.
            // Any nonzero value sets the bit.
            uint16_t word = GetWord(Scene(SCENE_BYPASS_OFFSET));
            const uint16_t bit = static_cast<uint16_t>(1u << (id - 32));
            word = value != 0 ? static_cast<uint16_t>(word | bit) : static_cast<uint16_t>(word & ~bit);
            PutWord(Scene(SCENE_BYPASS_OFFSET), word);
            return true;
        }
        return false;
    case TYPE_ROUTING:
        if (group == 0 && id < NAME_LENGTH) {
            m_scene[ROUTING_OFFSET + static_cast<size_t>(id)] = static_cast<uint8_t>(value);
            return true;
        }
        if (group == GROUP_ROUTING_GRID && id < ROUTING_GRID_IDS) {
            m_scene[ROUTING_OFFSET + ROUTING_GRID_OFFSET + static_cast<size_t>(id)] = static_cast<uint8_t>(value);
            return true;
        }
        return false;
    case 1: case 2: case 3: case 4: return StoreEngine(type, group, id, value);
    case TYPE_SYSTEM: return StoreSystemGroup(group, id, value);
    default: return false;
    }
}

// Expects an engine number of 1..4, which the type switch in Get guarantees. Group 0 is the fixed
// header of the block; any other group must equal the engine's current algorithm.
int32_t FrameMirror::GetEngine(int engine, uint8_t group, int32_t id) const
{
    const uint8_t* block = m_scene.data() + ENGINE_OFFSET[engine - 1];
    if (group == 0) {
        if (id < NAME_LENGTH)
            return block[id];
        if (id == ID_ALGORITHM)
            return GetWord(block + 34);
        if (id == 33)
            return GetWord(block + 32);
        // Six words from byte 38: id 36 is at 38 + 2 * 2 = 42.
        if (id >= 34 && id <= 39)
            return GetWord(block + 38 + 2 * (id - 34));
        if (id >= 40 && id <= 43)
            return block[52 + (id - 40)];
        return 0;
    }
    // Without this test, values belonging to one algorithm would be read under another's group.
    if (group != GetAlgorithm(engine))
        return 0;
    // Algorithm values are signed, unlike the header words above, so FF FB reads -5 here.
    return static_cast<int16_t>(GetWord(block + ENGINE_VALUES_OFFSET + 2 * static_cast<size_t>(id)));
}

// Storing a new algorithm number leaves the value words as they are; they are simply reached
// through the new group from then on. To fill in values for another algorithm, store its number in
// group 0 first, or they are refused.
bool FrameMirror::StoreEngine(int engine, uint8_t group, int32_t id, int32_t value)
{
    uint8_t* block = Scene(ENGINE_OFFSET[engine - 1]);
    if (group == 0) {
        if (id < NAME_LENGTH)
            block[id] = static_cast<uint8_t>(value);
        else if (id == ID_ALGORITHM)
            PutWord(block + 34, value);
        else if (id == 33)
            PutWord(block + 32, value);
        else if (id >= 34 && id <= 39)
            PutWord(block + 38 + 2 * (id - 34), value);
        else if (id >= 40 && id <= 43)
            block[52 + (id - 40)] = static_cast<uint8_t>(value);
        else
            return false;
        return true;
    }
    if (group != GetAlgorithm(engine))
        return false;
    PutWord(block + ENGINE_VALUES_OFFSET + 2 * static_cast<size_t>(id), value);
    return true;
}

// Looks in the word table, then the triple table, then the live fields. The slot must be 0..3; the
// group range test in the callers sees to that.
int32_t FrameMirror::GetCard(int slot, int32_t id) const
{
    const uint8_t* record = m_system.data() + CARD_RECORD_OFFSET + CARD_RECORD_SIZE * static_cast<size_t>(slot);
    const CardPlace& place = CARD_PLACES[static_cast<size_t>(id)];
    if (place.word)
        return GetWord(record + place.word->offset);
    if (place.triple) {
        const uint8_t* p = record + place.triple->offset;
        // Bytes 01 23 00 45 give 0x012345. The result is never negative, since only 24 bits are
        // filled.
        return (p[0] << 16) | ((p[1] | p[2]) << 8) | p[3];
    }
    // Ids 22..25 and 38..41 are two names for the same four inputs of a slot: 23 and 39 both read
    // entry 1.
    if (id >= ID_CARD_INPUTS_A && id < ID_CARD_INPUTS_A + 4)
        return m_cardInputs[slot][id - ID_CARD_INPUTS_A];
    if (id >= ID_CARD_INPUTS_B && id < ID_CARD_INPUTS_B + 4)
        return m_cardInputs[slot][id - ID_CARD_INPUTS_B];
    // These two status sets are not kept per slot, so every card group reads the same values.
    if (id >= 96 && id <= 101)
        return m_sdiStatus[0][id - 96];
    if (id >= 117 && id <= 122)
        return m_sdiStatus[1][id - 117];
    return 0;
}

// Follows the same lookup order as GetCard, so that a value is read back from where it was stored.
bool FrameMirror::StoreCard(int slot, int32_t id, int32_t value)
{
    uint8_t* record = m_system.data() + CARD_RECORD_OFFSET + CARD_RECORD_SIZE * static_cast<size_t>(slot);
    const CardPlace& place = CARD_PLACES[static_cast<size_t>(id)];
    if (place.word) {
        PutWord(record + place.word->offset, value);
        return true;
    }
    if (place.triple) {
        uint8_t* p = record + place.triple->offset;
        // Byte 2 must be cleared because reading ORs it into bits 8..15; an old value left there
        // would mix into the new one. 0x012345 is written as 01 23 00 45.
        p[0] = static_cast<uint8_t>((value >> 16) & 0xFF);
        p[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
        p[2] = 0;
        p[3] = static_cast<uint8_t>(value & 0xFF);
        return true;
    }
    // The inputs keep the full 32-bit value, while the status entries further down keep 16 bits.
    if (id >= ID_CARD_INPUTS_A && id < ID_CARD_INPUTS_A + 4)
        m_cardInputs[slot][id - ID_CARD_INPUTS_A] = value;
    else if (id >= ID_CARD_INPUTS_B && id < ID_CARD_INPUTS_B + 4)
        m_cardInputs[slot][id - ID_CARD_INPUTS_B] = value;
    else if (id >= 96 && id <= 101)
        m_sdiStatus[0][id - 96] = static_cast<uint16_t>(value);
    else if (id >= 117 && id <= 122)
        m_sdiStatus[1][id - 117] = static_cast<uint16_t>(value);
    else
        return false;
    return true;
}

// Some ids live in the system block and others in separate fields. The former are replaced by
// loading a system block, the latter only by storing to them.
int32_t FrameMirror::GetSystemGroup(uint8_t group, int32_t id) const
{
    if (group == GROUP_GENERAL) {
        // A nonzero offset means the id is a word of the block; 0 falls through to the live
        // fields.
        if (const size_t offset = GeneralWord(id))
            return GetWord(m_system.data() + offset);
        if (id == ID_CLOCK_LOCKED)
            return m_clockLocked;
        if (id == ID_CLOCK_DETECTED)
            return m_clockDetected;
        if (id >= ID_TIME_HOURS && id <= ID_TIME_FRAMES)
            return -1;
        if (id == ID_POWER_STATUS)
            return m_powerStatus;
        return 0;
    }
    if (group == GROUP_MIDI) {
        if (const size_t offset = MidiWord(id))
            return GetWord(m_system.data() + offset);
        // Ids 10 and 14 share the word at 236: 10 is bit 0 and 14 is what lies above it, so a word
        // of 2 reads 0 for id 10 and 1 for id 14. Ids 12 and 15 share the word at 240 in the same
        // way.
        if (id == 10 || id == 14)
            return id == 10 ? (GetWord(m_system.data() + 236) & 1) : (GetWord(m_system.data() + 236) >> 1);
        if (id == 12 || id == 15)
            return id == 12 ? (GetWord(m_system.data() + 240) & 1) : (GetWord(m_system.data() + 240) >> 1);
        return 0;
    }
    if (group >= GROUP_CARD_0 && group < GROUP_CARD_0 + CARD_SLOTS)
        return GetCard(group - GROUP_CARD_0, id);
    // Group 23, id 5 is byte 256 + 2 * 20 + 5 = 301. The id limit matters because id 20 would
    // already be the first character of the next label.
    if (group >= GROUP_LABELS_A && group < GROUP_LABELS_A + 16 && id < LABEL_LENGTH)
        return m_system[LABELS_A_OFFSET + LABEL_LENGTH * static_cast<size_t>(group - GROUP_LABELS_A) + static_cast<size_t>(id)];
    if (group >= GROUP_LABELS_B && group <= GROUP_LABELS_LAST && id < LABEL_LENGTH)
        return m_system[LABELS_B_OFFSET + LABEL_LENGTH * static_cast<size_t>(group - GROUP_LABELS_B) + static_cast<size_t>(id)];
    if ((group == GROUP_STATUS_A || group == GROUP_STATUS_B) && id < STATUS_IDS)
        return m_status[group - GROUP_STATUS_A][static_cast<size_t>(id)];
    if (group == GROUP_GLOBAL) {
        // The tests run upwards and each relies on the one before: an id that passes "below 36" is
        // at least 32, so the index is 0..3. These bytes are signed, so a stored 200 reads -56.
        if (id < 32)
            return m_globalBytes[static_cast<size_t>(id)];
        if (id < 36)
            return m_ipAddress[static_cast<size_t>(id - 32)];
        if (id == 36 || id == 37)
            return m_gpiThreshold[id - 36];
        if (id >= 38 && id <= 45)
            return m_globalTail[static_cast<size_t>(id - 38)];
        // These two ids are words of the system block at 4 and 6, unlike the rest of the group,
        // which lives in fields.
        if (id == ID_VERSION || id == 65)
            return GetWord(m_system.data() + (id == ID_VERSION ? 4 : 6));
        if (id == 66)
            return m_global66;
        if (id == ID_GPI_VOLTAGE)
            return m_gpiVoltage;
    }
    return 0;
}

// Mirrors GetSystemGroup branch by branch; an id added to one needs the same place in the other.
bool FrameMirror::StoreSystemGroup(uint8_t group, int32_t id, int32_t value)
{
    if (group == GROUP_GENERAL) {
        if (const size_t offset = GeneralWord(id)) {
            PutWord(m_system.data() + offset, value);
            return true;
        }
        // Ids 40..43 match nothing here and are refused, in keeping with their fixed -1 on
        // reading.
        if (id == ID_CLOCK_LOCKED)
            m_clockLocked = value;
        else if (id == ID_CLOCK_DETECTED)
            m_clockDetected = value;
        else if (id == ID_POWER_STATUS)
            m_powerStatus = value;
        else
            return false;
        return true;
    }
    if (group == GROUP_MIDI) {
        if (const size_t offset = MidiWord(id)) {
            PutWord(m_system.data() + offset, value);
            return true;
        }
        if (id == 10 || id == 14 || id == 12 || id == 15) {
            uint8_t* p = m_system.data() + ((id == 10 || id == 14) ? 236 : 240);
            // Ids 10 and 12 own bit 0 of their word and 14 and 15 own bit 1. The rest of the word
            // is written back unchanged, so setting id 14 on a word of 1 gives 3 and id 10 stays
            // set.
            const uint16_t bit = (id == 10 || id == 12) ? 1 : 2;
            const uint16_t word = GetWord(p);
            PutWord(p, value != 0 ? (word | bit) : (word & ~bit));
            return true;
        }
        return false;
    }
    if (group >= GROUP_CARD_0 && group < GROUP_CARD_0 + CARD_SLOTS)
        return StoreCard(group - GROUP_CARD_0, id, value);
    if (group >= GROUP_LABELS_A && group < GROUP_LABELS_A + 16 && id < LABEL_LENGTH) {
        m_system[LABELS_A_OFFSET + LABEL_LENGTH * static_cast<size_t>(group - GROUP_LABELS_A) + static_cast<size_t>(id)] =
            static_cast<uint8_t>(value);
        return true;
    }
    // Groups 37..40 lie between the two label sets and pass neither test, so they fall through to
    // the final false.
    if (group >= GROUP_LABELS_B && group <= GROUP_LABELS_LAST && id < LABEL_LENGTH) {
        m_system[LABELS_B_OFFSET + LABEL_LENGTH * static_cast<size_t>(group - GROUP_LABELS_B) + static_cast<size_t>(id)] =
            static_cast<uint8_t>(value);
        return true;
    }
    if ((group == GROUP_STATUS_A || group == GROUP_STATUS_B) && id < STATUS_IDS) {
        m_status[group - GROUP_STATUS_A][static_cast<size_t>(id)] = value;
        return true;
    }
    if (group == GROUP_GLOBAL) {
        // Widths differ within the group: the first 36 ids and 38..45 keep one byte, 64..66 keep
        // 16 bits, and 36, 37 and 67 keep the full value.
        if (id < 32)
            m_globalBytes[static_cast<size_t>(id)] = static_cast<int8_t>(value);
        else if (id < 36)
            m_ipAddress[static_cast<size_t>(id - 32)] = static_cast<uint8_t>(value);
        else if (id == 36 || id == 37)
            m_gpiThreshold[id - 36] = value;
        else if (id >= 38 && id <= 45)
            m_globalTail[static_cast<size_t>(id - 38)] = static_cast<uint8_t>(value);
        else if (id == ID_VERSION || id == 65)
            PutWord(m_system.data() + (id == ID_VERSION ? 4 : 6), value);
        else if (id == 66)
            m_global66 = static_cast<uint16_t>(value);
        else if (id == ID_GPI_VOLTAGE)
            m_gpiVoltage = value;
        else
            return false;
        return true;
    }
    return false;
}

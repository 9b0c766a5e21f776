#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The frame's parameters as the frame keeps them: one system block, one scene block (which holds
// the routing block and the four engine blocks) and the live values no block carries, addressed
// by (preset type, group, id). Storage only: no side effects, no changed marks, no lock (the
// synchronisation task's mutex guards it). Every address is checked; nothing here trusts an id.
class FrameMirror {
public:
    static constexpr size_t SYSTEM_SIZE = 996;
    static constexpr size_t SCENE_SIZE = 2430;
    static constexpr size_t ENGINE_SIZE = 570;
    static constexpr size_t ROUTING_SIZE = 106;
    static constexpr size_t ROUTING_OFFSET = 44;
    static constexpr size_t ENGINE_OFFSET[4] = {150, 720, 1290, 1860};
    static constexpr int ENGINES = 4;
    static constexpr int CARD_SLOTS = 4;

    static constexpr uint8_t TYPE_SCENE = 0;
    static constexpr uint8_t TYPE_ROUTING = 5;
    static constexpr uint8_t TYPE_SYSTEM = 6;
    static constexpr uint8_t GROUP_GENERAL = 0;
    static constexpr uint8_t GROUP_MIDI = 1;
    static constexpr uint8_t GROUP_ROUTING_GRID = 1;
    static constexpr uint8_t GROUP_CARD_0 = 11;
    static constexpr uint8_t GROUP_LABELS_A = 21;   // 21..36
    static constexpr uint8_t GROUP_LABELS_B = 41;   // 41..56
    static constexpr uint8_t GROUP_LABELS_LAST = 56;
    static constexpr int32_t LABEL_IDS = 20;        // characters of one label
    static constexpr uint8_t GROUP_STATUS_A = 120;
    static constexpr uint8_t GROUP_STATUS_B = 121;
    static constexpr uint8_t GROUP_GLOBAL = 127;

    // Changed records: 19 of them, one per (type, group) below; -1 for an address without one.
    static constexpr int RECORDS = 19;
    static constexpr int RECORD_LABELS = 6;
    static constexpr int RECORD_ENGINE_GENERAL_0 = 11;
    static constexpr int RECORD_ENGINE_ALGORITHM_0 = 15;

    // Ids of the system general group the task acts on.
    static constexpr int32_t ID_CLOCK_MODE = 33;
    static constexpr int32_t ID_CLOCK_RATE = 35;
    static constexpr int32_t ID_CLOCK_LOCKED = 36;
    static constexpr int32_t ID_CLOCK_DETECTED = 37;
    static constexpr int32_t ID_FRAME_RATE = 39;
    static constexpr int32_t ID_TIME_HOURS = 40;
    static constexpr int32_t ID_TIME_FRAMES = 43;
    static constexpr int32_t ID_POWER_STATUS = 48;
    static constexpr int32_t ID_POWER_DISPLAY = 49;
    // Of the MIDI group: the frame's SysEx device id, also byte 223 of the system block.
    static constexpr int32_t ID_DEVICE_ID = 0;
    static constexpr size_t DEVICE_ID_OFFSET = 223;
    static constexpr size_t FRAME_RATE_OFFSET = 252;
    // Of the global group.
    static constexpr int32_t ID_IP_ADDRESS = 32;   // 32..35
    static constexpr int32_t ID_VERSION = 64;
    static constexpr int32_t ID_GPI_VOLTAGE = 67;
    // Of a card group.
    static constexpr int32_t ID_CARD_TYPE = 0;
    static constexpr int32_t ID_CARD_INPUTS_A = 22;   // 22..25
    static constexpr int32_t ID_CARD_INPUTS_B = 38;   // 38..41
    // Of an engine's general group.
    static constexpr int32_t ID_ALGORITHM = 32;
    static constexpr int32_t MAX_ID = 255;

    FrameMirror();

    // 0 for anything unmapped, a type above 6, an id outside 0..255 or an algorithm group other
    // than the engine's current algorithm; (6, 0, 40..43) read -1.
    int32_t Get(uint8_t type, uint8_t group, int32_t id) const;
    // Stores by the address map; false (nothing stored) where the map stores nothing.
    bool Store(uint8_t type, uint8_t group, int32_t id, int32_t value);

    // The changed record of an address (only its type and group count), or -1.
    int RecordOf(uint8_t type, uint8_t group) const;
    // The (type, group) of a record: record 6 answers (6, 21), records 15..18 the engine's
    // current algorithm group (group 0 when it runs none).
    void RecordAddress(int record, uint8_t& type, uint8_t& group) const;

    // The block size of a preset type (0, 1..4, 5, 6), 0 for any other.
    static size_t BlockSize(uint8_t type);
    // Replaces the block of `type` (within the scene block for 1..5); false when `data` is not
    // exactly the type's block size.
    bool LoadBlock(uint8_t type, std::span<const uint8_t> data);
    std::span<const uint8_t> GetBlock(uint8_t type) const;

    // The engine's algorithm number (its general group's id 32); e = 1..4, else 0.
    int32_t GetAlgorithm(int engine) const;
    // The card type in slot 0..3 (0 none).
    int32_t GetCardType(int slot) const { return Get(TYPE_SYSTEM, static_cast<uint8_t>(GROUP_CARD_0 + slot), ID_CARD_TYPE); }

private:
    uint8_t* Scene(size_t offset) { return m_scene.data() + offset; }
    int32_t GetCard(int slot, int32_t id) const;
    bool StoreCard(int slot, int32_t id, int32_t value);
    int32_t GetEngine(int engine, uint8_t group, int32_t id) const;
    bool StoreEngine(int engine, uint8_t group, int32_t id, int32_t value);
    int32_t GetSystemGroup(uint8_t group, int32_t id) const;
    bool StoreSystemGroup(uint8_t group, int32_t id, int32_t value);

    std::array<uint8_t, SYSTEM_SIZE> m_system{};
    std::array<uint8_t, SCENE_SIZE> m_scene{};

    // Live values no block carries.
    int32_t m_clockLocked = 2;
    int32_t m_clockDetected = -8192;
    int32_t m_powerStatus = 0;
    std::array<int32_t, 50> m_status[2] = {};
    std::array<int8_t, 32> m_globalBytes{};
    std::array<uint8_t, 4> m_ipAddress{};
    int32_t m_gpiThreshold[2] = {};
    std::array<uint8_t, 8> m_globalTail{};
    uint16_t m_global66 = 0;
    int32_t m_gpiVoltage = 0;
    int32_t m_cardInputs[CARD_SLOTS][4] = {};
    uint16_t m_sdiStatus[2][6] = {};
};

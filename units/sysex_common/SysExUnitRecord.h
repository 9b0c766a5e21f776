#pragma once
#include <cstdint>
#include <span>

// Where one run of parameter ids lives: in a preset image (type 0 system, 1 engine) at `offset`,
// `width` bytes per id (1, or 2 big-endian), or among the unit values (type 0, group 127), which
// are kept in host order and have no offset.
struct SysExImageRow {
    static constexpr int16_t CURRENT_ALGORITHM = -1;   // the group the engine's algorithm number names

    uint8_t type = 0;
    int16_t group = 0;
    int32_t firstId = 0;
    int32_t lastId = 0;
    int32_t offset = 0;
    uint8_t width = 1;
    bool isSigned = true;

    constexpr bool Holds(int32_t id) const { return id >= firstId && id <= lastId; }
    constexpr bool Fits(int32_t imageSize) const
    {
        return firstId >= 0 && lastId >= firstId && lastId <= 255 && (width == 1 || width == 2) && offset >= 0
               && offset + (lastId - firstId + 1) * width <= imageSize;
    }
};

// Ids first..last of (type, group).
struct SysExIdRun {
    uint8_t type = 0;
    int16_t group = 0;
    int32_t firstId = 0;
    int32_t lastId = 0;

    constexpr bool Holds(uint8_t t, uint8_t g, int32_t id) const
    {
        return t == type && g == group && id >= firstId && id <= lastId;
    }
};

// One changed map: the parameters of (type, group) whose marks the device ball collects.
struct SysExMapRecord {
    uint8_t type = 0;
    int16_t group = 0;   // may be SysExImageRow::CURRENT_ALGORITHM
};

// A result byte of a store acknowledgement that ends the running transfer with its text.
struct SysExResultText {
    uint8_t result = 0;
    const char* text = nullptr;
};

// Everything in which the four System-Exclusive unit families differ as data. Constant; the family's
// task hands it to the shared task body, whose rules read it.
struct SysExUnitRecord {
    static constexpr uint8_t UNIT_GROUP = 127;
    static constexpr int32_t CLOCK_STATUS_ID = 66;
    static constexpr int32_t GPI_VOLTAGE_ID = 67;
    static constexpr uint8_t RAW_KIND = 127;
    static constexpr int32_t RAW_BLOCK = 512;
    // The memory card of the units with raw blocks: 2048 blocks, numbered from 1 (1 MB).
    static constexpr int32_t CARD_BLOCKS = 2048;

    const char* name = nullptr;
    uint8_t modelByte = 0;
    int32_t systemImageSize = 0;
    int32_t engineImageSize = 0;
    std::span<const SysExImageRow> rows;   // image rows and unit-value rows
    std::span<const SysExMapRecord> maps;  // in map-index order
    // The algorithm number of a CURRENT_ALGORITHM group: engine group 0 at this id; the groups
    // firstAlgorithm..lastAlgorithm are the ones it may name.
    int32_t algorithmId = -1;
    int16_t firstAlgorithm = 0;
    int16_t lastAlgorithm = -1;
    int32_t stageZeroCount = 0;                 // ids of the first 'G' of stage 0
    std::span<const int32_t> bankRangeStarts;   // where an empty bank answer jumps to, ascending
    int32_t systemHeaderLength = 96;
    int32_t engineHeaderLength = 96;
    int32_t highestPresetCommand = 4;           // preset command results above it are ignored
    const char* transferTimeoutText = nullptr;
    int32_t levelClamp = 0;                     // highest level of meter kind 1; 0: none
    int32_t lastType0ValueItem = 20;            // meter type 0: items 4..this are kind-2 values
    bool clockWarningAtFour = true;             // clock status 4 lights meter kind 7
    bool gpiPoll = false;                       // unit value 67 is polled while asked for
    bool pollsPausedInTransfers = false;        // no 66 poll and no 'J' while a transfer runs
    bool cardEventResyncs = false;              // media result Cmd 5 with Res 9 or 10 restarts the stages
    // Kind RAW_KIND transfers carry a binary file in RAW_BLOCK-byte blocks, and their stores ask no header.
    bool rawBlocks = false;
    // An engine header takes its comment, category byte and search word only from this text length; 0:
    // the comment from any length over the name and no category or word.
    int32_t engineSearchLength = 0;
    bool engineSearchWord = true;               // such a header also takes the search word
    std::span<const SysExResultText> storeAbortTexts{};   // store results that end the transfer
    const char* systemPresetLog = nullptr;
    const char* enginePresetLog = nullptr;
    const char* streamedPresetLog = "Received streamed Preset Data: %d, %d";   // kind, number
    const char* mediaResultLog = nullptr;       // Typ, Cmd, Act, Res, percent
    const char* presetResultLog = nullptr;      // kind, number, Cmd, Act, Res; null: none
    // Ids whose values are 14 bits unsigned (past 8191 they would read negative as two's complement).
    std::span<const SysExIdRun> fourteenBitIds{};
};

#pragma once
#include "units/sysex_common/SysExUnitRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The image layout and rules the Finch and the Egret share: a 496-byte system and a 512-byte
// engine image whose algorithm group follows the algorithm the engine runs, unit values without
// id 67, three bank ranges, 144-byte engine headers and raw kind-127 blocks. They differ in the
// system groups, the engine's search word, the changed maps, the level clamp and the card texts.
struct SysExRawUnitLayout {
    static constexpr int32_t SYSTEM_IMAGE = 496;
    static constexpr int32_t ENGINE_IMAGE = 512;
    static constexpr uint8_t U = SysExUnitRecord::UNIT_GROUP;
    static constexpr int16_t ALGORITHM = SysExImageRow::CURRENT_ALGORITHM;
    static constexpr int32_t BANK_RANGES[] = {32, 64};
    static constexpr size_t SHARED_ROWS = 10;

    // The shared rows, then the family's own. type, group, ids, offset, width, signed
    template <size_t N>
    static constexpr std::array<SysExImageRow, SHARED_ROWS + N> MakeRows(const std::array<SysExImageRow, N>& own)
    {
        std::array<SysExImageRow, SHARED_ROWS + N> rows = {{
            {0, 0, 0, 31, 0, 1, true},
            {0, 1, 0, 63, 32, 1, true},
            {1, 0, 0, 31, 0, 1, true},
            {1, 1, 0, 63, 32, 1, true},
            {1, 0, 32, 32, 112, 2, false},
            {1, 0, 34, 39, 114, 2, false},
            {1, ALGORITHM, 0, 183, 144, 2, true},
            {0, U, 0, 31, 0, 1, true},
            {0, U, 32, 32, 0, 2, true},
            {0, U, 64, 66, 0, 2, true},
        }};
        for (size_t i = 0; i < N; ++i)
            rows[SHARED_ROWS + i] = own[i];
        return rows;
    }

    template <size_t N>
    static constexpr bool RowsFit(const std::array<SysExImageRow, N>& rows)
    {
        for (const SysExImageRow& row : rows)
            if (row.group != U && !row.Fits(row.type == 0 ? SYSTEM_IMAGE : ENGINE_IMAGE))
                return false;
        return true;
    }

    // The shared record over `rows` and `maps`; the family sets its name, model and what differs.
    static constexpr SysExUnitRecord MakeRecord(std::span<const SysExImageRow> rows, std::span<const SysExMapRecord> maps)
    {
        return {
            .systemImageSize = SYSTEM_IMAGE,
            .engineImageSize = ENGINE_IMAGE,
            .rows = rows,
            .maps = maps,
            .algorithmId = 32,
            .firstAlgorithm = 2,
            .lastAlgorithm = 127,
            .stageZeroCount = 33,
            .bankRangeStarts = BANK_RANGES,
            .systemHeaderLength = 96,
            .engineHeaderLength = 144,
            .highestPresetCommand = 2,
            .transferTimeoutText = "Data transmission timed out",
            .levelClamp = 0,
            .lastType0ValueItem = 7,
            .clockWarningAtFour = false,
            .gpiPoll = false,
            .pollsPausedInTransfers = true,
            .cardEventResyncs = true,
            .rawBlocks = true,
            .engineSearchLength = 144,
            .systemPresetLog = "MIDI in: System Preset Data",
            .enginePresetLog = "MIDI in: Engine Preset Data",
            .mediaResultLog = "MIDI in: Media Command Result: Typ: %d, Cmd: %d, Act: %d, Res: %d, %%: %d",
        };
    }
};

#pragma once
#include "units/sysex_common/SysExUnitRecord.h"

#include <array>
#include <cstdint>

// The image layout, changed maps and rules the Wren and the Gannet share; they differ in the last
// id of the engine's parameter group 2, the model byte, the level clamp and the log texts.
struct SysExTwinLayout {
    static constexpr int32_t SYSTEM_IMAGE = 176;
    static constexpr int32_t ENGINE_IMAGE = 512;
    static constexpr uint8_t U = SysExUnitRecord::UNIT_GROUP;
    static constexpr SysExMapRecord MAPS[] = {{0, 0}, {0, 2}, {0, U}, {1, 0}, {1, 2}};
    static constexpr int32_t BANK_RANGES[] = {32};

    using Rows = std::array<SysExImageRow, 11>;

    // type, group, ids, offset, width, signed
    static constexpr Rows MakeRows(int32_t lastEngineId)
    {
        return {{
            {0, 0, 0, 31, 0, 1, true},
            {0, 1, 0, 63, 32, 1, true},
            {0, 2, 0, 19, 112, 2, false},
            {1, 0, 0, 31, 0, 1, true},
            {1, 1, 0, 63, 32, 1, true},
            {1, 0, 34, 39, 112, 2, false},
            {1, 2, 0, lastEngineId, 128, 2, true},
            {1, 2, 224, 231, 480, 2, false},
            {0, U, 0, 31, 0, 1, true},
            {0, U, 32, 36, 0, 2, true},
            {0, U, 64, 67, 0, 2, true},
        }};
    }

    static constexpr bool RowsFit(const Rows& rows)
    {
        for (const SysExImageRow& row : rows)
            if (row.group != U && !row.Fits(row.type == 0 ? SYSTEM_IMAGE : ENGINE_IMAGE))
                return false;
        return true;
    }

    // The shared record over `rows`; the family sets its name, model, clamp and texts.
    static constexpr SysExUnitRecord MakeRecord(const Rows& rows)
    {
        return {
            .systemImageSize = SYSTEM_IMAGE,
            .engineImageSize = ENGINE_IMAGE,
            .rows = rows,
            .maps = MAPS,
            .stageZeroCount = 37,
            .bankRangeStarts = BANK_RANGES,
            .systemHeaderLength = 96,
            .engineHeaderLength = 96,
            .highestPresetCommand = 4,
            .transferTimeoutText = "Preset transmission timed out",
            .lastType0ValueItem = 20,
            .clockWarningAtFour = true,
            .gpiPoll = true,
            .pollsPausedInTransfers = false,
        };
    }
};

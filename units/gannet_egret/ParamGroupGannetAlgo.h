#pragma once
#include "device/multiband/IoliteRowBlock.h"
#include "device/params/ParamRowJoin.h"
#include "units/sysex_common/SysExTwinAlgoGroup.h"

#include <array>
#include <cstdint>
#include <span>

// The Gannet's engine parameters without the unit's I/O rows: 127 rows, ids 0 to 135. Ids 0 to
// 123 are the Iolite rows (Max. Gain up to 90, Freeze Hold up to 100, 50 below software 1.26),
// then Emphasis (124), HF Offset (125) and the two "All" sets from 126. The loudness measure reads
// "ITU BS.1770-3" and "ITU BS.1770" above software 1.01.
class ParamGroupGannetAlgo : public SysExTwinAlgoGroup {
public:
    static constexpr int32_t ALL_A = 126;
    static constexpr int32_t LAST_ID = 135;
    static constexpr int32_t EMPHASIS = 124;
    static constexpr int32_t HF_OFFSET = 125;
    static constexpr int32_t NEW_MEASURE_ABOVE = 257;
    static constexpr int32_t FULL_FREEZE_HOLD_FROM = 282;
    using Block = IoliteRowBlock<ALL_A>;

    ParamGroupGannetAlgo(uint8_t type, uint8_t group);

    static constexpr std::array<ParamRow, 127> CoreRows()
    {
        return JoinRowArrays(Block::Rows(90, 100), std::to_array(UNIT_ROWS));
    }
    static std::span<const ParamRow> Rows();

protected:
    ParamGroupGannetAlgo(uint8_t type, uint8_t group, std::span<const ParamRow> rows);

private:
    static constexpr const char* const EMPHASES[] = {"Off", "50\u00b5s", "75\u00b5s", "J17"};
    static constexpr ParamRow UNIT_ROWS[] = {
        Row(EMPHASIS, "Emphasis", 0, 3).Names(EMPHASES),
        Row(HF_OFFSET, "HF Offset", 0, 120, FORMAT_TENTH_DB_MINUS_12).Discrete(),
    };
};

#pragma once
#include "algorithms/reverb/ParamGroupChert.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>
#include <string>

// The parameters of one Ibis engine (preset type 3, 4 or 5; group 9, answered for groups 8 and 9):
// the engine's general words (relative ids 0..33) and the Chert reverb that every engine runs
// (relative ids 34..103): levels 0..720 with 0 as "Off", decay times and their X/Y points, grid
// resolution and focus, the channel configuration whose Assignment rows are stretches of one list,
// colour, crossovers that keep their order through each other's current values, trims and groups.
// Ids are the engine's module base (261, 375, 489) plus the relative id.
class IbisParamGroupEng : public ParamTableGroup {
public:
    static constexpr uint8_t GROUP = 9;
    static constexpr int ENGINES = 3;
    static constexpr int32_t FIRST_BASE = 261, MODULE_IDS = 114;
    static constexpr int32_t FIRST = 34, LAST = 103;   // the reverb's relative ids
    enum Relative : int32_t {
        DECAY = 45, HI_CUT = 54, NO_OF_CHANNELS = 65, ASSIGNMENT = 66, LO_FREQ = 71,
        LO_XOVER = 77, MID_XOVER = 78, HI_XOVER = 79,
    };

    // Preset type 3..5; another type is engine 0's. The second argument is not used.
    explicit IbisParamGroupEng(uint8_t type, uint8_t unused = GROUP);

    static int32_t BaseOfType(uint8_t type);
    int32_t GetBase() const { return GetIdBase(); }

    // "Lo X Over" at most Mid and 112, "Mid X Over" from Lo (at least 80) to Hi (at most 160), "Hi X
    // Over" at least Mid and 112, read through `device`; an inverted result after a recall that broke
    // the order is answered as it is (nothing clamps into it or sends it).
    int32_t GetParamMin(DeviceBaseBall* device, int32_t id) override;
    int32_t GetParamMax(DeviceBaseBall* device, int32_t id) override;

    // The frequency rows (Hi Cut, Lo Freq., the crossovers) through FormatFrequencyStep; the others by their rows.
    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override;

    // Where the frame's Chert rows are in the engine of preset type `type`.
    static ParamGroupChert::IdMap ChertIds(uint8_t type);
    static std::span<const ParamRow> Rows();
};

#pragma once
#include "device/multiband/MultibandDynamicsGroup.h"
#include "device/params/ParamRow.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

// The engine group of the Wren and the Gannet (preset type 1, group 2): a multiband dynamics group
// with the unit's eight I/O parameters 224 to 231. The analog offsets 229 and 230 stay in a window
// set by the level at 0 dBFS (228); the delays stop at 1000; the loudness measure's texts, and on
// the Gannet the top of Freeze Hold, follow the unit's software version (system 0, 127, 64).
// Range queries any thread; names and texts UI thread only.
class SysExTwinAlgoGroup : public MultibandDynamicsGroup {
public:
    static constexpr int32_t FIRST_IO = 224;
    static constexpr int32_t LEVEL_AT_0DBFS = 228;
    static constexpr int32_t IN_OFFSET = 229;
    static constexpr int32_t OUT_OFFSET = 230;
    static constexpr int32_t DIGITAL_OUT_OFFSET = 231;
    static constexpr int32_t DELAY_TOP = 1000;
    static constexpr int32_t MEASURE = 123;
    static constexpr int32_t FREEZE_HOLD_SHORT_TOP = 50;

    // What the two units' groups differ in besides their rows.
    struct Rules {
        int32_t newMeasureAbove;      // a version above it reads the measure "ITU BS.1770-3", "ITU BS.1770"
        int32_t fullFreezeHoldFrom;   // a version below it stops Freeze Hold at 50; 0: no such rule
    };

    // Rows 224 to 231; `digitalInputs` names the two values of 225.
    static constexpr std::array<ParamRow, 8> IoRows(std::span<const char* const> digitalInputs)
    {
        return {
            Row(224, "Input Select", 0, 1).Names(INPUTS),
            Row(225, "Digital Input Select", 0, 1).Names(digitalInputs),
            Row(226, "Digital SRC", 0, 1).Names(OFF_ON),
            Row(227, "Clock Select", 0, 4).Names(CLOCKS),
            Row(LEVEL_AT_0DBFS, "Level at 0 dBFS", -3, 24).Unit("dBu").Dependants(LEVEL_DEPENDANTS),
            Row(IN_OFFSET, "In Offset", -20, 20).Short("Analog In Offset").Unit("dB"),
            Row(OUT_OFFSET, "Out Offset", -20, 20).Short("Analog Out Offset").Unit("dB"),
            Row(DIGITAL_OUT_OFFSET, "Out Offset", -120, 0, FORMAT_TENTH_DB).Short("Digital Out Offset"),
        };
    }

    // The analog offsets' windows at level `level` of 228: {minimum, maximum}.
    static std::array<int32_t, 2> InOffsetRange(int32_t level);
    static std::array<int32_t, 2> OutOffsetRange(int32_t level);

    SysExTwinAlgoGroup(uint8_t type, uint8_t group, std::span<const ParamRow> rows, const MultibandCompBlock& block,
                       const MultibandGroupLayout& layout, const Rules& rules);

    int32_t GetParamMin(DeviceBaseBall* device, int32_t id) override;
    int32_t GetParamMax(DeviceBaseBall* device, int32_t id) override;
    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override;

private:
    static constexpr const char* const INPUTS[] = {"Analog", "Digital"};
    static constexpr const char* const OFF_ON[] = {"Off", "On"};
    static constexpr const char* const CLOCKS[] = {"Sys. Pref.", "Int. 44.1k", "Int. 48k", "Word Clock", "Digital In"};
    static constexpr ParamRef LEVEL_DEPENDANTS[] = {{OWN_GROUP, IN_OFFSET}, {OWN_GROUP, OUT_OFFSET}};

    int32_t Version(DeviceBaseBall* device) const;

    Rules m_rules;
};

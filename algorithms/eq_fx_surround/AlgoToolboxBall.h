#pragma once
#include "algorithms/eq_fx_surround/ToolboxFaderRules.h"
#include "device/AlgoSubPageSet.h"
#include "device/AlgoTableBall.h"
#include "device/meters/MeterSection.h"
#include "device/params/ParamLink.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>
#include <span>

class ParamField;

// A meter of the toolbox's input or output column: label, meter id offset and the gap before it.
struct ToolboxMeter {
    const char* label;
    int32_t offset;
    int32_t spaceBefore;
};

// What tells the Citrine toolbox from its eight-channel twin Coral: the pages, fader map and
// channel labels (the table record), the ids of the shared rows (Citrine's plus `shift`), whether a
// reference selection exists, and the meter column.
struct ToolboxRecord {
    AlgoEditorRecord table;
    int32_t shift = 0;
    bool hasRefSelect = true;
    std::span<const ToolboxMeter> meters;
    int32_t meterX = 130;        // the input and output sections from the right edge
    int32_t meterWidth = 130;
    int32_t limiterWidth = 100;
    // The limiter panel's titles: inactive, surround, stereo, mono of the center, mono of L / R.
    std::span<const char* const> limiterTitles;
    const char* bassInactiveTitle = nullptr;
    // The Trim page's sub-pages: their tabs' first id, first x and step, and the sub-pages' left edge.
    std::span<const AlgoPage> trimPages;
    int32_t trimFirstId = 0;
    int32_t trimTabX = 0;
    int32_t trimTabStep = 0;
    int32_t trimLeft = 0;
};

// The body the Citrine and Coral editors share: table pages, the input, limiter and output meters,
// and fader checks that follow the generator type, LFE mode, output format and reference selection
// (a fader on a setting out of use loses it; one on a down-mix level moves to the new format's).
// UI thread only.
class AlgoToolboxBall : public AlgoTableBall {
public:
    static constexpr int32_t LIMITER_METER_ID = 1;
    static constexpr int32_t SECONDARY_METER_OFFSET = 16;
    static constexpr int32_t CALIBRATION_BUTTON_ID = 1000;

    AlgoToolboxBall(int32_t engine, uint8_t presetType, uint8_t algorithm, const ToolboxRecord& record);
    ~AlgoToolboxBall() override;

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    // The page's entry, else the device's default; then validated. True in every case.
    bool GetFaderParam(int fader, ParamAddress& address) override;
    bool ValidateFaderParam(ParamAddress& address) override;

    // Shows, enables and titles the Format, Bass and Calib. fields by the configuration now.
    void RefreshPages();
    StaticBall& LimiterTitle() { return m_limiterTitle; }
    StaticBall& BassTitle() { return m_bassTitle; }

    // The configuration now, read through the device.
    ToolboxConfig Config();
    // The faders without an override whose unvalidated address is a checked id of this editor.
    uint32_t CheckedFaders();

    // The Calib. page's switch of the calibration signal: lit while it runs, a press toggles it.
    ButtonBall& CalibrationButton() { return m_calibration; }
    AlgoSubPageSet& TrimPages() { return m_trim; }

    MeterSection& InputMeters() { return m_input; }
    MeterSection& LimiterMeter() { return m_limiter; }
    MeterSection& OutputMeters() { return m_output; }
    const ToolboxRecord& Toolbox() const { return m_toolbox; }
    int32_t Value(int32_t id);

private:
    // The page entry or the device's default, before validation.
    void RawFaderParam(int fader, ParamAddress& address);

    const ToolboxRecord& m_toolbox;
    MeterSection m_input;
    MeterSection m_limiter;
    MeterSection m_output;
    std::array<ParamLink, 4> m_watched;   // type, LFE mode, format, reference selection
    std::array<ParamLink, 3> m_shown;     // mono output and the two filter orders: the pages only
    StaticBall m_limiterTitle;
    StaticBall m_bassTitle;
    ButtonBall m_calibration;
    ParamLink m_calibrationLink;   // the generator's enable, owned by the button
    AlgoSubPageSet m_trim;
};

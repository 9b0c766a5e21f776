#pragma once
#include "device/meters/MeterSection.h"
#include "device/meters/MeterStrip.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>
#include <span>

class DeviceBaseBall;

// The meter column at the right of a four-engine unit's processing editor: the input-select arrows, the
// channel labels, the main and second input sections (with their secondary meters), the output
// section, the up-mix and down-mix lamps, the loudness-control section and the horizontal gain
// row under the pages. One record gives it; the processing editors differ only in its fields.
class AvocetMeterColumn {
public:
    // A text at (x, y), x counted from the editor's right edge when negative.
    struct Label {
        const char* text;
        int32_t x, y;
    };
    struct Meter {
        const char* label;
        uint8_t id;
        int32_t gapBefore;
    };
    enum SectionFlag : uint32_t {
        NO_HEADER = 1,     // the strips run from 6 pixels below the top to 6 above the bottom
        NO_NUMBERS = 4,    // no scale numbers
    };
    // x negative: from the editor's right edge; y negative: from its bottom.
    struct Section {
        int32_t type;
        const char* title;
        int32_t x, y, width, height;
        std::span<const Meter> meters;
        int32_t stripWidth, topMargin, extraGap;
        bool secondary;
        uint32_t flags;
    };
    // A single strip (status arrows, lamps) with its size.
    struct Strip {
        int32_t type;
        uint8_t id;
        int32_t x, y, width, height;
    };
    struct Record {
        std::span<const Label> labels;
        std::span<const Strip> strips;
        std::span<const Section> sections;
        const char* gainLabel;       // the gain row's strip label; null: no gain row
        uint8_t gainMeter;
        int32_t gainX, gainY, gainWidth, gainLength;
        int32_t secondaryOffset = SECONDARY_OFFSET;   // a secondary meter's id from its strip's
    };
    static constexpr int32_t SECONDARY_OFFSET = 352;
    static constexpr int16_t UNITS_PER_DB = 10;
    static constexpr int MAX_LABELS = 16, MAX_STRIPS = 4, MAX_SECTIONS = 4;

    // What the processing editors' columns differ in: their loudness-control stage.
    struct Stage {
        const char* title = "Kyanite";
        uint32_t flags = NO_NUMBERS;
        const char* gainLabel = "-              Kyanite Gain / dB                +";
    };

    // Makes everything under `editor` reading `module`; the gain row starts hidden.
    bool Create(const Record& record, DeviceBaseBall* device, uint8_t module, UiBall* editor);
    // The processing editors' column with their stage's section and gain row.
    bool Create(const Stage& stage, DeviceBaseBall* device, uint8_t module, UiBall* editor);
    // The same column of an editor without a loudness-control stage: no stage section, no gain row;
    // the input and output sections' secondary meters `secondaryOffset` ids from their strips'.
    bool CreateWithoutStage(int32_t secondaryOffset, DeviceBaseBall* device, uint8_t module, UiBall* editor);
    void ShowGainRow(bool on) { m_gainRow.SetVisible(on); }
    bool IsGainRowShown() const { return m_gainRow.IsVisible(); }
    MeterSection& SectionAt(size_t k) { return m_sections[k]; }
    MeterSection& GainRow() { return m_gainRow; }

private:
    std::array<StaticBall, MAX_LABELS> m_labels;
    std::array<MeterStrip, MAX_STRIPS> m_strips;
    std::array<MeterSection, MAX_SECTIONS> m_sections;
    MeterSection m_gainRow;
};

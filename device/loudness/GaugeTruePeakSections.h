#pragma once
#include "device/meters/MeterSection.h"
#include "ui/widgets/StaticBall.h"

#include <cstdint>
#include <span>

class UiBall;

namespace GaugeBase {

// The "True-Peak Input" sections at the right of a loudness meter's editor: a five-point-one and a
// stereo pair of strips, each in a short section (the engine blocks below it) and a tall one. One
// of them shows at a time, by the engine's "TP Meters" and its preset view. UI thread only.
class GaugeTruePeakSections {
public:
    enum Section : int { SECTION_51_VIEW = 0, SECTION_51 = 1, SECTION_STEREO_VIEW = 2, SECTION_STEREO = 3, SECTIONS = 4 };
    enum TpMeters : int32_t { TP_OFF = 0, TP_51 = 1, TP_STEREO = 2 };
    static constexpr int32_t WIDTH = 135, TOP = 10;

    // Where the strips read: meters from `firstMeter` (L, R, C, LFE, SL, SR), each with its true-peak
    // meter `secondaryOffset` further.
    struct Source {
        uint8_t module;
        int32_t firstMeter;
        int32_t secondaryOffset;
    };

    // One strip: its label, its meter from the source's first meter, the gap before it.
    struct Strip {
        const char* label;
        int offset;
        int gapBefore;
    };
    // Strip layouts: stereo; L C R, SL SR, ".1" (five-point-one with the sub last); L C R, ".1",
    // side L R, back L R (seven-point-one, under the title "Front Side Back").
    static const std::span<const Strip> STEREO_STRIPS;
    static const std::span<const Strip> POINT_ONE_STRIPS;
    static const std::span<const Strip> SEVEN_ONE_STRIPS;
    static constexpr const char* SEVEN_ONE_TITLE = "       Front     Side Back  ";
    // Wide strips (10 pixels, 5 between) and the narrow ones of seven-point-one (7, 3 between).
    static constexpr int32_t WIDE = 10, WIDE_SPACING = 5, NARROW = 7, NARROW_SPACING = 3, STRIP_TOP = 30;

    // The section "TP Meters" and the preset view call for; -1 for none.
    static int SectionFor(int32_t tpMeters, bool presetView);
    // The short section's height below which the engine blocks sit.
    static int32_t ShortHeight(int32_t height, int32_t engines) { return height / 2 - 40 * (engines - 1) + 110; }
    // Adds the strips of a pair to `section`: L, C, R, SL, SR, LFE (5.1) or L, R (stereo), centred.
    static void AddStrips(MeterSection& section, const Source& source, bool stereo);
    // Adds `strips` of `width` pixels, `spacing` apart, reading from the source, centred.
    static void AddStrips(MeterSection& section, const Source& source, std::span<const Strip> strips, int32_t width,
                          int32_t spacing);

    // A section of `strips` at (x, y, width, height) under `parent`: titled "True-Peak Input", or
    // SEVEN_ONE_TITLE with narrow strips for SEVEN_ONE_STRIPS; `unitsPerDb`, a white scale.
    static bool CreateSection(MeterSection& section, std::span<const Strip> strips, const Source& source, int32_t x,
                              int32_t y, int32_t width, int32_t height, int16_t unitsPerDb, UiBall* parent);
    // The three white lines under "Front", "Side" and "Back" of a seven-point-one section at the
    // right edge of `parent`.
    static bool CreateTitleLines(StaticBall (&lines)[3], UiBall* parent);

    // Section `i` at the editor's right edge; false when it could not be made.
    bool Create(int i, const Source& source, int32_t height, UiBall* editor);
    // All four: the short ones for `engines` engine blocks below them.
    bool CreateAll(const Source& source, int32_t engines, UiBall* editor);
    // Shows section `shown` alone (-1: none).
    void ShowOnly(int shown);

    MeterSection& At(int i) { return m_sections[i]; }
    bool IsCreated(int i) const { return m_created[i]; }

private:
    MeterSection m_sections[SECTIONS];
    bool m_created[SECTIONS] = {};
};

}  // namespace GaugeBase

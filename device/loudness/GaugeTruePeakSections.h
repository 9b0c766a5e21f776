#pragma once
#include "device/meters/MeterSection.h"

#include <cstdint>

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

    // The section "TP Meters" and the preset view call for; -1 for none.
    static int SectionFor(int32_t tpMeters, bool presetView);
    // The short section's height below which the engine blocks sit.
    static int32_t ShortHeight(int32_t height, int32_t engines) { return height / 2 - 40 * (engines - 1) + 110; }
    // Adds the strips of a pair to `section`: L, C, R, SL, SR, LFE (5.1) or L, R (stereo), centred.
    static void AddStrips(MeterSection& section, const Source& source, bool stereo);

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

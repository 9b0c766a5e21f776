/*
 * Fills a meter section from one of two fixed strip tables, then switches on the secondary meters
 * and centres the finished row.
 */
#include "algorithms/loudness/GaugeInputStrips.h"

#include "device/meters/MeterSection.h"

#include <span>

namespace {

// A strip by meter offset, with a gap of 5 before SL and LFE.
struct Strip {
    const char* label;
    int offset;
    int gapBefore;
};
// Array order is screen order, while the offset picks the meter: from base 40, R stands third but
// reads meter 41.
constexpr Strip STRIPS_51[] = {{"L", 0, 0}, {"C", 2, 0}, {"R", 1, 0}, {"SL", 4, 5}, {"SR", 5, 0}, {"LFE", 3, 5}};
constexpr Strip STRIPS_STEREO[] = {{"L", 0, 0}, {"R", 1, 0}};
constexpr int32_t SECONDARY_OFFSET = 16;

}  // namespace

void AddGaugeInputStrips(MeterSection& section, int32_t inMeterBase, bool stereo)
{
    for (const Strip& s : stereo ? std::span<const Strip>(STRIPS_STEREO) : std::span<const Strip>(STRIPS_51)) {
        section.AddSpace(s.gapBefore);
        section.AddMeter(s.label, static_cast<uint8_t>(inMeterBase + s.offset), 10, 30, 5);
    }
    section.SetSecondaryMeter(true, SECONDARY_OFFSET);
    section.CenterMeters();
}

/*
 * Translates the raw parameters of a channel's room EQ into the band list that its graph draws,
 * and supplies the widths and names of the filter values. KestrelEqBands walks the bands in order,
 * settles switched-off bands early and picks the section type from the kind of filter and the
 * band's position.
 */
#include "units/kestrel/speaker_sets/KestrelEqBands.h"

#include "device/eq/EqFilterKind.h"
#include "device/eq/EqFilterSection.h"

#include <array>

namespace {

// Indexed by filter value, so 10 is 1.00 octave.
constexpr std::array<double, EQ_FIRST_SHELF> kBellWidths = {
    0.10, 0.12, 0.16, 0.20, 0.25, 0.32, 0.40, 0.50, 0.63, 0.80, 1.00, 1.25, 1.60, 2.00, 2.50, 3.20, 4.00,
};

// The first 17 names must stay in step with kBellWidths; 17 to 20 are the shelves, 21 and 22 the
// cuts.
constexpr std::array<const char*, 23> kFilterNames = {
    "0.10 Oct", "0.12 Oct", "0.16 Oct", "0.20 Oct", "0.25 Oct", "0.32 Oct", "0.40 Oct", "0.50 Oct",
    "0.63 Oct", "0.80 Oct", "1.00 Oct", "1.25 Oct", "1.60 Oct", "2.00 Oct", "2.50 Oct", "3.20 Oct",
    "4.00 Oct", "Shelf3",   "Shelf6",   "Shelf9",   "Shelf12",  "Bessel",   "Butterw",
};

}   // namespace

double KestrelEqBellWidth(int32_t filter)
{
    return filter >= 0 && filter < EQ_FIRST_SHELF ? kBellWidths[static_cast<size_t>(filter)] : 1.0;
}

const char* KestrelEqFilterName(int32_t filter)
{
    return filter >= 0 && static_cast<size_t>(filter) < kFilterNames.size() ? kFilterNames[static_cast<size_t>(filter)]
                                                                               : "";
}

EqBandList KestrelEqBands(std::span<const int32_t, KESTREL_EQ_BAND_PARAMS> values)
{
    EqBandList list;
    list.sampleRate = KESTREL_EQ_SAMPLE_RATE;
    list.bandCount = KESTREL_EQ_BANDS;
    list.pointCount = KESTREL_EQ_POINTS;
    for (int32_t i = 0; i < KESTREL_EQ_BANDS; ++i) {
        // Four values per band: band index 2 reads values 8 to 11.
        const int32_t* p = &values[static_cast<size_t>(4 * i)];
        const int32_t filter = p[0];
        EqBandList::Band& band = list.bands[i];
        // Set before the switch is tested, so an off band keeps its frequency step.
        band.step = static_cast<int16_t>(p[1]);
        if (p[3] == 0) {
            band.type = EqFilterSection::TYPE_UNITY;
            band.width = 1.0;
            continue;
        }
        const bool first = i == 0;
        // The gain arrives in tenths: 35 becomes 3.5.
        const double gain = p[2] / 10.0;
        switch (EqFilterKind(filter)) {
        case EQ_KIND_SHELF:
            band.type = first ? EqFilterSection::TYPE_LOW_SHELF : EqFilterSection::TYPE_HIGH_SHELF;
            // The slope is the filter's index within the shelf kind, not the raw filter value.
            band.slope = EqFilterKindIndex(filter, EQ_KIND_SHELF);
            band.gain = gain;
            break;
        case EQ_KIND_CUT:
            // A cut takes no gain from the parameters; p[2] is ignored here.
            band.type = first ? EqFilterSection::TYPE_HIGH_PASS : EqFilterSection::TYPE_LOW_PASS;
            band.width = 1.0;
            break;
        default:
            band.type = EqFilterSection::TYPE_BELL_NYQUIST;
            band.width = KestrelEqBellWidth(filter);
            band.gain = gain;
            break;
        }
    }
    return list;
}

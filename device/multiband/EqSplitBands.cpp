/*
 * Turns split-filter parameter values into the band list an EQ curve is drawn from. Build reads a
 * band's switch first, then frequency and filter, and uses the filter value to pick which width
 * parameter to read. Filter and width are checked before they index anything, and a band that
 * fails a check stays in the list with default settings.
 */
#include "device/multiband/EqSplitBands.h"

#include "device/multiband/MultibandEqView.h"
#include "device/params/ParamFormat.h"

#include <algorithm>

namespace {

constexpr int32_t HIGHEST_FREQUENCY_INDEX = 252;
// The values each width parameter takes, by filter: bell and notch widths, slopes, cut types.
constexpr int32_t WIDTH_COUNT[] = {17, 17, 4, 2};

}  // namespace

EqBandList EqSplitBands::Build(const Reader& read, std::span<const EqSplitBand> bands, int32_t offset)
{
    EqBandList list;
    list.sampleRate = MultibandEqView::SAMPLE_RATE;
    // One past the highest index: 2 * 253 - 240 gives the 266 points.
    list.pointCount = static_cast<int16_t>(MultibandEqView::GridStep(HIGHEST_FREQUENCY_INDEX + 1));
    list.bandCount = 0;
    if (!read)
        return list;
    for (const EqSplitBand& ids : bands) {
        if (list.bandCount >= EqBandList::MAX_BANDS)
            break;
        if (ids.on >= 0 && read(ids.on + offset) == 0)
            continue;
        EqBandList::Band& band = list.bands[list.bandCount++];
        // Cleared before the checks, so a later continue leaves a counted band with default type
        // and gain.
        band = EqBandList::Band{};
        const int32_t frequency = read(ids.frequency + offset);
        band.step = static_cast<int16_t>(std::clamp<int32_t>(MultibandEqView::GridStep(frequency), -1, INT16_MAX));
        const int32_t t = read(ids.filter + offset);
        // The cap of 3 keeps t inside WIDTH_COUNT even when filterMax is larger.
        if (t < 0 || t > std::min(ids.filterMax, 3))
            continue;
        const int32_t w = read(ids.firstWidth + offset + t);
        if (w < 0 || w >= WIDTH_COUNT[t])
            continue;
        switch (t) {
        case 0:
            band.type = 1;
            band.width = MultibandEqView::ParametricWidth(w);
            // 120 is 0 dB, so 180 gives 6.0 dB and 0 gives -12.0 dB.
            band.gain = (read(ids.gain + offset) - 120) / 10.0;
            break;
        case 1:
            band.type = 2;
            band.width = MultibandEqView::NotchWidth(w);
            band.gain = ParamFormat::GainParamToDb(read(ids.depth + offset) - 100);
            break;
        case 2:
            band.type = ids.low ? 3 : 4;
            band.slope = w;
            band.gain = (read(ids.gain + offset) - 120) / 10.0;
            break;
        default:
            band.type = ids.low ? 6 : 5;
            band.width = w == 0 ? MultibandEqView::BESSEL_DAMPING : MultibandEqView::BUTTERWORTH_DAMPING;
            break;
        }
    }
    return list;
}

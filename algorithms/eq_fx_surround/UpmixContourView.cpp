/*
 * Ties a four-band EQ view to one parameter block of the editor that contains it. Create works out
 * the block's base id and hands the view a band source; that source calls BuildBands, which
 * combines the current values with the layout in kBands.
 */
#include "algorithms/eq_fx_surround/UpmixContourView.h"

#include "device/AlgoBall.h"

#include <algorithm>

namespace {

using U = UpmixIds;

// Block positions; no on switch, every type 0..3 on every band, the first band the low one.
constexpr EqSplitBand kBands[U::BAND_COUNT] = {
    {-1, U::BAND_TYPE[0], U::BAND_GAIN[0], U::BAND_GAIN[0] + 1, U::BAND_FREQ[0], U::BAND_WIDTH[0], 3, true},
    {-1, U::BAND_TYPE[1], U::BAND_GAIN[1], U::BAND_GAIN[1] + 1, U::BAND_FREQ[1], U::BAND_WIDTH[1], 3, false},
    {-1, U::BAND_TYPE[2], U::BAND_GAIN[2], U::BAND_GAIN[2] + 1, U::BAND_FREQ[2], U::BAND_WIDTH[2], 3, false},
    {-1, U::BAND_TYPE[3], U::BAND_GAIN[3], U::BAND_GAIN[3] + 1, U::BAND_FREQ[3], U::BAND_WIDTH[3], 3, false},
};

}  // namespace

// Index 1 with shift 6 gives 33 + 6 + 28 = 67; an index outside 0..1 is clamped to the nearer
// block.
int32_t UpmixContourView::BlockBase(int32_t shift, int32_t index)
{
    return U::CENTER_EQ + shift + U::EQ_BLOCK_SIZE * std::clamp<int32_t>(index, 0, 1);
}

bool UpmixContourView::Create(int32_t shift, int32_t index, int32_t x, int32_t y, int32_t width, int32_t height,
                              UiBall* parent)
{
    m_index = std::clamp<int32_t>(index, 0, 1);
    AlgoBall* editor = FindAlgoBall(parent);
    const int32_t base = BlockBase(shift, m_index);
    const bool ok = MultibandEqView::Create(x, y, width, height, parent, editor ? editor->OwnGroup() : nullptr, base,
                                            U::EQ_BLOCK_SIZE);
    // Captures by value because the source runs after Create has returned; the editor must
    // therefore live as long as the view can draw. Without an editor each parameter reads 0.
    SetBandSource([editor, base] {
        return BuildBands([editor](int32_t id) { return editor ? editor->OwnValue(id) : 0; }, base);
    });
    return ok;
}

EqBandList UpmixContourView::BuildBands(const EqSplitBands::Reader& read, int32_t base)
{
    return EqSplitBands::Build(read, kBands, base);
}

#pragma once
#include "algorithms/eq_fx_surround/UpmixRows.h"
#include "device/eq/EqBandList.h"
#include "device/multiband/EqSplitBands.h"
#include "device/multiband/MultibandEqView.h"

#include <cstdint>

// The response of one of the up-mixers' four-band contour EQs (the centre or the surround block
// of Dolomite or Emerald): the multiband kit's EQ view bound to the block's 28 parameters and
// reading its four bands afresh on every draw. UI thread only.
class UpmixContourView : public MultibandEqView {
public:
    // Block base of the centre EQ (index 0) in a group whose ids from Dolomite's 31 on stand
    // `shift` higher; the surround EQ's is one block further.
    static int32_t BlockBase(int32_t shift, int32_t index);

    // The view in its parent page of an up-mixer editor, bound to the block of `index`.
    bool Create(int32_t shift, int32_t index, int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent);

    // The band list of the block at `base`: band type 0..3 (any other value a unity band at its
    // frequency), its width, depth, slope or cut read from the parameter the type names.
    static EqBandList BuildBands(const EqSplitBands::Reader& read, int32_t base);

    int32_t GetIndex() const { return m_index; }

private:
    int32_t m_index = 0;
};

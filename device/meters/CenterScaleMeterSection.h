#pragma once
#include "device/meters/MeterSection.h"

// A meter section whose scale lies in a gap between the left and the right half of its row (opened
// by MeterSection::CenterMetersAroundScale), with ticks on both sides of each half and the numbers
// centred in the gap. The scale and number flags are not consulted; types 10 to 16 show only the
// texts beside the row. UI thread only.
class CenterScaleMeterSection : public MeterSection {
public:
    void CollectMarks(Marks& marks) const override;
};

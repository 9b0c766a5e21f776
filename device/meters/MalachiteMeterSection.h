#pragma once
#include "device/meters/MeterSection.h"

// The common base of the down-mix editor's two meter sections: ticks of the segment scale on both
// sides of the row (type 1 sections only), the title and the strip labels; no side texts and no
// scale label. UI thread only.
class MalachiteMeterSection : public MeterSection {
protected:
    // Adds the shared part of both sections' scale to `marks`.
    void DrawScale(Marks& marks) const;
};

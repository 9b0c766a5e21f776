#pragma once
#include "device/meters/MalachiteMeterSection.h"

// The down-mix editor's input meters: the shared scale and, for type 1 sections, the numbers right
// of the row in the scale area. UI thread only.
class MalachiteInMeterSection : public MalachiteMeterSection {
public:
    void CollectMarks(Marks& marks) const override;
};

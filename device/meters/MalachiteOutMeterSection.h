#pragma once
#include "device/meters/MalachiteMeterSection.h"

// The down-mix editor's output meters: the shared scale only. UI thread only.
class MalachiteOutMeterSection : public MalachiteMeterSection {
public:
    void CollectMarks(Marks& marks) const override;
};

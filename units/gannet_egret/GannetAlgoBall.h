#pragma once
#include "units/sysex_common/SysExTwinAlgoBall.h"

// The Gannet's engine editor: the Wren's with the Gannet's "All" sets (126 to 135), Emphasis and
// HF Offset on the Limit page, two EQ fader sub-pages of their own, and the mid/side pair of
// gain-correction meters. UI thread only.
class GannetAlgoBall : public SysExTwinAlgoBall {
public:
    GannetAlgoBall();
    ~GannetAlgoBall() override;

    static std::span<const FaderRow> FaderSubPages();
};

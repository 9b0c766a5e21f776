#pragma once
#include "units/sysex_common/SysExTwinAlgoBall.h"

// The Wren's engine editor: the frame's Iolite editor on the unit's engine group, with the Iolite
// fader sub-pages and rules, no fader pages of its own, and the unit's I/O page. UI thread only.
class WrenAlgoBall : public SysExTwinAlgoBall {
public:
    WrenAlgoBall();
    ~WrenAlgoBall() override;
};

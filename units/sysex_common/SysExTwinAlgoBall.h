#pragma once
#include "device/meters/MeterSection.h"
#include "device/meters/MeterStrip.h"
#include "device/multiband/MultibandEditorBall.h"
#include "units/sysex_common/SysExTwinIoPage.h"

#include <array>
#include <cstdint>

// The engine editor of the Wren and the Gannet: the multiband kit's five pages on the unit's
// engine group (1, 2), the unit's "I/O" page, the meter column with three lamps over the levels,
// and on the Gannet a mid/side pair of gain-correction meters shown in "Stereo Wide". UI thread only.
class SysExTwinAlgoBall : public MultibandEditorBall {
public:
    static constexpr int32_t TAB_IO = 1005;
    static constexpr uint8_t PRESET_TYPE = 1;
    static constexpr uint8_t GROUP = 2;
    static constexpr int32_t NAME_LENGTH = 32;
    static constexpr int32_t LEVEL_MODULE = 1;
    static constexpr int32_t PROCESSING_MODULE = 2;
    static constexpr int32_t INPUT_LAMP_MODULE = 3;
    static constexpr int32_t LAMP_SIZE = 13;

    SysExTwinAlgoBall(const MultibandEditorRecord& record, bool midSideCorrection);
    ~SysExTwinAlgoBall() override;

    bool Attach(UiBall* parent) override;
    FlipPageBall& Page(int32_t tab) override;
    void UpdateChannelMode() override;
    int32_t LastTab() const override { return TAB_IO; }

    SysExTwinIoPage& IoPage() { return m_io; }
    MeterSection& MidSideCorrection() { return m_midSide; }
    MeterStrip& Lamp(int k) { return m_lamps[static_cast<size_t>(k)]; }

private:
    bool m_hasMidSide;
    SysExTwinIoPage m_io;
    MeterSection m_midSide;
    std::array<MeterStrip, 3> m_lamps;   // the input's, then the two outputs'
};

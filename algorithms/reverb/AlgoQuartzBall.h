#pragma once
#include "device/AlgoTableBall.h"
#include "device/meters/MeterSection.h"
#include "device/meters/MeterStrip.h"
#include "device/params/ParamLink.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>

// The editor of the Quartz reverb. On a frame a Main page, where the simple or the advanced reverb
// fields show as Enable says, and an Adv page, whose switch, Modulation and Hi Cut panels show only
// while Enable is on; on the Finch unit one page of its own with the advanced set. The faders of
// the simple set move to their advanced twins while Enable is on, and Modulation is on no fader
// while it is off. Four status lamps (overload and the 0, -6 and -12 dB marks) beside the input
// meter. UI thread only.
class AlgoQuartzBall : public AlgoTableBall {
public:
    static constexpr int LAMPS = 4;
    static constexpr int MAIN_PAGE = 0;
    static constexpr int ADVANCED_PAGE = 1;

    AlgoQuartzBall(int32_t engine, uint8_t presetType, uint8_t algorithm);

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    // The map's parameter, else the device's default; then the simple set's twin by Enable, and
    // no parameter for Modulation while Enable is off. Always true.
    bool GetFaderParam(int fader, ParamAddress& address) override;

    // The field sets and the Adv page's panels by the current Enable.
    void ShowEnableState();

    MeterStrip& Lamp(int k) { return m_lamps[static_cast<size_t>(k)]; }
    MeterSection& InputMeters() { return m_input; }

private:
    int32_t Enable();

    MeterSection m_input;
    std::array<MeterStrip, LAMPS> m_lamps;
    std::array<StaticBall, LAMPS> m_lampLabels;
    ParamLink m_enable;
};

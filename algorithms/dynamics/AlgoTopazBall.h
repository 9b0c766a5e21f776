#pragma once
#include "device/AlgoTableBall.h"
#include "device/meters/CenterScaleMeterSection.h"
#include "device/meters/GainReductionRow.h"
#include "device/meters/MeterStrip.h"
#include "device/params/ParamLink.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>

class BitTransIndicator;
class ParamField;

// The editor of the Topaz brick-wall limiter (frame algorithm 30): the Main page (gains with their
// bit-transparency lamps, Link, the limiter section) and the Setup page (delays, phase, output
// fader), the input/output meters, the gain-reduction row and the soft-clip lamps. The right side's
// gain and delay hide while linked, Profile or Release is disabled by Adaptive, and no fader keeps
// a parameter that is hidden or disabled. UI thread only.
class AlgoTopazBall : public AlgoTableBall {
public:
    enum Tab : int32_t { TAB_MAIN = 1000, TAB_SETUP = 1001 };
    static constexpr int32_t GAIN_R_LAMP_ID = 2;   // the widget id of the Gain R field's lamp

    AlgoTopazBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
    ~AlgoTopazBall() override;

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    // The page's entry, else the device's default; then CheckFaderId with Link and Adaptive. True.
    bool GetFaderParam(int fader, ParamAddress& address) override;

    // `id` of this group as a fader may hold it while Link and Adaptive read so, else -1.
    static int32_t CheckFaderId(int32_t id, int32_t link, int32_t adaptive);

    // Profile enabled and Release disabled while adaptive, the reverse otherwise.
    void UpdateAdaptive();
    // Gain R, its lamp and Delay R hidden while linked.
    void UpdateLink();

    ParamField* Field(int32_t id);
    BitTransIndicator* GainRLamp();
    CenterScaleMeterSection& InOutMeters() { return m_inOut; }
    GainReductionRow& Reduction() { return m_reduction; }
    MeterStrip& SoftClipLamp(int k) { return m_softClipLamps[static_cast<size_t>(k & 1)]; }

private:
    CenterScaleMeterSection m_inOut;
    GainReductionRow m_reduction;
    std::array<StaticBall, 2> m_softClipCaptions;
    std::array<MeterStrip, 2> m_softClipLamps;
    std::array<ParamLink, 2> m_watched;   // Link, Adaptive
};

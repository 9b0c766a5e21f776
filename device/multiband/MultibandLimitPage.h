#pragma once
#include "device/multiband/MultibandPanel.h"
#include "device/widgets/ParamButton.h"
#include "device/widgets/ParamField.h"
#include "ui/widgets/FlipPageBall.h"

#include <cstdint>

class ParamGroupBase;

// The multiband Limit page: the brick-wall limiter (soft clip, thresholds, link) and the output
// faders. UI thread only.
class MultibandLimitPage : public FlipPageBall {
public:
    using ParamReader = MultibandPanel::ParamReader;

    MultibandLimitPage();
    ~MultibandLimitPage() override;

    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* editor,
                    ParamGroupBase* group = nullptr, ParamReader reader = nullptr);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    void UpdateChannelMode();

    ParamField& SoftClipB() { return m_clipB; }
    ParamField& ThresholdB() { return m_thresholdB; }
    ParamField& OutputB() { return m_outputB; }
    ParamButton& Link() { return m_link; }

private:
    MultibandPanel m_limiter;
    ParamField m_clipA, m_clipB, m_thresholdA, m_thresholdB;
    ParamButton m_link;
    MultibandPanel m_output;
    ParamField m_outputA, m_outputB;
    ParamReader m_reader;
};

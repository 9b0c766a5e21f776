#pragma once
#include "device/multiband/MultibandPanel.h"
#include "device/widgets/ParamButton.h"
#include "device/widgets/ParamField.h"
#include "ui/widgets/EditTextBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/StaticBall.h"

#include <cstdint>

class ParamGroupBase;

// The multiband Main page: the name header, input gains, delays and phase, the filters and the
// setup (look-ahead, reference level, channel mode). UI thread only.
class MultibandMainPage : public FlipPageBall {
public:
    using ParamReader = MultibandPanel::ParamReader;

    MultibandMainPage();
    ~MultibandMainPage() override;

    // The small panel below the name, left of "Setup": its title and the two fields it holds
    // (the filters by default). Set before CreatePage.
    void SetSidePanel(const char* title, int32_t first, int32_t second)
    {
        m_sideTitle = title;
        m_sideFirst = first;
        m_sideSecond = second;
    }
    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* editor,
                    const char* algorithmName, ParamGroupBase* group = nullptr, ParamReader reader = nullptr);
    void UpdateChannelLabels();

    EditTextBall& NameBox() { return m_name; }
    ParamButton& PhaseA() { return m_phaseA; }
    ParamButton& PhaseB() { return m_phaseB; }
    ParamField& InputB() { return m_inputB; }
    ParamField& DelayB() { return m_delayB; }

private:
    EditTextBall m_name;
    StaticBall m_caption;
    StaticBall m_algorithmName;
    MultibandPanel m_input;
    ParamField m_inputA, m_inputB, m_delayA, m_delayB;
    ParamButton m_phaseA, m_phaseB;
    ParamField m_delayUnit;
    MultibandPanel m_side;
    ParamField m_sideFieldA, m_sideFieldB;
    MultibandPanel m_setup;
    ParamField m_lookAhead, m_reference, m_channelMode;
    ParamReader m_reader;
    const char* m_sideTitle = "Filter";
    int32_t m_sideFirst = 3;    // "Lo Cut"
    int32_t m_sideSecond = 4;   // "Hi Cut"
};

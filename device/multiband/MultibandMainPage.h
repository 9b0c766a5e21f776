#pragma once
#include "device/multiband/MultibandPanel.h"
#include "device/params/ParamLink.h"
#include "device/widgets/ParamButton.h"
#include "device/widgets/ParamField.h"
#include "ui/widgets/EditTextBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>

class ParamGroupBase;

// The multiband Main page: the name header, input gains, delays and phase, the filters and the
// setup (look-ahead, reference level, channel mode). UI thread only.
class MultibandMainPage : public FlipPageBall {
public:
    using ParamReader = MultibandPanel::ParamReader;

    // A field of the right-hand panel; x below 0 counts from the panel's right edge.
    struct Place {
        int32_t id;   // -1: none
        int32_t x;
        int32_t y;
        int32_t width;
    };
    // What differs between the groups: the phase switches, the delay unit, the right-hand panel
    // below the input panel, a field of it shown only in modes 1 to 3, and two parameters whose
    // changes the page reports to the editor.
    struct Layout {
        int32_t phases[2];
        int32_t delayUnit;
        const char* rightTitle;
        Place right[3];
        int32_t secondTrim;   // -1: none
        int32_t reported[2];  // -1: none
    };
    static constexpr Layout IOLITE_LAYOUT{
        {116, 117}, 120, "Setup", {{11, 10, 30, 100}, {12, 10, 90, 100}, {2, -120, 30, 110}}, -1, {-1, -1}};

    MultibandMainPage();
    ~MultibandMainPage() override;

    void SetLayout(const Layout& layout) { m_layout = layout; }

    // The small panel below the name, left of "Setup": its title and the two fields it holds
    // (the filters by default; -1: none). Set before CreatePage.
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
    StaticBall& AlgorithmName() { return m_algorithmName; }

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
    std::array<ParamField, 3> m_right;
    std::array<ParamLink, 2> m_reported;
    ParamReader m_reader;
    Layout m_layout = IOLITE_LAYOUT;
    const char* m_sideTitle = "Filter";
    int32_t m_sideFirst = 3;    // "Lo Cut"
    int32_t m_sideSecond = 4;   // "Hi Cut"
};

#pragma once
#include "device/multiband/MultibandPanel.h"
#include "device/widgets/ParamButton.h"
#include "device/widgets/ParamField.h"
#include "ui/widgets/FlipPageBall.h"

#include <array>
#include <cstdint>

class ParamGroupBase;

// The multiband Limit page: the brick-wall limiter (soft clip, thresholds, link) and the output
// faders. UI thread only.
class MultibandLimitPage : public FlipPageBall {
public:
    using ParamReader = MultibandPanel::ParamReader;

    // The fields of the "Brickwall Limiter" panel at (10, 35), (120, 35), (10, 95), (120, 95), 100
    // wide, and optionally one more at (245, 35), 110 wide; the link button at (Pw - 105, linkY);
    // the two output faders.
    struct Layout {
        int32_t fields[4];
        uint8_t hiddenWhenLinked;   // bit k: field k
        int32_t link;
        int32_t linkY;
        int32_t extra;              // -1: none
        int32_t outputs[2];
        int32_t lower[2];           // a third row at (10, 155) and (120, 155), the panel 30 higher; -1: none
    };
    // Soft clips 110, 111 over the thresholds 108, 109; link 113; outputs 114, 115.
    static constexpr Layout IOLITE_LAYOUT{{110, 111, 108, 109}, 0b1010, 113, 35, -1, {114, 115}, {-1, -1}};

    MultibandLimitPage();
    ~MultibandLimitPage() override;

    // Set before CreatePage.
    void SetLayout(const Layout& layout) { m_layout = layout; }
    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* editor,
                    ParamGroupBase* group = nullptr, ParamReader reader = nullptr);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    void UpdateChannelMode();

    ParamField& SoftClipB() { return m_fields[1]; }
    ParamField& ThresholdB() { return m_fields[3]; }
    ParamField& Field(int k) { return m_fields[static_cast<size_t>(k)]; }
    ParamField& OutputB() { return m_outputB; }
    ParamField& Lower(int k) { return m_lower[static_cast<size_t>(k)]; }
    ParamButton& Link() { return m_link; }

private:
    MultibandPanel m_limiter;
    std::array<ParamField, 4> m_fields;
    ParamField m_extra;
    std::array<ParamField, 2> m_lower;
    ParamButton m_link;
    MultibandPanel m_output;
    ParamField m_outputA, m_outputB;
    ParamReader m_reader;
    Layout m_layout = IOLITE_LAYOUT;
};

#pragma once
#include "device/multiband/MultibandPanel.h"
#include "device/params/ParamLink.h"
#include "device/widgets/ParamField.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>

class ParamGroupBase;

// The multiband Loudness page: the loudness controller and the level trims, whose links report
// changes to the editor with the page as sender. UI thread only.
class MultibandLoudnessPage : public FlipPageBall {
public:
    using ParamReader = MultibandPanel::ParamReader;

    MultibandLoudnessPage();
    ~MultibandLoudnessPage() override;

    // Off: no "Loudness measure" field (123) but two notes that the levels are relative. Set before CreatePage.
    void SetMeasureField(bool on) { m_measure = on; }
    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* editor,
                    ParamGroupBase* group = nullptr, ParamReader reader = nullptr);
    void UpdateChannelMode();
    // Field k in creation order: 100, 97, 98, 99, 102, 101, 104, 121, 123, 105, 106 (8 is not created
    // without the measure field).
    ParamField& Field(int k) { return m_fields[static_cast<size_t>(k)]; }

private:
    std::array<ParamLink, 2> m_trims;
    MultibandPanel m_panel;
    std::array<ParamField, 11> m_fields;
    StaticBall m_note1;
    StaticBall m_note2;
    ParamReader m_reader;
    bool m_measure = true;
};

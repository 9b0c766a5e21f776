#pragma once
#include "device/multiband/MultibandCompPage.h"
#include "device/multiband/MultibandPanel.h"
#include "device/params/ParamLink.h"
#include "device/widgets/ParamButton.h"
#include "ui/widgets/FlipPageBall.h"

#include <array>
#include <cstdint>

class ParamGroupBase;

// The 5Band page: the compressor bypass and one compressor sub-page per channel (one "L / R" in
// stereo). Its links to the bands' threshold, gain and ratio and to the DXP mode report changes to
// the editor with the page as sender. UI thread only.
class MultibandFiveBandPage : public FlipPageBall {
public:
    using ParamReader = MultibandPanel::ParamReader;
    static constexpr int LINK_COUNT = 31;

    MultibandFiveBandPage();
    ~MultibandFiveBandPage() override;

    // The compressor sub-pages' first "All" id. Set before CreatePage.
    void SetAllBase(int32_t firstId) { m_layout.allBase = firstId; }
    // Set before CreatePage.
    void SetLayout(const MultibandCompPage::Layout& layout) { m_layout = layout; }
    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* editor,
                    ParamGroupBase* group = nullptr, ParamReader reader = nullptr);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    void UpdateChannelLabels();
    MultibandCompPage& Comp(int c) { return m_comp[static_cast<size_t>(c)]; }
    // The active sub-page: 0 or 1.
    int ActiveComp() const { return m_active; }

private:
    void Activate(int c);

    ParamButton m_bypass;
    std::array<MultibandCompPage, 2> m_comp;
    std::array<ParamLink, LINK_COUNT> m_links;
    ParamReader m_reader;
    int m_active = 0;
    MultibandCompPage::Layout m_layout = MultibandCompPage::IOLITE_LAYOUT;
};

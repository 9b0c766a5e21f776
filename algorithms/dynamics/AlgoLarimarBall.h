#pragma once
#include "algorithms/dynamics/SurroundDynamicsBall.h"
#include "device/AlgoTableBall.h"
#include "device/meters/MeterSection.h"
#include "device/widgets/ParamButton.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>

// The editor of the Larimar 5.1 dynamics (frame algorithm 7): Main, Link, Exp., Comp., Limit. and
// Output pages on the 5.1 dynamics frame. The expander and compressor pages share one body and one
// fader sub-page table, whose ids move to the compressor's while its page is visible; the
// reduction meters of the three side chains and the LFE show with the fader-group sub-page and the
// limiter page, and their zoom shifts them. UI thread only.
class AlgoLarimarBall : public SurroundDynamicsBall {
public:
    enum Tab : int32_t { TAB_MAIN = 1000, TAB_LINK, TAB_EXP, TAB_COMP, TAB_LIMIT, TAB_OUTPUT };
    static constexpr int32_t ZOOM_BUTTON = 1006;

    using MeterSubPage = FaderGroupSubPage;

    // The expander page, and with the flag off the compressor page: the fader-group sub-page, the
    // All/LFE and L M H field sub-pages and the bypass.
    class ExpandPage : public FlipPageBall {
    public:
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, AlgoLarimarBall* editor,
                        bool expander);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        // The reduction panel is shown exactly while the fader-group sub-page is.
        void UpdateMeterPanel();

        MeterSubPage& Groups() { return m_groups; }
        AlgoTableBall::TablePage& AllLfe() { return m_allLfe; }
        AlgoTableBall::TablePage& Bands() { return m_bands; }
        ParamButton& Bypass() { return m_bypass; }

    private:
        MeterSubPage m_groups;
        AlgoTableBall::TablePage m_allLfe;
        AlgoTableBall::TablePage m_bands;
        ParamButton m_bypass;
    };
    using CompPage = ExpandPage;

    AlgoLarimarBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
    ~AlgoLarimarBall() override;

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    ExpandPage& Expander() { return m_expand; }
    CompPage& Compressor() { return m_comp; }
    MeterSection& Reduction(int k) { return m_reduction[static_cast<size_t>(k)]; }
    ButtonBall& ZoomButton() { return m_zoom; }

protected:
    bool CreateMiddlePages(const UiRect& rect) override;
    bool CreateReductionMeters() override;
    // With the compressor page visible: the All set's ids 5 on, the bands' 20 on.
    int32_t MoveSubPageId(int32_t id) override;

private:
    ExpandPage m_expand;
    CompPage m_comp;
    StaticBall m_expCaption;
    StaticBall m_compCaption;
    std::array<MeterSection, 4> m_reduction;   // side chains 1..3, the LFE
    ButtonBall m_zoom;
};

#pragma once
#include "algorithms/dynamics/SurroundDynamicsBall.h"
#include "device/AlgoTableBall.h"
#include "device/meters/MeterSection.h"
#include "device/params/ParamLink.h"
#include "device/widgets/ParamButton.h"
#include "ui/widgets/FlipPageBall.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>

// The editor of the Nephrite 5.1 dynamics (frame algorithm 40): Main, Link, DXP, Limit and Output
// pages on the 5.1 dynamics frame. The DXP page's side-chain tabs choose whose thresholds, gains and
// steers the fader sub-pages carry; the reduction meters of its ten bands stand on a zero point that
// follows each band's static gain and the input normaliser, recomputed whenever one of the 32
// parameters behind them changes. UI thread only.
class AlgoNephriteBall : public SurroundDynamicsBall {
public:
    enum Tab : int32_t { TAB_MAIN = 1000, TAB_LINK, TAB_DXP, TAB_LIMIT, TAB_OUTPUT };
    static constexpr int STRIP_COUNT = 10;
    static constexpr int32_t ALL_TAB = 1003;   // the DXP page's "All" sub-page

    using SCSubPage = FaderGroupSubPage;

    // One gain-reduction strip: its section (side chains 1..3, the LFE), its meter id and the
    // parameters its zero point follows.
    struct StripRecord {
        int32_t section;
        const char* label;
        int32_t meterId;
        int32_t threshold;
        int32_t gain;
        int32_t steer;
    };
    static std::span<const StripRecord> StripRecords();
    using ValueReader = std::function<int32_t(int32_t id)>;
    // Each strip's zero offset in eighths of a dB from the group's values.
    static std::array<int32_t, STRIP_COUNT> ReductionZeros(const ValueReader& read);

    // The three side chains' fader groups, the All/LFE fields and the DXP bypass; the side chain of
    // the tab last chosen stays selected while the All sub-page is shown.
    class DXPPage : public FlipPageBall {
    public:
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, AlgoNephriteBall* editor);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        // The reduction panel is shown exactly while one of the side chains' sub-pages is.
        void UpdateMeterPanel();

        int32_t SelectedSideChain() const { return m_sideChain; }
        SCSubPage& SideChain(int c) { return m_sideChains[static_cast<size_t>(c)]; }
        AlgoTableBall::TablePage& All() { return m_all; }

    private:
        std::array<SCSubPage, 3> m_sideChains;
        AlgoTableBall::TablePage m_all;
        ParamButton m_bypass;
        int32_t m_sideChain = 0;
    };

    AlgoNephriteBall(int32_t engine, uint8_t presetType, uint8_t algorithm);
    ~AlgoNephriteBall() override;

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    void UpdateReductionZero();

    DXPPage& Dxp() { return m_dxp; }
    MeterSection& Reduction(int k) { return m_reduction[static_cast<size_t>(k)]; }

protected:
    bool CreateMiddlePages(const UiRect& rect) override;
    bool CreateReductionMeters() override;
    // While the DXP page is visible: a band's threshold, gain or steer, or an All set's, of the
    // selected side chain.
    int32_t MoveSubPageId(int32_t id) override;

private:
    DXPPage m_dxp;
    std::array<MeterSection, 4> m_reduction;   // side chains 1..3, the LFE
    std::array<ParamLink, 2> m_normLinks;
    std::array<ParamLink, 3 * STRIP_COUNT> m_stripLinks;
};

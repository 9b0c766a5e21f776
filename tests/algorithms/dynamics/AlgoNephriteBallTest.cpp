/*
 * Drives an editor for ParamGroupNephrite, whose DXP page has three side chains and an All
 * sub-page. The fixture seeds neutral values, starts the editor and presses tabs; the tests
 * compare fader ids, panel visibility, field places and the zero offsets of the reduction strips.
 * The selected side chain and m_FaderSubPage together decide what the faders carry, and both
 * persist from one table row to the next. Strip offsets are recomputed when a gain, threshold,
 * steer or normaliser changes, and are checked against IoliteFiveBandGain.
 */
#include "algorithms/dynamics/AlgoNephriteBall.h"

#include "algorithms/dynamics/ParamGroupNephrite.h"
#include "device/meters/MeterStrip.h"
#include "device/widgets/ParamField.h"
#include "device/multiband/IoliteFiveBandGain.h"
#include "tests/algorithms/AlgoFaderHarness.h"
#include "tests/algorithms/TablePageProbe.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace AlgoNephriteBallTestLocal {

namespace {

using Nph = ParamGroupNephrite;

constexpr uint8_t TYPE = 4;
constexpr uint8_t GROUP = Nph::ALGORITHM;
constexpr int32_t N = algotest::NO_FADER_PARAM;
constexpr int16_t STORED_ZERO = -240;   // what a zero offset becomes in a strip: 30 dB of eighths below the top

// Like a plain editor fixture, but with known strip settings from the start, so that offsets can
// be compared without setting ten strips in each test.
class NephriteEditorTest : public algotest::AlgoFaderHarness {
protected:
    void SetUp() override
    {
        AlgoFaderHarness::SetUp();
        // Has to come before Start: the zero-offset test reads the strips straight away and
        // expects them neutral without setting anything itself.
        seeds = Neutral();
        Start(std::make_unique<ParamGroupNephrite>(TYPE, GROUP), std::make_unique<AlgoNephriteBall>(3, TYPE, GROUP));
        nephrite = static_cast<AlgoNephriteBall*>(editor.get());
        nephrite->Notify(NOTIFY_PAGE_ACTIVE, nephrite, 1);
    }
    // The normalisers at 0 dB and every strip's gain at 0 dB, threshold 0 dB and steer "Off".
    static std::map<int32_t, int32_t> Neutral()
    {
        // Raw values count steps from these zeros. Normalisers and gains use tenths of a dB, so
        // 150 is -3 dB and 241 is +6 dB; thresholds use half dBs, so 20 is -10 dB.
        std::map<int32_t, int32_t> values{{Nph::NORM_MAIN, 180}, {Nph::NORM_LFE, 180}};
        for (const AlgoNephriteBall::StripRecord& s : AlgoNephriteBall::StripRecords()) {
            values[s.threshold] = 40;
            values[s.gain] = 181;
            values[s.steer] = 0;
        }
        return values;
    }
    // Output has no case of its own and is reached through the default, as any unknown tab value
    // would be.
    void PressTab(int32_t tab)
    {
        switch (tab) {
        case AlgoNephriteBall::TAB_MAIN: Press(nephrite->MainPage().Tab()); break;
        case AlgoNephriteBall::TAB_LINK: Press(nephrite->Link().Tab()); break;
        case AlgoNephriteBall::TAB_DXP: Press(nephrite->Dxp().Tab()); break;
        case AlgoNephriteBall::TAB_LIMIT: Press(nephrite->Limit().Tab()); break;
        default: Press(nephrite->Output().Tab()); break;
        }
    }
    // Side chain 0..2, or 3 for the All sub-page.
    void PressSideChain(int c) { Press(c < 3 ? nephrite->Dxp().SideChain(c).Tab() : nephrite->Dxp().All().Tab()); }
    // Presses a button on the side chain that is selected, which stays the last one chosen while
    // All is open. Groups 3 and 4 have buttons on side chain 0 only, so select that one first.
    void PressGroup(int k)
    {
        Press(nephrite->Dxp().SideChain(nephrite->Dxp().SelectedSideChain()).Button(k));
    }
    // The offsets the strips hold, in the order of the strip records.
    std::vector<int32_t> Offsets()
    {
        // One running index per reduction section. The records may move between sections, yet the
        // nth record of a section is read from its nth strip; section numbers have to stay within
        // 0 to 3.
        std::array<size_t, 4> next{};
        std::vector<int32_t> out;
        for (const AlgoNephriteBall::StripRecord& s : AlgoNephriteBall::StripRecords()) {
            MeterSection& section = nephrite->Reduction(s.section);
            out.push_back(section.Strip(next[static_cast<size_t>(s.section)]++)->ValueOffset());
        }
        return out;
    }

    AlgoNephriteBall* nephrite = nullptr;
};

TEST_F(NephriteEditorTest, FaderPagesNameTheirParametersAndMovesSendTheirEnds)
{
    // Ordered crossovers, so that neither one's range is inverted when its fader is moved to the
    // ends.
    Set({{Nph::XOVER_LO, 5}, {Nph::XOVER_HI, 20}});
    CheckFaderPages(5, {
        {1, {0, 1, 2, 3, 6, 7}},
        {2, {66, 67, 68, 70, 71, 72}},
        {3, {80, 81, 82, 83, 84, 85}},
        {4, {86, 87, -1, -1, -1, -1}},
    });
}

// The fader sub-pages carry the selected side chain's thresholds, gains and steers while the DXP
// page is visible; attacks and releases are shared. Every side-chain tab re-evaluates the faders.
TEST_F(NephriteEditorTest, FaderGroupsFollowTheSelectedSideChain)
{
    // The sub-pages carry side-chain ids only while this page is visible, so it is opened before
    // the first row.
    PressTab(AlgoNephriteBall::TAB_DXP);
    // Tab and button are pressed in that order, and -1 keeps what the row before chose; the rows
    // form one walk.
    struct Case {
        const char* name;
        int sideChain;   // tab pressed first; -1: none
        int button;      // -1: none
        std::array<int32_t, 6> ids;
    };
    // Band ids step by 9 per side chain and 3 per group: thresholds start at 27, so the gains of
    // SC3 start at 27 + 2 * 9 + 3 = 48. The fourth fader counts 91 + 3 * chain + group, here 91 +
    // 6 + 1 = 98. Attacks and releases don't depend on the chain.
    const Case cases[] = {
        {"SC1 thresholds", 0, 0, {27, 28, 29, 91, N, N}},
        {"SC2 moves them", 1, -1, {36, 37, 38, 94, N, N}},
        {"SC2 gains", -1, 1, {39, 40, 41, 95, N, N}},
        {"SC3 at once", 2, -1, {48, 49, 50, 98, N, N}},
        {"SC3 steers", -1, 2, {51, 52, 53, 99, N, N}},
        {"All keeps SC3", 3, -1, {51, 52, 53, 99, N, N}},
        {"SC1 steers", 0, -1, {33, 34, 35, 93, N, N}},
        {"SC1 attacks", -1, 3, {54, 55, 56, 100, N, N}},
        {"attacks stay on SC2", 1, -1, {54, 55, 56, 100, N, N}},
        {"releases", 0, 4, {57, 58, 59, 101, N, N}},
        {"releases stay on SC3", 2, -1, {57, 58, 59, 101, N, N}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.sideChain >= 0)
            PressSideChain(c.sideChain);
        if (c.button >= 0)
            PressGroup(c.button);
        EXPECT_EQ(Faders(), c.ids);
        EXPECT_EQ(Assigned(), c.ids);
    }
    EXPECT_EQ(nephrite->Dxp().SideChain(1).ButtonCount(), 3) << "attack and release only on the first side chain";

    // The walk ended with group 4 on but SC3 selected, which has no such button. Back on the first
    // side chain, the press meets a lit button and drops the group.
    PressSideChain(0);
    PressGroup(4);
    EXPECT_EQ(nephrite->m_FaderSubPage, -1) << "the lit button switches the group off";
    // Switches a group on again, so that the limiter tab has something to clear.
    PressSideChain(1);
    PressGroup(1);
    PressTab(AlgoNephriteBall::TAB_LIMIT);
    EXPECT_EQ(nephrite->m_FaderSubPage, -1) << "the limiter tab clears it";
}

TEST_F(NephriteEditorTest, ReductionPanelShowsWithTheSideChainsAndTheLimiter)
{
    // sideChain is read only in rows whose tab is -1; there 0 to 2 pick a side chain and 3 picks
    // All.
    struct Step {
        const char* name;
        int32_t tab;
        int sideChain;
        bool visible;
    };
    // The DXP page remembers its sub-page. Left on All, it comes back without the panel; left on
    // SC3, it comes back with it, even after the limiter and Output pages.
    const Step steps[] = {
        {"DXP on SC1", AlgoNephriteBall::TAB_DXP, -1, true},
        {"All", -1, 3, false},
        {"Link", AlgoNephriteBall::TAB_LINK, -1, false},
        {"DXP still on All", AlgoNephriteBall::TAB_DXP, -1, false},
        {"SC3", -1, 2, true},
        {"Limit", AlgoNephriteBall::TAB_LIMIT, -1, true},
        {"Output", AlgoNephriteBall::TAB_OUTPUT, -1, false},
        {"DXP on SC3", AlgoNephriteBall::TAB_DXP, -1, true},
        {"Main", AlgoNephriteBall::TAB_MAIN, -1, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.tab >= 0)
            PressTab(s.tab);
        else
            PressSideChain(s.sideChain);
        EXPECT_EQ(nephrite->ReductionPanel().IsVisible(), s.visible);
    }
}

// The neutral setting gives every strip a zero offset; a steer past the gain table's rows leaves
// the normaliser's offset alone; each of the linked parameters moves its strip's zero at once.
TEST_F(NephriteEditorTest, ReductionZerosFollowTheirParameters)
{
    // Ten strips: three bands for each of three side chains, then the LFE. Strip 4 is thus the
    // middle band of SC2 and strip 9 the LFE.
    EXPECT_EQ(Offsets(), std::vector<int32_t>(10, STORED_ZERO));
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_TRUE(nephrite->Reduction(static_cast<int>(k)).Strip(0)->IsInverted());
        EXPECT_EQ(nephrite->Reduction(static_cast<int>(k)).MeterType(), 9);
    }
    // Builds the offset a strip should hold, in eighths of a dB. The gain function's result is cut
    // to a whole number, then the normaliser is converted from tenths: 150 gives -30 * 8 / 10 =
    // -24, and 165 gives -12. STORED_ZERO shifts the sum to the strip's own zero.
    const auto withGain = [](int32_t gain, int32_t threshold, int32_t steer, int32_t norm) {
        const float a = static_cast<float>((gain - 181.0) / 10.0);
        const float b = static_cast<float>((threshold - 40.0) * 0.5);
        return static_cast<int32_t>(IoliteFiveBandGain(a, b, steer, 1)) + (norm - 180) * 8 / 10 + STORED_ZERO;
    };
    // changes lists only what is new in a row; earlier changes stay in force, so the expected
    // offset has to include them.
    struct Case {
        const char* name;
        std::map<int32_t, int32_t> changes;
        size_t strip;
        int32_t offset;   // as the strip holds it
    };
    // Ids 37, 40 and 43 are one strip's threshold, gain and steer. The gain of 241 from row one
    // shows no effect until row two sets the steer to 15, and still counts in row three. The row
    // without changes checks that the main normaliser, just moved, left the LFE strip alone.
    const Case cases[] = {
        {"SC2 Mid gain +6 dB with the steer off: no static gain", {{40, 241}}, 4, STORED_ZERO},
        {"SC2 Mid steer +3", {{43, 15}}, 4, withGain(241, 40, 15, 180)},
        {"SC2 Mid threshold -10 dB", {{37, 20}}, 4, withGain(241, 20, 15, 180)},
        {"steer past the table: the normaliser alone", {{43, 23}}, 4, STORED_ZERO},
        {"negative steer: the normaliser alone", {{43, -1}}, 4, STORED_ZERO},
        {"main normaliser -3 dB", {{Nph::NORM_MAIN, 150}}, 0, withGain(181, 40, 0, 150)},
        {"the LFE keeps its own normaliser", {}, 9, STORED_ZERO},
        {"LFE normaliser -1.5 dB", {{Nph::NORM_LFE, 165}}, 9, withGain(181, 40, 0, 165)},
        {"LFE steer -3 and gain +6 dB", {{Nph::LFE_STEER, 9}, {Nph::LFE_GAIN, 241}}, 9, withGain(241, 40, 9, 165)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [id, value] : c.changes)
            Change(id, value);
        EXPECT_EQ(Offsets()[c.strip], c.offset);
    }
    // The expected values come from the gain function itself. If it returned the same result for
    // these inputs, the table would pass without proving anything, so the inputs must lead to
    // different offsets.
    EXPECT_NE(withGain(241, 40, 15, 180), STORED_ZERO) << "the cases must move the zero";
    EXPECT_NE(withGain(241, 20, 15, 180), withGain(241, 40, 15, 180));
    EXPECT_NE(withGain(241, 40, 9, 165), withGain(181, 40, 0, 165));
}

// Nephrite's own ids on the shared Link, limiter and Output pages, and the DXP page's All fields.
TEST_F(NephriteEditorTest, PagesPlaceItsOwnIds)
{
    UiBall* link = &nephrite->Link();
    UiBall* dxp = &nephrite->Dxp();
    UiBall* limit = &nephrite->Limit();
    UiBall* output = &nephrite->Output();
    // In the All block columns stand 85 apart from 5 and rows 55 apart from 10, one column per
    // side chain and one row per group. Id 95, gains of SC2, is at 5 + 85 = 90 and 10 + 55 = 65.
    const algotest::FieldPlace cases[] = {
        {link, 12, 120, 35}, {link, 11, 120, 105}, {link, 9, 10, 125}, {link, 10, 230, 125},
        {link, 13, 30, 215}, {link, 14, 210, 215}, {link, 15, 10, 35}, {link, 26, 230, 215},
        {dxp, 91, 5, 10}, {dxp, 95, 90, 65}, {dxp, 99, 175, 120}, {dxp, 60, 260, 10}, {dxp, 62, 260, 120},
        {dxp, 100, 5, 180}, {dxp, 101, 5, 235}, {dxp, 63, 235, 180}, {dxp, 64, 235, 235},
        {limit, 65, 10, 35}, {limit, 69, 120, 35}, {limit, 66, 10, 35}, {limit, 68, 230, 35},
        {limit, 70, 10, 35}, {limit, 72, 230, 35},
        {output, 80, 10, 35}, {output, 81, 230, 35}, {output, 82, 120, 35}, {output, 83, 120, 155},
        {output, 84, 10, 155}, {output, 85, 230, 155}, {output, 73, 10, 10},
    };
    algotest::CheckFieldPlaces(cases);
}

TEST_F(NephriteEditorTest, MeterColumnAndMutesUseItsOwnIds)
{
    EXPECT_EQ(nephrite->OutputMeters().MeterType(), 1);
    EXPECT_EQ(nephrite->InputMeters().StripCount(), 7u);
    EXPECT_EQ(nephrite->InputMeters().Strip(6)->Label(), "Xt");
    EXPECT_EQ(nephrite->InputMeters().Strip(6)->MeterId(), 6);
    // Switches the output on first, so the button starts unlit and the press has to send 0.
    Set({{Nph::OUTPUT_SWITCH + 3, 1}});
    PressTab(AlgoNephriteBall::TAB_OUTPUT);
    ButtonBall& lfe = nephrite->Output().Mute(3);
    EXPECT_FALSE(lfe.IsSelected());
    const size_t sent = task->sent.size();
    Press(lfe);
    ASSERT_EQ(task->sent.size(), sent + 1);
    const std::optional<algotest::SentParam> m = algotest::ReadParamMessage(task->sent.back());
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->id, Nph::OUTPUT_SWITCH + 3);
    EXPECT_EQ(m->value, 0);
    // The button may light only now, when the sent 0 has come back as a changed parameter.
    device->DistributeChangedParams();
    EXPECT_TRUE(lfe.IsSelected());
}

}  // namespace

}  // namespace AlgoNephriteBallTestLocal

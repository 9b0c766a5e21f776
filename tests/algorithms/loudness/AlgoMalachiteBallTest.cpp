/*
 * Checks which parameters the Malachite editor puts on the faders, what its meters, captions and
 * band gains show, and how its tabs switch. Values are seeded into the harness's task under one
 * type and group, and the editor is then asked directly or sent the notification a page would
 * send. Most outcomes hang on parameter 2, the configuration, which decides whether the second
 * channel is in use. Seeded values stay until overwritten, so loops that share one editor set the
 * configuration in each row or reset what they wrote.
 */
#include "algorithms/loudness/AlgoMalachiteBall.h"

#include "algorithms/loudness/ParamGroupMalachite.h"
#include "device/meters/MeterStrip.h"
#include "device/widgets/ParamField.h"
#include "tests/algorithms/LimiterColumnCheck.h"
#include "tests/algorithms/AlgoFaderHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace AlgoMalachiteBallTestLocal {

namespace {

constexpr uint8_t TYPE = 2;
constexpr uint8_t GROUP = ParamGroupMalachite::ALGORITHM;
// Kept apart from -1, which is an address in this group whose parameter was taken away.
constexpr int32_t NO_PARAM = -2;   // the fader has no parameter at all
constexpr int32_t REFERENCE = 240; // 30 dB in eighths: offsets are the gain less this

// The parameters of the fields under `ball`, in the tree's order.
void FieldIds(UiBall* ball, std::vector<int32_t>& out)
{
    // Walks depth first, and a field comes before its own children. A field without a parameter
    // adds -1. The ids are appended, so the caller clears the vector between two uses.
    for (size_t n = 0; n < ball->GetChildCount(); ++n) {
        UiBall* child = ball->GetChild(n);
        if (auto* field = dynamic_cast<ParamField*>(child))
            out.push_back(field->GetParam() ? field->GetParam()->GetId() : -1);
        FieldIds(child, out);
    }
}

// Starts the editor with its parameter group inside the fader harness and adds short helpers for
// seeding values and reading faders and strips.
class MalachiteEditorTest : public algotest::AlgoFaderHarness {
protected:
    void SetUp() override
    {
        AlgoFaderHarness::SetUp();
        Start(std::make_unique<ParamGroupMalachite>(TYPE, GROUP), std::make_unique<AlgoMalachiteBall>(1, TYPE, GROUP));
        // The harness owns the editor; this is the same object under its real type, which the line
        // above has fixed.
        malachite = static_cast<AlgoMalachiteBall*>(editor.get());
    }
    void Set(const std::map<int32_t, int32_t>& values)
    {
        // Seeding stores values and no more. Tests that need the editor to react send the
        // notification or call the update themselves afterwards.
        for (const auto& [id, value] : values)
            task->Seed(TYPE, GROUP, id, value);
    }
    int32_t Fader(int fader)
    {
        ParamAddress address;
        malachite->GetFaderParam(fader, address);
        // The answer is judged by the address and not by the return value. An emptied parameter
        // still carries this type and group and gives -1; an address that was not filled in for
        // this group gives NO_PARAM.
        return address.type == TYPE && address.group == GROUP ? address.id : NO_PARAM;
    }
    void SelectEqChannel(int32_t channel)
    {
        // Button 5 switches to the other channel, so it is pressed only when the wanted one is not
        // yet selected; a press too many would switch away.
        if (malachite->EqPage().SelectedChannel() != channel)
            malachite->EqPage().Notify(NOTIFY_ACTIVATED, &malachite->EqPage().Button(5), 0);
        // A failure here ends this helper but not the test that called it.
        ASSERT_EQ(malachite->EqPage().SelectedChannel(), channel);
    }
    // The offset is the band's gain in eighths of a decibel less REFERENCE, so a gain of 48 reads
    // -192.
    int32_t StripOffset(int n) { return malachite->BandGains().Strip(static_cast<size_t>(n))->ValueOffset(); }

    AlgoMalachiteBall* malachite = nullptr;
};

TEST_F(MalachiteEditorTest, FaderPagesNameTheirParametersAndMovesSendTheirEnds)
{
    // Value 1 is Dual Mono, where the second channel is in use. In Stereo, for one, the second
    // output fader, 115, would be emptied and the page would not match.
    Set({{2, 1}});
    EXPECT_EQ(editor->m_FaderPageCount, 4);
    CheckPage(1, {0, 1, 114, 115, FADER_NONE, FADER_NONE});
    CheckPage(2, {110, 111, 108, 109, FADER_NONE, FADER_NONE});
    CheckPage(3, {64, 13, FADER_NONE, FADER_NONE, FADER_NONE, FADER_NONE});
}

TEST_F(MalachiteEditorTest, SubTablesFollowTheSelectedChannelAndTheFilterClass)
{
    struct Case {
        const char* name;
        int32_t subTable;
        int32_t channel;
        std::map<int32_t, int32_t> values;
        std::array<int32_t, 6> ids;
    };
    // The filter class decides what a gain fader holds. Type 38 is a cut, so the fader has no
    // parameter; type 0 is a notch, so it takes 68; types 20 and 36 take the gain, 75 or 79. The
    // second channel's EQ ids lie 16 above the first's: 66 becomes 82. Compressor ids step by 5
    // from band to band, with the "All" field last.
    const Case cases[] = {
        {"frequencies", 0, 0, {{2, 1}}, {66, 74, 78, NO_PARAM, NO_PARAM, NO_PARAM}},
        {"gains with a Bessel cut on Lo", 1, 0, {{2, 1}, {65, 38}, {73, 20}, {77, 36}}, {NO_PARAM, 75, 79, NO_PARAM, NO_PARAM, NO_PARAM}},
        {"gains with the narrowest notch on Lo", 1, 0, {{2, 1}, {65, 0}, {73, 20}, {77, 20}}, {68, 75, 79, NO_PARAM, NO_PARAM, NO_PARAM}},
        {"filter types of the second channel", 2, 1, {{2, 1}}, {81, 89, 93, NO_PARAM, NO_PARAM, NO_PARAM}},
        {"Lo band of the second channel, notch", 3, 1, {{2, 1}, {81, 16}}, {82, 84, 81, NO_PARAM, NO_PARAM, NO_PARAM}},
        {"Mid and Hi of the second channel, Hi cut", 4, 1, {{2, 1}, {89, 20}, {93, 39}}, {90, 91, 89, 94, NO_PARAM, 93}},
        {"first compressor's thresholds", 5, 1, {{2, 1}}, {14, 19, 24, 29, 34, 131}},
        {"second compressor's releases", 14, 0, {{2, 3}}, {43, 48, 53, 58, 63, 140}},
        {"second compressor in Left Mono is out of use", 12, 0, {{2, 4}}, {-1, -1, -1, -1, -1, -1}},
        {"crossovers whatever the channel", 15, 1, {{2, 1}}, {5, 6, 7, 8, NO_PARAM, NO_PARAM}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.values);
        // The selected channel carries over from row to row, so it is set even for the compressor
        // and crossover tables, whose ids do not depend on it.
        SelectEqChannel(c.channel);
        malachite->SetFaderSubPage(c.subTable);
        for (int fader = 0; fader < 6; ++fader)
            EXPECT_EQ(Fader(fader), c.ids[static_cast<size_t>(fader)]) << fader;
        // Filter types are put back to 0 so that a cut or a shelf from this row cannot change the
        // ids of the next. The configuration needs no reset, as each row sets it.
        Set({{65, 0}, {73, 0}, {77, 0}, {81, 0}, {89, 0}, {93, 0}});
    }
}

TEST_F(MalachiteEditorTest, ValidationTakesUnusedChannelsOffTheFaders)
{
    struct Case { const char* name; std::map<int32_t, int32_t> values; int32_t id; bool emptied; };
    // The verdict depends on the parameter as well as the configuration: 1 goes in Left Mono but
    // stays in Stereo, and 115 goes in Stereo Wide but stays in Right Mono. Parameter 113 links
    // the channels, and while it is 1 the second threshold goes even in Dual Mono.
    const Case cases[] = {
        {"second input gain in Left Mono", {{2, 4}}, 1, true},
        {"second input gain in Stereo", {{2, 0}}, 1, false},
        {"second delay outside Dual Mono", {{2, 3}}, 10, true},
        {"second delay in Dual Mono", {{2, 1}}, 10, false},
        {"second output fader in Stereo Wide", {{2, 2}}, 115, true},
        {"second output fader in Right Mono", {{2, 5}}, 115, false},
        {"second channel's band in Stereo", {{2, 0}}, 50, true},
        {"second channel's EQ gain in Right Mono", {{2, 5}}, 91, true},
        {"second channel's EQ filter stays", {{2, 0}}, 89, false},
        {"second level trim in Left Mono", {{2, 4}}, 106, true},
        {"second all-band release in Stereo", {{2, 0}}, 140, true},
        {"second all-band release in Sum Mono", {{2, 3}}, 140, false},
        {"first all-band set in Stereo stays", {{2, 0}}, 135, false},
        {"second threshold while linked", {{2, 1}, {113, 1}}, 109, true},
        {"second soft clip while unlinked", {{2, 1}, {113, 0}}, 111, false},
        {"centre gain in any configuration", {{2, 5}}, 124, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.values);
        ParamAddress address{TYPE, GROUP, c.id};
        EXPECT_EQ(malachite->ValidateFaderParam(address), c.emptied);
        // Emptying shows as id -1 in the address passed in; a kept parameter comes back unchanged.
        EXPECT_EQ(address.id, c.emptied ? -1 : c.id);
        // The link is switched off again because most rows do not set it themselves.
        Set({{113, 0}});
    }
    Set({{2, 0}});
    // The same id in Stereo is emptied within the editor's own group, as a row above shows. One
    // group further it must be left alone, so the group is compared and not just the id.
    ParamAddress other{TYPE, static_cast<uint8_t>(GROUP + 1), 140};
    EXPECT_FALSE(malachite->ValidateFaderParam(other));
    EXPECT_EQ(other.id, 140);
    // On fader page 1 in Stereo the second output fader is emptied, the second input gain kept.
    malachite->SetFaderPage(1);
    // Page 1 holds 0, 1, 114 and 115 in that order, so index 3 is the second output fader.
    // Validation thus also applies to what GetFaderParam() hands out.
    EXPECT_EQ(Fader(3), -1);
    EXPECT_EQ(Fader(1), 1);
}

TEST_F(MalachiteEditorTest, ConfigurationRelabelsCaptionAndChannels)
{
    struct Case { int32_t mode; const char* caption; const char* first; const char* second; };
    // Stereo Wide changes the caption to M and S while the inputs stay L and R. Mode 9 lies past
    // the last configuration and must give the same texts as 5.
    const Case cases[] = {
        {0, "L    5 Band Gain    R", "L", "R"}, {2, "M    5 Band Gain    S", "L", "R"},
        {3, "A    5 Band Gain    B", "A", "B"}, {9, "A    5 Band Gain    B", "A", "B"},   // held to 5
        {5, "A    5 Band Gain    B", "A", "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Set({{2, c.mode}});
        // Called directly because seeding the mode does not relabel anything.
        malachite->UpdateChannelMode();
        EXPECT_EQ(malachite->BandGainCaption().Text(), c.caption);
        EXPECT_EQ(malachite->GetInputName(0), c.first);
        EXPECT_EQ(malachite->GetInputName(1), c.second);
        EXPECT_EQ(malachite->GetInputName(2), "C");   // the down-mix channels keep their names
        EXPECT_EQ(malachite->GetInputName(5), "SR");
    }
}

TEST_F(MalachiteEditorTest, ConfigurationChangeSparesTheFaderThatMadeIt)
{
    // Fader 3 (index 2) sits on the configuration.
    FaderAssignment onConfiguration;
    onConfiguration.address = ParamAddress{TYPE, GROUP, ParamGroupMalachite::CONFIGURATION};
    device->SetFaderOverride(2, &onConfiguration, 0);
    device->UpdateFaders(1u << 2);
    ASSERT_EQ(device->GetFaderAssignment(2).address.id, ParamGroupMalachite::CONFIGURATION);
    // Drops what the set-up itself sent, so that only the reaction to the change is compared.
    device->sentFaders.clear();
    Set({{2, 1}});
    ParamGroupBase* group = device->Group();
    // The changed parameter travels as a pointer in the integer argument, with the page that holds
    // the field as sender.
    malachite->Notify(NOTIFY_PARAM_CHANGED, &malachite->MainPage(),
                      reinterpret_cast<intptr_t>(group->GetParam(ParamGroupMalachite::CONFIGURATION)));
    // The other five faders are sent once each in rising order; index 2 made the change and is
    // left out.
    EXPECT_EQ(device->sentFaders, (std::vector<int>{0, 1, 3, 4, 5}));
}

TEST_F(MalachiteEditorTest, BandGainsFollowGainsTrimsAndDxp)
{
    struct Case { const char* name; std::map<int32_t, int32_t> values; int strip; int32_t gain; };
    // Gains and trims are tenths of a decibel and strips count eighths: 60 gives 60 x 8 / 10 = 48,
    // and a trim of -3 gives -2.4, cut to -2, so 46. In Dual Mono 100 and 15 give 80 + 12 = 92.
    // Strips 5 to 9 are the second channel. With DXP on, the ratio sets the gain; 23 is past the
    // table and adds 0, leaving the trim's 8.
    const Case cases[] = {
        {"DXP off: eight times the gain", {{2, 0}, {15, 60}, {16, 9}}, 0, 48},
        {"Stereo copies the first channel", {{2, 0}, {15, 60}, {40, 120}}, 5, 48},
        {"level trim -0.3 dB truncates to -2", {{2, 0}, {15, 60}, {105, -3}}, 0, 46},
        {"Dual Mono: the second channel's own band and trim", {{2, 1}, {40, 100}, {106, 15}}, 5, 92},
        {"Left Mono copies the first channel", {{2, 4}, {25, 30}, {50, 100}}, 7, 24},
        {"DXP on, ratio 1, -25 dB: 2", {{2, 0}, {122, 1}, {16, 1}}, 0, 2},
        {"DXP on, ratio 22, -25 dB: 154", {{2, 0}, {122, 1}, {36, 22}}, 4, 154},
        {"a ratio past the table counts nothing", {{2, 0}, {122, 1}, {36, 23}, {105, 10}}, 4, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.values);
        // The argument 0 names no parameter, and the strips must still be worked out from the
        // current values.
        malachite->Notify(NOTIFY_PARAM_CHANGED, &malachite->FiveBandPage(), 0);
        EXPECT_EQ(StripOffset(c.strip), c.gain - REFERENCE);
        // Goes back over the ids of this row and sets them to 0, so the next starts without its
        // trims, ratios or DXP switch.
        for (const auto& [id, value] : c.values)
            Set({{id, 0}});
    }
}

TEST_F(MalachiteEditorTest, CrossoversSwitchTheBandBars)
{
    // Off is 0 for crossovers 5 and 6 but 30 for 7 and 8, the opposite end of the range. Band 2
    // stays on in all rows, even with no crossover active; with just crossover 5 on, band 0 joins
    // it.
    const struct { const char* name; std::map<int32_t, int32_t> values; std::array<bool, 5> on; } cases[] = {
        {"all crossovers off", {{5, 0}, {6, 0}, {7, 30}, {8, 30}}, {false, false, true, false, false}},
        {"all on", {{5, 1}, {6, 5}, {7, 12}, {8, 20}}, {true, true, true, true, true}},
        {"only the low one", {{5, 3}, {6, 0}, {7, 30}, {8, 30}}, {true, false, true, false, false}},
    };
    ParamGroupBase* group = device->Group();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.values);
        // Four values were seeded but just parameter 5 is announced, so one crossover's change has
        // to refresh all the bars.
        malachite->Notify(NOTIFY_PARAM_CHANGED, malachite, reinterpret_cast<intptr_t>(group->GetParam(5)));
        for (int b = 0; b < 5; ++b) {
            EXPECT_EQ(malachite->BandGains().Strip(static_cast<size_t>(b))->IsBarOn(), c.on[static_cast<size_t>(b)]) << b;
            // Crossovers are shared by both channels, so strip b + 5 must agree with strip b.
            EXPECT_EQ(malachite->BandGains().Strip(static_cast<size_t>(b + 5))->IsBarOn(), c.on[static_cast<size_t>(b)]) << b;
        }
    }
}

TEST_F(MalachiteEditorTest, MetersReadTheDownMixInputsAndTheOutputs)
{
    const MeterSection& in = malachite->Inputs();
    // Stops the test before the loop if the count is wrong, since the loop indexes the strips by
    // the table's length.
    ASSERT_EQ(in.StripCount(), 5u);
    // The order on screen is not the order of the meter ids: centre, id 2, stands between the left
    // and right strips with ids 0 and 1, and id 3 has no strip.
    const std::vector<std::pair<std::string, uint8_t>> inputs = {{"<", 0}, {"C", 2}, {">", 1}, {"<", 4}, {">", 5}};
    for (size_t n = 0; n < inputs.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(in.Strip(n)->Label(), inputs[n].first);
        EXPECT_EQ(in.Strip(n)->MeterId(), inputs[n].second);
        EXPECT_EQ(in.Strip(n)->SecondaryOffset(), 16);
    }
    EXPECT_EQ(in.Module(), 3);   // engine 1's level module
    EXPECT_EQ(in.Title(), "Input");
    const MeterSection& out = malachite->Outputs();
    ASSERT_EQ(out.StripCount(), 2u);
    EXPECT_EQ(out.Strip(0)->MeterId(), 8);
    EXPECT_EQ(out.Strip(1)->MeterId(), 9);
    EXPECT_EQ(out.ScaleArea(), 0);
    const MeterSection& reduction = malachite->StereoReduction();
    ASSERT_EQ(reduction.StripCount(), 2u);
    EXPECT_EQ(reduction.Strip(0)->MeterId(), 11);
    EXPECT_EQ(reduction.Strip(1)->MeterId(), 12);
    ASSERT_EQ(malachite->BandGains().StripCount(), 10u);
    EXPECT_EQ(malachite->BandGains().Module(), malachite->m_DynMeterModule);
}

TEST_F(MalachiteEditorTest, PagesShowTheDownMixAndAllBandFields)
{
    // The compressor sub-pages' "All" fields are 131.. for the first channel, 136.. for the second.
    std::vector<int32_t> found;
    FieldIds(&malachite->FiveBandPage().Comp(0), found);
    FieldIds(&malachite->FiveBandPage().Comp(1), found);
    // The list is in tree order, so moving a field within its page changes it too. Parameters 118
    // and 119 appear under both compressors because the two pages share them.
    EXPECT_EQ(found, (std::vector<int32_t>{131, 134, 132, 135, 133, 118, 119, 136, 139, 137, 140, 138, 118, 119}));
    // FieldIds() appends, so the compressor ids have to go before the main page is collected.
    found.clear();
    FieldIds(&malachite->MainPage(), found);
    EXPECT_EQ(found, (std::vector<int32_t>{0, 1, 9, 10, 120, 124, 125, 11, 12, 2}));
}

TEST_F(MalachiteEditorTest, TabsSwitchPagesAndTheCorrectionFollowsLoudness)
{
    EXPECT_TRUE(malachite->Page(AlgoMalachiteBall::TAB_MAIN).IsVisible());
    EXPECT_FALSE(malachite->Correction().IsVisible());
    // Sub-table 7 lies in the compressor range, so it must survive the move to the five-band page
    // and be dropped, as -1, on the move to Loudness.
    malachite->SetFaderSubPage(7);
    // The page's own tab is the sender, and the editor works out from it which page to show.
    malachite->Notify(NOTIFY_ACTIVATED, &malachite->Page(AlgoMalachiteBall::TAB_FIVE_BAND).Tab(), 0);
    EXPECT_TRUE(malachite->Page(AlgoMalachiteBall::TAB_FIVE_BAND).IsVisible());
    EXPECT_FALSE(malachite->Page(AlgoMalachiteBall::TAB_MAIN).IsVisible());
    EXPECT_EQ(malachite->m_FaderSubPage, 7);
    malachite->Notify(NOTIFY_ACTIVATED, &malachite->Page(AlgoMalachiteBall::TAB_LOUDNESS).Tab(), 0);
    EXPECT_EQ(malachite->m_FaderSubPage, -1);
    EXPECT_TRUE(malachite->Correction().IsVisible());
    malachite->Notify(NOTIFY_ACTIVATED, &malachite->Page(AlgoMalachiteBall::TAB_EQ).Tab(), 0);
    EXPECT_FALSE(malachite->Correction().IsVisible());
    // "Gain" twice: sub-table 1, then none.
    malachite->EqPage().Notify(NOTIFY_ACTIVATED, &malachite->EqPage().Button(1), 0);
    EXPECT_EQ(malachite->m_FaderSubPage, 1);
    malachite->EqPage().Notify(NOTIFY_ACTIVATED, &malachite->EqPage().Button(1), 0);
    EXPECT_EQ(malachite->m_FaderSubPage, -1);
}

TEST(MalachiteFilterClass, ByTheThresholdsFromTheTop)
{
    // Types fall into runs, and the index is the distance from the start of the run: 0 to 16 are
    // class 1, 17 to 33 class 0, 34 to 37 class 2, and class 3 starts at 38. So 33 gives 33 - 17 =
    // 16 and 37 gives 37 - 34 = 3. The rows sit on both sides of each border.
    const struct { int32_t value, cls, index; } cases[] = {
        {0, 1, 0}, {16, 1, 16}, {17, 0, 0}, {33, 0, 16}, {34, 2, 0}, {36, 2, 2}, {37, 2, 3}, {38, 3, 0}, {39, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(AlgoMalachiteBall::MalachiteFilterClass(c.value), c.cls);
        EXPECT_EQ(AlgoMalachiteBall::MalachiteFilterIndex(c.value), c.index);
    }
}

TEST_F(MalachiteEditorTest, LimiterNumbersEndAboveTheInputTitle)
{
    // The shared check takes the limiter first, then the section above it and the section below
    // it.
    ExpectLimiterBetween(malachite->Limiter(), malachite->BandGains(), malachite->Inputs());
}

// The band-gain section has no label row (its caption is the editor's own text above it): with one,
// its strips sat 30 pixels lower and the number of their lowest mark was cut at the section's end.
TEST_F(MalachiteEditorTest, BandGainStripsEndInsideTheirSection)
{
    constexpr int32_t SCALE_HALF_TEXT = 6;   // the lowest mark's number is centred on the strip's end
    MeterSection& gains = malachite->BandGains();
    EXPECT_FALSE(gains.HasHeader());
    // Without strips the loop would check nothing and the test would pass.
    ASSERT_GT(gains.StripCount(), 0u);
    // A strip's end plus half a number must fit the section's height: in a section 200 pixels
    // high, a strip may end at 194 at the lowest.
    for (size_t n = 0; n < gains.StripCount(); ++n)
        EXPECT_LE(gains.Strip(n)->GetRect().bottom + SCALE_HALF_TEXT, gains.Height()) << n;
}

}  // namespace

}  // namespace AlgoMalachiteBallTestLocal

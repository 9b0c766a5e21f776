// The Agate 3-D positioner: the headphone list that steps in its label order, the limiter's texts
// and the fader pages.
#include "algorithms/eq_fx_surround/AlgoAgateBall.h"

#include "algorithms/eq_fx_surround/ParamGroupAgate.h"
#include "device/meters/MeterStrip.h"
#include "tests/algorithms/AlgoFaderHarness.h"

#include <gtest/gtest.h>

#include <memory>

// This file's own names, apart from those of the files compiled with it.
namespace AlgoAgateBallTestLocal {

namespace {

using A = ParamGroupAgate;

constexpr uint8_t TYPE = 3;
constexpr uint8_t GROUP = A::ALGORITHM;

TEST(AgateParamGroup, HeadphonesStepInLabelOrder)
{
    ParamGroupAgate group(TYPE, GROUP);
    EXPECT_EQ(group.GetValueCount(A::HEADPHONES), 8);
    // Labels 6 and 7 are listed in swapped order: value 7 sits at index 6 and value 6 at index 7.
    // Value 9 is past the eight entries and comes back unchanged.
    const struct { int32_t value, index; } pairs[] = {{0, 0}, {5, 5}, {7, 6}, {6, 7}, {9, 9}};
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.value);
        EXPECT_EQ(group.ValueToIndex(A::HEADPHONES, p.value), p.index);
    }
    // The way back is stricter: an index outside 0..7, such as 8 or -1, gives value 0.
    const struct { int32_t index, value; } indexes[] = {{5, 5}, {6, 7}, {7, 6}, {8, 0}, {-1, 0}};
    for (const auto& i : indexes) {
        SCOPED_TRACE(i.index);
        EXPECT_EQ(group.IndexToValue(A::HEADPHONES, i.index), i.value);
    }
    // Stepping up from "Koss HP-1".
    int32_t value = 5;
    // Value 5 has index 5, and index 6 holds value 7; value 7 has index 6, and index 7 holds value
    // 6. Adding 1 to the value itself would visit them the other way round.
    for (int32_t want : {7, 6}) {
        value = group.IndexToValue(A::HEADPHONES, group.ValueToIndex(A::HEADPHONES, value) + 1);
        EXPECT_EQ(value, want);
    }
    // A count of -1 says that the id has no list of its own; its index and value are then the same
    // number, as 30 shows.
    EXPECT_EQ(group.GetValueCount(A::RELEASE), -1) << "other ids step through their range";
    EXPECT_EQ(group.IndexToValue(A::RELEASE, 30), 30);
    EXPECT_EQ(group.GetParam(10), nullptr);
}

TEST(AgateParamGroup, Texts)
{
    devtest::TestDevice device;
    ParamGroupAgate group(TYPE, GROUP);
    // The threshold counts tenths up from -12 dB, so 115 is -12 + 11.5 = -0.5. The levels count
    // half decibels with 100 at 0 dB, so 90 is -5.0, but 0 reads "Off". Release values outside its
    // list, 41 and -1, show the plain number.
    const struct { int32_t id, value; const char* text; } cases[] = {
        {A::HEADPHONES, 5, "Koss HP-1"}, {A::HEADPHONES, 7, "Philips Ear Plug"}, {A::HEADPHONES, 6, "No name/AM"},
        {A::THRESHOLD, 0, "-12.0 db"},   {A::THRESHOLD, 120, "0.0 db"},          {A::THRESHOLD, 115, "-0.5 db"},
        {A::RELEASE, 0, "10 ms"},         {A::RELEASE, 20, "100 ms"},            {A::RELEASE, 40, "1000 ms"},
        {A::RELEASE, 41, "41"},           {A::RELEASE, -1, "-1"},                {A::IN_LEFT, 0, "Off"},
        {A::OUT_RIGHT, 100, "0.0 dB"},    {A::IN_SURROUND_RIGHT, 90, "-5.0 dB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " = " << c.value);
        EXPECT_EQ(group.GetValueText(&device, group.GetParam(c.id), c.value), c.text);
    }
    // Inputs and outputs share the name "Left"; only the short name tells which side is meant.
    const struct { int32_t id; const char* name; const char* shortName; } names[] = {
        {A::HEADPHONES, "Headphones", "Headphones"}, {A::IN_SURROUND_LEFT, "Surround Left", "Input SR Left"},
        {A::OUT_LEFT, "Left", "Output Left"},         {A::IN_LEFT, "Left", "Input Left"},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.name);
        EXPECT_STREQ(group.GetParamName(&device, group.GetParam(n.id)), n.name);
        EXPECT_STREQ(group.GetParamShortName(&device, group.GetParam(n.id)), n.shortName);
    }
}

// Runs the Agate editor with its group on the fader harness. The harness's editor member holds the
// object, and agate is a typed view of it that must not be used once the editor is gone.
class AgateEditorTest : public algotest::AlgoFaderHarness {
protected:
    void SetUp() override
    {
        AlgoFaderHarness::SetUp();
        Start(std::make_unique<ParamGroupAgate>(TYPE, GROUP), std::make_unique<AlgoAgateBall>(2, TYPE, GROUP));
        agate = static_cast<AlgoAgateBall*>(editor.get());
    }
    AlgoAgateBall* agate = nullptr;
};

TEST_F(AgateEditorTest, FaderPages)
{
    EXPECT_EQ(editor->m_FaderPageCount, 3);
    // Each of the two pages fills five faders and leaves the sixth as FADER_NONE.
    CheckPage(1, {A::HEADPHONES, A::THRESHOLD, A::RELEASE, A::OUT_LEFT, A::OUT_RIGHT, FADER_NONE});
    CheckPage(2, {A::IN_LEFT, A::IN_CENTER, A::IN_RIGHT, A::IN_SURROUND_LEFT, A::IN_SURROUND_RIGHT, FADER_NONE});
}

// The limiter's lamp brightens with the reduction up to its full scale of 96, so that light and
// heavy limiting differ; the lamp keeps its place in the section's twenty pixels.
TEST_F(AgateEditorTest, TheLimiterLampHasItsFullScale)
{
    MeterSection& limiter = agate->LimiterMeter();
    // An ASSERT, because Strip(0) is dereferenced in the lines below.
    ASSERT_EQ(limiter.StripCount(), 1u);
    EXPECT_EQ(limiter.Strip(0)->BrightnessRange(), 96);
    EXPECT_EQ(limiter.Title(), "Output");
    EXPECT_GT(limiter.Strip(0)->Height(), 0);
    EXPECT_LE(limiter.Strip(0)->GetRect().bottom, limiter.Height());
}

}  // namespace

}  // namespace AlgoAgateBallTestLocal

/*
 * Exercises an editor for ParamGroupNacre, whose second compressor can be linked to the first. The
 * fixture starts device and editor, presses the Link button and answers the question it raises.
 * The tests then look at two sides: what was sent, found in task->sent from a remembered position
 * on, and what the editor shows after DistributeChangedParams has delivered the change. Captions,
 * disabled fields and the latched button all depend on the link parameter.
 */
#include "algorithms/dynamics/AlgoNacreBall.h"

#include "algorithms/dynamics/ParamGroupNacre.h"
#include "device/meters/MeterStrip.h"
#include "device/widgets/ParamField.h"
#include "tests/algorithms/AlgoFaderHarness.h"
#include "ui/widgets/ButtonBall.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace AlgoNacreBallTestLocal {

namespace {

using N = ParamGroupNacre;

constexpr uint8_t TYPE = 3;
constexpr uint8_t GROUP = N::ALGORITHM;

// Adds the link dialogue's two moves to the harness. Both end by distributing changes, so a caller
// sees the editor as it is after any sent value has come back.
class NacreEditorTest : public algotest::AlgoFaderHarness {
protected:
    void SetUp() override
    {
        AlgoFaderHarness::SetUp();
        Start(std::make_unique<ParamGroupNacre>(TYPE, GROUP), std::make_unique<AlgoNacreBall>(2, TYPE, GROUP));
        nacre = static_cast<AlgoNacreBall*>(editor.get());
    }
    void PressLink()
    {
        ButtonBall* link = nacre->LinkButton();
        // A failed ASSERT in a helper leaves only the helper; the calling test runs on and reports
        // its own failures as well.
        ASSERT_NE(link, nullptr);
        link->GetParent()->Notify(NOTIFY_ACTIVATED, link, 0);
        device->DistributeChangedParams();
    }
    // Finds the answer by its id rather than by its place, skipping places without a button, and
    // reports it to the editor as an activation.
    void Answer(int32_t id)
    {
        DialogBall& dialog = nacre->Question().Dialog();
        ButtonBall* button = nullptr;
        for (int32_t place = 0; place < dialog.ButtonCount(); ++place)
            if (dialog.Button(place) && dialog.Button(place)->GetId() == id)
                button = dialog.Button(place);
        ASSERT_NE(button, nullptr);
        nacre->Notify(NOTIFY_ACTIVATED, button, 0);
        device->DistributeChangedParams();
    }
    // The last value the editor sent for the link, if any since `from`.
    std::optional<int32_t> SentLink(size_t from)
    {
        // Stays empty when no link message follows the mark, which lets a test tell "nothing sent"
        // from "0 sent". With several, the last one wins; unreadable messages and other parameters
        // are passed over.
        std::optional<int32_t> value;
        for (size_t i = from; i < task->sent.size(); ++i)
            if (const auto m = algotest::ReadParamMessage(task->sent[i]); m && m->id == N::LINK)
                value = m->value;
        return value;
    }

    AlgoNacreBall* nacre = nullptr;
};

TEST_F(NacreEditorTest, FaderPagesAreTheTwoCompressorsAndTheLevels)
{
    EXPECT_EQ(nacre->m_FaderPageCount, 4);
    CheckPage(1, {6, 7, 8, 9, 10, 11});
    CheckPage(2, {15, 16, 17, 18, 19, 20});
    // The level page uses four faders; -1 marks the two without a parameter. Page 2's ids are page
    // 1's plus 9, and the levels 13 and 14 follow 4 and 5 in the same way.
    CheckPage(3, {4, 5, 13, 14, -1, -1});
}

// Link and M/S name the reduction captions; linked, the right compressor's fields are disabled
// (its levels and phase are not) and the Link button is latched.
TEST_F(NacreEditorTest, CaptionsFieldsAndLinkButtonFollowLinkAndMidSide)
{
    struct Case { int32_t link, midSide; const char* left; const char* right; };
    // Link wins over M/S: with both on, the captions read L and R. M and S appear only for link 0
    // and M/S 1, and the last row repeats that state to show that unlinking brings them back.
    const Case cases[] = {
        {0, 1, "Gain Reduction M", "Gain Reduction S"},
        {0, 0, "Gain Reduction L", "Gain Reduction R"},
        {1, 1, "Gain Reduction L", "Gain Reduction R"},
        {1, 0, "Gain Reduction L", "Gain Reduction R"},
        {0, 1, "Gain Reduction M", "Gain Reduction S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "link " << c.link << " m/s " << c.midSide);
        Change(N::LINK, c.link);
        Change(N::MID_SIDE, c.midSide);
        EXPECT_EQ(nacre->Reduction().Caption(0).Text(), c.left);
        EXPECT_EQ(nacre->Reduction().Caption(1).Text(), c.right);
        // Ids 15 to 20 are the faders of page 2. Going back by CHANNEL_BLOCK reaches the matching
        // field of the other compressor, which has to stay enabled in both states.
        for (int32_t id = 15; id <= 20; ++id) {
            ASSERT_NE(nacre->Field(id), nullptr) << id;
            EXPECT_EQ(nacre->Field(id)->IsDisabled(), c.link != 0) << id;
            EXPECT_FALSE(nacre->Field(id - N::CHANNEL_BLOCK)->IsDisabled()) << id;
        }
        EXPECT_FALSE(nacre->Field(N::IN_LEVEL_2)->IsDisabled());
        EXPECT_EQ(nacre->LinkButton()->IsSelected(), c.link != 0);
        // The parameter's name follows the same rule as the captions: a plain "Threshold" while
        // linked, otherwise with S or R at the end.
        EXPECT_STREQ(device->Group()->GetParamName(device.get(), device->Group()->GetParam(15)),
                     c.link ? "Threshold" : c.midSide ? "Threshold S" : "Threshold R");
    }
}

TEST_F(NacreEditorTest, LinkAsksBeforeItSendsAndUnlinksAtOnce)
{
    // One mark covers both answers: nothing may follow it after No, and the first link value after
    // it must be the 1 sent for Yes.
    size_t mark = task->sent.size();
    PressLink();
    EXPECT_TRUE(nacre->Question().IsShown());
    EXPECT_EQ(SentLink(mark), std::nullopt) << "nothing before the answer";
    Answer(DialogBall::ID_NO);
    EXPECT_FALSE(nacre->Question().IsShown());
    EXPECT_EQ(SentLink(mark), std::nullopt) << "No sends nothing";
    EXPECT_EQ(Value(N::LINK), 0);
    EXPECT_FALSE(nacre->Field(15)->IsDisabled());

    PressLink();
    ASSERT_TRUE(nacre->Question().IsShown());
    Answer(DialogBall::ID_YES);
    EXPECT_FALSE(nacre->Question().IsShown());
    EXPECT_EQ(SentLink(mark), 1);
    EXPECT_EQ(Value(N::LINK), 1);
    EXPECT_TRUE(nacre->Field(15)->IsDisabled());
    EXPECT_TRUE(nacre->LinkButton()->IsSelected());

    // A new mark keeps the 1 from the Yes answer out of the search, so the 0 can only come from
    // this press.
    mark = task->sent.size();
    PressLink();
    EXPECT_FALSE(nacre->Question().IsShown()) << "unlinking asks nothing";
    EXPECT_EQ(SentLink(mark), 0);
    EXPECT_FALSE(nacre->Field(15)->IsDisabled());
    EXPECT_FALSE(nacre->LinkButton()->IsSelected());
}

TEST_F(NacreEditorTest, MetersReductionRowAndSideChain)
{
    for (MeterSection* section : {&nacre->InputMeters(), &nacre->OutputMeters()}) {
        // An ASSERT, because Strip(1) is used right after it and needs a second strip.
        ASSERT_EQ(section->StripCount(), 2u) << "two strips although all eight channels pass";
        EXPECT_TRUE(section->Strip(1)->HasSecondary());
    }
    EXPECT_EQ(nacre->OutputMeters().Strip(1)->MeterId(), 9);
    MeterSection& row = nacre->Reduction().Row();
    ASSERT_EQ(row.StripCount(), 2u);
    EXPECT_EQ(row.MeterType(), 15);
    // Sizes are checked against the editor's own: the row is 190 narrower than the editor, and the
    // first page ends 70 above its bottom edge.
    EXPECT_EQ(row.GetRect().right - row.GetRect().left, nacre->Width() - 190);
    EXPECT_EQ(nacre->SideChain().GetParam(), device->Group()->GetParam(N::SIDE_CHAIN));
    EXPECT_EQ(nacre->Page(0)->GetRect().bottom, nacre->Height() - 70);
    EXPECT_EQ(nacre->GetOutputName(5), "Thru");
}

}  // namespace

}  // namespace AlgoNacreBallTestLocal

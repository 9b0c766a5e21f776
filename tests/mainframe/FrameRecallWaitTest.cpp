// The recall wait on the manual clock, and the text of every recall result.
#include "mainframe/FrameRecallWait.h"

#include "platform/posix/TickClock.h"

#include <gtest/gtest.h>

#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace FrameRecallWaitTestLocal {

namespace {

// The limit is inclusive: at 9999 ms the wait still runs, and at 10000 ms it is given up.
TEST(FrameRecallWaitTest, GivesUpAfterTenSeconds)
{
    ScopedManualClock clock;
    FrameRecallWait wait;
    EXPECT_EQ(wait.Poll(7), FrameRecallWait::IDLE);
    // Start takes the answer count as it stands. A later Poll with the same count means no answer
    // yet, and a different count means one has come.
    wait.Start(7);
    clock.Advance(9999);
    EXPECT_EQ(wait.Poll(7), FrameRecallWait::WAITING);
    clock.Advance(1);
    EXPECT_EQ(wait.Poll(7), FrameRecallWait::TIMED_OUT);
    // The poll that reports the timeout also ends the wait, so it is reported once.
    EXPECT_FALSE(wait.IsWaiting());
    EXPECT_EQ(wait.Poll(8), FrameRecallWait::IDLE) << "a late answer after giving up is not taken";
}

TEST(FrameRecallWaitTest, AnswerEndsTheWait)
{
    // The counter starts 4096 ticks before its wrap, so advancing 5000 leaves it at 904. The
    // elapsed time must still come out as 5000, below the limit.
    ScopedManualClock clock(0xFFFFF000u);   // the wait spans the tick counter's wrap
    FrameRecallWait wait;
    wait.Start(0xFFFFFFFFu);
    clock.Advance(5000);
    EXPECT_EQ(wait.Poll(0xFFFFFFFFu), FrameRecallWait::WAITING);
    // The answer count wraps too, from 0xFFFFFFFF to 0. Testing for a larger count would miss this
    // answer.
    EXPECT_EQ(wait.Poll(0), FrameRecallWait::ANSWERED);
    EXPECT_EQ(wait.Poll(0), FrameRecallWait::IDLE);
}

TEST(FrameRecallWaitTest, ResultTexts)
{
    // Results 3 to 6 share this ending and ask for result - 2 processors, with the singular for
    // one.
    const std::string dsp = "\nYou need to recall the 'Empty Engine' preset\ninto one of the other engines.";
    struct Case {
        uint8_t result;
        int type;
        std::string text;
    };
    const Case cases[] = {
        {0, 1, ""},
        {1, 0, ""},
        {2, 0, "Could not load scene preset.\nThe preset may have been corrupted."},
        {3, 1, "This engine requires 1 free DSP processor." + dsp},
        {4, 2, "This engine requires 2 free DSP processors." + dsp},
        {5, 3, "This engine requires 3 free DSP processors." + dsp},
        {6, 4, "This engine requires 4 free DSP processors." + dsp},
        {7, 5, "The DSP resources needed by this routing\nrequires that the 'clock mode'\nsystem setting is set to 'normal'."},
        {8, 1, "Could not load engine preset.\nThe preset may have been corrupted."},
        {9, 3, "Could not load engine preset.\nOnly Zoisite can be loaded in engine 3."},
        {10, 2, "Could not load engine.\nAlgorithm available in GEN2 only."},
        {11, 1, "Could not load engine.\nPlease use an Zoisite preset."},
        {255, 5, "Could not load routing preset.\nThe preset may have been corrupted."},
    };
    for (const Case& c : cases) {
        // As a uint8_t the result would be traced as a character, so it is widened to print as a
        // number.
        SCOPED_TRACE(static_cast<int>(c.result));
        EXPECT_EQ(FrameRecallWait::ResultText(c.result, c.type), c.text);
    }
}

}  // namespace

}  // namespace FrameRecallWaitTestLocal

/*
 * Checks how frames are put together again from a byte stream that arrives in arbitrary pieces.
 * Frame builds the input, and FeedInPieces plays the socket loop: it asks the assembler how much
 * it wants, feeds at most that and collects the finished frames. The tests vary the piece size,
 * since the result must not depend on it.
 */
#include "comm/net/HvServiceFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace HvServiceFrameTestLocal {

namespace {

struct Got {
    std::vector<std::vector<uint8_t>> frames;   // whole frames as delivered
    int tooLong = 0;
};

// Feeds `stream` in pieces of `piece` bytes, asking only for what the assembler wants, as the
// services read a socket.
Got FeedInPieces(const std::vector<uint8_t>& stream, int piece, int maxPayload)
{
    std::vector<uint8_t> buffer(HvServiceFrame::HEADER_SIZE + maxPayload);
    HvServiceFrame::Assembler a(buffer.data(), maxPayload);
    Got got;
    size_t at = 0;
    while (at < stream.size()) {
        // The assembler's wish caps the piece, so no call reaches past the current header or
        // frame. That is why every byte offered must also be used.
        int n = std::min<int>(piece, a.Wanted());
        n = std::min<int>(n, static_cast<int>(stream.size() - at));
        int used = 0;
        const auto r = a.Feed(stream.data() + at, n, used);
        EXPECT_EQ(used, n);
        at += static_cast<size_t>(used);
        // Copied out at once, because the assembler builds the next frame in the same buffer.
        if (r == HvServiceFrame::Assembler::FRAME)
            got.frames.emplace_back(a.Frame(), a.Frame() + HvServiceFrame::HEADER_SIZE + a.Length());
        if (r == HvServiceFrame::Assembler::TOO_LONG)
            ++got.tooLong;
    }
    return got;
}

std::vector<uint8_t> Frame(uint16_t id, std::vector<uint8_t> payload)
{
    std::vector<uint8_t> f(4 + payload.size());
    HvServiceFrame::WriteHeader(f.data(), id, static_cast<uint16_t>(payload.size()));
    std::copy(payload.begin(), payload.end(), f.begin() + 4);
    return f;
}

}  // namespace

TEST(HvServiceFrame, ReassemblesFramesFromAnyPieces)
{
    std::vector<uint8_t> stream;
    const auto a = Frame(2, {0xF0, 0x01, 0xF7});
    // A frame without payload is complete with its header; no further byte comes to trigger it.
    const auto b = Frame(2, {});
    const auto c = Frame(2, std::vector<uint8_t>(512, 0x55));
    for (const auto* f : {&a, &b, &c})
        stream.insert(stream.end(), f->begin(), f->end());
    for (int piece : {1, 3, 4, 5, 100, 2000}) {
        SCOPED_TRACE(piece);
        const Got got = FeedInPieces(stream, piece, 512);
        ASSERT_EQ(got.frames.size(), 3u);
        EXPECT_EQ(got.frames[0], a);
        EXPECT_EQ(got.frames[1], b);
        EXPECT_EQ(got.frames[2], c);
        EXPECT_EQ(got.tooLong, 0);
    }
}

TEST(HvServiceFrame, TooLongHeaderIsDroppedAndTheNextFrameStillArrives)
{
    // Hand-made: a header of id 2 and length 513 (0x0201), then a good frame 00 02 00 01 42.
    std::vector<uint8_t> stream = {0x00, 0x02, 0x02, 0x01};
    const std::vector<uint8_t> good = {0x00, 0x02, 0x00, 0x01, 0x42};
    stream.insert(stream.end(), good.begin(), good.end());
    // 513 is one over the limit. Nothing is skipped after the refused header: the very next byte
    // already belongs to the next one.
    for (int piece : {1, 7, 4096}) {
        SCOPED_TRACE(piece);
        const Got got = FeedInPieces(stream, piece, 512);
        EXPECT_EQ(got.tooLong, 1);
        ASSERT_EQ(got.frames.size(), 1u);
        EXPECT_EQ(got.frames[0], good);
    }
}

TEST(HvServiceFrame, NeverAsksForMoreThanTheCurrentFrame)
{
    std::vector<uint8_t> buffer(4 + 16);
    HvServiceFrame::Assembler a(buffer.data(), 16);
    EXPECT_EQ(a.Wanted(), 4);
    // Two frames of 6 and 5 bytes in one block. Feed has to stop at the end of the first and
    // report 6, so that the caller can pass on the rest.
    const uint8_t twoFrames[] = {0, 2, 0, 2, 9, 9, 0, 2, 0, 1, 7};
    int used = 0;
    EXPECT_EQ(a.Feed(twoFrames, sizeof twoFrames, used), HvServiceFrame::Assembler::FRAME);
    EXPECT_EQ(used, 6);
    EXPECT_EQ(a.Length(), 2);
    // The pointer and the length are worked out with the old value 6 before Feed overwrites used
    // with 5.
    EXPECT_EQ(a.Feed(twoFrames + used, sizeof twoFrames - used, used), HvServiceFrame::Assembler::FRAME);
    EXPECT_EQ(used, 5);
    EXPECT_EQ(a.Payload()[0], 7);
}

}  // namespace HvServiceFrameTestLocal

/*
 * Tests the identity request and reply handling of the port base class over a port made of two
 * byte queues. Feed puts arriving bytes into one queue, from which the base class reads byte by
 * byte; what it writes collects in the other. Replies are assembled by hand, so the parser is
 * checked against the layout and not against the program's own builder. The cases cover noise,
 * damaged candidates, a reply split between calls and texts that fill their fields.
 */
#include "comm/port/ComBasePort.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace ComBasePortTestLocal {

namespace {

// A port over two in-memory byte queues; stands for either port kind.
class BytePort : public ComBasePort {
public:
    bool ReadByte(uint8_t& byte) override
    {
        // False means nothing is there now, not the end: a later Feed makes reads succeed again.
        if (m_in.empty())
            return false;
        byte = m_in.front();
        m_in.pop_front();
        return true;
    }
    bool Write(const uint8_t* buffer, int length) override
    {
        // A length of -1 means text up to its zero byte. The identity request contains zeros, so
        // it has to come with its real length.
        if (length == -1)
            length = static_cast<int>(std::strlen(reinterpret_cast<const char*>(buffer)));
        // A refused write stores nothing, so a failed send leaves `m_out` as it was.
        if (!m_accept)
            return false;
        m_out.insert(m_out.end(), buffer, buffer + length);
        return true;
    }
    bool IsOpen() const override { return true; }

    void Feed(const std::vector<uint8_t>& bytes) { m_in.insert(m_in.end(), bytes.begin(), bytes.end()); }

    std::deque<uint8_t> m_in;
    std::vector<uint8_t> m_out;
    bool m_accept = true;
};

// A reply built by hand from the wire layout.
std::vector<uint8_t> Reply(uint32_t id, const std::string& name, const std::string& description)
{
    // The name has 64 bytes from 11 and the description 66 from 75, up to the end byte at 141.
    // Starting from zeros pads short texts; the copies below do not check lengths, so callers must
    // stay within the fields.
    std::vector<uint8_t> r(142, 0);
    r[0] = 0xF0;
    r[1] = 0x00; r[2] = 0x3C; r[3] = 0x21;
    r[4] = 0x00; r[5] = 0x4F;
    r[6] = 0x19;
    // The id is 28 bits in four groups of seven, highest first, because data bytes inside a SysEx
    // message must stay below 0x80. 0x0ABCDEF becomes 05 2F 1B 6F.
    r[7] = (id >> 21) & 0x7F; r[8] = (id >> 14) & 0x7F; r[9] = (id >> 7) & 0x7F; r[10] = id & 0x7F;
    std::memcpy(&r[11], name.data(), name.size());
    std::memcpy(&r[75], description.data(), description.size());
    r[141] = 0xF7;
    return r;
}

std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(ComBasePort, IdentityRequestIsTheWireLayout)
{
    BytePort port;
    ASSERT_TRUE(port.SendIdentityRequest());
    // Eleven bytes of head and id, 64 of name and the end byte make 76.
    std::vector<uint8_t> expected(76, 0);
    const uint8_t head[] = {0xF0, 0x00, 0x3C, 0x21, 0x7F, 0x50, 0x18, 0, 0, 0, 0, 'H', 'v', ' ', 'H', 'e', 'l', 'm'};
    std::memcpy(expected.data(), head, sizeof head);
    expected[75] = 0xF7;
    EXPECT_EQ(port.m_out, expected);

    // The port's refusal must reach the caller of SendIdentityRequest.
    port.m_accept = false;
    EXPECT_FALSE(port.SendIdentityRequest());
}

TEST(ComBasePort, FindsTheReplyInWhatArrived)
{
    const auto good = Reply(0x0ABCDEF, "1234_WREN", "Wren dynamics");
    auto badEnd = Reply(7, "x", "y");
    badEnd[141] = 0x00;
    auto badCommand = Reply(7, "x", "y");
    badCommand[6] = 0x18;
    auto badMaker = Reply(7, "x", "y");
    badMaker[2] = 0x3D;
    // Taken as a full reply, these 60 bytes would swallow the first 82 of the good one behind
    // them, so the search has to start again at a later 0xF0.
    const std::vector<uint8_t> truncated(good.begin(), good.begin() + 60);
    const std::vector<uint8_t> noise = {0x01, 0x7F, 0xF7, 0x42};

    const struct { const char* name; std::vector<uint8_t> bytes; bool found; } cases[] = {
        {"alone", good, true},
        {"after noise", noise + good, true},
        {"after a truncated reply", truncated + good, true},
        {"after noise and a truncated reply", noise + truncated + noise + good, true},
        {"after a candidate with a bad end", badEnd + good, true},
        {"bad end only", badEnd, false},
        {"bad command only", badCommand, false},
        {"bad maker only", badMaker, false},
        {"truncated only", truncated, false},
        {"nothing", {}, false},
        {"noise only", noise, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BytePort port;
        port.Feed(c.bytes);
        uint8_t buffer[142] = {};
        EXPECT_EQ(port.ReceiveIdentityReply(buffer), c.found);
        if (c.found) {
            // The whole reply is compared, so returning the damaged candidate with id 7 would fail
            // as well.
            EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 142), good);
        }
    }
}

TEST(ComBasePort, ReplySplitAcrossCallsIsStillFound)
{
    const auto good = Reply(99, "7_GANNET", "Gannet");
    BytePort port;
    uint8_t buffer[142] = {};
    port.Feed(std::vector<uint8_t>(good.begin(), good.begin() + 70));
    // Bytes read leave the queue for good, so the 70 taken here must be kept for the next call.
    EXPECT_FALSE(port.ReceiveIdentityReply(buffer));
    port.Feed(std::vector<uint8_t>(good.begin() + 70, good.end()));
    ASSERT_TRUE(port.ReceiveIdentityReply(buffer));
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 142), good);
}

TEST(ComBasePort, ReadsTheReplyFields)
{
    // Bit 27 is the highest the field can hold; the four id bytes are 0x40, 5, 0 and 3.
    const auto r = Reply((1u << 27) | (5u << 14) | 3u, "0042_EGRET", "Egret loudness meter");
    EXPECT_EQ(ComBasePort::GetReplyDeviceId(r.data()), (1u << 27) | (5u << 14) | 3u);
    char name[65];
    char description[67];
    ComBasePort::GetReplyName(r.data(), name, sizeof name);
    ComBasePort::GetReplyDescription(r.data(), description, sizeof description);
    EXPECT_STREQ(name, "0042_EGRET");
    EXPECT_STREQ(description, "Egret loudness meter");

    // Texts that fill their fields without a terminator stay within them.
    auto full = r;
    // With no zero in the name, the description follows directly: a copy that looked for a
    // terminator would run on into the B's.
    std::memset(&full[11], 'A', 64);
    std::memset(&full[75], 'B', 66);
    ComBasePort::GetReplyName(full.data(), name, sizeof name);
    ComBasePort::GetReplyDescription(full.data(), description, sizeof description);
    EXPECT_EQ(std::string(name), std::string(64, 'A'));
    EXPECT_EQ(std::string(description), std::string(66, 'B'));
    // Five bytes leave room for four characters and the terminator.
    char small[5];
    ComBasePort::GetReplyName(full.data(), small, sizeof small);
    EXPECT_STREQ(small, "AAAA");
}

}  // namespace ComBasePortTestLocal

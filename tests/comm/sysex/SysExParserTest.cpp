/*
 * Checks that the parser picks complete SysEx messages and control changes out of a MIDI byte
 * stream. Each test feeds bytes to a fresh parser with a Recorder as its sink, then compares what
 * the callbacks collected with what is expected. The expectations come from a hand-written table,
 * from messages built around the length limit, and from a Python script that splits the same
 * random streams. The streams travel to that script as lines of hex, so line i of its output
 * belongs to stream i.
 */
#include "comm/sysex/SysExParser.h"

#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace SysExParserTestLocal {

namespace {

using Bytes = std::vector<uint8_t>;

struct ControlChange {
    uint8_t channel, controller, value;
    // EXPECT_EQ on the lists of changes needs this comparison; the defaulted form compares all
    // three members.
    bool operator==(const ControlChange&) const = default;
};

// Keeps the order of arrival within each kind only: a SysEx and a control change go to separate
// lists, so which of the two came first is not recorded.
class Recorder : public SysExParser::Sink {
public:
    // The bytes are copied into a vector of their own, so a recorded message does not depend on
    // the parser's memory once the callback has returned.
    void OnSysEx(std::span<const uint8_t> message) override { sysex.emplace_back(message.begin(), message.end()); }
    void OnControlChange(uint8_t channel, uint8_t controller, uint8_t value) override
    {
        changes.push_back({ channel, controller, value });
    }
    std::vector<Bytes> sysex;
    std::vector<ControlChange> changes;
};

// F0, then `before` - 1 data bytes (so `before` bytes precede the F7), then F7.
Bytes SysExOf(size_t before)
{
    // With before = 3 this gives F0 11 11 F7, four bytes in all. before must be at least 1,
    // because in a single byte the F7 would overwrite the F0.
    Bytes m(before + 1, 0x11);
    m.front() = 0xF0;
    m.back() = 0xF7;
    return m;
}

TEST(SysExParser, StreamCases)
{
    const Bytes small = { 0xF0, 0x00, 0x3C, 0x21, 0x10, 0x4F, 0x22, 0xF7 };
    // An empty list means that nothing of that kind may be reported, so abandoned messages are
    // checked as strictly as delivered ones. In the running status case, B2 50 40 51 7F gives two
    // changes on channel 2, the second without a status byte of its own.
    const struct {
        const char* name;
        Bytes stream;
        std::vector<Bytes> sysex;
        std::vector<ControlChange> changes;
    } cases[] = {
        { "a plain message", small, { small }, {} },
        { "timing clock inside is ignored",
          { 0xF0, 0x00, 0x3C, 0xF8, 0x21, 0x10, 0xFE, 0x4F, 0x22, 0xFF, 0xF7 }, { small }, {} },
        { "F4 abandons it", { 0xF0, 0x00, 0x3C, 0xF4, 0x21, 0x10, 0x4F, 0x22, 0xF7 }, {}, {} },
        { "F5 abandons it", { 0xF0, 0x00, 0xF5, 0x3C, 0xF7 }, {}, {} },
        { "tune request abandons it", { 0xF0, 0x00, 0xF6, 0x3C, 0xF7 }, {}, {} },
        { "a channel status abandons it", { 0xF0, 0x00, 0x90, 0x3C, 0xF7 }, {}, {} },
        { "a new F0 restarts it", { 0xF0, 0x01, 0x02, 0xF0, 0x03, 0xF7 }, { { 0xF0, 0x03, 0xF7 } }, {} },
        { "F7 without a start", { 0xF7, 0x01, 0xF7 }, {}, {} },
        { "empty message", { 0xF0, 0xF7 }, { { 0xF0, 0xF7 } }, {} },
        { "two control changes with running status",
          { 0xB2, 0x50, 0x40, 0x51, 0x7F }, {}, { { 2, 0x50, 0x40 }, { 2, 0x51, 0x7F } } },
        { "real-time between status and data",
          { 0xB0, 0xF8, 0x07, 0xFA, 0x64 }, {}, { { 0, 0x07, 0x64 } } },
        { "note-ons are not control changes", { 0x90, 0x40, 0x7F, 0x41, 0x7F }, {}, {} },
        { "program change takes one data byte",
          { 0xC3, 0x05, 0x06, 0xB1, 0x10, 0x20 }, {}, { { 1, 0x10, 0x20 } } },
        { "channel pressure takes one data byte",
          { 0xD0, 0x05, 0xB0, 0x01, 0x02 }, {}, { { 0, 0x01, 0x02 } } },
        { "song position clears the status after two bytes",
          { 0xB0, 0x01, 0x02, 0xF2, 0x01, 0x02, 0x03, 0x04 }, {}, { { 0, 0x01, 0x02 } } },
        { "song select drops its byte and clears the status", { 0xF3, 0x01, 0x02, 0x03 }, {}, {} },
        { "time code quarter frame likewise", { 0xF1, 0x01, 0x02, 0x03 }, {}, {} },
        { "stray data bytes", { 0x01, 0x02, 0x7F }, {}, {} },
        { "control change cut short by a message",
          { 0xB0, 0x01, 0xF0, 0x05, 0xF7, 0x02 }, { { 0xF0, 0x05, 0xF7 } }, {} },
        { "after a message the running status is gone", { 0xB0, 0x01, 0x02, 0xF0, 0xF7, 0x03, 0x04 },
          { { 0xF0, 0xF7 } }, { { 0, 0x01, 0x02 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new parser for each case, so that a half-read message or a running status cannot leak
        // into the next one.
        SysExParser parser;
        Recorder recorder;
        parser.Feed(c.stream, recorder);
        EXPECT_EQ(recorder.sysex, c.sysex);
        EXPECT_EQ(recorder.changes, c.changes);

        // Byte by byte gives the same.
        SysExParser bytewise;
        Recorder recorder2;
        // One byte per call forces the parser to carry an unfinished message and the running
        // status from one Feed to the next.
        for (uint8_t b : c.stream)
            bytewise.Feed(std::span<const uint8_t>(&b, 1), recorder2);
        EXPECT_EQ(recorder2.sysex, c.sysex);
        EXPECT_EQ(recorder2.changes, c.changes);
    }
}

TEST(SysExParser, KeepsAtMost9999BytesBeforeTheEnd)
{
    // The limit counts the F0 but not the F7: at 9999 the whole message is 10000 bytes long, and
    // one more data byte loses it.
    const struct { const char* name; size_t before; bool kept; } cases[] = {
        { "9998", 9998, true },
        { "exactly 9999", 9999, true },
        { "10000 is dropped", 10000, false },
        { "far too long", 30000, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SysExParser parser;
        Recorder recorder;
        Bytes stream = SysExOf(c.before);
        // A short message right behind the long one shows whether the parser finds its way back.
        // When the long one is dropped this is the only message left, hence the expected count of
        // 1.
        const Bytes next = { 0xF0, 0x01, 0xF7 };
        stream.insert(stream.end(), next.begin(), next.end());
        parser.Feed(stream, recorder);
        ASSERT_EQ(recorder.sysex.size(), c.kept ? 2u : 1u);
        if (c.kept) {
            EXPECT_EQ(recorder.sysex[0], SysExOf(c.before));
        }
        EXPECT_EQ(recorder.sysex.back(), next);   // the parser recovers
    }
}

// A random MIDI stream: messages, fragments, real-time bytes and noise. Undefined statuses F4/F5
// are left out: we abandon a message on them, while the oracle keeps collecting.
Bytes RandomStream(std::mt19937& rng, size_t pieces)
{
    Bytes out;
    // The raw output modulo n gives 0 to n - 1, and the same streams with any standard library;
    // the algorithms of the std distributions are left to the implementation.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto data = [&]() { return static_cast<uint8_t>(pick(128)); };
    auto realtime = [&]() { return static_cast<uint8_t>(0xF8 + pick(8)); };
    for (size_t i = 0; i < pieces; ++i) {
        // Three of the nine outcomes start a SysEx; 7 and 8 fall through to the noise in the
        // default branch.
        switch (pick(9)) {
        case 0:
        case 1:
        case 2: {   // a whole message, sometimes with real-time bytes or cut short
            out.push_back(0xF0);
            const int n = pick(40);
            for (int k = 0; k < n; ++k) {
                if (pick(10) == 0)
                    out.push_back(realtime());
                out.push_back(data());
            }
            // About one message in six gets no F7 and stays open, so the pieces after it decide
            // how it ends.
            if (pick(6) != 0)
                out.push_back(0xF7);
            break;
        }
        case 3: {   // a channel message, maybe with running status
            // The range is 0x80 to 0xEF, the channel statuses. Zero to five data bytes follow,
            // whatever the status needs: for a control change, one byte leaves it unfinished and
            // four make a second one by running status.
            out.push_back(static_cast<uint8_t>(0x80 + pick(0x70)));
            const int n = pick(6);
            for (int k = 0; k < n; ++k)
                out.push_back(data());
            break;
        }
        case 4:
            out.push_back(realtime());
            break;
        case 5: {   // a system common message
            const uint8_t common[] = { 0xF1, 0xF2, 0xF3, 0xF6, 0xF7 };
            // One data byte follows whichever status was drawn, so F2 stays one short while F6 and
            // F7 get one they do not take.
            out.push_back(common[pick(5)]);
            out.push_back(data());
            break;
        }
        case 6:
            out.push_back(data());
            break;
        default: {   // noise without F4/F5
            uint8_t b;
            // F0 and F7 can be drawn here too, so noise may also start or end a message.
            do
                b = static_cast<uint8_t>(rng());
            while (b == 0xF4 || b == 0xF5);
            out.push_back(b);
            break;
        }
        }
    }
    return out;
}

std::string Hex(const Bytes& bytes)
{
    std::string s;
    char two[3];
    for (uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02x", b);
        s += two;
    }
    return s;
}

TEST(SysExParser, AgreesWithMidoOnRandomStreams)
{
    if (!std::ifstream("/usr/bin/python3"))
        GTEST_SKIP() << "no /usr/bin/python3";
    testpaths::TempDir dir;
    const std::string script = (testpaths::SourceDir() / "tests/sim/mido_sysex_split.py").string();
    const std::string in = dir.File("streams.hex");
    const std::string out = dir.File("sysex.txt");

    std::mt19937 rng(20261214);
    std::vector<Bytes> streams;
    {
        // The surrounding block closes the file before the command runs; otherwise the script
        // could miss lines still held in the stream's buffer.
        std::ofstream f(in);
        for (int i = 0; i < 200; ++i) {
            streams.push_back(RandomStream(rng, 200));
            f << Hex(streams.back()) << "\n";
        }
    }
    const std::string command = "/usr/bin/python3 '" + script + "' < '" + in + "' > '" + out + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::ifstream f(out);
    size_t compared = 0;
    for (size_t i = 0; i < streams.size(); ++i) {
        SCOPED_TRACE(i);
        std::string line;
        // A stream without messages must still give a line, an empty one, or later lines would be
        // matched with the wrong streams.
        ASSERT_TRUE(std::getline(f, line));
        std::vector<std::string> expected;
        std::istringstream words(line);
        for (std::string w; words >> w;)
            expected.push_back(w);

        SysExParser parser;
        Recorder recorder;
        parser.Feed(streams[i], recorder);
        std::vector<std::string> ours;
        for (const auto& m : recorder.sysex)
            ours.push_back(Hex(m));
        EXPECT_EQ(ours, expected) << "stream " << Hex(streams[i]);
        compared += expected.size();
    }
    EXPECT_GT(compared, 1000u);   // the streams really carried messages
}

}  // namespace

}  // namespace SysExParserTestLocal

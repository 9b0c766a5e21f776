// Every message the frame link sends, built by the program's builders, against the simulated
// frame's independent Python encoder (tests/sim/frame_codec.py), byte for byte, and parsed by mido
// as one complete System Exclusive message.
#include "comm/sysex/SysEx.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace FrameMessagesTestLocal {

namespace {

using Bytes = std::vector<uint8_t>;

// Lower case without separators, the format of Python's bytes.hex(), because the two texts are
// compared directly.
std::string Hex(const Bytes& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

// The builder writes into the span and returns the length used, so the vector ends up as exactly
// the message. The 4096 bytes must hold the longest message in the table.
Bytes Build(const std::function<size_t(std::span<uint8_t>)>& builder)
{
    Bytes out(4096);
    out.resize(builder(out));
    return out;
}

// Runs the Python lines; one output line per printed value.
std::vector<std::string> RunPython(const std::string& program)
{
    const std::string path = (testpaths::SourceDir() / "tests" / "sim").string();
    // The process id keeps test processes that run at the same time from overwriting each other's
    // program.
    const std::string file = "/tmp/helm_frame_messages_" + std::to_string(getpid()) + ".py";
    if (FILE* f = std::fopen(file.c_str(), "w")) {
        // The path line lets the program import frame_codec from tests/sim, whatever the working
        // directory is.
        std::fprintf(f, "import sys\nsys.path.insert(0, %s)\n%s", ("'" + path + "'").c_str(), program.c_str());
        std::fclose(f);
    }
    std::vector<std::string> lines;
    // Standard error joins the output, so a Python traceback comes back as lines and can be shown
    // by the caller's assertion.
    if (FILE* p = popen(("/usr/bin/python3 " + file + " 2>&1").c_str(), "r")) {
        // fgets would split a line longer than this buffer into several entries, which would break
        // the match of one line to one case.
        char line[8192];
        while (std::fgets(line, sizeof line, p)) {
            std::string s(line);
            while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
                s.pop_back();
            lines.push_back(s);
        }
        // pclose waits for Python to finish, so the program file is no longer needed when it is
        // removed below.
        pclose(p);
    }
    std::remove(file.c_str());
    return lines;
}

}  // namespace

// The C++ messages are written into one generated Python program as hex. For each case it prints
// the encoder's version and mido's verdict on our bytes, and the comparison is made back here.
TEST(FrameMessages, EqualTheIndependentEncoderAndParseAsOneSysEx)
{
    const SysEx::Address condor{0, SysEx::MODEL_MAINFRAME};
    // A second address with a unit other than 0 and another model, so that a header with fixed
    // values would be noticed.
    const SysEx::Address merlin{5, SysEx::MODEL_KITE_MERLIN};
    const uint8_t name[] = {'B', 'A', 'N', 'K', '_', '0', '1'};
    Bytes block(570);
    // 13 is odd, so the low byte runs through all 256 values before it repeats; byte 20 is 260,
    // stored as 4. The block therefore holds bytes above 127, which cannot stand in a SysEx
    // message as they are. The Python case repeats the same formula.
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(i * 13);
    // The arguments in the C++ call and in the Python text must be kept equal by hand. Numbers
    // such as 200 and 300 are there because they do not fit in one 7-bit byte, and -5 tests the
    // sign.
    const struct {
        const char* name;
        Bytes ours;
        std::string python;
    } cases[] = {
        {"G stage 0", Build([&](auto o) { return SysEx::ParamRequest(o, condor, 6, 127, 0, 46); }),
         "fc.param_request(6, 127, 0, 46)"},
        {"G id and count past 127", Build([&](auto o) { return SysEx::ParamRequest(o, condor, 1, 3, 200, 150); }),
         "fc.param_request(1, 3, 200, 150)"},
        {"G on a Merlin", Build([&](auto o) { return SysEx::ParamRequest(o, merlin, 6, 0, 36, 2); }),
         "fc.param_request(6, 0, 36, 2, unit=5, model=0x4D)"},
        {"E current system", Build([&](auto o) { return SysEx::PresetDataRequest(o, condor, 6, 0, 1); }),
         "fc.data_request(6, 0, 1)"},
        {"E a preset past bank 1", Build([&](auto o) { return SysEx::PresetDataRequest(o, condor, 1, 300, 128); }),
         "fc.data_request(1, 300, 128)"},
        {"I", Build([&](auto o) { return SysEx::BankInfoRequest(o, condor, 5, 33); }), "fc.bank_request(5, 33)"},
        {"F", Build([&](auto o) { return SysEx::PresetHeaderRequest(o, condor, 1, 129, 128, 0, 58); }),
         "fc.header_request(1, 129, 128, 0, 58)"},
        {"C", Build([&](auto o) { return SysEx::CmdC(o, condor, 1, 129, 128); }), "fc.cmd_c(1, 129, 128)"},
        {"O 1", Build([&](auto o) { return SysEx::CmdO(o, condor, 1); }), "fc.cmd_o(1)"},
        {"J", Build([&](auto o) { return SysEx::MeterRequest(o, condor, 0x6C81); }), "fc.meter_request(0x6C81)"},
        {"0x22 negative", Build([&](auto o) { return SysEx::ParamMessage(o, condor, 6, 0, 33, -5); }),
         "fc.param_message(6, 0, 33, -5)"},
        {"0x22 id past 127", Build([&](auto o) { return SysEx::ParamMessage(o, condor, 2, 7, 200, 1234); }),
         "fc.param_message(2, 7, 200, 1234)"},
        {"L store", Build([&](auto o) { return SysEx::PresetCommand(o, condor, 0, 300, 1, 1); }),
         "fc.preset_command(0, 300, 1, 1)"},
        {"M with a name", Build([&](auto o) { return SysEx::MediaCommand(o, condor, 1, 0, 9, 2, name, sizeof name); }),
         "fc.media_command(1, 0, 9, 2, b'BANK_01')"},
        {"0x20 engine preset", Build([&](auto o) { return SysEx::BankData(o, condor, 1, 5, block); }),
         "fc.preset_data(1, 5, bytes((i * 13) & 0xFF for i in range(570)))"},
    };
    std::ostringstream program;
    program << "import frame_codec as fc\nimport mido\n";
    for (const auto& c : cases) {
        // One print per case keeps output line i belonging to case i.
        program << "ours = bytes.fromhex('" << Hex(c.ours) << "')\n"
                << "p = mido.Parser()\np.feed(ours)\nmsgs = list(p)\n"
                << "ok = len(msgs) == 1 and msgs[0].type == 'sysex' and bytes(msgs[0].bin()) == ours\n"
                << "print(bytes(" << c.python << ").hex(), 'mido-ok' if ok else 'mido-bad')\n";
    }
    const std::vector<std::string> lines = RunPython(program.str());
    // Must be fatal, because the loop below indexes lines by case. On failure it shows the last
    // output line, where Python names its error.
    ASSERT_EQ(lines.size(), std::size(cases)) << (lines.empty() ? "" : lines.back());
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        // The suffix checks both results at once: equal bytes, and one complete message for mido.
        EXPECT_EQ(lines[i], Hex(cases[i].ours) + " mido-ok");
    }
}

}  // namespace FrameMessagesTestLocal

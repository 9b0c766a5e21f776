/*
 * Runs ComSerialPort, SerialPortList and PortPathSource over pseudo-terminals, so bytes and line
 * settings pass through the system's terminal layer without a cable. PortPathSource counts COM
 * numbers from 1 while Open and IsPresent count from 0, so a test maps a slave path to a number
 * and opens the index one below. The test usually plays the unit on the master side: it receives
 * what Write sent and sends what the port shall read. In the last exchange a separate simulator
 * process takes that place.
 */
#include "comm/port/ComSerialPort.h"
#include "comm/port/PortPathSource.h"
#include "comm/port/SerialPortList.h"
#include "tests/comm/PtyPair.h"
#include "tests/comm/SimProcess.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>

// This file's own names, apart from those of the files compiled with it.
namespace ComSerialPortTestLocal {

namespace {

// A unit's identity reply as the wire layout gives it.
std::vector<uint8_t> IdentityReply(uint32_t id, const char* name)
{
    // The zero fill also ends the name, which is copied in without its terminator.
    std::vector<uint8_t> r(142, 0);
    const uint8_t head[] = {0xF0, 0x00, 0x3C, 0x21, 0x01, 0x5A, 0x19};
    std::memcpy(r.data(), head, sizeof head);
    // The id is split into four groups of 7 bits, highest first, because data bytes between 0xF0
    // and 0xF7 must stay below 0x80. 0x1234567 becomes 0x09, 0x0D, 0x0A, 0x67; bits above the 28th
    // are lost.
    r[7] = (id >> 21) & 0x7F; r[8] = (id >> 14) & 0x7F; r[9] = (id >> 7) & 0x7F; r[10] = id & 0x7F;
    std::memcpy(&r[11], name, std::strlen(name));
    r[141] = 0xF7;
    return r;
}

class ComSerialPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // working pair.
        ASSERT_TRUE(m_pty.IsValid());
        m_paths.SetComPortPath(COM, m_pty.SlavePath());
    }

    static constexpr int COM = 5;   // list index 4
    PtyPair m_pty;
    PortPathSource m_paths;
};

}  // namespace

TEST_F(ComSerialPortTest, OpensTheMappedPathWithTheLineSettings)
{
    ComSerialPort port(m_paths);
    ASSERT_TRUE(port.Open(COM - 1, 57600));
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.GetIndex(), COM - 1);
    EXPECT_EQ(port.GetBaudRate(), 57600);
    const std::string stty = m_pty.Stty();
    // Without -ixon and -ixoff the bytes 0x11 and 0x13 would act as flow control. With -icanon,
    // min = 0 and time = 0 a read returns at once, also when no byte waits, which lets ReadByte be
    // polled.
    for (const char* word : {"speed 57600 baud", " cs8", "-parenb", "-cstopb", "-crtscts", "-ixon", "-ixoff",
                             "-icanon", "-echo", "-opost", "min = 0", "time = 0"}) {
        SCOPED_TRACE(word);
        EXPECT_NE(stty.find(word), std::string::npos) << stty;
    }

    // Open again with the same values keeps the line; another rate reopens it at that rate.
    EXPECT_TRUE(port.Open(COM - 1, 57600));
    // Only a changed value leads to a reopening; the settings are read again to show that the new
    // rate reached the line.
    ASSERT_TRUE(port.Open(COM - 1, 9600));
    EXPECT_NE(m_pty.Stty().find("speed 9600 baud"), std::string::npos);
    port.Close();
    EXPECT_FALSE(port.IsOpen());
}

TEST_F(ComSerialPortTest, RefusesWhatItCannotOpen)
{
    testpaths::TempDir dir;
    std::ofstream(dir.File("plain")) << "x";
    m_paths.SetComPortPath(1, dir.File("missing"));
    m_paths.SetComPortPath(2, dir.File("plain"));
    // Index 24 would be COM25 and -1 would be COM0, both outside the map. The odd rate is tried on
    // the working pty, so the rate alone can be the reason for the refusal.
    const struct { const char* name; int index; int baud; } cases[] = {
        {"missing path", 0, 57600},
        {"not a terminal", 1, 57600},
        {"rate the line does not have", COM - 1, 12345},
        {"index beyond COM24", 24, 57600},
        {"negative index", -1, 57600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ComSerialPort port(m_paths);
        EXPECT_FALSE(port.Open(c.index, c.baud));
        EXPECT_FALSE(port.IsOpen());
        uint8_t b;
        // A port that did not open must refuse reads and writes, so a caller that ignored the
        // result of Open gets false from both.
        EXPECT_FALSE(port.ReadByte(b));
        EXPECT_FALSE(port.Write(reinterpret_cast<const uint8_t*>("x"), 1));
    }
}

TEST_F(ComSerialPortTest, MovesBytesBothWays)
{
    ComSerialPort port(m_paths);
    ASSERT_TRUE(port.Open(COM - 1, 57600));

    std::vector<uint8_t> out(300);
    // Steps of 7 modulo 256 reach every byte value within the 300 bytes, control characters
    // included, so a translation on the way out would show.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<uint8_t>(i * 7);
    ASSERT_TRUE(port.Write(out.data(), static_cast<int>(out.size())));
    EXPECT_EQ(m_pty.Receive(out.size()), out);

    // With a length of -1 Write finds the end itself, at the first zero byte.
    ASSERT_TRUE(port.Write(reinterpret_cast<const uint8_t*>("text\0tail"), -1));
    const auto text = m_pty.Receive(4);
    EXPECT_EQ(std::string(text.begin(), text.end()), "text");

    // Raw: no byte is translated, none is swallowed.
    const std::vector<uint8_t> in = {0x0D, 0x0A, 0x11, 0x13, 0x03, 0x1A, 0xF0, 0xF7, 0x00, 0xFF};
    ASSERT_TRUE(m_pty.Send(in));
    // The loop below ends as soon as no byte waits, so everything must have arrived before it
    // starts.
    ASSERT_TRUE(m_pty.Settle());
    std::vector<uint8_t> got;
    uint8_t b;
    while (port.ReadByte(b))
        got.push_back(b);
    EXPECT_EQ(got, in);
    // With min = 0 a read of nothing is normal on a quiet line and must not be taken for a
    // hang-up.
    EXPECT_FALSE(port.ReadByte(b));
    EXPECT_TRUE(port.IsOpen()) << "no byte waiting is no error";
}

TEST_F(ComSerialPortTest, WriteThatMakesNoProgressClosesThePort)
{
    ComSerialPort port(m_paths);
    ASSERT_TRUE(port.Open(COM - 1, 57600));
    // Nobody reads the master, so the line stops taking bytes once its buffers are full.
    std::vector<uint8_t> flood(256 * 1024, 0x55);
    const auto start = std::chrono::steady_clock::now();
    // Write waits for the line only while it makes progress; after STALL_POLLS polls without any
    // it closes the port and returns false.
    EXPECT_FALSE(port.Write(flood.data(), static_cast<int>(flood.size())));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(port.IsOpen());
    // The lower bound counts at least a millisecond for each poll, so giving up early fails here;
    // the upper bound keeps a dead line from holding the caller for long.
    EXPECT_GE(took, std::chrono::milliseconds(ComSerialPort::STALL_POLLS));
    EXPECT_LT(took, std::chrono::seconds(2));

    // The owner's next Open with the same values opens it again.
    uint8_t drain[4096];
    // Empties what the flood left in the line; the loop ends at 0 or at an error.
    while (::read(m_pty.Master(), drain, sizeof drain) > 0) {
    }
    EXPECT_TRUE(port.Open(COM - 1, 57600));
}

TEST_F(ComSerialPortTest, LineThatHangsUpClosesThePort)
{
    ComSerialPort port(m_paths);
    ASSERT_TRUE(port.Open(COM - 1, 57600));
    m_pty.CloseMaster();
    uint8_t b;
    // ReadByte returns false here as it does on a quiet line; only IsOpen tells the two apart.
    EXPECT_FALSE(port.ReadByte(b));
    EXPECT_FALSE(port.IsOpen());
}

TEST_F(ComSerialPortTest, IdentityExchangeFindsTheUnit)
{
    ComSerialPort port(m_paths);
    ASSERT_TRUE(port.Open(COM - 1, 57600));
    ASSERT_TRUE(port.SendIdentityRequest());
    const auto request = m_pty.Receive(76);
    ASSERT_EQ(request.size(), 76u);
    EXPECT_EQ(request[0], 0xF0);
    EXPECT_EQ(request[6], 0x18);
    // The text starts at byte 11 and ends at its zero byte, which the string constructor relies
    // on.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&request[11])), "Hv Helm");
    EXPECT_EQ(request[75], 0xF7);

    const auto reply = IdentityReply(0x1234567, "0815_GANNET");
    std::vector<uint8_t> answer = {0x12, 0x7F};
    // The cut reply begins like a real one, so the receiver must drop its 40 bytes and start over
    // at the next 0xF0.
    answer.insert(answer.end(), reply.begin(), reply.begin() + 40);   // a reply cut short
    answer.insert(answer.end(), reply.begin(), reply.end());
    ASSERT_TRUE(m_pty.Send(answer));
    ASSERT_TRUE(m_pty.Settle());
    uint8_t buffer[142];
    // One call is enough because Settle has let the whole answer arrive; it has to get past the
    // noise and the cut reply by itself.
    ASSERT_TRUE(port.ReceiveIdentityReply(buffer));
    EXPECT_EQ(ComBasePort::GetReplyDeviceId(buffer), 0x1234567u);
    char name[65];
    ComBasePort::GetReplyName(buffer, name, sizeof name);
    EXPECT_STREQ(name, "0815_GANNET");
    EXPECT_FALSE(port.ReceiveIdentityReply(buffer)) << "the reply is consumed";
}

TEST(SerialPortList, ListsTheMappedPortsThatExist)
{
    PtyPair com3;
    PtyPair com7;
    ASSERT_TRUE(com3.IsValid() && com7.IsValid());
    testpaths::TempDir dir;
    std::ofstream(dir.File("plain")) << "x";
    PortPathSource paths;
    // By default the numbers map to /dev/ttyS0 and up, so each is first pointed at a missing file.
    // Otherwise serial ports of the machine running the test would show in the mask.
    for (int n = 1; n <= 24; ++n)
        paths.SetComPortPath(n, dir.File("none" + std::to_string(n)));
    paths.SetComPortPath(3, com3.SlavePath());
    paths.SetComPortPath(7, com7.SlavePath());
    paths.SetComPortPath(9, dir.File("plain"));   // a file is no serial port

    SerialPortList list(paths);
    EXPECT_EQ(SerialPortList::Instance(), &list);
    // Bit n - 1 stands for COMn, so COM3 and COM7 set bits 2 and 6. The list is filled here
    // without a call to Scan.
    EXPECT_EQ(list.GetPresenceMask(), (1u << 2) | (1u << 6));
    // The highest port is a COM number counted from 1, while IsPresent takes an index: 2 asks for
    // COM3 and 3 for COM4.
    EXPECT_EQ(list.GetHighestPort(), 7);
    EXPECT_TRUE(list.IsPresent(2));
    EXPECT_FALSE(list.IsPresent(3));

    paths.SetComPortPath(7, dir.File("gone"));
    // A new mapping shows only after a scan, which must also clear the bit of a port that has
    // gone.
    list.Scan();
    EXPECT_EQ(list.GetPresenceMask(), 1u << 2);
    EXPECT_EQ(list.GetHighestPort(), 3);
}

TEST(SerialPortList, NamesTheListIndexes)
{
    // Without gen2 the number is the index plus 1. With it, indexes 1 and 2 have placeholders
    // instead of a COM name, and from 3 on the number is the index less 1, so 23 gives COM22.
    const struct { int index; bool gen2; const char* name; } cases[] = {
        {0, false, "COM1"}, {3, false, "COM4"}, {9, false, "COM10"}, {23, false, "COM24"},
        {0, true, "COM1"},  {1, true, "---2"},  {2, true, "---3"},   {3, true, "COM2"},
        {4, true, "COM3"},  {23, true, "COM22"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + (c.gen2 ? " gen2" : " pc"));
        EXPECT_EQ(SerialPortList::GetPortName(c.index, c.gen2), c.name);
    }
}

TEST(PortPathSource, MapsComNumbersToPaths)
{
    PortPathSource paths;
    EXPECT_EQ(paths.GetComPortPath(1), "/dev/ttyS0");
    EXPECT_EQ(paths.GetComPortPath(24), "/dev/ttyS23");
    EXPECT_EQ(paths.GetComPortPath(0), "");
    EXPECT_EQ(paths.GetComPortPath(25), "");
    paths.SetComPortPath(2, "/dev/ttyUSB0");
    EXPECT_EQ(paths.GetComPortPath(2), "/dev/ttyUSB0");
    // An empty path brings back the default for that number; it does not leave the number without
    // a path.
    paths.SetComPortPath(2, "");
    EXPECT_EQ(paths.GetComPortPath(2), "/dev/ttyS1");
}

TEST(ComSerialPortSim, IdentityExchangeWithTheSimulatedUnit)
{
    const struct { const char* name; std::vector<std::string> misbehaviour; } cases[] = {
        {"plain reply", {}},
        {"noise, a truncated reply and a bad end first", {"--noise", "40", "--truncated-first", "--bad-end-first"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testpaths::TempDir dir;
        std::vector<std::string> args = {"--pty-link", dir.File("com2"), "--log", dir.File("unit.log"),
                                         "--name", "4711_EGRET", "--description", "Egret meter",
                                         "--id", "0x0ABCDEF", "--model", "0x5B"};
        args.insert(args.end(), c.misbehaviour.begin(), c.misbehaviour.end());
        SimProcess unit("sysex_unit.py", args);
        // Must come before Open: the path mapped below is the link the unit is told to make for
        // its pty.
        ASSERT_TRUE(unit.IsReady());

        PortPathSource paths;
        paths.SetComPortPath(2, dir.File("com2"));
        ComSerialPort port(paths);
        ASSERT_TRUE(port.Open(1, 57600));
        FILE* f = ::popen(("stty -F " + dir.File("com2") + " -a").c_str(), "r");
        ASSERT_NE(f, nullptr);
        char line[1024] = {};
        std::string stty;
        while (std::fgets(line, sizeof line, f))
            stty += line;
        ::pclose(f);
        EXPECT_NE(stty.find("speed 57600 baud"), std::string::npos) << stty;
        EXPECT_NE(stty.find("-crtscts"), std::string::npos) << stty;

        ASSERT_TRUE(port.SendIdentityRequest());
        uint8_t reply[142];
        // The unit answers from another process in its own time, so the reply is polled for, with
        // up to 15 seconds for a slow start or the noise sent first.
        ASSERT_TRUE(WaitFor([&] { return port.ReceiveIdentityReply(reply); }, 15000));
        EXPECT_EQ(ComBasePort::GetReplyDeviceId(reply), 0x0ABCDEFu);
        char text[80];
        ComBasePort::GetReplyName(reply, text, sizeof text);
        EXPECT_STREQ(text, "4711_EGRET");
        ComBasePort::GetReplyDescription(reply, text, sizeof text);
        EXPECT_STREQ(text, "Egret meter");
        EXPECT_FALSE(port.ReceiveIdentityReply(reply)) << "one reply per request";

        // The unit saw exactly our request.
        std::ifstream log(dir.File("unit.log"));
        std::string first;
        std::getline(log, first);
        // A result of 0 means the log line starts with these bytes; what follows them is not
        // compared.
        EXPECT_EQ(first.rfind("F0 00 3C 21 7F 50 18 00 00 00 00 48 76 20 48 65 6C 6D 00", 0), 0u) << first;
    }
}

}  // namespace ComSerialPortTestLocal

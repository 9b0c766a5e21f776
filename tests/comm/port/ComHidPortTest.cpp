/*
 * Runs ComHidPort and HidPortList against FakeHidBackend, so no device is needed. A test adds a
 * unit, opens a port on its path and works both ends: input reports pushed into the unit come out
 * of ReadByte, and bytes given to Write come back from the unit as whole reports. The port moves
 * data on a task of its own, so results are judged only after AllTaken, WaitWritten or WaitFor.
 * Where a test has both, the backend is declared before the port and so outlives it.
 */
#include "comm/port/ComHidPort.h"
#include "comm/port/HidPortList.h"
#include "platform/hid/FakeHidBackend.h"
#include "platform/posix/TickClock.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace ComHidPortTestLocal {

namespace {

constexpr uint16_t VENDOR = 0x5E91;
// Input, output and feature report lengths, in that order. An input report of 65 bytes carries up
// to 62 payload bytes (length less 3), an output report of 65 up to 59 (length less 6).
constexpr HidCaps CAPS_65 = {65, 65, 0};

// An input report of `length` bytes: byte 2 says `count`, the payload counts up from `first`.
std::vector<uint8_t> InputReport(int length, int count, uint8_t first = 1)
{
    std::vector<uint8_t> r(static_cast<size_t>(length), 0);
    // A length below 3 leaves no room for the count, so InputReport(2, 0) can build a report that
    // ends before it.
    if (length > 2)
        r[2] = static_cast<uint8_t>(count);
    for (int i = 3; i < length; ++i)
        r[i] = static_cast<uint8_t>(first + i - 3);
    return r;
}

// Pushes an empty report behind what the unit holds and waits until the port's task has taken it:
// the task takes one report at a time, so every report before it has reached the receive ring.
bool AllTaken(FakeHidBackend::Unit& unit)
{
    // The count of 0 adds no byte to the receive ring, so this extra report does not disturb what
    // a test expects to read.
    unit.PushInput(InputReport(65, 0));
    return WaitFor([&] { return unit.PendingInput() == 0; });
}

// The bytes in the receive ring.
std::vector<uint8_t> ReadAll(ComHidPort& port)
{
    std::vector<uint8_t> out;
    uint8_t b;
    // Stops at the first refusal, which also comes when the ring is empty for the moment. Call it
    // after AllTaken, or bytes still on their way are missed.
    while (port.ReadByte(b))
        out.push_back(b);
    return out;
}

}  // namespace

TEST(ComHidPort, InputPayloadIsClampedToTheReport)
{
    // The delivered size is the smallest of three: the count byte, the unit's input length less 3,
    // and the bytes handed over less 3. A count of 200 in a 20-byte report gives 17; a count of 30
    // in a 10-byte report gives 7; a 2-byte report has no count and gives 0.
    const struct { const char* name; HidCaps caps; std::vector<uint8_t> report; size_t delivered; } cases[] = {
        {"length byte as sent", CAPS_65, InputReport(65, 5), 5},
        {"above 62 counts as 62", CAPS_65, InputReport(65, 200), 62},
        {"exactly 62", CAPS_65, InputReport(65, 62), 62},
        {"zero", CAPS_65, InputReport(65, 0), 0},
        {"short input reports", {20, 65, 0}, InputReport(20, 200), 17},
        {"device hands fewer bytes", CAPS_65, InputReport(10, 30), 7},
        {"report without its length byte", CAPS_65, InputReport(2, 0), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHidBackend hid;
        auto unit = hid.AddUnit("/dev/hidraw7", VENDOR, c.caps);
        // Pushed before the port opens: the report waits in the unit until the port's task starts
        // to read.
        unit->PushInput(c.report);
        ComHidPort port(hid);
        ASSERT_TRUE(port.Open("/dev/hidraw7"));
        ASSERT_TRUE(AllTaken(*unit)) << "the task took the report";
        const auto got = ReadAll(port);
        ASSERT_EQ(got.size(), c.delivered);
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i], c.report[3 + i]);
    }
}

TEST(ComHidPort, OutputReportsAreWholeAndZeroFilled)
{
    FakeHidBackend hid;
    // The 9 asks for a feature report on open; the 33 sets the payload per output report to 33 - 6
    // = 27.
    auto unit = hid.AddUnit("/dev/hidraw0", VENDOR, {65, 33, 9});
    ComHidPort port(hid);
    ASSERT_TRUE(port.Open("/dev/hidraw0"));
    EXPECT_EQ(unit->LastFeature(), std::vector<uint8_t>(9, 0)) << "one zero-filled feature report on open";

    // 27 payload bytes fit a 33-byte output report; 60 bytes take three reports.
    std::vector<uint8_t> bytes(60);
    // The values run from 0x80 to 0xBB and are never 0, so a payload byte left behind in a later
    // report cannot pass for zero fill.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(0x80 + i);
    ASSERT_TRUE(port.Write(bytes.data(), static_cast<int>(bytes.size())));
    ASSERT_TRUE(unit->WaitWritten(3, 2000));
    const auto reports = unit->Written();
    ASSERT_EQ(reports.size(), 3u);
    const int counts[] = {27, 27, 6};
    size_t sent = 0;
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        const auto& report = reports[r];
        ASSERT_EQ(report.size(), 33u);
        EXPECT_EQ(report[0], 0);
        EXPECT_EQ(report[1], 0);
        EXPECT_EQ(report[2], counts[r]);
        for (int i = 0; i < counts[r]; ++i)
            EXPECT_EQ(report[3 + i], bytes[sent + i]);
        // In the two full reports this checks bytes 30 to 32. In the last one it checks bytes 9 to
        // 32, and of these 9 to 29 held payload in the report before.
        for (size_t i = 3 + counts[r]; i < report.size(); ++i)
            EXPECT_EQ(report[i], 0) << "byte " << i << " is left over from the report before";
        sent += counts[r];
    }
}

TEST(ComHidPort, SendRingHoldsAtMost9999Bytes)
{
    FakeHidBackend hid;
    auto unit = hid.AddUnit("/dev/hidraw0", VENDOR, CAPS_65);
    ComHidPort port(hid);
    ASSERT_TRUE(port.Open("/dev/hidraw0"));

    std::vector<uint8_t> big(10000);
    // The pattern repeats every 251 bytes, which is no multiple of the 59 payload bytes of a
    // report, so a lost, repeated or swapped report shows in the comparison.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<uint8_t>(i % 251);
    EXPECT_FALSE(port.Write(big.data(), 10000));
    // One byte after it: its report is the first, when nothing was queued before it.
    const uint8_t marker = 0xA5;
    // Had part of the refused write been queued, those bytes would come first and the first report
    // would not be a single marker byte.
    ASSERT_TRUE(port.Write(&marker, 1));
    ASSERT_TRUE(unit->WaitWritten(1, 2000));
    ASSERT_EQ(unit->Written().size(), 1u);
    EXPECT_EQ(unit->Written()[0][2], 1) << "nothing is queued when it does not all fit";
    EXPECT_EQ(unit->Written()[0][3], marker);

    // This fits only because the marker has already left the ring, as the wait above made sure.
    // With one byte still queued there would be room for 9998.
    ASSERT_TRUE(port.Write(big.data(), 9999));
    // Rounds up: 169 full reports carry 9971 bytes and one more carries the last 28, so 170 in
    // all.
    const size_t reports = (9999 + 58) / 59;
    ASSERT_TRUE(unit->WaitWritten(1 + reports, 5000));
    std::vector<uint8_t> sent;
    const auto written = unit->Written();
    // Starts at 1 to skip the marker's report, and takes only as many bytes as byte 2 counts, so
    // the zero fill stays out.
    for (size_t n = 1; n < written.size(); ++n)
        sent.insert(sent.end(), written[n].begin() + 3, written[n].begin() + 3 + written[n][2]);
    EXPECT_EQ(sent, std::vector<uint8_t>(big.begin(), big.begin() + 9999));
}

// A write enters the ring whole or not at all, also where it wraps past the end of the array.
TEST(ComHidPort, RingTakesAWriteWholeOrNotAtAll)
{
    // A ring holds RING_SIZE - 1 bytes at most, so the free room is RING_SIZE - 1 - queued. In the
    // wrap case the write begins 5 slots before the end: 5 of its 30 bytes go there and 25 to the
    // start.
    const struct {
        const char* name;
        int passed;   // bytes put and taken before: where the indices stand
        int queued;   // bytes left unread before the write
        int length;
        bool taken;
    } cases[] = {
        {"fits at the start", 0, 0, 100, true},
        {"wraps past the end", ComHidPort::RING_SIZE - 10, 5, 30, true},
        {"exactly the free room", 0, 9000, ComHidPort::RING_SIZE - 1 - 9000, true},
        {"exactly the free room, across the end", 9500, 100, ComHidPort::RING_SIZE - 1 - 100, true},
        {"one byte more than the room", 9500, 100, ComHidPort::RING_SIZE - 100, false},
        {"nothing", 3, 2, 0, true},
        {"negative length", 0, 2, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto ring = std::make_unique<ComHidPort::Ring>();
        uint8_t b = 0;
        // Each byte put is taken at once, so the ring ends up empty with its indices moved on by
        // `passed`.
        for (int i = 0; i < c.passed; ++i) {
            ASSERT_TRUE(ring->Put(0xEE));
            ASSERT_TRUE(ring->Get(b));
        }
        std::vector<uint8_t> expected;
        for (int i = 0; i < c.queued; ++i) {
            expected.push_back(static_cast<uint8_t>(i % 101));
            ASSERT_TRUE(ring->Put(expected.back()));
        }
        // At least one element, so that lengths 0 and -1 still have a valid pointer to pass; -1
        // turned into a size would ask for an enormous vector.
        std::vector<uint8_t> bytes(static_cast<size_t>(std::max(c.length, 1)));
        // These values start at 0x80 while the queued ones stay at 100 or below, so the two cannot
        // be mistaken for each other.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(0x80 + i % 127);
        EXPECT_EQ(ring->Put(bytes.data(), c.length), c.taken);
        if (c.taken)
            expected.insert(expected.end(), bytes.begin(), bytes.begin() + c.length);
        // After a refused write `expected` holds the queued bytes alone, so the count and the
        // drain below also show that no part of it got in.
        EXPECT_EQ(ring->Count(), static_cast<int>(expected.size()));
        std::vector<uint8_t> got;
        while (ring->Get(b))
            got.push_back(b);
        EXPECT_EQ(got, expected);
    }
}

TEST(ComHidPort, ReceiveRingDropsWhatDoesNotFit)
{
    FakeHidBackend hid;
    auto unit = hid.AddUnit("/dev/hidraw0", VENDOR, CAPS_65);
    // The first byte tells the reports apart; the payload values wrap at 256.
    for (int i = 0; i < 200; ++i)   // 12400 bytes before anyone reads
        unit->PushInput(InputReport(65, 62, static_cast<uint8_t>(i)));
    ComHidPort port(hid);
    ASSERT_TRUE(port.Open("/dev/hidraw0"));
    ASSERT_TRUE(AllTaken(*unit));
    const auto got = ReadAll(port);
    // 161 whole reports make 9982 bytes, which leaves room for 17 bytes of report 161. Unlike a
    // Write, a report that does not fit is taken in part.
    ASSERT_EQ(got.size(), 9999u);
    // What arrived first is kept, in order.
    EXPECT_EQ(got[0], 0);        // report 0 starts at 0
    EXPECT_EQ(got[62], 1);       // report 1 starts at 1
    EXPECT_EQ(got[9998], 161 + 16);   // byte 16 of report 161
}

TEST(ComHidPort, WriteWatchdogFailsThePort)
{
    // Stalls are measured on the manual clock: 400 ms must pass and 600 ms must fail, so the limit
    // lies between them. The last case fails the port although its writes are not at fault.
    const struct { const char* name; uint32_t stallMs; bool failWrites; bool failReads; bool fails; } cases[] = {
        {"write within the time", 400, false, false, false},
        {"write that takes too long", 600, false, false, true},
        {"write the device refuses", 0, true, false, true},
        {"device gone while reading", 0, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedManualClock clock;
        FakeHidBackend hid;
        auto unit = hid.AddUnit("/dev/hidraw0", VENDOR, CAPS_65);
        ComHidPort port(hid);
        ASSERT_TRUE(port.Open("/dev/hidraw0"));
        // The faults are set after Open, so that they meet the running task and not the opening
        // itself.
        unit->StallWrites(&clock, c.stallMs);
        unit->FailWrites(c.failWrites);
        unit->FailReads(c.failReads);
        const uint8_t bytes[] = {0xF0, 0x01, 0xF7};
        ASSERT_TRUE(port.Write(bytes, 3));
        if (!c.fails) {
            ASSERT_TRUE(unit->WaitWritten(1, 2000));
            // The task takes the second write only after it has judged the first.
            ASSERT_TRUE(port.Write(bytes, 3));
            ASSERT_TRUE(unit->WaitWritten(2, 2000));
            EXPECT_FALSE(port.HasFailed());
            EXPECT_TRUE(port.Write(bytes, 3));
            continue;
        }
        // The task only flags the failure; the port is closed by the owner's next ReadByte or
        // Write, which is why the handle is checked after the read below.
        ASSERT_TRUE(WaitFor([&] { return port.HasFailed(); }));
        uint8_t b;
        EXPECT_FALSE(port.ReadByte(b));
        EXPECT_FALSE(port.IsOpen()) << "the next read closes the failed port";
        EXPECT_EQ(unit->OpenHandles(), 0);
        EXPECT_FALSE(port.Write(bytes, 3));
        // The owner opens it again.
        unit->StallWrites(nullptr, 0);
        unit->FailWrites(false);
        unit->FailReads(false);
        // The same object must serve again: a successful Open also clears the failed flag.
        ASSERT_TRUE(port.Open("/dev/hidraw0"));
        EXPECT_FALSE(port.HasFailed());
    }
}

TEST(ComHidPort, FailedPortClosesOnWriteToo)
{
    FakeHidBackend hid;
    auto unit = hid.AddUnit("/dev/hidraw0", VENDOR, CAPS_65);
    ComHidPort port(hid);
    ASSERT_TRUE(port.Open("/dev/hidraw0"));
    unit->FailReads(true);
    ASSERT_TRUE(WaitFor([&] { return port.HasFailed(); }));
    // An owner that only writes must learn of the failure too, so Write returns false and closes
    // the port just as ReadByte does.
    EXPECT_FALSE(port.Write(reinterpret_cast<const uint8_t*>("x"), 1));
    EXPECT_FALSE(port.IsOpen());
}

TEST(ComHidPort, TaskStopsPromptlyOnClose)
{
    FakeHidBackend hid;
    auto unit = hid.AddUnit("/dev/hidraw0", VENDOR, CAPS_65);
    ComHidPort port(hid);
    // One port object goes through all rounds, so a stop left over from one Close would keep the
    // next round's task from taking its report.
    for (int round = 0; round < 5; ++round) {
        ASSERT_TRUE(port.Open("/dev/hidraw0"));
        // Opening an open port succeeds without taking a second handle, so a single Close is
        // enough to release the device.
        EXPECT_TRUE(port.Open("/dev/hidraw0")) << "open already";
        EXPECT_EQ(unit->OpenHandles(), 1);
        ASSERT_TRUE(AllTaken(*unit)) << "the task runs";
        EXPECT_TRUE(port.Close());
        // The reader looks at its stop between reads, and no read waits long on the device: a close
        // is seen at once, not after the half second a read could otherwise wait for input.
        EXPECT_GT(unit->LongestReadWait(), 0) << "the reader waits on the device, not in a spin";
        EXPECT_LE(unit->LongestReadWait(), 50);
        EXPECT_EQ(unit->OpenHandles(), 0);
        EXPECT_FALSE(port.Close()) << "closed already";
    }
}

TEST(ComHidPort, OpenRefusesUnfitDevices)
{
    // Six bytes of an output report are not payload, so a length of 6 leaves none. An input length
    // of 2 ends before the count at byte 2. In the first four cases the device itself would open.
    const struct { const char* name; HidCaps caps; bool failOpen; const char* path; } cases[] = {
        {"input reports above 65", {66, 65, 0}, false, "/dev/hidraw0"},
        {"output reports above 65", {65, 66, 0}, false, "/dev/hidraw0"},
        {"output reports without room for payload", {65, 6, 0}, false, "/dev/hidraw0"},
        {"input reports without a length byte", {2, 65, 0}, false, "/dev/hidraw0"},
        {"device that does not open", CAPS_65, true, "/dev/hidraw0"},
        {"unknown path", CAPS_65, false, "/dev/hidraw9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHidBackend hid;
        auto unit = hid.AddUnit("/dev/hidraw0", VENDOR, c.caps);
        unit->FailOpen(c.failOpen);
        ComHidPort port(hid);
        EXPECT_FALSE(port.Open(c.path));
        EXPECT_FALSE(port.IsOpen());
        // Whichever step refuses the device, no handle may stay behind.
        EXPECT_EQ(unit->OpenHandles(), 0);
    }
}

TEST(ComHidPort, IdentityExchangeOverReports)
{
    FakeHidBackend hid;
    auto unit = hid.AddUnit("/dev/hidraw0", VENDOR, CAPS_65);
    ComHidPort port(hid);
    ASSERT_TRUE(port.Open("/dev/hidraw0"));
    ASSERT_TRUE(port.SendIdentityRequest());
    // The 76 bytes of the request take two reports, 59 bytes and 17.
    ASSERT_TRUE(unit->WaitWritten(2, 2000));
    std::vector<uint8_t> request;
    for (const auto& r : unit->Written())
        request.insert(request.end(), r.begin() + 3, r.begin() + 3 + r[2]);
    ASSERT_EQ(request.size(), 76u);
    EXPECT_EQ(request[6], 0x18);
    EXPECT_EQ(request[75], 0xF7);

    // Noise, a truncated reply, then the reply, in reports of up to 62 payload bytes.
    std::vector<uint8_t> reply(142, 0);
    // The last four bytes are the id in groups of 7 bits, highest first: 1 * 128 + 2 = 130.
    const uint8_t head[] = {0xF0, 0x00, 0x3C, 0x21, 0x00, 0x5B, 0x19, 0x00, 0x00, 0x01, 0x02};
    std::memcpy(reply.data(), head, sizeof head);
    std::memcpy(&reply[11], "77_EGRET", 8);
    reply[141] = 0xF7;
    std::vector<uint8_t> stream = {0x05, 0x06};
    stream.insert(stream.end(), reply.begin(), reply.begin() + 30);
    stream.insert(stream.end(), reply.begin(), reply.end());
    // The stream is 2 + 30 + 142 = 174 bytes, sent as reports of 62, 62 and 50. The whole reply
    // starts at offset 32, so it is spread over all three and must be put together again.
    for (size_t at = 0; at < stream.size(); at += 62) {
        const size_t n = std::min<size_t>(62, stream.size() - at);
        std::vector<uint8_t> report(65, 0);
        report[2] = static_cast<uint8_t>(n);
        std::memcpy(&report[3], &stream[at], n);
        unit->PushInput(report);
    }
    ASSERT_TRUE(WaitFor([&] { return unit->PendingInput() == 0; }));
    uint8_t buffer[142];
    // An empty queue says only that the last report has left the unit, not that its bytes are in
    // the ring yet, so the reply is polled for.
    ASSERT_TRUE(WaitFor([&] { return port.ReceiveIdentityReply(buffer); }));
    EXPECT_EQ(ComBasePort::GetReplyDeviceId(buffer), 130u);
}

TEST(HidPortList, KeepsTheMakersInterfacesUpToEight)
{
    FakeHidBackend hid;
    // Another maker's unit comes first: it must be passed over and take no index, so index 0 is
    // /dev/hidraw1. Of the ten that match, the last two are beyond the limit.
    hid.AddUnit("/dev/hidraw0", 0x046D, CAPS_65);
    for (int i = 1; i <= 10; ++i)
        hid.AddUnit("/dev/hidraw" + std::to_string(i), VENDOR, CAPS_65);
    HidPortList list(hid);
    EXPECT_EQ(HidPortList::Instance(), &list);
    EXPECT_EQ(list.GetCount(), 0) << "nothing before the first scan";
    list.Scan();
    ASSERT_EQ(list.GetCount(), 8);
    EXPECT_EQ(list.GetDevicePath(0), "/dev/hidraw1");
    EXPECT_EQ(list.GetDevicePath(7), "/dev/hidraw8");
    EXPECT_EQ(list.GetDevicePath(8), "");
    EXPECT_EQ(list.GetDevicePath(-1), "");

    // A scan that finds no backend must empty the list, not keep the paths of the scan before.
    hid.SetAvailable(false);
    list.Scan();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetDevicePath(0), "");
}

}  // namespace ComHidPortTestLocal

#include "comm/net/HvcomHvMsg.h"
#include "comm/net/HvcomHvMsgMeter.h"
#include "comm/net/HvcomMeter.h"
#include "comm/net/HvcomMidi.h"

#include "tests/support/NetSim.h"
#include "tests/comm/ServiceTestSupport.h"
#include "tests/support/SysLogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace HvcomServiceTestLocal {

using namespace servicetest;

namespace {

template <typename Service>
std::unique_ptr<HvcomService> Make(uint32_t type, uint16_t port)
{
    return std::make_unique<Service>(Record(type, port), SIM_ADDRESS);
}

// A service of `type` whose socket is one end of a local stream pair: the test writes the device's
// bytes into the other end and reads them as a receive task does.
class PairedService : public HvcomService {
public:
    explicit PairedService(uint32_t type) : HvcomService(Record(type, 1), SIM_ADDRESS)
    {
        int ends[2] = {-1, -1};
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) == 0 && HvSetNonBlocking(ends[0])) {
            m_socket = ends[0];
            m_device = ends[1];
        }
    }
    ~PairedService() override
    {
        if (m_device >= 0)
            close(m_device);
    }
    bool Send(const std::vector<uint8_t>& bytes) const
    {
        return m_device >= 0 && write(m_device, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }
    using HvcomService::checkDatagram;
    using HvcomService::readFrame;
    using HvcomService::rxFrame;

private:
    int m_device = -1;
};

std::vector<uint8_t> Frame(uint16_t id, uint16_t length, int payloadBytes)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(HvServiceFrame::HEADER_SIZE + payloadBytes), 0x5A);
    HvServiceFrame::Put16(bytes.data(), id);
    HvServiceFrame::Put16(bytes.data() + 2, length);
    return bytes;
}

}  // namespace

// An illegal frame on a stream or in a datagram is logged and dropped, and the next frame is read:
// the error the owner polls from its own thread stays clear throughout, so it never takes a
// dropped frame for a broken link. A caller reading on its own thread (the sign-on, a request and
// its reply) still learns of it as error 10.
TEST(HvcomService, AnIllegalFrameIsDroppedWithoutTouchingTheError)
{
    const uint16_t tooLong = static_cast<uint16_t>(HvServiceFrame::MAX_PAYLOAD + 1);
    const struct {
        const char* name;
        std::vector<uint8_t> bad;
    } cases[] = {
        {"a length over the largest payload", Frame(SERVICE_HVMSG, tooLong, 0)},
        {"another service's id", Frame(9, 4, 4)},
    };
    const std::vector<uint8_t> good = Frame(SERVICE_HVMSG, 4, 4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PairedService service(SERVICE_HVMSG);
        ASSERT_TRUE(service.Send(c.bad));
        ASSERT_TRUE(service.Send(good));
        EXPECT_EQ(service.readFrame("test"), HvcomService::FRAME_DROPPED);
        EXPECT_EQ(service.getError(), HvcomService::ERR_NONE);
        EXPECT_EQ(service.readFrame("test"), 1);
        EXPECT_EQ(service.readFrame("test"), 0);
        EXPECT_EQ(service.getError(), HvcomService::ERR_NONE);

        ASSERT_TRUE(service.Send(c.bad));
        std::vector<uint8_t> frame(HvServiceFrame::HEADER_SIZE + HvServiceFrame::MAX_PAYLOAD);
        EXPECT_FALSE(service.getMessage(frame.data(), 0));
        EXPECT_EQ(service.getError(), HvcomService::ERR_ILLEGAL);
    }

    PairedService meter(SERVICE_HVMSG_METER);
    std::vector<uint8_t> bytes = Frame(SERVICE_HVMSG_METER, tooLong, 8);
    HvDatagram datagram;
    datagram.data = bytes.data();
    datagram.capacity = datagram.length = static_cast<int>(bytes.size());
    datagram.fromAddress = SIM_ADDRESS;
    datagram.fromPort = 1;
    EXPECT_EQ(meter.checkDatagram(datagram, "test"), HvcomService::FRAME_DROPPED);
    EXPECT_EQ(meter.getError(), HvcomService::ERR_NONE);
}

// A read takes what the stream holds, up to a chunk, not a frame at a time: frames that came
// together, a frame cut anywhere (in its header too), and a burst larger than one read all come
// out whole and in order, and a frame that comes after a read found the stream drained is read.
TEST(HvcomService, FramesComeOutWholeHoweverTheStreamCutsThem)
{
    PairedService service(SERVICE_HVMSG);
    uint16_t next = 0;   // each frame's payload starts with its number
    const auto frame = [&next] {
        std::vector<uint8_t> bytes = Frame(SERVICE_HVMSG, 8, 8);
        HvServiceFrame::Put16(bytes.data() + HvServiceFrame::HEADER_SIZE, next++);
        return bytes;
    };
    uint16_t expected = 0;
    const auto readAll = [&] {
        int frames = 0;
        for (int r = service.readFrame("test"); r != 0; r = service.readFrame("test")) {
            EXPECT_EQ(r, 1);
            if (r != 1)
                return frames;
            EXPECT_EQ(HvServiceFrame::Get16(service.rxFrame() + HvServiceFrame::HEADER_SIZE), expected++);
            ++frames;
        }
        return frames;
    };
    const struct {
        const char* name;
        int frames;
        std::vector<size_t> cuts;   // the bytes go in writes cut at these offsets
    } cases[] = {
        {"one frame", 1, {}},
        {"three frames in one write", 3, {}},
        {"a frame cut in its header", 1, {2}},
        {"a frame cut in its payload, twice", 1, {5, 9}},
        {"a frame and the header of the next", 2, {14}},
        {"a burst larger than one read", 300, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes;
        for (int f = 0; f < c.frames; ++f) {
            const std::vector<uint8_t> one = frame();
            bytes.insert(bytes.end(), one.begin(), one.end());
        }
        size_t from = 0;
        int frames = 0;
        std::vector<size_t> cuts = c.cuts;
        cuts.push_back(bytes.size());
        for (size_t cut : cuts) {
            ASSERT_TRUE(service.Send(std::vector<uint8_t>(bytes.begin() + static_cast<ptrdiff_t>(from),
                                                          bytes.begin() + static_cast<ptrdiff_t>(cut))));
            from = cut;
            frames += readAll();
            frames += readAll();   // a read that found the stream drained answers "not yet" once
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(service.getError(), HvcomService::ERR_NONE);
    }
}

TEST(HvcomService, ASecondStartIsRefusedInTheServicesOwnWords)
{
    if (NetSim::Script().empty())
        GTEST_SKIP() << "the network simulator tests/sim/net_device.py is not there";
    const struct {
        const char* name;
        const char* simKind;
        const char* portName;
        uint32_t type;
        std::unique_ptr<HvcomService> (*make)(uint32_t, uint16_t);
        const char* line;
    } cases[] = {
        { "MIDI",        "frame",  "midi",    SERVICE_MIDI,        &Make<HvcomMidi>,
          "ERROR: HvcomMidi::startTasks(): Midi tasks already started" },
        { "HvMsg",       "avocet", "hvmsg",   SERVICE_HVMSG,       &Make<HvcomHvMsg>,
          "ERROR: HvcomHvMsg::startTasks(): HvMsg tasks already started" },
        { "meter",       "frame",  "meter",   SERVICE_METER,       &Make<HvcomMeter>,
          "ERROR: HvcomMeter::startTasks(): Meter tasks already started" },
        { "HvMsg meter", "avocet", "hvmeter", SERVICE_HVMSG_METER, &Make<HvcomHvMsgMeter>,
          "ERROR: HvcomHvMsgMeter::startTasks(): Meter tasks already started" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NetSim sim;
        ASSERT_TRUE(sim.Start({"--kind", c.simKind, "--bind", "127.0.0.2", "--disc-port", "0", "--meter-ms", "100000"}));
        const std::unique_ptr<HvcomService> service = c.make(c.type, sim.Port(1, c.portName));
        ASSERT_TRUE(ConnectNow(*service)) << "error " << service->getError();
        SysLogCapture log;
        EXPECT_FALSE(service->startTasks());
        EXPECT_EQ(service->getError(), HvcomService::ERR_THREADS);
        EXPECT_NE(log.All().find(std::string(c.line) + "\n"), std::string::npos) << log.All();
        EXPECT_TRUE(service->isConnected());   // the running tasks are left alone
        service->servDisconnect();
    }
}

}  // namespace HvcomServiceTestLocal

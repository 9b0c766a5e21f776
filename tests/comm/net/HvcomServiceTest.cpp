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

// This file's own names, apart from those of the files compiled with it.
namespace HvcomServiceTestLocal {

using namespace servicetest;

namespace {

template <typename Service>
std::unique_ptr<HvcomService> Make(uint32_t type, uint16_t port)
{
    return std::make_unique<Service>(Record(type, port), SIM_ADDRESS);
}

}  // namespace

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

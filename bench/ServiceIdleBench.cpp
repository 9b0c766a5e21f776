// CPU time of idle connected services: 8 simulated processors with 3 services each, connected
// for 10 s with nothing to do but keepalives. Reports the program's CPU time as a percentage of
// one core (the simulator's own time is not counted). Needs tests/sim/net_device.py, started by
// the tests' launcher.
#include "bench/IdleWaiter.h"
#include "comm/net/DiscoveryReply.h"
#include "comm/net/HvcomHvMsg.h"
#include "comm/net/HvcomHvMsgMeter.h"
#include "comm/net/HvcomMeter.h"
#include "comm/net/HvcomMidi.h"
#include "comm/net/HvcomService.h"
#include "tests/support/NetSim.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int DEVICES = 8;
constexpr int SECONDS = 10;

DiscoveryReply Record(uint32_t type, uint16_t port)
{
    DiscoveryReply r;
    r.serviceType = type;
    r.port = port;
    return r;
}

// state.range(0): 0 the frames' MIDI, meter and upload services; 1 the units' HvMsg, HvMsg meter
// and HvMsg upload services. The upload kinds have no tasks: a plain connected service stands in.
void BM_IdleConnectedServices(benchmark::State& state)
{
    const bool units = state.range(0) == 1;
    NetSim sim;
    if (!sim.Start({"--kind", units ? "avocet" : "frame", "--bind", "127.0.0.2", "--count", std::to_string(DEVICES),
                    "--disc-port", "0", "--meter-ms", "100000"}) ||
        sim.DiscoveryPort(DEVICES) == 0) {
        state.SkipWithError("the network simulator did not start");
        return;
    }
    std::vector<std::unique_ptr<HvcomService>> services;
    for (int d = 1; d <= DEVICES; ++d) {
        const uint32_t address = 0x7F000001 + static_cast<uint32_t>(d);
        const auto port = [&](const char* service) { return sim.Port(d, service); };
        if (units) {
            auto hvmsg = std::make_unique<HvcomHvMsg>(Record(SERVICE_HVMSG, port("hvmsg")), address);
            auto meter = std::make_unique<HvcomHvMsgMeter>(Record(SERVICE_HVMSG_METER, port("hvmeter")), address);
            auto upload = std::make_unique<HvcomService>(Record(SERVICE_HVMSG_SWUPLOAD, port("hvupload")), address);
            if (!hvmsg->waitConnect() || !meter->servConnect() || !meter->logOn(1, hvmsg->getConnectionIndex()) ||
                !upload->waitConnect()) {
                state.SkipWithError("a service did not connect");
                return;
            }
            services.push_back(std::move(hvmsg));
            services.push_back(std::move(meter));
            services.push_back(std::move(upload));
        } else {
            auto midi = std::make_unique<HvcomMidi>(Record(SERVICE_MIDI, port("midi")), address);
            auto meter = std::make_unique<HvcomMeter>(Record(SERVICE_METER, port("meter")), address);
            auto upload = std::make_unique<HvcomService>(Record(SERVICE_SWUPLOAD, port("upload")), address);
            if (!midi->waitConnect() || !meter->servConnect() || !upload->waitConnect()) {
                state.SkipWithError("a service did not connect");
                return;
            }
            services.push_back(std::move(midi));
            services.push_back(std::move(meter));
            services.push_back(std::move(upload));
        }
    }
    double percent = 0;
    int errors = 0;
    for (auto _ : state) {
        percent = IdleWaiter::IdlePercent(SECONDS);
    }
    for (auto& s : services) {
        errors += s->getError() != 0 ? 1 : 0;
        s->servDisconnect();
    }
    state.counters["cpu_percent_of_one_core"] = percent;
    state.counters["services"] = static_cast<double>(services.size());
    state.counters["services_in_error"] = errors;
}

}  // namespace

BENCHMARK(BM_IdleConnectedServices)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

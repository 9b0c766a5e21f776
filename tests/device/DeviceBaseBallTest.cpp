#include "device/DeviceBaseBall.h"

#include "comm/DiscoveryReply.h"
#include "comm/HvcomDisk.h"
#include "comm/HvcomHvMsg.h"
#include "comm/HvcomHvMsgSWUpload.h"
#include "comm/HvcomMeter.h"
#include "comm/HvcomMidi.h"
#include "comm/HvcomSWUpload.h"
#include "device/RecallEvent.h"
#include "tests/device/DeviceTestKit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

using devtest::FakeDeviceHost;

DiscoveryReply Reply(uint32_t type, const char* name, uint32_t deviceId = 0x1234)
{
    DiscoveryReply reply;
    reply.serviceType = type;
    reply.deviceId = deviceId;
    reply.port = 5000;
    std::snprintf(reply.name, sizeof reply.name, "%s", name);
    return reply;
}

TEST(DeviceBaseBall, StartsUnboundWithItsSlotIdentity)
{
    FakeDeviceHost host;
    host.uploadNames["Hv_Frame A"] = true;
    DeviceBaseBall offered(2, 3, "Hv_Frame A");
    DeviceBaseBall plain(2, 4, "Hv_Frame B");

    EXPECT_EQ(offered.GetSlotName(), "Hv_Frame A");
    EXPECT_EQ(offered.GetSlotIndex(), 3);
    EXPECT_EQ(offered.GetDeviceName(), "<Unavailable>");
    EXPECT_EQ(offered.GetPortNumber(), -1);
    EXPECT_EQ(offered.GetBaudRate(), 57600);
    EXPECT_EQ(offered.GetSyncTask(), nullptr);
    EXPECT_TRUE(offered.IsUploadOffered());
    EXPECT_FALSE(plain.IsUploadOffered());
}

TEST(DeviceBaseBall, InstanceNameComesFromTheFirstBoundService)
{
    FakeDeviceHost host;
    const struct {
        const char* name;
        const char* serviceName;   // null: no service
        const char* expected;
    } cases[] = {
        {"named", "Hv_Egret Studio 2", "Hv_Egret Studio 2"},
        {"blanks only", "   ", "<No Name>"},
        {"empty", "", "<No Name>"},
        {"no service", nullptr, "<Unavailable>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceBaseBall ball(16, 0, "slot");
        std::unique_ptr<HvcomHvMsg> hvmsg;
        if (c.serviceName)
            hvmsg = std::make_unique<HvcomHvMsg>(Reply(SERVICE_HVMSG, c.serviceName, 77), 0x0A000001);
        const uint32_t before = ball.GetServicesStamp();
        ball.SetHvMsgServices(hvmsg.get(), nullptr, nullptr);
        EXPECT_EQ(ball.GetDeviceName(), c.expected);
        EXPECT_NE(ball.GetServicesStamp(), before);
        EXPECT_EQ(ball.GetDeviceInfo(), c.serviceName ? 77u : 0u);
    }
}

TEST(DeviceBaseBall, ServiceCopiesBelongToTheCaller)
{
    FakeDeviceHost host;
    DeviceBaseBall ball(2, 0, "slot");
    HvcomMidi midi(Reply(SERVICE_MIDI, "Hv_Frame", 5), 0x0A000002);
    HvcomMeter meter(Reply(SERVICE_METER, "Hv_Frame", 5), 0x0A000002);
    HvcomSWUpload upload(Reply(SERVICE_SWUPLOAD, "Hv_Frame", 5), 0x0A000002);
    ball.SetMidiServices(&midi, &meter, nullptr, &upload);
    EXPECT_TRUE(ball.IsUploadOffered());

    std::unique_ptr<HvcomMidi> a(ball.NewMidiService());
    std::unique_ptr<HvcomMidi> b(ball.NewMidiService());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_STREQ(a->getName(), "Hv_Frame");
    EXPECT_EQ(a->getAddress(), 0x0A000002u);
    EXPECT_EQ(std::unique_ptr<HvcomDisk>(ball.NewDiskService()), nullptr);
    EXPECT_EQ(std::unique_ptr<HvcomHvMsg>(ball.NewHvMsgService()), nullptr);

    ball.DestroyServices();
    EXPECT_EQ(std::unique_ptr<HvcomMidi>(ball.NewMidiService()), nullptr);
    EXPECT_FALSE(ball.IsUploadOffered());
}

TEST(DeviceBaseBall, APortIsCountedFromBindingUntilTheBallDropsIt)
{
    FakeDeviceHost host;
    {
        DeviceBaseBall ball(9, 1, "Hv_Wren");
        ball.SetPortConnection(4, "Hv_Wren Studio", 0x1ABCDEF);
        EXPECT_EQ(host.ownPorts.users[4], 1);
        EXPECT_EQ(ball.GetPortNumber(), 4);
        EXPECT_EQ(ball.GetDeviceName(), "Hv_Wren Studio");
        EXPECT_EQ(ball.GetDeviceInfo(), 0x1ABCDEFu);

        ball.SetPortConnection(25, "Hv_Wren Studio", 0x1ABCDEF);   // moved to a HID port
        EXPECT_EQ(host.ownPorts.users[4], 0);
        EXPECT_EQ(host.ownPorts.users[25], 1);

        HvcomHvMsg hvmsg(Reply(SERVICE_HVMSG, "Hv_Wren Studio"), 1);
        ball.SetHvMsgServices(&hvmsg, nullptr, nullptr);   // rebinding drops the port
        EXPECT_EQ(host.ownPorts.users[25], 0);
        EXPECT_EQ(ball.GetPortNumber(), -1);
        ball.SetPortConnection(7, "Hv_Wren Studio", 0);
    }
    EXPECT_EQ(host.ownPorts.users[7], 0);   // the destructor releases it
}

TEST(DeviceBaseBall, FamilyTestsByDeviceType)
{
    FakeDeviceHost host;
    // type: condor, kite-or-merlin, kite, merlin, gen2 frame, gen2 kite-or-merlin, avocet
    const struct {
        int32_t type;
        bool condor, kiteMerlin, kite, merlin, gen2, gen2KiteMerlin, avocet;
    } cases[] = {
        {0, false, false, false, false, false, false, false},  {2, true, false, false, false, false, false, false},
        {3, true, false, false, false, false, false, false},   {4, true, false, false, false, true, false, false},
        {5, false, true, true, false, false, false, false},    {6, false, true, true, false, true, true, false},
        {7, false, true, false, true, false, false, false},    {8, false, true, false, true, true, true, false},
        {11, true, false, false, false, false, false, false},  {12, true, false, false, false, true, false, false},
        {14, false, false, false, false, false, false, false}, {15, false, false, false, false, false, false, true},
        {19, false, false, false, false, false, false, true},  {20, false, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        DeviceBaseBall ball(c.type, 0, "x");
        EXPECT_EQ(ball.IsCondorFrame(), c.condor);
        EXPECT_EQ(ball.IsKiteOrMerlin(), c.kiteMerlin);
        EXPECT_EQ(ball.IsKite(), c.kite);
        EXPECT_EQ(ball.IsMerlin(), c.merlin);
        EXPECT_EQ(ball.IsGen2Frame(), c.gen2);
        EXPECT_EQ(ball.IsGen2KiteOrMerlin(), c.gen2KiteMerlin);
        EXPECT_EQ(ball.IsAvocetDevice(), c.avocet);
    }
}

TEST(DeviceBaseBall, SoftwareVersionOfAnOlderFrameComesFromItsMidiService)
{
    FakeDeviceHost host;
    DeviceBaseBall ball(2, 0, "x");
    EXPECT_EQ(ball.GetSoftwareVersionMajor(), -1);
    EXPECT_EQ(ball.GetSoftwareVersionMinor(), -1);
    DiscoveryReply reply = Reply(SERVICE_MIDI, "Hv_Condor");
    reply.word1 = 3;
    reply.word2 = 14;
    HvcomMidi midi(reply, 1);
    ball.SetMidiServices(&midi, nullptr, nullptr, nullptr);
    EXPECT_EQ(ball.GetSoftwareVersionMajor(), 3);
    EXPECT_EQ(ball.GetSoftwareVersionMinor(), 14);
}

TEST(DeviceBaseBall, PlaceholderAnswersTheRecallEventOperationsNeutrally)
{
    FakeDeviceHost host;
    DeviceBaseBall ball(0, 0, "x");
    RecallEvent event;
    EXPECT_EQ(ball.GetEventFieldText(event, 0), "<Unrecognized event>");
    uint8_t kind = 9;
    int32_t value = 9;
    ball.GetDefaultEvent(kind, value);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(ball.StepEventKind(2, -1), 1);
    EXPECT_EQ(ball.StepEventBank(5, 2), 261);
    EXPECT_EQ(ball.StepEventBank(300, -1), 172);
    EXPECT_EQ(ball.StepEventNumber(5, -3), 2);
    EXPECT_TRUE(ball.IsEventReady());
    EXPECT_EQ(ball.GetErrorLevel(), 0);
    EXPECT_EQ(ball.GetWarningLevel(), 0);
    EXPECT_EQ(ball.GetParamValue(0, 0, 0), 0);
    EXPECT_EQ(ball.GetParamString(0, 0, 0, 3), "");
    ball.ExecuteEvent(event);
    ball.ChaseEvents(nullptr, Timecode(0));
    ball.DistributeChangedParams();
    ball.UpdateFaders(DeviceBaseBall::ALL_FADERS);
    for (int n = 0; n < DeviceBaseBall::FADER_COUNT; ++n)
        EXPECT_TRUE(ball.GetFaderAssignment(n).address.IsNone());
}

}  // namespace

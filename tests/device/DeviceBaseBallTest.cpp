/*
 * Checks the device widget from its bound network services and ports through its faders and
 * parameter values to the life of its sync task. Services and ports give a ball its name and
 * connection path, and a stamp lets other threads detect a new binding. Fader tests change
 * defaults, overrides or the lock and read back what was sent to the device and what the fields
 * show. Values arrive in the task's mirror under its mutex, and DistributeChangedParams then
 * notifies the widgets bound to them. In each test the fake host is made before the balls, so it
 * outlives them.
 */
#include "device/DeviceBaseBall.h"

#include "comm/net/DiscoveryReply.h"
#include "comm/net/HvcomDisk.h"
#include "comm/net/HvcomHvMsg.h"
#include "comm/net/HvcomHvMsgMeter.h"
#include "comm/upload/HvcomHvMsgSWUpload.h"
#include "comm/net/HvcomMeter.h"
#include "comm/net/HvcomMidi.h"
#include "comm/upload/HvcomSWUpload.h"
#include "device/params/Param.h"
#include "device/params/ParamDef.h"
#include "device/params/ParamGroupBase.h"
#include "device/params/ParamLink.h"
#include "device/widgets/FaderField.h"
#include "device/widgets/ParamField.h"
#include "device/events/RecallEvent.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/support/FakeMirrorTask.h"
#include "tests/support/WaitFor.h"
#include "ui/UiText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace DeviceBaseBallTestLocal {

namespace {

using devtest::FakeDeviceHost;

// Builds the discovery answer from which the services here are constructed. Tests pass their own
// deviceId when they check that it reaches the ball.
DiscoveryReply Reply(uint32_t type, const char* name, uint32_t deviceId = 0x1234)
{
    DiscoveryReply reply;
    reply.serviceType = type;
    reply.deviceId = deviceId;
    reply.port = 5000;
    // snprintf cuts a name that is too long and still ends it with a zero, so the fixed array
    // cannot overflow.
    std::snprintf(reply.name, sizeof reply.name, "%s", name);
    return reply;
}

TEST(DeviceBaseBall, StartsUnboundWithItsSlotIdentity)
{
    FakeDeviceHost host;
    // The host offers an upload for the first slot name only, so two balls of the same type give
    // different answers.
    host.uploadNames["Hv_Frame A"] = true;
    DeviceBaseBall offered(2, 3, "Hv_Frame A");
    DeviceBaseBall plain(2, 4, "Hv_Frame B");

    EXPECT_EQ(offered.GetSlotName(), "Hv_Frame A");
    EXPECT_EQ(offered.GetSlotIndex(), 3);
    EXPECT_EQ(offered.GetDeviceName(), "<Unavailable>");
    // No port is -1, since 0 is a valid port number.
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
        // The stamp has to move in every row, even when null services are bound, because other
        // threads compare it to notice a binding.
        const uint32_t before = ball.GetServicesStamp();
        ball.SetHvMsgServices(hvmsg.get(), nullptr, nullptr);
        EXPECT_EQ(ball.GetDeviceName(), c.expected);
        EXPECT_NE(ball.GetServicesStamp(), before);
        // The device info is the deviceId from the reply, 77 here, and 0 when nothing is bound.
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
    // The host lists no upload for this slot name, so the offer comes from the bound upload
    // service.
    EXPECT_TRUE(ball.IsUploadOffered());

    // Each call returns a new object that the caller must delete, so every result goes straight
    // into a unique_ptr.
    std::unique_ptr<HvcomMidi> a(ball.NewMidiService());
    std::unique_ptr<HvcomMidi> b(ball.NewMidiService());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_STREQ(a->getName(), "Hv_Frame");
    EXPECT_EQ(a->getAddress(), 0x0A000002u);
    // A kind that was not bound gives null, which callers have to check before use.
    EXPECT_EQ(std::unique_ptr<HvcomDisk>(ball.NewDiskService()), nullptr);
    EXPECT_EQ(std::unique_ptr<HvcomHvMsg>(ball.NewHvMsgService()), nullptr);

    ball.DestroyServices();
    // Dropping the services ends further copies, but the ones handed out above still belong to
    // this test.
    EXPECT_EQ(std::unique_ptr<HvcomMidi>(ball.NewMidiService()), nullptr);
    EXPECT_FALSE(ball.IsUploadOffered());
}

// A link task reads the services stamp, takes its copies and reads the stamp again; when both
// reads agree while discovery re-binds the ball, the copies are of the binding that stamp names. A
// copy newer than its stamp makes the task drop the link it has just made, and what came on it.
TEST(DeviceBaseBall, CopiesTakenBetweenTwoEqualStampsAreOfThatBinding)
{
    FakeDeviceHost host;
    DeviceBaseBall ball(2, 0, "slot");
    const char* names[2] = {"Hv_B", "Hv_A"};   // binding k (counted from the first below) is names[k % 2]
    // Each binding uses a MIDI and a meter service of the same name, so a mixture of two bindings
    // shows up as two different names.
    HvcomMidi midi[2] = {{Reply(SERVICE_MIDI, names[0], 5), 0x0A000002}, {Reply(SERVICE_MIDI, names[1], 5), 0x0A000003}};
    HvcomMeter meter[2] = {{Reply(SERVICE_METER, names[0], 5), 0x0A000002}, {Reply(SERVICE_METER, names[1], 5), 0x0A000003}};
    ball.SetMidiServices(&midi[0], &meter[0], nullptr, nullptr);
    // Taken before the thread starts, so every later stamp can be turned into a number of changes
    // since this binding.
    const uint32_t first = ball.GetServicesStamp();

    constexpr int BINDINGS = 400;
    std::atomic<bool> done{false};
    std::thread discovery([&] {
        // Counting starts at 1 because binding 0 was made above.
        for (int k = 1; k <= BINDINGS; ++k)
            ball.SetMidiServices(&midi[k % 2], &meter[k % 2], nullptr, nullptr);
        done.store(true);
    });
    int agreed = 0;
    int wrong = 0;
    std::string example;
    // Goes on until the thread is done and at least one pair of stamps agreed. Once the thread has
    // finished the stamp stands still, so the next pass agrees and the loop ends.
    while (!done.load() || agreed == 0) {
        const uint32_t stamp = ball.GetServicesStamp();
        std::unique_ptr<HvcomMidi> m(ball.NewMidiService());
        std::unique_ptr<HvcomMeter> r(ball.NewMeterService());
        if (ball.GetServicesStamp() != stamp)
            continue;   // the task takes them again
        ++agreed;
        // The subtraction is unsigned and stays right even if the stamp wraps past its largest
        // value.
        const uint32_t changes = stamp - first;   // a binding counts its drop and its copies
        // A binding moves the stamp by two, first for the drop and then for the new copies. Six
        // changes mean binding 3 and names[1]; an odd number means the old services are gone and
        // the new ones are not there yet, so both copies must be null.
        const char* expected = changes % 2 == 0 ? names[(changes / 2) % 2] : "none";
        const char* got = m ? m->getName() : "none";
        if (std::strcmp(got, expected) != 0 || std::strcmp(r ? r->getName() : "none", expected) != 0) {
            // Keeps only the first mismatch, as the loop may run through a great many.
            if (wrong++ == 0)
                example = std::string("stamp names ") + expected + ", copies are " + got;
        }
    }
    // The thread uses the ball, the services and the flag by reference, so it has to end before
    // they go out of scope.
    discovery.join();
    EXPECT_EQ(wrong, 0) << "of " << agreed << " copies; first: " << example;
}

TEST(DeviceBaseBall, APortIsCountedFromBindingUntilTheBallDropsIt)
{
    FakeDeviceHost host;
    {
        // The inner scope ends the ball's life before the last check, which is about the
        // destructor.
        DeviceBaseBall ball(9, 1, "Hv_Wren");
        ball.SetPortConnection(4, "Hv_Wren Studio", 0x1ABCDEF);
        EXPECT_EQ(host.ownPorts.users[4], 1);
        EXPECT_EQ(ball.GetPortNumber(), 4);
        EXPECT_EQ(ball.GetDeviceName(), "Hv_Wren Studio");
        EXPECT_EQ(ball.GetDeviceInfo(), 0x1ABCDEFu);

        ball.SetPortConnection(25, "Hv_Wren Studio", 0x1ABCDEF);   // moved to a HID port
        // Moving to another port gives back the old one, so a ball never counts on two ports at
        // once.
        EXPECT_EQ(host.ownPorts.users[4], 0);
        EXPECT_EQ(host.ownPorts.users[25], 1);

        HvcomHvMsg hvmsg(Reply(SERVICE_HVMSG, "Hv_Wren Studio"), 1);
        ball.SetHvMsgServices(&hvmsg, nullptr, nullptr);   // rebinding drops the port
        EXPECT_EQ(host.ownPorts.users[25], 0);
        EXPECT_EQ(ball.GetPortNumber(), -1);
        // Takes a port once more, so the destructor has something to release.
        ball.SetPortConnection(7, "Hv_Wren Studio", 0);
    }
    EXPECT_EQ(host.ownPorts.users[7], 0);   // the destructor releases it
}

TEST(DeviceBaseBall, AConnectionPathIsAControlServiceOrAPort)
{
    FakeDeviceHost host;
    const HvcomMidi midi(Reply(SERVICE_MIDI, "Hv_Frame"), 1);
    const HvcomMeter meter(Reply(SERVICE_METER, "Hv_Frame"), 1);
    const HvcomDisk disk(Reply(SERVICE_DISK, "Hv_Frame"), 1);
    const HvcomSWUpload upload(Reply(SERVICE_SWUPLOAD, "Hv_Frame"), 1);
    const HvcomHvMsg hvmsg(Reply(SERVICE_HVMSG, "Hv_Heron"), 1);
    const HvcomHvMsgMeter hvMeter(Reply(SERVICE_HVMSG_METER, "Hv_Heron"), 1);
    const HvcomHvMsgSWUpload hvUpload(Reply(SERVICE_HVMSG_SWUPLOAD, "Hv_Heron"), 1);
    // A path needs MIDI, HvMsg control or a port; meter, disk and upload services do not make one
    // by themselves. Serial port 0 counts, so the port has to be compared with -1 and not tested
    // for being nonzero.
    const struct { const char* name; std::function<void(DeviceBaseBall&)> bind; bool path; } cases[] = {
        {"nothing bound", [](DeviceBaseBall&) {}, false},
        {"MIDI", [&](DeviceBaseBall& b) { b.SetMidiServices(&midi, nullptr, nullptr, nullptr); }, true},
        {"MIDI kinds without MIDI", [&](DeviceBaseBall& b) { b.SetMidiServices(nullptr, &meter, &disk, &upload); }, false},
        {"HvMsg control", [&](DeviceBaseBall& b) { b.SetHvMsgServices(&hvmsg, nullptr, nullptr); }, true},
        {"HvMsg kinds without control", [&](DeviceBaseBall& b) { b.SetHvMsgServices(nullptr, &hvMeter, &hvUpload); }, false},
        {"serial port 0", [](DeviceBaseBall& b) { b.SetPortConnection(0, "Hv_Wren", 0); }, true},
        {"HID port", [](DeviceBaseBall& b) { b.SetPortConnection(24, "Hv_Wren", 0); }, true},
        {"port dropped again", [](DeviceBaseBall& b) { b.SetPortConnection(3, "Hv_Wren", 0); b.DestroyServices(); }, false},
        {"MIDI dropped again", [&](DeviceBaseBall& b) { b.SetMidiServices(&midi, nullptr, nullptr, nullptr); b.DestroyServices(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new ball for each row keeps one binding from showing through in the next.
        DeviceBaseBall ball(2, 0, "slot");
        c.bind(ball);
        EXPECT_EQ(ball.HasConnectionPath(), c.path);
    }
}

TEST(DeviceBaseBall, FamilyTestsByDeviceType)
{
    FakeDeviceHost host;
    // type: condor, kite-or-merlin, kite, merlin, gen2 frame, gen2 kite-or-merlin, avocet
    const struct {
        // The groups overlap: types 4, 6, 8 and 12 are all gen2 frames, but only 6 and 8 are also
        // kite or merlin. Types 4 and 12 are condor frames, so IsGen2Frame must not be used to
        // mean a gen2 kite or merlin.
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
    // Without a MIDI service both parts are -1, which cannot be mistaken for a version 0.
    EXPECT_EQ(ball.GetSoftwareVersionMajor(), -1);
    EXPECT_EQ(ball.GetSoftwareVersionMinor(), -1);
    DiscoveryReply reply = Reply(SERVICE_MIDI, "Hv_Condor");
    // The two words of the discovery reply become the major and the minor number, so this service
    // reports 3.14.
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
    // Starts from 9, so the zeros checked below prove that the call wrote to both variables.
    uint8_t kind = 9;
    int32_t value = 9;
    ball.GetDefaultEvent(kind, value);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(ball.StepEventKind(2, -1), 1);
    EXPECT_EQ(ball.StepEventBank(0, 5, 2), 261);
    EXPECT_EQ(ball.StepEventBank(3, 300, -1), 172);
    // Numbers move by the plain step, 5 - 3 = 2.
    EXPECT_EQ(ball.StepEventNumber(1, 5, -3), 2);
    EXPECT_TRUE(ball.IsEventReady());
    EXPECT_EQ(ball.GetErrorLevel(), 0);
    EXPECT_EQ(ball.GetWarningLevel(), 0);
    EXPECT_EQ(ball.GetParamValue(0, 0, 0), 0);
    EXPECT_EQ(ball.GetParamString(0, 0, 0, 3), "");
    // These calls get no task, no event list and no fader row, and just have to return without
    // touching any of them.
    ball.ExecuteEvent(event);
    ball.ChaseEvents(nullptr, Timecode(0));
    ball.DistributeChangedParams();
    ball.UpdateFaders(DeviceBaseBall::ALL_FADERS);
    for (int n = 0; n < DeviceBaseBall::FADER_COUNT; ++n)
        EXPECT_TRUE(ball.GetFaderAssignment(n).address.IsNone());
}

}  // namespace

namespace {

using namespace devtest;

// The field sits directly on the device with no editor in between, so these tests call
// AssignFaderFromField themselves where an editor would react to a touch.
class DeviceFaderTest : public DeviceWidgetTest {
protected:
    void SetUp() override
    {
        DeviceWidgetTest::SetUp();
        FaderField::CreateRow(device.get());
        field.Create(device->P(P_LEVEL), 0, 0, 200, device.get());
    }
    bool OverrideOf(int fader, FaderAssignment& out) { return device->GetFaderOverride(fader, out); }

    ParamField field;
};

TEST_F(DeviceFaderTest, FaderRowFillsTheBottomOfTheBall)
{
    for (int n = 0; n < DeviceBaseBall::FADER_COUNT; ++n) {
        SCOPED_TRACE(n);
        UiBall* cell = device->GetFaderCell(n);
        EXPECT_EQ(cell->GetParent(), device.get());
        const int32_t w = device->Width(), h = device->Height();
        // Each edge is computed from the full width, so a cell ends exactly where its neighbour
        // starts even when the width does not divide by 6. At 640 wide, cell 0 runs from 0 to 106
        // and cell 1 from 106 to 213.
        EXPECT_EQ(cell->GetRect(), UiRect(w * n / 6, h - 40, w * (n + 1) / 6, h));
        EXPECT_EQ(device->GetFaderField(n)->GetId(), 101 + n);
        EXPECT_EQ(device->GetFaderField(n)->GetRect(), cell->GetClientRect());
        EXPECT_EQ(FindDeviceBall(device->GetFaderField(n)), device.get());
    }
    // Valid indexes run from 0 to 5; one past either end gives null and not a neighbouring field.
    EXPECT_EQ(device->GetFaderField(6), nullptr);
    EXPECT_EQ(device->GetFaderField(-1), nullptr);
}

// A fine fader moves a window whose width depends on how many values the parameter has.
TEST_F(DeviceFaderTest, FineWindowFollowsTheValueCount)
{
    // The widths fit the square root of the value count, rounded down, held between 10 and 100 and
    // never above the count itself. So 400 gives 20 and 1001 gives 31, while 50 is raised to 10,
    // 40001 is held at 100, and 5 stays at 5.
    const struct { const char* name; int32_t id; bool fine; int16_t window; } cases[] = {
        {"5 values", P_FIVE, true, 5},
        {"list of 3", P_MODE, true, 3},
        {"50 values", P_FIFTY, true, 10},
        {"101 values", P_HUNDRED, true, 10},
        {"400 values", P_FOUR_HUNDRED, true, 20},
        {"1001 values", P_LEVEL, true, 31},
        {"40001 values", P_WIDE, true, 100},
        {"not fine", P_FOUR_HUNDRED, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device->defaults[0] = device->Address(c.id);
        // The first update puts the parameter on the field before it is made fine; the second one
        // then sends the assignment with its window.
        device->UpdateFader(0);
        device->GetFaderField(0)->SetFine(c.fine);
        // Forgets what the first update sent, so the single entry checked below is the one made
        // after SetFine.
        device->sent.clear();
        device->UpdateFader(0);
        ASSERT_EQ(device->sent.size(), 1u);
        EXPECT_EQ(device->sent[0].second.window, c.window);
        EXPECT_EQ(device->sent[0].second.address, device->Address(c.id).address);
        EXPECT_EQ(device->GetFaderAssignment(0).window, c.window);
        // The same field serves every row, so it goes back to coarse before the next parameter
        // arrives.
        device->GetFaderField(0)->SetFine(false);
    }
}

TEST_F(DeviceFaderTest, UpdateFadersWorksTheMaskThenFlushesOnce)
{
    device->defaults[1] = device->Address(P_LEVEL);
    device->defaults[4] = device->Address(P_FIVE);
    // 0x12 has bits 1 and 4 set, so only those two faders are worked, in ascending order.
    device->UpdateFaders(0x12);
    ASSERT_EQ(device->sent.size(), 2u);
    EXPECT_EQ(device->sent[0].first, 1);
    EXPECT_EQ(device->sent[1].first, 4);
    // Both faders are sent before one common flush, however many bits the mask has.
    EXPECT_EQ(device->flushes, 1);
    EXPECT_EQ(device->GetFaderField(1)->GetParam(), device->P(P_LEVEL));
    EXPECT_EQ(device->GetFaderField(4)->GetParam(), device->P(P_FIVE));
    EXPECT_EQ(device->GetFaderField(0)->GetParam(), nullptr);
}

// Assignments that name no existing parameter are emptied; one that is not a device parameter
// keeps its range.
TEST_F(DeviceFaderTest, AssignmentWithoutAParameterIsEmpty)
{
    // Id 77 names no parameter in the test group. The next assignment starts from a valid address
    // and spoils only its group.
    FaderAssignment unknownId = device->Address(77);
    FaderAssignment unknownGroup = device->Address(P_LEVEL);
    unknownGroup.address.group = 1;
    FaderAssignment ownValue;
    ownValue.address = ParamAddress{0x80, 0, 3};
    ownValue.minimum = -10;
    ownValue.maximum = 90;
    const struct { const char* name; FaderAssignment in; FaderAssignment out; } cases[] = {
        {"unknown id", unknownId, FaderAssignment{}},
        {"unknown group", unknownGroup, FaderAssignment{}},
        {"not a device parameter", ownValue, ownValue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device->defaults[2] = c.in;
        device->UpdateFader(2);
        // Compares the whole assignment, so the row with its own value also has to keep its range
        // of -10 to 90.
        EXPECT_EQ(device->GetFaderAssignment(2), c.out);
        EXPECT_EQ(device->GetFaderField(2)->GetParam(), nullptr);
    }
}

TEST_F(DeviceFaderTest, TouchingAFieldPutsItsParameterOnTheLastFaderAndTakesItOffAgain)
{
    // Gives the last fader a default, so taking the touched parameter off again has something to
    // fall back to.
    device->defaults[5] = device->Address(P_FIVE);
    device->AssignFaderFromField(&field, DeviceBaseBall::TOUCHED_FADER);
    FaderAssignment held;
    ASSERT_TRUE(OverrideOf(5, held));
    EXPECT_EQ(held.address, device->Address(P_LEVEL).address);
    EXPECT_TRUE(device->P(P_LEVEL)->IsSelected());
    // A fader field has style 3 while an override holds it and style 2 when it shows its default.
    EXPECT_EQ(device->GetFaderField(5)->GetStyle(), 3);
    EXPECT_EQ(device->GetFaderField(5)->GetParam(), device->P(P_LEVEL));
    EXPECT_EQ(device->GetFaderAssignment(5).address, device->Address(P_LEVEL).address);

    device->AssignFaderFromField(&field, DeviceBaseBall::TOUCHED_FADER);   // already selected: off
    EXPECT_FALSE(OverrideOf(5, held));
    EXPECT_FALSE(device->P(P_LEVEL)->IsSelected());
    EXPECT_EQ(device->GetFaderField(5)->GetStyle(), 2);
    EXPECT_EQ(device->GetFaderField(5)->GetParam(), device->P(P_FIVE));   // the default again

    ParamField unbound;
    unbound.Create(nullptr, 0, 60, 200, device.get());
    // Puts the parameter back on first, since otherwise the touch on the unbound field would have
    // nothing to clear.
    device->AssignFaderFromField(&field, DeviceBaseBall::TOUCHED_FADER);
    device->AssignFaderFromField(&unbound, DeviceBaseBall::TOUCHED_FADER);   // no parameter: off
    EXPECT_FALSE(OverrideOf(5, held));
    EXPECT_FALSE(device->P(P_LEVEL)->IsSelected());
}

TEST_F(DeviceFaderTest, AnOverrideMovesTheSelectionMark)
{
    FaderAssignment level = device->Address(P_LEVEL);
    FaderAssignment five = device->Address(P_FIVE);
    device->SetFaderOverride(3, &level, 3);
    // Replacing an override has to take the mark off the old parameter as well as put it on the
    // new one, or two fields would look selected.
    device->SetFaderOverride(3, &five, 3);
    EXPECT_FALSE(device->P(P_LEVEL)->IsSelected());
    EXPECT_TRUE(device->P(P_FIVE)->IsSelected());
    // Setting the overrides may have flushed already, so the count is compared with this value and
    // not with 0.
    const int flushes = device->flushes;
    device->SetFaderOverride(0, nullptr, 3);   // nothing set, nothing given: nothing happens
    EXPECT_EQ(device->flushes, flushes);
    // A null assignment removes the override, and with it the mark and the override style.
    device->SetFaderOverride(3, nullptr, 3);
    EXPECT_FALSE(device->P(P_FIVE)->IsSelected());
    EXPECT_EQ(device->GetFaderField(3)->GetStyle(), 2);
}

// A page that gives a fader the same override on every change of its parameters leaves the mark
// as it is: the owners of the parameter's links are not drawn again for it.
TEST_F(DeviceFaderTest, TheSameOverrideAgainRedrawsNoOwnerOfTheParameter)
{
    // Counts the redraw requests it gets as owner of a link, then passes them on so that the usual
    // handling still takes place.
    struct CountingBall : UiBall {
        void Invalidate(const UiRect* rect, bool updateNow, bool force) override
        {
            ++invalidations;
            UiBall::Invalidate(rect, updateNow, force);
        }
        int invalidations = 0;
    } owner;
    // Declared after its owner, so the link is destroyed first and never refers to a dead owner.
    ParamLink link;
    link.SetOwner(&owner);
    link.Bind(device->P(P_LEVEL));
    FaderAssignment level = device->Address(P_LEVEL);
    FaderAssignment five = device->Address(P_FIVE);
    device->SetFaderOverride(3, &level, 3);
    // The first override marks the parameter and so redraws the owner. The count is kept here
    // because the repeats below must not raise it.
    const int marked = owner.invalidations;
    EXPECT_GT(marked, 0);
    device->SetFaderOverride(3, &level, 3);
    device->SetFaderOverride(3, &level, 3);
    EXPECT_EQ(owner.invalidations, marked);
    EXPECT_TRUE(device->P(P_LEVEL)->IsSelected());
    device->SetFaderOverride(3, &five, 3);
    EXPECT_GT(owner.invalidations, marked);   // the mark leaves the parameter
    EXPECT_FALSE(device->P(P_LEVEL)->IsSelected());
    EXPECT_TRUE(device->P(P_FIVE)->IsSelected());
}

TEST_F(DeviceFaderTest, ReleaseSelectionFreesOnlyTheParameterOnTheLastFader)
{
    device->AssignFaderFromField(&field, DeviceBaseBall::TOUCHED_FADER);
    FaderAssignment held;
    // P_FIVE is not on the last fader, so releasing it must leave the override for P_LEVEL in
    // place.
    device->ReleaseSelection(device->P(P_FIVE));
    EXPECT_TRUE(OverrideOf(5, held));
    device->ReleaseSelection(device->P(P_LEVEL));
    EXPECT_FALSE(OverrideOf(5, held));
}

TEST_F(DeviceFaderTest, WhileTheDeviceUiIsLockedEveryFaderIsEmpty)
{
    for (int n = 0; n < DeviceBaseBall::FADER_COUNT; ++n)
        device->defaults[n] = device->Address(P_LEVEL);
    // Selects a slot first, so the locked state has a current fader to take away.
    deviceHost.selectedSlot = 1;
    device->UpdateFaders(DeviceBaseBall::ALL_FADERS);
    EXPECT_TRUE(device->GetFaderField(1)->IsCurrent());
    deviceHost.locked = true;
    // The faders are evaluated again after the lock is set; this is the step at which they read it
    // and drop their assignments.
    device->UpdateFaders(DeviceBaseBall::ALL_FADERS);
    for (int n = 0; n < DeviceBaseBall::FADER_COUNT; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(device->GetFaderAssignment(n).address.IsNone());
        EXPECT_EQ(device->GetFaderField(n)->GetParam(), nullptr);
        EXPECT_FALSE(device->GetFaderField(n)->IsCurrent());
    }
}

TEST_F(DeviceFaderTest, TheSingleStripFollowsItsSelectedSlot)
{
    device->defaults[2] = device->Address(P_LEVEL);
    device->UpdateFaders(DeviceBaseBall::ALL_FADERS);
    // With no slot selected there is nothing for the strip to follow, so the host is not asked to
    // refresh.
    EXPECT_TRUE(deviceHost.refreshes.empty());   // no slot selected
    deviceHost.selectedSlot = 2;
    device->UpdateFaders(DeviceBaseBall::ALL_FADERS);
    for (int n = 0; n < DeviceBaseBall::FADER_COUNT; ++n)
        EXPECT_EQ(device->GetFaderField(n)->IsCurrent(), n == 2);
    // Six faders were worked, but only the selected one concerns the strip, so there is one
    // refresh and not six.
    ASSERT_EQ(deviceHost.refreshes.size(), 1u);
    EXPECT_EQ(deviceHost.refreshes[0], device.get());

    device->AssignFaderFromField(&field, DeviceBaseBall::TOUCHED_FADER);
    ASSERT_EQ(deviceHost.selections.size(), 1u);
    // The touch put the parameter on fader 5, so the strip is asked to move there. The cast gives
    // the pair the base pointer type that the host records.
    EXPECT_EQ(deviceHost.selections[0], std::make_pair(5, static_cast<DeviceBaseBall*>(device.get())));
}

// Re-evaluating a fader repaints its field even when the parameter on it stays the same: what the
// field shows (the value here) is read only when it paints.
TEST_F(DeviceFaderTest, ReEvaluatingAFaderRepaintsItsField)
{
    // RedrawDirty paints onto a surface, so the root needs a real one in this test.
    ASSERT_TRUE(root.CreateSurface(false, false));
    const struct { const char* name; int32_t before, after; } cases[] = {
        {"the same parameter", P_LEVEL, P_LEVEL},
        {"another parameter", P_FIVE, P_LEVEL},
    };
    FaderField* fader = device->GetFaderField(0);
    UiRect shown = fader->GetClientRect();
    // Climbs from the field to the root and shifts the rectangle into each parent's coordinates,
    // since the painted area is reported in those of the root.
    for (UiBall* ball = fader; ball != &root; ball = ball->GetParent())
        ball->RectToParent(shown);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device->values.clear();
        device->defaults[0] = device->Address(c.before);
        device->UpdateFader(0);
        UiRect painted;
        // Paints what is still pending, so whatever the next redraw covers was caused by the
        // second update alone.
        root.RedrawDirty(nullptr, painted);
        // The value changes behind the widgets' backs, so no change notification can be what
        // repaints the field.
        device->values[{TestDevice::TYPE, TestDevice::GROUP, P_LEVEL}] = 734;   // read, not announced
        device->defaults[0] = device->Address(c.after);
        device->UpdateFader(0);
        ASSERT_TRUE(root.RedrawDirty(&shown, painted));
        UiRect covered;
        // The painted area may be larger than the field but has to contain all of it, so the
        // overlap must equal the field's rectangle.
        EXPECT_TRUE(covered.Intersect(painted, shown) && covered == shown);
    }
}

TEST_F(DeviceFaderTest, CoversGoOnTopAndComeOff)
{
    UiBall page;
    page.Create(1, 0, 0, 100, 100, 0, true, device.get());
    device->SetUiLocked(true);
    EXPECT_TRUE(device->IsUiLockShown());
    // The last child lies on top, so the tests find a cover by looking there. The lock cover
    // reaches down over the fader row, while the overlay below takes only a strip 122 wide that
    // ends at 440.
    EXPECT_EQ(device->GetChild(device->GetChildCount() - 1)->GetRect(), UiRect(0, 62, 640, 480));
    device->ShowOverlay(true);
    EXPECT_EQ(device->GetChild(device->GetChildCount() - 1)->GetRect(), UiRect(0, 62, 122, 440));
    // Locking again while already locked has to raise the cover above the overlay that was shown
    // after it.
    device->SetUiLocked(true);   // again: back on top
    EXPECT_EQ(device->GetChild(device->GetChildCount() - 1)->GetRect(), UiRect(0, 62, 640, 480));
    device->SetUiLocked(false);
    device->ShowOverlay(false);
    EXPECT_FALSE(device->IsUiLockShown());
    EXPECT_FALSE(device->IsOverlayShown());
    // With both covers gone the page is the topmost child again, so neither of them stayed behind
    // hidden.
    EXPECT_EQ(device->GetChild(device->GetChildCount() - 1), &page);
}

TEST_F(DeviceFaderTest, FindDeviceBallWalksUpFromAWidget)
{
    UiBall page, inner;
    page.Create(1, 0, 0, 100, 100, 0, true, device.get());
    inner.Create(12, 0, 0, 10, 10, 0, true, &page);   // id 12 but not a device ball
    EXPECT_EQ(FindDeviceBall(&field), device.get());
    EXPECT_EQ(FindDeviceBall(device.get()), device.get());
    // The root lies above the device, so the walk up from it meets no device ball.
    EXPECT_EQ(FindDeviceBall(&root), nullptr);
    EXPECT_EQ(FindDeviceBall(nullptr), nullptr);
    // The page below this ball does lie on the device, yet the answer is null: the walk stops at
    // the first ball with id 12 and does not go on when that is not a device ball.
    EXPECT_EQ(FindDeviceBall(&inner), nullptr);
}

}  // namespace

namespace {

using namespace devtest;

// A task whose thread runs until it is stopped, and which notes whether it was still running when
// it was deleted.
class LifeTask : public SyncBaseTask {
public:
    // Keeps a reference to the log, so the log has to be declared before whatever owns the task.
    LifeTask(SyncOwner* owner, std::vector<std::string>& log, const char* name)
        : SyncBaseTask(owner), m_log(log), m_name(name)
    {
    }
    ~LifeTask() override
    {
        // Asks before stopping, so the entry shows whether the owner had already joined the
        // thread.
        m_log.push_back(m_name + (IsRunning() ? " deleted while running" : " deleted"));
        // The thread runs Act on this object, so it must have ended before the members are
        // destroyed, even if the owner did not stop it.
        Stop();
    }
    int Act() override
    {
        // Runs until it is asked to stop and looks every 5 ms, so joining the thread does not take
        // long.
        while (!IsStopping())
            Sleep(5);
        return 0;
    }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

TEST(DeviceBaseBallLifetime, TheTaskIsJoinedBeforeItIsDeletedAndThePortDroppedHoweverTheBallEnds)
{
    // The rows differ only in how often Shutdown is called. None, one and two calls all have to
    // end with the same log and the port released.
    const struct { const char* name; int shutdowns; } cases[] = {
        { "the owner shuts it down, then deletes it", 1 },
        { "shut down twice", 2 },
        { "deleted without a shutdown: the destructor does it", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDeviceHost host;
        // Declared before the ball, because the task writes to it while the ball is being
        // destroyed.
        std::vector<std::string> log;
        auto ball = std::make_unique<DeviceBaseBall>(0, 0, "x");
        ball->SetPortConnection(2, "Unit", 0);
        ASSERT_EQ(host.ownPorts.users[2], 1);
        ASSERT_TRUE(ball->StartSyncTask(std::make_unique<LifeTask>(ball.get(), log, "task")));
        EXPECT_TRUE(ball->GetSyncTask()->IsRunning());
        for (int n = 0; n < c.shutdowns; ++n) {
            ball->Shutdown();
            // Shutdown leaves no task and no port behind, and the ball still answers value
            // requests with 0.
            EXPECT_EQ(ball->GetSyncTask(), nullptr);
            EXPECT_EQ(ball->GetPortNumber(), -1);
            EXPECT_EQ(ball->GetParamValue(0, 0, 0), 0);   // no task to ask
        }
        ball.reset();
        // A single entry shows that the task was deleted once, and the text shows that its thread
        // had ended by then.
        EXPECT_EQ(log, std::vector<std::string>{ "task deleted" });
        EXPECT_EQ(host.ownPorts.users[2], 0);
    }
}

TEST(DeviceBaseBallLifetime, StartSyncTaskOwnsWhatItIsGivenAndReplacesTheTaskBefore)
{
    FakeDeviceHost host;
    std::vector<std::string> log;
    DeviceBaseBall ball(0, 0, "x");
    // A null task is refused and leaves the ball without one.
    EXPECT_FALSE(ball.StartSyncTask(nullptr));
    EXPECT_EQ(ball.GetSyncTask(), nullptr);

    auto started = std::make_unique<LifeTask>(&ball, log, "started elsewhere");
    // Starts the thread outside the ball, so that the start attempted by StartSyncTask fails.
    ASSERT_TRUE(started->Start());
    EXPECT_FALSE(ball.StartSyncTask(std::move(started)));   // cannot start it again, owns it all the same
    // The result false means not started by this call and not that the task was handed back; the
    // caller must not use it any more.
    ASSERT_NE(ball.GetSyncTask(), nullptr);

    EXPECT_TRUE(ball.StartSyncTask(std::make_unique<LifeTask>(&ball, log, "second")));
    // The earlier task was stopped before it was deleted, or the entry would say that it was still
    // running.
    EXPECT_EQ(log, std::vector<std::string>{ "started elsewhere deleted" });
    EXPECT_TRUE(ball.GetSyncTask()->IsRunning());
    ball.Shutdown();
    EXPECT_EQ(log, (std::vector<std::string>{ "started elsewhere deleted", "second deleted" }));
}

// A device ball whose task keeps its values in the mirror: (TYPE, GROUP) with ids past the group's
// parameters, and a group the ball has no parameters for.
class DeviceMirrorTest : public DeviceWidgetTest {
protected:
    // Present in the mirror only, to show that changes without a matching parameter group are
    // passed over.
    static constexpr uint8_t OTHER_GROUP = TestDevice::GROUP + 1;

    void SetUp() override
    {
        DeviceWidgetTest::SetUp();
        auto owned = std::make_unique<FakeMirrorTask>(device.get());
        // 16 ids are more than the group has parameters, which leaves room for ids such as 12 that
        // are in the mirror alone.
        owned->WithGroup(TestDevice::TYPE, TestDevice::GROUP, 16).WithGroup(TestDevice::TYPE, OTHER_GROUP, 4);
        // Keeps a plain pointer before ownership moves to the device; it is valid only while the
        // device keeps this task.
        task = owned.get();
        ASSERT_TRUE(device->StartSyncTask(std::move(owned)));
    }
    // What the task's thread does when the device sends a value.
    void Store(uint8_t group, int32_t id, int32_t value)
    {
        // The key holds the mutex until the function returns, so the value is stored under the
        // lock as on the task's own thread.
        Mutex::Key key(task->GetMutex());
        task->SetParamValue(TestDevice::TYPE, group, id, value);
    }
    // Picks the senders of change notifications out of the root's log, in order of arrival and
    // with repeats, so both order and number can be checked.
    std::vector<UiBall*> NotifiedFields() const
    {
        std::vector<UiBall*> senders;
        for (const RecordingRoot::Entry& e : root.log)
            if (e.code == NOTIFY_PARAM_CHANGED)
                senders.push_back(e.sender);
        return senders;
    }

    FakeMirrorTask* task = nullptr;   // owned by the device
};

TEST_F(DeviceMirrorTest, DistributionNotifiesTheBoundWidgetsByAscendingIdAndSkipsWhatTheBallLacks)
{
    // Fields and stored values are made out of id order on purpose, so the ascending order of the
    // notifications cannot come from either of them.
    ParamField hundred, level, sw, levelAgain;
    ASSERT_TRUE(hundred.Create(device->P(P_HUNDRED), 0, 0, 150, device.get()));
    ASSERT_TRUE(level.Create(device->P(P_LEVEL), 0, 60, 150, device.get()));
    ASSERT_TRUE(sw.Create(device->P(P_SWITCH), 0, 120, 150, device.get()));
    ASSERT_TRUE(levelAgain.Create(device->P(P_LEVEL), 0, 180, 150, device.get()));
    Store(TestDevice::GROUP, P_HUNDRED, 5);
    Store(TestDevice::GROUP, 12, 1);        // in the mirror, no Param in the group
    Store(OTHER_GROUP, 2, 1);               // a group the ball does not have
    Store(TestDevice::GROUP, P_SWITCH, 1);
    Store(TestDevice::GROUP, P_LEVEL, 300);
    Store(TestDevice::GROUP, P_HUNDRED, 6);   // twice: one notification
    // Creating the fields may have sent notifications, which must not be counted.
    root.log.clear();

    device->DistributeChangedParams();
    // P_LEVEL has two fields, and they hear of the change in the order in which they were bound.
    EXPECT_EQ(NotifiedFields(), (std::vector<UiBall*>{ &level, &levelAgain, &sw, &hundred }));
    root.log.clear();
    device->DistributeChangedParams();   // taken means cleared
    EXPECT_TRUE(NotifiedFields().empty());
}

// A family that keeps one group's values itself, outside the mirror.
class OwnValuesTask : public FakeMirrorTask {
public:
    static constexpr uint8_t OWN_GROUP = 20;
    using FakeMirrorTask::FakeMirrorTask;
    // Answers its own group with 1000 + id, a value the mirror never holds, so a result of 1007
    // for id 7 shows that the read came through here.
    int32_t GetParamValue(uint8_t type, uint8_t group, int32_t id) override
    {
        if (group == OWN_GROUP)
            return 1000 + id;
        return FakeMirrorTask::GetParamValue(type, group, id);
    }
};

TEST(DeviceBaseBall, ParamValuesComeFromTheMirrorElseFromTheFamilysLockedRead)
{
    FakeDeviceHost host;
    DeviceBaseBall ball(0, 0, "x");
    auto owned = std::make_unique<OwnValuesTask>(&ball);
    owned->WithGroup(3, 1, 8);
    owned->Seed(3, 1, 5, -42);
    ASSERT_TRUE(ball.StartSyncTask(std::move(owned)));
    // The mirror answers for its groups, with 0 where nothing was stored. Group 20 is not in it
    // and goes to the task's own read, while group 2 is known to neither and gives 0.
    const struct { const char* name; uint8_t group; int32_t id; int32_t value; } cases[] = {
        { "in the mirror", 1, 5, -42 },
        { "in the mirror, never stored", 1, 6, 0 },
        { "the family's own", OwnValuesTask::OWN_GROUP, 7, 1007 },
        { "nowhere", 2, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ball.GetParamValue(3, c.group, c.id), c.value);
    }
    ball.Shutdown();
}

// Painting reads every field's value; with the values in the mirror it must not lock the task
// mutex per field (nor at all), or a page would stall behind the task's pass.
TEST_F(DeviceMirrorTest, PaintingAPageOfFortyFieldsDoesNotWaitForTheTaskMutex)
{
    constexpr int FIELDS = 40;
    device->Resize(640, 480);
    std::vector<std::unique_ptr<ParamField>> fields;
    for (int n = 0; n < FIELDS; ++n) {
        fields.push_back(std::make_unique<ParamField>());
        // Lays the fields out in four columns of 160 and ten rows of 40, which fits the 640 by 480
        // device. The parameters repeat, as there are fewer of them than fields.
        ASSERT_TRUE(fields.back()->Create(device->P(n % P_COUNT), (n % 4) * 160, (n / 4) * 40, 150, device.get()));
    }
    // Each id gets its own value, three times the id, so a read of the wrong parameter shows up at
    // the end.
    for (int32_t id = 0; id < P_COUNT; ++id)
        Store(TestDevice::GROUP, id, id * 3);
    // Delivers the changes before the mutex is taken, since only painting and reading are meant to
    // run while it is held.
    device->DistributeChangedParams();

    // The task's pass (another thread here) holds the mutex until the page is painted, or gives up.
    std::atomic<bool> held{ false }, painted{ false }, paintedWhileHeld{ false };
    // Holds the mutex until the page is painted. If painting waited for that mutex, the wait here
    // would run out after 5000 ms, release it and leave paintedWhileHeld false, so the test fails
    // and does not hang.
    std::thread pass([&] {
        Mutex::Key key(task->GetMutex());
        held = true;
        paintedWhileHeld = WaitFor([&] { return painted.load(); }, 5000);
    });
    // Painting starts only once the other thread has the mutex; otherwise it could finish first
    // and prove nothing.
    EXPECT_TRUE(WaitFor([&] { return held.load(); }));
    const ImageView canvas = Render(*device);
    std::vector<int32_t> read;
    // Direct reads are made under the same condition, since painting goes through them for every
    // field.
    for (int32_t id = 0; id < P_COUNT; ++id)
        read.push_back(device->GetParamValue(TestDevice::TYPE, TestDevice::GROUP, id));
    painted = true;
    // After the join the other thread's result is final and can be read.
    pass.join();
    EXPECT_TRUE(paintedWhileHeld);
    // Makes sure that something was drawn, as a page that painted nothing would not have waited
    // either.
    EXPECT_FALSE(IsBlack(canvas));
    for (int32_t id = 0; id < P_COUNT; ++id)
        EXPECT_EQ(read[static_cast<size_t>(id)], id * 3) << id;
}

}  // namespace

namespace {

using namespace devtest;

using FitTextTest = DeviceWidgetTest;

// The chosen font is the largest bold font from 16 down to 11 that fits; past that the text is cut
// at a character boundary as little as needed for it and "..." to fit in bold 10.
TEST_F(FitTextTest, LargestFittingFontElseTheShortestCut)
{
    const UiRect rect(0, 0, 120, 30);
    // Measures every text with the same flags and rectangle, so widths differ only through the
    // text and the font.
    auto width = [&](const std::string& text, Font* font) {
        return UiMeasureText(text.c_str(), rect, 0x25, font).width;
    };
    // Sorted from large to small, so the entry before the chosen font is the next larger one.
    const std::vector<Font*> sizes = {theme.GetBoldFont(16), theme.GetBoldFont(15), theme.GetBoldFont(14),
                                      theme.GetBoldFont(13), theme.GetBoldFont(12), theme.GetBoldFont(11)};
    // The last text has two-byte characters for the cut to respect. Its literal is split after
    // \x9F because the following e is a hex digit and would be taken into the escape.
    const char* texts[] = {"Hv", "Hv_Wren Studio", "Hv_Wren Studio 12", "Hv_Wren Studio 1234",
                           "Hv_Wren Studio Control Room 2 West", ("Gr\xC3\xB6\xC3\x9F" "e Halle \xC3\xB6\xC3\x9F\xC3\xB6\xC3\x9F\xC3\xB6\xC3\x9F\xC3\xB6\xC3\x9F\xC3\xB6\xC3\x9F\xC3\xB6\xC3\x9F\xC3\xB6\xC3\x9F")};
    int shortened = 0;
    for (const char* original : texts) {
        SCOPED_TRACE(original);
        // FitTextFont shortens the string it is given, so it works on a copy and the original
        // stays for comparison.
        std::string text = original;
        Font* font = DeviceBaseBall::FitTextFont(text, rect);
        ASSERT_NE(font, nullptr);
        const auto at = std::find(sizes.begin(), sizes.end(), font);
        if (at != sizes.end()) {
            EXPECT_EQ(text, original);
            EXPECT_LE(width(text, font), rect.Width());
            // The largest font has nothing above it; for the others, the next larger one must be
            // too wide, or the choice was too small.
            if (at != sizes.begin()) {
                EXPECT_GT(width(text, *(at - 1)), rect.Width());
            }
            continue;
        }
        ++shortened;
        EXPECT_EQ(font, theme.GetBoldFont(10));
        ASSERT_GE(text.size(), 3u);
        EXPECT_EQ(text.substr(text.size() - 3), "...");
        const std::string kept = text.substr(0, text.size() - 3);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix without scanning the whole text.
        EXPECT_EQ(std::string(original).rfind(kept, 0), 0u);        // a prefix
        EXPECT_LE(width(text, font), rect.Width());
        // The first byte that was cut off. In UTF-8 a byte whose top bits are 10 continues a
        // character, so finding one here would mean a character was split.
        const unsigned char next = static_cast<unsigned char>(original[kept.size()]);
        EXPECT_NE(next & 0xC0, 0x80);                                // cut at a character boundary
        // Moves past the whole next character, two bytes for an ö, because adding half of one
        // would measure a broken text.
        size_t longer = kept.size() + 1;                             // one character more does not fit
        while (longer < std::strlen(original) && (static_cast<unsigned char>(original[longer]) & 0xC0) == 0x80)
            ++longer;
        EXPECT_GT(width(std::string(original, longer) + "...", font), rect.Width());
    }
    // Two of the six texts have to be cut and four fit, so both branches above really run.
    EXPECT_EQ(shortened, 2);
}

}  // namespace

namespace {

// Distribution takes a group's changes together and looks its group up again only after a group was
// made or destroyed. These balls give, for every share of changes and with a notification that
// rebuilds a group mid-distribution, the widgets a look-up per parameter gives, in the same order.
constexpr uint8_t WALK_TYPE = 3;
constexpr int WALK_GROUPS = 4;            // groups 0..3; group 4 is in the mirror only
constexpr int32_t WALK_IDS = 250;         // per group, 1000 in all

const ParamDef* WalkRows()
{
    // Built once and never resized, so the row pointers given to the Params stay valid until the
    // program ends.
    static const std::vector<ParamDef> rows = [] {
        std::vector<ParamDef> r;
        for (int32_t id = 0; id < WALK_IDS; ++id)
            r.push_back(ParamDef{ id, "P", nullptr, nullptr, nullptr, nullptr, 0 });
        return r;
    }();
    return rows.data();
}

// Declared early because a sink refers to its ball. WalkSink::Notify is defined after WalkBall,
// where the ball's members are known.
class WalkBall;

// A widget that writes "build.group.id" when its parameter changes and, for one parameter, has the
// ball rebuild a group while it is notified.
class WalkSink : public UiBall {
public:
    WalkSink(Param* param, WalkBall& ball, std::string name) : m_ball(ball), m_name(std::move(name))
    {
        m_link.SetOwner(this);
        // The link reports to this widget as its owner, so Notify below sees the change of the
        // bound parameter.
        m_link.SetNotify(false);
        m_link.Bind(param);
    }
    bool Notify(UiNotify code, UiBall*, intptr_t) override;
    // The sinks are never on a screen, so a request to redraw them has nothing to do.
    void Invalidate(const UiRect*, bool, bool) override {}

    int rebuild = -1;   // the group to rebuild when notified; -1: none
    bool remove = false;   // the group goes instead, with nothing in its place

private:
    WalkBall& m_ball;
    std::string m_name;
    ParamLink m_link;
};

// A group of 250 Params together with the widgets bound to them. The build number goes into the
// widget names, which tells those of a rebuilt group from the first ones.
class WalkGroup : public ParamGroupBase {
public:
    WalkGroup(uint8_t group, int build, WalkBall& ball) : ParamGroupBase(WALK_TYPE, group)
    {
        for (int32_t id = 0; id < WALK_IDS; ++id) {
            m_params.push_back(std::make_unique<Param>(this, WalkRows() + id));
            m_table.push_back(m_params.back().get());
        }
        // Groups 0 and 2 keep a table of their Params by id, as the table groups do, which the
        // walk reads; group 0's holds only ids 30..199 and lacks id 100, which GetParam answers,
        // as a table of part of a group does. The odd ones answer through GetParam alone.
        if (group == 2) {
            // The arguments are the table, the first id in it and the number of entries.
            SetParamTable(m_table.data(), 0, WALK_IDS);
        } else if (group == 0) {
            // Leaves a hole inside the table, so the walk has to ask GetParam for id 100 and not
            // take the null as a missing parameter.
            m_table[100] = nullptr;
            // The table starts at the entry for id 30 and holds 170, so ids 30 to 199 are in it
            // and those outside have to come from GetParam.
            SetParamTable(m_table.data() + 30, 30, 170);
        }
        // Every fifth id has no widget; id 7 has two.
        for (int32_t id = 0; id < WALK_IDS; ++id) {
            const std::string name = std::to_string(build) + "." + std::to_string(group) + "." + std::to_string(id);
            byId.push_back(nullptr);
            // Ids 4, 9, 14 and so on get no widget and keep the null in byId, which covers
            // parameters that nobody listens to.
            if (id % 5 != 4) {
                sinks.push_back(std::make_unique<WalkSink>(m_params[static_cast<size_t>(id)].get(), ball, name));
                byId.back() = sinks.back().get();
            }
            // The second widget for id 7 is not entered in byId, so whoever counts by that list
            // has to add it.
            if (id == 7)
                sinks.push_back(std::make_unique<WalkSink>(m_params[static_cast<size_t>(id)].get(), ball, name + "b"));
        }
    }
    // Members are destroyed in reverse order, which would free the Params before the sinks.
    // Clearing the sinks here unbinds their links while the Params still exist.
    ~WalkGroup() override { sinks.clear(); }
    Param* GetParam(int32_t id) override
    {
        // Ids outside the group give null and not an access past the end.
        return id >= 0 && id < WALK_IDS ? m_params[static_cast<size_t>(id)].get() : nullptr;
    }
    int32_t GetParamMin(DeviceBaseBall*, int32_t) override { return 0; }
    int32_t GetParamMax(DeviceBaseBall*, int32_t) override { return 1000; }

    std::vector<std::unique_ptr<WalkSink>> sinks;
    std::vector<WalkSink*> byId;   // an id's first widget; null: none

private:
    std::vector<std::unique_ptr<Param>> m_params;
    std::vector<Param*> m_table;
};

// Owns the groups and the mirror task, counts the group look-ups and collects the widgets' log, so
// two ways of distributing can be compared by their effects.
class WalkBall : public DeviceBaseBall {
public:
    WalkBall() : DeviceBaseBall(0, 0, "walk")
    {
        for (int g = 0; g < WALK_GROUPS; ++g)
            m_groups.push_back(std::make_unique<WalkGroup>(static_cast<uint8_t>(g), 0, *this));
        auto owned = std::make_unique<FakeMirrorTask>(this);
        // Runs one further than the groups themselves, so the mirror also reports changes for
        // group 4, which the ball cannot look up.
        for (int g = 0; g <= WALK_GROUPS; ++g)
            owned->WithGroup(WALK_TYPE, static_cast<uint8_t>(g), WALK_IDS);
        task = owned.get();
        StartSyncTask(std::move(owned));
    }
    // Stops the task while the groups and the log still exist; the base destructor would run only
    // after they are gone.
    ~WalkBall() override { Shutdown(); }
    ParamGroupBase* GetParamGroup(uint8_t type, uint8_t group) override
    {
        // Every request counts, even one that finds nothing, because the test limits how often the
        // walk may ask.
        ++lookUps;
        return type == WALK_TYPE && group < m_groups.size() ? m_groups[group].get() : nullptr;   // null: removed
    }
    // A new group (and new widgets) in place of the old: an engine's new algorithm; or none.
    void Rebuild(int group, bool remove = false)
    {
        auto& slot = m_groups[static_cast<size_t>(group)];
        m_retired.push_back(std::move(slot));   // the widget being notified lives on until the walk ends
        // The build number grows with each rebuild, so the first replacement's widgets have names
        // that start with "1.".
        slot = std::make_unique<WalkGroup>(static_cast<uint8_t>(group), ++m_builds, *this);
        // A removed group's end tells the walk what a group's end does; the one kept above only
        // keeps the widget alive.
        if (remove)
            slot.reset();
    }
    // Valid only for a group that is present; after a removal its place is null. The result is
    // null for an id without a widget.
    WalkSink* Sink(int group, int32_t id) { return m_groups[static_cast<size_t>(group)]->byId[static_cast<size_t>(id)]; }

    FakeMirrorTask* task = nullptr;
    std::vector<std::string> log;
    int lookUps = 0;

private:
    std::vector<std::unique_ptr<WalkGroup>> m_groups;
    std::vector<std::unique_ptr<WalkGroup>> m_retired;
    int m_builds = 0;
};

bool WalkSink::Notify(UiNotify code, UiBall*, intptr_t)
{
    // Codes other than a parameter change are left alone and reported as not handled.
    if (code != NOTIFY_PARAM_CHANGED)
        return false;
    // Written before any rebuild, so this name stands in the log ahead of those of the new group.
    m_ball.log.push_back(m_name);
    // Resets the order to -1 before the rebuild starts, so the widget rebuilds once even if it is
    // notified again. It survives the call because the ball keeps the old group.
    if (rebuild >= 0)
        m_ball.Rebuild(std::exchange(rebuild, -1), remove);
    return true;
}

// The same ball distributing as a look-up per parameter would: the reference.
class PerParamBall : public WalkBall {
public:
    // Takes the changes in one go, which also clears them, and then looks up the group anew for
    // each one. A group rebuilt halfway is therefore found at once, which makes this slower way
    // the yardstick.
    void DistributeChangedParams() override
    {
        std::vector<ParamAddress> changes;
        task->TakeParamChanges(changes);
        for (const ParamAddress& a : changes) {
            ParamGroupBase* group = GetParamGroup(a.type, a.group);
            // A group or a parameter that does not exist is passed over without a notification.
            if (Param* param = group ? group->GetParam(a.id) : nullptr)
                param->NotifyLinks();
        }
    }
};

TEST(DeviceBaseBall, DistributionByGroupNotifiesWhatALookUpPerParameterDoesAtEveryShareAndThroughARebuild)
{
    FakeDeviceHost host;
    // Five groups of 250 ids make 1250 addresses, of which the last 250 have no group in the ball.
    constexpr int32_t ALL = (WALK_GROUPS + 1) * WALK_IDS;   // the mirror-only group too
    // The rebuild rows cover a group that is still being walked, one that comes later and one
    // already done, since a stored group pointer could go stale in each case.
    const struct {
        const char* name;
        int32_t changes;     // spread evenly over the mirror
        int rebuiltBy;       // the group whose first notified widget rebuilds a group; -1: none
        int rebuilt;
        bool removed = false;   // the group goes without a new one
    } cases[] = {
        { "0.1 %", 1, -1, -1 },
        { "5 %", ALL / 20, -1, -1 },
        { "50 %", ALL / 2, -1, -1 },
        { "100 %", ALL, -1, -1 },
        { "5 %, a widget rebuilds its own group", ALL / 20, 1, 1 },
        { "50 %, a widget rebuilds its own group", ALL / 2, 1, 1 },
        { "100 %, a widget rebuilds its own group", ALL, 2, 2 },
        { "50 %, a widget rebuilds the next group", ALL / 2, 0, 1 },
        { "100 %, a widget rebuilds the group before", ALL, 3, 2 },
        { "100 %, a widget rebuilds the last group", ALL, 0, 3 },
        { "100 %, a widget removes its own group", ALL, 2, 2, true },
        { "5 %, a widget removes its own group", ALL / 20, 1, 1, true },
        { "100 %, a widget removes the next group", ALL, 0, 1, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ParamAddress> changed;
        for (int32_t k = 0; k < c.changes; ++k) {
            // Spreads the changes evenly and in ascending order. With 62 changes, k = 31 gives 31
            // * 1250 / 62 = 625, which is group 2, id 125.
            const int32_t index = static_cast<int32_t>(static_cast<int64_t>(k) * ALL / c.changes);
            changed.push_back(ParamAddress{ WALK_TYPE, static_cast<uint8_t>(index / WALK_IDS), index % WALK_IDS });
        }
        // Both balls start out the same and get the same changes, so any difference in their logs
        // comes from the way they distribute.
        WalkBall byGroup;
        PerParamBall perParam;
        // Worked out before distributing: one for each changed id with a widget, two for id 7, and
        // none for the group that is in the mirror only.
        size_t widgets = 0;   // notifications without a rebuild
        for (const ParamAddress& a : changed)
            if (a.group < WALK_GROUPS && byGroup.Sink(a.group, a.id))
                widgets += a.id == 7 ? 2 : 1;
        for (WalkBall* ball : { &byGroup, static_cast<WalkBall*>(&perParam) }) {
            // The first changed parameter with a widget in the group rebuilds a group.
            const auto first = std::find_if(changed.begin(), changed.end(), [&](const ParamAddress& a) {
                // An id without a widget cannot start a rebuild, so the search goes on to the
                // first change that has one.
                return a.group == c.rebuiltBy && ball->Sink(a.group, a.id);
            });
            if (c.rebuiltBy >= 0) {
                // Without such a change the iterator would point past the end, and the row would
                // not test a rebuild at all.
                ASSERT_NE(first, changed.end());
                ball->Sink(first->group, first->id)->rebuild = c.rebuilt;
                ball->Sink(first->group, first->id)->remove = c.removed;
            }
            // Held only to the end of this loop pass, so the mutex is free again when the changes
            // are distributed.
            Mutex::Key key(ball->task->GetMutex());
            // Values start at 1 and so differ from the 0 the mirror begins with, which makes every
            // store a change.
            for (size_t k = 0; k < changed.size(); ++k)
                ball->task->SetParamValue(changed[k].type, changed[k].group, changed[k].id, static_cast<int32_t>(k) + 1);
        }
        byGroup.DistributeChangedParams();
        perParam.DistributeChangedParams();
        EXPECT_EQ(byGroup.log, perParam.log);
        // Equal logs could both be wrong, so the content is checked as well. Without a rebuild the
        // number of entries must match the count above. With one, names of the new build appear
        // only if the group was replaced and not removed, and is not one that was already done:
        // group 3 rebuilding group 2 comes too late for the new widgets.
        if (c.rebuiltBy < 0)
            EXPECT_EQ(byGroup.log.size(), widgets);
        else
            EXPECT_EQ(!c.removed && c.rebuilt >= c.rebuiltBy,
                      std::any_of(byGroup.log.begin(), byGroup.log.end(),
                                  [](const std::string& n) { return n.rfind("1.", 0) == 0; }))
                << "the new group's widgets hear of the changes after the rebuild";
        // One look-up per group run, and one more after each rebuild.
        EXPECT_LE(byGroup.lookUps, WALK_GROUPS + 1 + (c.rebuiltBy >= 0 ? 1 : 0));
        // The changes were cleared when they were taken, so a second distribution has to be
        // silent, even after a rebuild during the first.
        byGroup.log.clear();
        byGroup.DistributeChangedParams();
        EXPECT_TRUE(byGroup.log.empty());
    }
}

}  // namespace

}  // namespace DeviceBaseBallTestLocal

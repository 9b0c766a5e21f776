/*
 * Checks how a device type leads to a family record, from there to a factory, and from the factory
 * to the ball of a slot. One test takes a type whose record has no factory through to the
 * placeholder ball, one takes nine types to the factory they share, and the last swaps a record
 * and lets a HelmBall build its slots from it. The table is reached through static calls and
 * outlives a test, so a replaced record has to be put back before the test ends.
 */
#include "shell/FamilyTable.h"

#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "device/family/FamilyPlaceholderBall.h"
#include "mainframe/CondorBall.h"
#include "shell/HelmBall.h"
#include "shell/MemorySettings.h"

#include <gtest/gtest.h>

#include <memory>

// This file's own names, apart from those of the files compiled with it.
namespace FamilyTableTestLocal {

namespace {

// A type of its own, so that a dynamic_cast can tell a ball made by MakeOwn from one made by the
// factory the table came with.
class OwnBall : public DeviceBaseBall {
public:
    using DeviceBaseBall::DeviceBaseBall;
};

// The type MakeOwn was last given. It starts at -1, which has no family record, so a factory that
// was not called cannot pass for one that was.
int32_t g_madeType = -1;

DeviceBaseBall* MakeOwn(const FamilyRecord&, UiBall* root, int32_t slot, const char* name, int32_t type)
{
    g_madeType = type;
    auto* ball = new OwnBall(type, slot, name);
    ball->Create(root);
    return ball;
}

}  // namespace

TEST(FamilyTable, FamiliesWithoutTheirFactoryGetThePlaceholder)
{
    HelmBall helm(HelmBall::HW_DESKTOP, nullptr);
    ASSERT_TRUE(helm.Create(10, 0, 0, 640, 480, 0, true, nullptr));
    const struct { int32_t type; const char* family; } families[] = {
        {DEVICE_OSPREY, "Osprey"},
    };
    for (const auto& f : families) {
        SCOPED_TRACE(f.type);
        EXPECT_STREQ(FamilyTable::FamilyName(f.type), f.family);
        const FamilyRecord* record = FamilyTable::Find(f.type);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->deviceType, f.type);
        EXPECT_EQ(record->factory, nullptr);
        const DeviceFactory factory = FamilyTable::FactoryFor(f.type);
        ASSERT_NE(factory, nullptr);
        // The ball is made as a child of the helm and is deleted at the end of the pass, while its
        // parent still lives.
        std::unique_ptr<DeviceBaseBall> ball(factory(*record, &helm, 4, "0001_Some_1", f.type));
        auto* placeholder = dynamic_cast<FamilyPlaceholderBall*>(ball.get());
        ASSERT_NE(placeholder, nullptr);
        EXPECT_EQ(ball->GetDeviceType(), f.type);
        EXPECT_EQ(ball->GetSlotIndex(), 4);
        EXPECT_EQ(ball->GetSlotName(), "0001_Some_1");
        EXPECT_EQ(ball->GetTypeName(), f.family);
        EXPECT_EQ(placeholder->NoteText(),
                  std::string("The ") + f.family + " family is not available in this version of Hv Helm yet.");
        EXPECT_EQ(ball->GetParent(), &helm);
        EXPECT_FALSE(ball->IsVisible());
    }
    // None of these types has a record, so name, record and factory are null and not a
    // placeholder.
    for (int32_t type : {0, 1, 20, -1}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(FamilyTable::FamilyName(type), nullptr);
        EXPECT_EQ(FamilyTable::Find(type), nullptr);
        EXPECT_EQ(FamilyTable::FactoryFor(type), nullptr);
        // Replace must refuse the record and not store it: stray is gone after this pass, and a
        // table that kept its address would point at a dead object.
        FamilyRecord stray;
        stray.deviceType = type;
        stray.factory = &MakeOwn;
        EXPECT_EQ(FamilyTable::Replace(&stray), nullptr);
        EXPECT_EQ(FamilyTable::Find(type), nullptr);
    }
}

TEST(FamilyTable, EveryFrameEditionOpensTheFrame)
{
    HelmBall helm(HelmBall::HW_DESKTOP, nullptr);
    ASSERT_TRUE(helm.Create(10, 0, 0, 640, 480, 0, true, nullptr));
    const struct { int32_t type; const char* name; } editions[] = {
        {DEVICE_CONDOR, "0001_Condor_1"},         {DEVICE_CONDORX, "0001_CondorX_1"},
        {DEVICE_CONDOR_GEN2, "0001_CondorGEN2_1"}, {DEVICE_KITE, "0001_Kite_1"},
        {DEVICE_KITE_GEN2, "0001_KiteGEN2_1"},     {DEVICE_MERLIN, "0001_Merlin_1"},
        {DEVICE_MERLIN_GEN2, "0001_MerlinGEN2_1"}, {DEVICE_CONDOR_ALT, "0001_CondorIvory_1"},
        {DEVICE_CONDOR_ALT_GEN2, "0001_CondorIvoryGEN2_1"},
    };
    for (const auto& e : editions) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(FamilyTable::DeviceTypeFromName(e.name), e.type);
        EXPECT_STREQ(FamilyTable::FamilyName(e.type), "Condor");
        const FamilyRecord* record = FamilyTable::Find(e.type);
        ASSERT_NE(record, nullptr);
        // All nine types hold the same factory, so the ball learns its type from the factory's
        // last argument.
        EXPECT_EQ(record->factory, &CreateCondorBall);
        std::unique_ptr<DeviceBaseBall> ball(FamilyTable::FactoryFor(e.type)(*record, &helm, 4, e.name, e.type));
        ASSERT_NE(dynamic_cast<CondorBall*>(ball.get()), nullptr);
        EXPECT_EQ(ball->GetDeviceType(), e.type);
        EXPECT_EQ(ball->GetSlotIndex(), 4);
        EXPECT_EQ(ball->GetParent(), &helm);
        EXPECT_FALSE(ball->IsVisible());
        ball->Shutdown();
    }
}

TEST(FamilyTable, ARecordsFactoryMakesTheSlotBall)
{
    // Starts from a copy so that all fields but the factory stay as they were, above all
    // deviceType, which says whose record is replaced.
    FamilyRecord own = *FamilyTable::Find(DEVICE_KITE_GEN2);
    own.factory = &MakeOwn;
    // The table keeps the address and not a copy, as the last Replace returns &own. So own has to
    // live until old is back in place.
    const FamilyRecord* old = FamilyTable::Replace(&own);
    ASSERT_NE(old, nullptr);
    MemorySettings* none = nullptr;
    HelmBall helm(HelmBall::HW_DESKTOP, none);
    ASSERT_TRUE(helm.Create(10, 0, 0, 640, 480, 0, true, nullptr));
    // The slots are given names alone, and the type comes from the name: the first leads to
    // DEVICE_KITE_GEN2 and so to MakeOwn, the second to a sibling whose record was not touched.
    helm.AssignDeviceSlot(2, "0009_KiteGEN2_1");
    helm.AssignDeviceSlot(3, "0009_Kite_1");
    helm.RebuildDeviceSlots();
    EXPECT_NE(dynamic_cast<OwnBall*>(helm.GetDeviceBall(2)), nullptr);
    EXPECT_EQ(g_madeType, DEVICE_KITE_GEN2);   // the mainframe's factory learns the type
    EXPECT_NE(dynamic_cast<CondorBall*>(helm.GetDeviceBall(3)), nullptr) << "a sibling type keeps its factory";
    EXPECT_EQ(FamilyTable::Replace(old), &own);
    EXPECT_EQ(FamilyTable::Find(DEVICE_KITE_GEN2), old);
}

}  // namespace FamilyTableTestLocal

// The slot owner shuts a device ball down (its task stopped, joined and deleted) before it deletes
// the ball, so the task's thread never calls into a family whose part is already destroyed.
#include "comm/sync/SyncBaseTask.h"
#include "comm/sync/SyncOwner.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "shell/FamilyTable.h"
#include "shell/HelmBall.h"
#include "shell/MemorySettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace SlotShutdownTestLocal {

namespace {

std::vector<std::string> g_log;

// Asks its owner for a parameter range on every pass, as a family's fader polling does.
class PollingTask : public SyncBaseTask {
public:
    explicit PollingTask(SyncOwner* owner) : SyncBaseTask(owner) {}
    ~PollingTask() override { Stop(); }
    int Act() override
    {
        while (!IsStopping()) {
            SyncParamScale scale;
            GetOwner()->GetParamScale(0, 0, 0, scale);
            Sleep(1);
        }
        return 0;
    }
};

// A family whose destructor notes whether its task was still there.
class FamilyBall : public DeviceBaseBall {
public:
    using DeviceBaseBall::DeviceBaseBall;
    ~FamilyBall() override { g_log.push_back(GetSyncTask() ? "family part destroyed under its task" : "shut down first"); }
};

DeviceBaseBall* MakeFamily(const FamilyRecord&, UiBall* root, int32_t slot, const char* name, int32_t type)
{
    auto* ball = new FamilyBall(type, slot, name);
    ball->Create(root);
    ball->StartSyncTask(std::make_unique<PollingTask>(ball));
    return ball;
}

TEST(SlotShutdown, TheRootShutsABallDownBeforeDeletingIt)
{
    FamilyRecord egret = *FamilyTable::Find(DEVICE_EGRET);
    egret.factory = &MakeFamily;
    const FamilyRecord* old = FamilyTable::Replace(&egret);
    ASSERT_NE(old, nullptr);
    const struct { const char* name; std::function<void(std::unique_ptr<HelmBall>&)> end; } cases[] = {
        { "the slot is freed", [](std::unique_ptr<HelmBall>& helm) {
              helm->AssignDeviceSlot(1, nullptr);
              helm->RebuildDeviceSlots();
              EXPECT_EQ(helm->GetDeviceBall(1), nullptr);
          } },
        { "the slot gets another device", [](std::unique_ptr<HelmBall>& helm) {
              helm->AssignDeviceSlot(1, "0013_Wren");
              helm->RebuildDeviceSlots();
          } },
        { "the root ends", [](std::unique_ptr<HelmBall>& helm) { helm.reset(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_log.clear();
        MemorySettings* none = nullptr;
        auto helm = std::make_unique<HelmBall>(HelmBall::HW_DESKTOP, none);
        ASSERT_TRUE(helm->Create(10, 0, 0, 640, 480, 0, true, nullptr));
        helm->AssignDeviceSlot(1, "0012_Egret_7");
        helm->RebuildDeviceSlots();
        DeviceBaseBall* ball = helm->GetDeviceBall(1);
        ASSERT_NE(dynamic_cast<FamilyBall*>(ball), nullptr);
        ASSERT_NE(ball->GetSyncTask(), nullptr);
        EXPECT_TRUE(ball->GetSyncTask()->IsRunning());
        c.end(helm);
        EXPECT_EQ(g_log, std::vector<std::string>{ "shut down first" });
    }
    FamilyTable::Replace(old);
}

}  // namespace

}  // namespace SlotShutdownTestLocal

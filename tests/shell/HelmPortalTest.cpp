#include "shell/HelmPortal.h"

#include "device/DeviceBaseBall.h"
#include "hosts/headless/UiHostHeadless.h"
#include "shell/AutoLogStatus.h"
#include "shell/FamilyTable.h"
#include "device/DeviceType.h"
#include "shell/HelmAutoTask.h"
#include "shell/HelmBall.h"
#include "shell/HelmDeviceBall.h"
#include "shell/MemorySettings.h"
#include "ui/ImageBuffer.h"
#include "ui/ImageView.h"
#include "ui/UiHostBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace HelmPortalTestLocal {

namespace {

// A device ball whose error and warning levels the test sets.
class LevelBall : public DeviceBaseBall {
public:
    using DeviceBaseBall::DeviceBaseBall;
    int32_t GetErrorLevel() override { return error; }
    int32_t GetWarningLevel() override { return warning; }
    int32_t error = 0;
    int32_t warning = 0;

    static DeviceBaseBall* Make(const FamilyRecord&, UiBall* root, int32_t slot, const char* name, int32_t type)
    {
        auto* ball = new LevelBall(type, slot, name);
        ball->Create(root);
        return ball;
    }
};

class FakeAutoLog : public AutoLogStatus {
public:
    bool IsRunInProgress() const override { return running; }
    int32_t GetEngineState(int slot, int engine) const override
    {
        const auto it = states.find({slot, engine});
        return it == states.end() ? AUTOLOG_IDLE : it->second;
    }
    bool running = false;
    std::map<std::pair<int, int>, int32_t> states;
};

// A started-looking root (pages, slots 1 and 2 with level balls, the portal) on a headless host.
class PortalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        heron = *FamilyTable::Find(DEVICE_HERON);
        heron.factory = &LevelBall::Make;
        oldHeron = FamilyTable::Replace(&heron);
        ASSERT_NE(oldHeron, nullptr);
        settings.WriteSettingString("HelmSetup", "Device1", "0001_Heron_1");
        settings.WriteSettingString("HelmSetup", "Device2", "0002_Heron_1");
        helm = std::make_unique<HelmBall>(HelmBall::HW_DESKTOP, &settings);
        ASSERT_TRUE(helm->Create(10, 0, 0, 640, 480, 0, true, nullptr));
        helm->LoadSettings();
        helm->BuildControllerPages();
        helm->LoadDeviceSlots();
        ASSERT_TRUE(helm->GetPortal().Init(helm.get()));
        helm->ShowHelmDeviceBall(true);
    }
    void TearDown() override
    {
        helm.reset();
        FamilyTable::Replace(oldHeron);
    }

    HelmPortal& Portal() { return helm->GetPortal(); }

    FamilyRecord heron;
    const FamilyRecord* oldHeron = nullptr;
    LevelBall& Slot(int slot) { return *static_cast<LevelBall*>(helm->GetDeviceBall(slot)); }

    std::vector<uint8_t> Render()
    {
        ImageView canvas;
        canvas.Create(false, HelmPortal::WIDTH, HelmPortal::HEIGHT, false);
        for (int32_t y = 0; y < canvas.Height(); ++y)
            std::fill(canvas.Row(y), canvas.Row(y) + canvas.Width() * 3, uint8_t{0});
        Portal().Draw(0, 0, canvas);
        std::vector<uint8_t> pixels;
        for (int32_t y = 0; y < canvas.Height(); ++y)
            pixels.insert(pixels.end(), canvas.Row(y), canvas.Row(y) + canvas.Width() * 3);
        return pixels;
    }
    bool Tick() { return Portal().Tick(0, 0); }

    UiHostHeadless host{640, 480};   // first: images and fonts come from it
    MemorySettings settings;
    std::unique_ptr<HelmBall> helm;
};

}  // namespace

TEST_F(PortalTest, TilesShowTheErrorLevelOverTheWarningLevel)
{
    EXPECT_EQ(Portal().GetParent(), helm.get());
    EXPECT_EQ(Portal().GetId(), 11);
    EXPECT_EQ(Portal().GetRect(), UiRect(0, 0, 136, 60));
    const auto quiet = Render();
    const struct { const char* name; int32_t error, warning; bool sameAsHalfError; bool sameAsQuiet; } cases[] = {
        {"error 50 and warning 80", 50, 80, true, false},
        {"error 50", 50, 0, true, false},
        {"error 100", 100, 0, false, false},
        {"warning 80", 0, 80, false, false},
        {"nothing", 0, 0, false, true},
    };
    Slot(1).error = 50;
    const auto halfError = Render();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Slot(1).error = c.error;
        Slot(1).warning = c.warning;
        const auto shown = Render();
        EXPECT_EQ(shown == halfError, c.sameAsHalfError);
        EXPECT_EQ(shown == quiet, c.sameAsQuiet);
        EXPECT_EQ(Portal().LastErrorLevel(1), c.error);
        EXPECT_EQ(Portal().LastWarningLevel(1), c.warning);
    }
}

TEST_F(PortalTest, TickRepaintsOnlyWhenSomethingShownChanged)
{
    HelmAutoTask& automation = helm->GetAutoTask();   // not started: only its switches
    Render();
    EXPECT_FALSE(Tick());
    Slot(0).warning = 30;
    EXPECT_TRUE(Tick());
    Render();
    EXPECT_FALSE(Tick());
    automation.SetRecording(true);
    EXPECT_TRUE(Tick());
    const auto recording = Render();
    EXPECT_FALSE(Tick());
    automation.SetEnabled(true);
    EXPECT_TRUE(Tick());
    EXPECT_NE(Render(), recording);   // the second dot
    automation.SetEnabled(false);
    automation.SetRecording(false);
    EXPECT_TRUE(Tick());
    Render();
    EXPECT_FALSE(Tick());
}

TEST_F(PortalTest, RetrievalColoursTheTilesOfTheTickedEngines)
{
    FakeAutoLog autoLog;
    helm->SetAutoLogStatus(&autoLog);
    helm->SetAutoLogEnabled(true);
    for (int engine : {0, 1, 2})
        helm->SetAutoLogEngine(0, engine, true);
    const UiColor normal = Portal().PortalColor();
    EXPECT_EQ(normal, helm->Theme().Color(1));

    // Retrieval on but not running: the devices' levels show.
    Slot(0).error = 100;
    const auto levels = Render();
    EXPECT_EQ(Portal().LastErrorLevel(0), 100);

    autoLog.running = true;
    EXPECT_EQ(Portal().PortalColor(), HelmPortal::RETRIEVAL_COLOR);
    auto show = [&](std::vector<int32_t> states) {
        for (int engine = 0; engine < 3; ++engine)
            autoLog.states[{0, engine}] = states[static_cast<size_t>(engine)];
        return Render();
    };
    using S = AutoLogStatus;
    const auto failed = show({S::AUTOLOG_FAILED, S::AUTOLOG_DONE, S::AUTOLOG_DONE});
    EXPECT_EQ(show({S::AUTOLOG_DONE, S::AUTOLOG_FAILED, S::AUTOLOG_DONE}), failed);
    const auto done = show({S::AUTOLOG_DONE, S::AUTOLOG_DONE, S::AUTOLOG_DONE});
    EXPECT_NE(done, failed);
    EXPECT_EQ(Portal().LastErrorLevel(0), 0);   // cleared while the retrieval colours the tile
    const auto running = show({S::AUTOLOG_DONE, S::AUTOLOG_IN_PROGRESS, S::AUTOLOG_FAILED});
    EXPECT_NE(running, failed);
    EXPECT_NE(running, done);
    // An engine not ticked does not count; no colour at all shows the levels.
    helm->SetAutoLogEngine(0, 1, false);
    EXPECT_EQ(show({S::AUTOLOG_IDLE, S::AUTOLOG_IN_PROGRESS, S::AUTOLOG_FAILED}), failed);
    EXPECT_TRUE(Tick());   // repainted on every tick while a run is in progress
    EXPECT_TRUE(Tick());

    autoLog.running = false;
    EXPECT_EQ(Portal().PortalColor(), normal);
    EXPECT_TRUE(Tick());   // once more for the end of the run
    EXPECT_EQ(Render(), levels);
    EXPECT_FALSE(Tick());
    helm->SetAutoLogStatus(nullptr);
}

TEST_F(PortalTest, TheFaceTakesThePortalColourAtEachChange)
{
    // No engine ticked: only the face can tell a retrieval run from none.
    FakeAutoLog autoLog;
    helm->SetAutoLogStatus(&autoLog);
    helm->SetAutoLogEnabled(true);
    const auto idle = Render();
    EXPECT_EQ(Render(), idle);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        autoLog.running = true;
        const auto running = Render();
        EXPECT_NE(running, idle);
        EXPECT_EQ(Render(), running);
        autoLog.running = false;
        EXPECT_EQ(Render(), idle);
    }
    helm->SetAutoLogStatus(nullptr);
}

TEST_F(PortalTest, PressingSwitchesPagesAndBackToTheSameDevice)
{
    helm->SetSelectedSlot(1);
    HelmDeviceBall* pages = helm->GetHelmDeviceBall();
    const auto pressed = Render();
    EXPECT_TRUE(Portal().OnLButtonDown(0, 60, 40));
    EXPECT_FALSE(pages->IsVisible());
    EXPECT_EQ(helm->GetCurrentDeviceBall(), &Slot(1));
    EXPECT_FALSE(Portal().IsHelmPageShown());
    EXPECT_NE(Render(), pressed);
    EXPECT_TRUE(Portal().OnLButtonDown(0, 60, 40));
    EXPECT_TRUE(pages->IsVisible());
    EXPECT_EQ(Render(), pressed);
    EXPECT_TRUE(Portal().OnLButtonDown(0, 60, 40));
    EXPECT_EQ(helm->GetCurrentDeviceBall(), &Slot(1));
}

// The portal picture (the first generation's and the others') is whole inside its image, and the
// "Auto" label and its two lamps, drawn over it at fixed places, land on clear ground.
TEST(PortalPicture, FitsItsImageAndLeavesTheAutoMarkerFree)
{
    // In the picture's coordinates (the picture sits at 20, 4 of the portal): the label's rectangle,
    // and the lamps' 7 x 7 sockets at (95, 21) and (95, 34) with 13 x 13 dots centred on them.
    const UiRect label(80 - 20, 4 - 4, 116 - 20, 19 - 4);
    const UiRect lamps(98 - 6 - 20, 24 - 6 - 4, 98 + 7 - 20, 37 + 7 - 4);
    for (int32_t number : {187, 188}) {
        SCOPED_TRACE(number);
        ImageBuffer picture;
        ASSERT_TRUE(UiHostBase::ReadResourceImage(picture, number));
        ASSERT_TRUE(picture.HasAlpha());
        const int32_t w = picture.Width(), h = picture.Height();
        int32_t inkColumns = 0, atTheEdge = 0, underTheMarker = 0;
        for (int32_t x = 0; x < w; ++x) {
            bool ink = false;
            for (int32_t y = 0; y < h; ++y) {
                if (picture.PixelAt(x, y)[0] == 0)
                    continue;
                ink = true;
                atTheEdge += x == 0 || y == 0 || x == w - 1 || y == h - 1;
                underTheMarker += label.Contains(x, y) || lamps.Contains(x, y);
            }
            inkColumns += ink;
        }
        EXPECT_EQ(atTheEdge, 0) << "pixels cut at the image's edge";
        EXPECT_EQ(underTheMarker, 0) << "pixels under the Auto marker";
        EXPECT_GT(inkColumns, w / 2);   // a picture, not an empty image
    }
}

}  // namespace HelmPortalTestLocal

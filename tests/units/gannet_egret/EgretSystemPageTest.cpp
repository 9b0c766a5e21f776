// The Egret's System page on a simulated Egret: the true-peak limiter and meters it reads, the lock
// indication, the software image it sends to the unit's card, and a controller's card page.
#include "units/gannet_egret/EgretBall.h"

#include "device/meters/MeterStrip.h"
#include "device/pages/PageBuilder.h"
#include "device/widgets/ParamWarnIndicator.h"
#include "tests/units/sysex_common/SimUnitBallTest.h"
#include "ui/UiNotify.h"
#include "ui/widgets/ButtonBall.h"
#include "units/gannet_egret/EgretFamily.h"
#include "units/gannet_egret/EgretSyncTask.h"
#include "units/gannet_egret/EgretSystemPage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace EgretSystemPageTestLocal {

namespace {

using namespace devtest;
using namespace sysexkit;
using D = DeviceBaseBall;
using Card = EgretSystemPage::CardPage;

// Every test gets a freshly opened EgretBall talking to its own simulated unit. What a test needs
// before the ball exists, the documents folder and the hardware mode, is set in SetUp.
class EgretSystemPageTest : public SimUnitBallTest<EgretBall, EgretSyncTask> {
protected:
    void SetUp() override
    {
        SimUnitBallTest::SetUp();
        deviceHost.documentsFolder = dir.File("docs");
        std::filesystem::create_directories(deviceHost.documentsFolder);
        // Written before Open, so the ball is opened with the mode already in place. gtest calls
        // SetUp on the finished object, so the virtual call reaches the override of a derived
        // fixture.
        deviceHost.hardwareMode = HardwareMode();
        Open("egret", EgretFamily::Record(), "Sim1_Egret_1", 0x5B0000);
        ball->DistributeChangedParams();
    }
    virtual int32_t HardwareMode() const { return 0; }
    EgretSystemPage& System() { return ball->GetSystemPage(); }
    // Returns void because ASSERT_NE leaves the function by a bare return. With a null sender the
    // failure is recorded and no notification goes out, but the calling test runs on.
    static void Press(UiBall& page, UiBall* sender)
    {
        ASSERT_NE(sender, nullptr);
        page.Notify(NOTIFY_ACTIVATED, sender, 0);
    }
};

TEST_F(EgretSystemPageTest, TheLimiterAndTheTruePeakMetersReadTheirIds)
{
    const struct { const char* name; MeterSection* section; int32_t type; uint8_t kind; std::vector<int> ids; bool secondary; } cases[] = {
        {"limiter", &System().GetLimiter(), MeterStrip::TYPE_SHORT_12, 1, {1, 2}, false},
        {"true-peak meters", &System().GetMeters(), MeterStrip::TYPE_LEVEL_PLUS3, 0, {0, 1, 2, 3}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.section->MeterType(), c.type);
        EXPECT_EQ(c.section->Module(), c.kind);
        // An ASSERT, since the loop below takes its bound from the expected ids: with fewer
        // strips, Strip(i) would be asked for one that isn't there.
        ASSERT_EQ(c.section->StripCount(), c.ids.size());
        for (size_t i = 0; i < c.ids.size(); ++i) {
            const MeterStrip* strip = c.section->Strip(i);
            EXPECT_EQ(strip->MeterId(), c.ids[i]);
            EXPECT_EQ(strip->HasSecondary(), c.secondary);
            if (c.secondary)
                EXPECT_EQ(strip->SecondaryOffset(), 4);
        }
    }
    EXPECT_FALSE(System().GetLimiter().HasHeader());
}

TEST_F(EgretSystemPageTest, AnUnlockedUnitTurnsTheIoAndSystemTabsRed)
{
    ball->ShowPage(SysExUnitBall::ID_SYSTEM);
    System().ShowSubPage(EgretSystemPage::ID_NET);
    // The order matters. Status 0 first turns the tabs red, then 3 has to bring them back to
    // COLOR_FACE; the other way round, a red that never goes away would pass.
    for (int32_t status : {0, 3}) {
        SCOPED_TRACE(status);
        ASSERT_EQ(unit->Command("clock " + std::to_string(status)), "OK");
        // The command only changes the simulated unit. The colours may be read once the new value
        // has come over the link, so the test waits for it at address 0, 127, 66.
        ASSERT_TRUE(WaitFor([&] { return HasArrived(0, 127, 66, status); }));
        const bool red = status == 0;
        for (const ButtonBall* tab : {&System().IO().Tab(), &System().Tab()}) {
            EXPECT_EQ(tab->ColorIndex(), red ? SysExSystemFrame::COLOR_EXPLICIT : COLOR_FACE);
            // The explicit colour is compared only under red; at status 3 the tab's colour index
            // is enough.
            if (red)
                EXPECT_EQ(tab->ExplicitColor(), SysExSystemFrame::RED);
        }
        ASSERT_NE(System().IO().GetLockLamp(), nullptr);
        if (red)
            EXPECT_EQ(System().IO().GetLockLamp()->m_indicatorColor, SysExSystemFrame::NO_LOCK_LAMP);
    }
}

TEST_F(EgretSystemPageTest, TheImageGoesToTheCard)
{
    // The image has 1044 bytes, 44 more than the length its header gives. The filler wraps at 256,
    // so byte 100 holds 300 - 256 = 44, and a shifted or swapped piece would differ from its
    // neighbours.
    std::vector<char> wiz(1044);
    for (size_t i = 0; i < wiz.size(); ++i)
        wiz[i] = static_cast<char>(i * 3);
    // These bytes come back in the unit's answer at the end: 1, 5 as version 1.5, 0x03E8 as length
    // 1000, and the last four as code 0x23456789.
    const unsigned char header[] = {1, 5, 0, 0, 0x03, 0xE8, 0x23, 0x45, 0x67, 0x89};
    std::copy(std::begin(header), std::end(header), wiz.begin() + 24);
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before the page looks for it.
    std::ofstream(deviceHost.documentsFolder + "/Egret.wiz", std::ios::binary)
        .write(wiz.data(), static_cast<std::streamsize>(wiz.size()));
    ball->ShowPage(SysExUnitBall::ID_SYSTEM);
    System().ShowSubPage(EgretSystemPage::ID_CARD);
    Card& card = System().Card();
    Press(card, FindPlace(&card, Card::ID_DUMP));
    ASSERT_EQ(card.GetDialog().GetParent(), &card);
    EXPECT_EQ(card.GetDialog().Line(5), "The transfer can take a few minutes.");
    Press(card, card.GetDialog().Button(0));
    EXPECT_EQ(card.GetPendingAction(), Card::ACTION_IMAGE);
    // Checked before the wait below, which ends as soon as no dialog is up and would otherwise
    // pass at once had the transfer never begun.
    EXPECT_EQ(ball->GetDialogMode(), D::DIALOG_BUSY);
    // The test has no UI loop, so each round of the wait hands out the changed parameters itself;
    // the busy dialog closing marks the end of the transfer.
    ASSERT_TRUE(WaitFor([&] {
        ball->DistributeChangedParams();
        return ball->GetDialogMode() == D::DIALOG_NONE;
    }, 20000));
    EXPECT_EQ(unit->Command("card-wiz"), "OK version=1.5 length=1000 code=0x23456789 blocks=2 good");
}

// Runs the same SetUp with hardware mode 1; overriding HardwareMode is all it takes, as the base
// reads it before opening the ball.
class EgretControllerPageTest : public EgretSystemPageTest {
protected:
    int32_t HardwareMode() const override { return 1; }
};

TEST_F(EgretControllerPageTest, OnlyFormatIsOffered)
{
    Card& card = System().Card();
    EXPECT_NE(FindPlace(&card, Card::ID_FORMAT), nullptr);
    EXPECT_EQ(FindPlace(&card, Card::ID_DUMP), nullptr);
}

}  // namespace

}  // namespace EgretSystemPageTestLocal

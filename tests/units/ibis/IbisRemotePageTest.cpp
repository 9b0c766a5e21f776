// The Ibis's remote pages: GPI, Cal, GPO and SDI without a Master page, the SDI tab only on an
// SDI board, the Ibis's words on every page (the SMPTE 2020 words it lacks left empty), the GPI
// page's scene bank following GPI 1's function, and against the simulated unit a calibration of
// GPI 2 that writes its voltage into its low threshold.
#include "units/ibis/IbisSystemPage.h"

#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/ParamButton.h"
#include "device/widgets/ParamField.h"
#include "device/pages/PageBuilder.h"
#include "tests/device/avocet/RecordingUnitBall.h"
#include "tests/device/avocet/UnitUpdatePageFixture.h"
#include "tests/device/avocet/UnitVersionPageFixture.h"
#include "tests/support/WaitFor.h"
#include "ui/UiNotify.h"
#include "units/ibis/IbisBall.h"
#include "units/ibis/IbisSyncTask.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace IbisRemotePageTestLocal {

using RecordingIbis = avocettest::RecordingUnitBall<IbisBall>;
using W = RecordingIbis::Write;
using Remote = IbisSystemPage::RemotePage;
using Cal = Remote::CalPage;

// The parameters a page's fields and switches are bound to, and how many fields are bound to none.
struct Bindings {
    std::set<int32_t> ids;
    int unbound = 0;
};

void CollectBindings(UiBall* ball, Bindings& out)
{
    for (size_t n = 0; n < ball->GetChildCount(); ++n) {
        UiBall* child = ball->GetChild(n);
        if (!child)
            continue;
        Param* param = nullptr;
        bool bindable = false;
        if (auto* field = dynamic_cast<ParamField*>(child)) {
            param = field->GetParam();
            bindable = true;
        } else if (auto* button = dynamic_cast<ParamButton*>(child)) {
            param = button->GetParam();
            bindable = true;
        }
        if (param)
            out.ids.insert(param->GetId());
        else if (bindable)
            ++out.unbound;
        CollectBindings(child, out);
    }
}

Bindings BindingsOf(UiBall* page)
{
    Bindings b;
    CollectBindings(page, b);
    return b;
}

void Press(UiBall& page, int32_t id)
{
    ButtonBall probe;
    probe.SetId(id);
    page.Notify(NOTIFY_ACTIVATED, &probe, 0);
}

class IbisRemoteTest : public unitversion::VersionPageFixture<RecordingIbis> {
protected:
    IbisRemoteTest() : VersionPageFixture("0001_Ibis_1", "") {}
    void Set(int32_t id, int32_t value)
    {
        System(id, value);
        ball.DistributeChangedParams();
    }
    // The unit on `board`; "System" shown for the first time, which makes the remote page.
    Remote& OpenRemote(int32_t board)
    {
        Set(10012, board);
        ball.ShowPage(IbisBall::SYSTEM_PAGE_ID);
        IbisSystemPage::SystemPage& system = ball.GetFramePage().GetSystemPage();
        system.Tab().SendNotify(NOTIFY_ACTIVATED, 0);
        Remote* remote = system.Remote();
        EXPECT_NE(remote, nullptr);
        remote->Tab().SendNotify(NOTIFY_ACTIVATED, 0);
        return *remote;
    }
};

TEST_F(IbisRemoteTest, TabsFollowTheBoardWithoutAMasterPage)
{
    const struct { const char* name; int32_t board; bool sdi; } cases[] = {
        {"SDI board", 0, true},
        {"AES board", 1, false},
        {"any other board", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingIbis unit{0, "0001_Ibis_1"};
        ASSERT_TRUE(unit.Create(&root));
        unit.SetVisible(true);
        {
            Mutex::Key key(unit.GetIbisTask()->GetMutex());
            unit.GetIbisTask()->SetParamValue(0, 1, 10012, c.board);
        }
        unit.ShowPage(IbisBall::SYSTEM_PAGE_ID);
        IbisSystemPage::SystemPage& system = unit.GetFramePage().GetSystemPage();
        system.Tab().SendNotify(NOTIFY_ACTIVATED, 0);
        Remote* remote = system.Remote();
        ASSERT_NE(remote, nullptr);
        EXPECT_EQ(remote->Tab().GetId(), IbisSystemPage::SystemPage::ID_REMOTE);
        // Tabs are placed by their faces: compare them with the status tab, the first of a column.
        const int32_t first = system.Status().Tab().GetRect().top;
        EXPECT_EQ(remote->Tab().GetRect().top - first, AvocetTabbedPage::TabY(3) - AvocetTabbedPage::TabY(0));
        const struct { FlipPageBall* page; const char* text; int32_t id; int32_t y; bool shown; } tabs[] = {
            {&remote->Gpi(), "GPI", 1000, 8, true},
            {&remote->Cal(), "Cal", 1001, 64, true},
            {&remote->Gpo(), "GPO", 1002, 120, true},
            {&remote->Sdi(), "SDI", 1003, 176, c.sdi},
        };
        for (const auto& t : tabs) {
            SCOPED_TRACE(t.text);
            EXPECT_EQ(t.page->Tab().Text(0), t.text);
            EXPECT_EQ(t.page->Tab().GetId(), t.id);
            EXPECT_EQ(t.page->Tab().GetRect().top - first, t.y - 8);
            EXPECT_EQ(t.page->Tab().IsVisible(), t.shown);
        }
        EXPECT_EQ(remote->Master().GetParent(), nullptr);   // never made
        EXPECT_TRUE(remote->Gpi().IsVisible());
        unit.Shutdown();
    }
}

TEST_F(IbisRemoteTest, EveryPageCarriesTheIbisWords)
{
    Remote& remote = OpenRemote(0);
    const struct { const char* name; UiBall* page; std::set<int32_t> ids; int unbound; } cases[] = {
        // Only GPI 1's panel has controls.
        {"GPI", &remote.Gpi(), {12, 27, 32, 10056}, 0},
        // The cover repeats the voltages and thresholds.
        {"Cal", &remote.Cal(), {10035, 10036, 10037, 10038, 16, 17, 18, 19, 20, 21, 22, 23}, 0},
        {"Cal cover", &remote.Cal().Cover(), {10035, 10036, 10037, 10038, 16, 17, 18, 19, 20, 21, 22, 23}, 0},
        {"GPO", &remote.Gpo(), {24, 25, 28, 29}, 0},
        // 167..171 are not the Ibis's: five empty fields.
        {"SDI", &remote.Sdi(), {37, 10098, 10099}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bindings b = BindingsOf(c.page);
        EXPECT_EQ(b.ids, c.ids);
        EXPECT_EQ(b.unbound, c.unbound);
    }
    // The SDI page shows "TOS 1/2" and "MADI" where the metadata's states would be.
    const Bindings sdi = BindingsOf(&remote.Sdi());
    ASSERT_TRUE(sdi.ids.count(10098));
    ParamGroupBase* group = ball.GetParamGroup(0, 1);
    ASSERT_NE(group, nullptr);
    EXPECT_STREQ(group->GetParamName(&ball, group->GetParam(10098)), "TOS 1/2");
    EXPECT_STREQ(group->GetParamName(&ball, group->GetParam(10099)), "MADI");

    // 7-pixel margins; GPI's two columns, the right one reaching the page's edge.
    const int32_t width = remote.Gpi().Width(), half = width / 2;
    const struct { const char* name; UiBall* page; size_t child; UiRect rect; } panels[] = {
        {"GPI 1", &remote.Gpi(), 0, {7, 7, 7 + half - 12, 177}},
        {"GPI 2", &remote.Gpi(), 1, {half + 5, 7, width, 177}},
        {"GPI 3", &remote.Gpi(), 2, {7, 177, 7 + half - 12, 347}},
        {"GPI 4", &remote.Gpi(), 3, {half + 5, 177, width, 347}},
        {"Cal", &remote.Cal(), 0, {7, 7, remote.Cal().Width(), 126}},
        {"Cal limits", &remote.Cal(), 1, {7, 130, remote.Cal().Width(), remote.Cal().Height()}},
        {"GPO", &remote.Gpo(), 0, {7, 7, remote.Gpo().Width(), 187}},
        {"SDI", &remote.Sdi(), 0, {7, 7, remote.Sdi().Width(), 247}},
    };
    for (const auto& p : panels) {
        SCOPED_TRACE(p.name);
        ASSERT_GT(p.page->GetChildCount(), p.child);
        EXPECT_EQ(p.page->GetChild(p.child)->GetRect(), p.rect);
    }
}

TEST_F(IbisRemoteTest, TheSceneBankFollowsGpiOneFunctionAlone)
{
    Remote& remote = OpenRemote(0);
    Remote::GPIPage& gpi = remote.Gpi();
    ASSERT_TRUE(gpi.IsVisible());
    const struct { int32_t function1, enable1, function2; bool bank; } cases[] = {
        {0, 0, 0, false}, {0, 1, 2, false}, {1, 0, 0, true}, {1, 1, 0, true},
        {6, 1, 2, true},   // a DUAL function takes nothing the Ibis page shows
        {9, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "12=" << c.function1 << " 32=" << c.enable1 << " 13=" << c.function2);
        Set(32, c.enable1);
        Set(13, c.function2);
        Set(12, c.function1);
        UiBall* bank = FindPlace(&gpi, Remote::ID_SCENE_BANK);
        ASSERT_NE(bank, nullptr);
        EXPECT_EQ(bank->IsEnabled(), c.bank);
        gpi.UpdateControls();   // run again directly: the same answer
        EXPECT_EQ(bank->IsEnabled(), c.bank);
    }
    // GPI 2 to 4 carry only their titles on the Ibis.
    for (int32_t id : {Remote::ID_GPI2_FUNCTION, Remote::ID_GPI2_ENGINE, Remote::ID_GPI3_FUNCTION,
                       Remote::ID_GPI3_ENGINE, Remote::ID_PROCESSING_ENABLE})
        EXPECT_EQ(FindPlace(&gpi, id), nullptr) << id;
}

TEST_F(IbisRemoteTest, TheCoverNamesTheIbisAndCopiesTheChosenVoltage)
{
    Remote& remote = OpenRemote(1);
    remote.Cal().Tab().SendNotify(NOTIFY_ACTIVATED, 0);
    Cal& cal = remote.Cal();
    for (int32_t n = 0; n < 4; ++n)
        Set(10035 + n, 500 + n);
    Set(2035, 999);   // the four-engine units' word: not the Ibis's
    Press(cal, Cal::ID_CALIBRATE + 1);
    ASSERT_TRUE(cal.IsCovered());
    auto* note = dynamic_cast<StaticBall*>(FindPlace(&cal.Cover(), Cal::ID_COVER_NOTE));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->Text(), "This is the current voltage detected on the GPI input of the Ibis");
    ball.writes.clear();
    Press(cal, Cal::ID_SET_HI);
    Press(cal, Cal::ID_SET_LO);
    EXPECT_EQ(ball.writes, (std::vector<W>{{0, 1, 21, 501}, {0, 1, 17, 501}}));
}

// ---- against the simulated unit ----

class IbisRemoteSimTest : public avocettest::UnitUpdatePageFixture<IbisBall> {
protected:
    IbisRemoteSimTest() : UnitUpdatePageFixture("ibis", 0x00130000, "Hv_Ibis Test") {}
};

TEST_F(IbisRemoteSimTest, SetLoAfterCalibratingGpiTwoWritesItsVoltageToSeventeen)
{
    Start();
    ASSERT_FALSE(m_sim.Command("ibis-set 10036 734").empty());
    ASSERT_TRUE(WaitFor([&] {
        m_ball->DistributeChangedParams();
        return m_ball->GetParamValue(0, 1, 10036) == 734;
    }, 5000));
    m_ball->ShowPage(IbisBall::SYSTEM_PAGE_ID);
    IbisSystemPage::SystemPage& system = m_ball->GetFramePage().GetSystemPage();
    system.Tab().SendNotify(NOTIFY_ACTIVATED, 0);
    ASSERT_NE(system.Remote(), nullptr);
    Cal& cal = system.Remote()->Cal();
    system.Remote()->Tab().SendNotify(NOTIFY_ACTIVATED, 0);
    cal.Tab().SendNotify(NOTIFY_ACTIVATED, 0);
    Press(cal, Cal::ID_CALIBRATE + 1);
    Press(cal, Cal::ID_SET_LO);
    EXPECT_FALSE(m_sim.WaitForLog({"heron-write 17+1"}, 5000).empty()) << m_log.All();
    EXPECT_EQ(m_sim.Command("ibis-get 17"), "OK 734");
    EXPECT_EQ(m_sim.CountLog({"heron-write 21+1"}), 0);
}

}  // namespace IbisRemotePageTestLocal

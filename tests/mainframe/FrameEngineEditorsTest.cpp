/*
 * Checks which editor FrameEngineEditors builds for an algorithm number and what it does to the
 * engine page around it. The fixture makes a page with an edit area, two buttons and a log page
 * under the test device, and registers them as the place of one engine. The tests call
 * CreateAlgoBall with an engine, a number and the selected engine, then read the result from the
 * widgets and from the device's records of changes, shown calls, flushes and redraws. One
 * FrameEngineEditors lives through a whole test, so a later call replaces the editor that an
 * earlier one left.
 */
#include "mainframe/FrameEngineEditors.h"

#include "algorithms/loudness/AlgoBerylBall.h"
#include "algorithms/loudness/AlgoGarnetBall.h"
#include "algorithms/loudness/AlgoZirconBall.h"
#include "algorithms/loudness/AlgoZoisiteBall.h"
#include "device/AlgoNoneBall.h"
#include "mainframe/FrameAlgoTable.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/support/SysLogCapture.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/FlipPageBall.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace FrameEngineEditorsTestLocal {

namespace {

using devtest::DeviceWidgetTest;

constexpr int32_t ENGINE = 1;      // preset type 2
constexpr uint8_t ENGINE_TYPE = 2;

// A frame's engine page as far as the editors see it: the edit page, the "Bypass" and "Fader"
// buttons and a loudness-log page, under the test device.
class FrameEngineEditorsTest : public DeviceWidgetTest {
protected:
    void SetUp() override
    {
        // The base comes first because it makes the device that the pages and the editors below
        // are given.
        DeviceWidgetTest::SetUp();
        enginePage.CreateMember(1, 0, 62, 640, 378, device.get());
        editPage.CreateMember(2, 0, 30, 640, 340, &enginePage);
        bypass.Create(3, "Bypass", 4, 4, 4, 1, &enginePage);
        fader.Create(4, "Fader", 80, 4, 4, 1, &enginePage);
        logPage.AddPage(5, "Log", 200, 4, 4, 1, UiRect(0, 30, 640, 340), &enginePage);
        // The tab starts hidden, so a case that finds it visible proves that the editor's creation
        // showed it.
        logPage.ShowTab(false);
        editors = std::make_unique<FrameEngineEditors>(device.get());
        // Two engines are counted but just one gets a place; engine 0 stays without a page, which
        // a later test relies on.
        editors->SetEngineCount(2);
        editors->SetPlace(ENGINE, { &editPage, &bypass, &fader, &logPage });
    }
    void TearDown() override
    {
        // The editors are children of editPage and work with the device, so they go before the
        // base tears its part down.
        editors->DeleteAll();
        DeviceWidgetTest::TearDown();
    }
    void SetVersion(int32_t version) { device->values[{ 6, 127, 64 }] = version; }
    std::string EditorText(int32_t engine)
    {
        // A null editor also reads as "(an editor)" here, since the cast then yields null too.
        // Where that matters, a test has to check the pointer itself.
        auto* none = dynamic_cast<AlgoNoneBall*>(editors->GetEditor(engine));
        return none ? none->GetText() : std::string("(an editor)");
    }

    UiBall enginePage;
    UiBall editPage;
    ButtonBall bypass;
    ButtonBall fader;
    FlipPageBall logPage;
    // Declared last, so it is destroyed first, while the pages and buttons it was given still
    // exist.
    std::unique_ptr<FrameEngineEditors> editors;   // made once the device exists
};

TEST_F(FrameEngineEditorsTest, BuildsEachNumbersEditorWithItsBypassAndLogTab)
{
    // The order of the cases matters: 46 shows the log tab, and 48 after it must hide the tab
    // again. Numbers outside the table, 50 and -2, end as an unused engine and do not fail.
    const struct {
        const char* name;
        int16_t number;
        // Of these cases just Beryl's outcome turns on the version: 801 gets its editor, 800 is
        // turned away.
        int32_t version;
        const char* text;
        bool bypassShown, logTab, reset;
    } cases[] = {
        { "none", 0, 900, "Unused engine", false, false, false },
        { "empty by design, Bypass kept", 11, 900, "Unused engine", true, false, false },
        { "empty by design, Bypass hidden", 45, 900, "Unused engine", false, false, false },
        { "loudness log tab", 46, 900, "(an editor)", false, true, false },
        { "tab hidden again", 48, 900, "(an editor)", false, false, false },
        { "an algorithm with its editor", 43, 900, "(an editor)", false, false, false },
        { "Beryl on a new frame", 42, 801, "(an editor)", true, false, false },
        { "Beryl on an old frame", 42, 800, "Unused engine", true, false, true },
        { "past the table", 50, 900, "Unused engine", false, false, false },
        { "negative", -2, 900, "Unused engine", false, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetVersion(c.version);
        // Changes and dialog are left over from the case before; without clearing them a reset
        // would seem to happen again.
        device->changes.clear();
        device->CloseDialog();
        // Engine 0 is passed as the selected one, so the faders stay out of this test.
        AlgoBall* editor = editors->CreateAlgoBall(ENGINE, c.number, 0);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editors->GetEditor(ENGINE), editor);
        EXPECT_EQ(editor->GetParent(), &editPage);
        EXPECT_EQ(editor->m_EngineIndex, ENGINE);
        EXPECT_EQ(editor->m_PresetType, ENGINE_TYPE);
        EXPECT_EQ(editor->m_BypassButton, &bypass);
        EXPECT_EQ(editor->m_FaderButton, &fader);
        EXPECT_EQ(EditorText(ENGINE), c.text);
        // Comparing both ways checks that the class appears for its own number and for no other
        // case.
        EXPECT_EQ(dynamic_cast<AlgoZirconBall*>(editor) != nullptr, c.number == 43);
        EXPECT_EQ(dynamic_cast<AlgoZoisiteBall*>(editor) != nullptr, c.number == 46);
        EXPECT_EQ(dynamic_cast<AlgoGarnetBall*>(editor) != nullptr, c.number == 48);
        EXPECT_EQ(dynamic_cast<AlgoBerylBall*>(editor) != nullptr, c.number == 42 && !c.reset);
        EXPECT_EQ(bypass.IsVisible(), c.bypassShown);
        EXPECT_EQ(logPage.Tab().IsVisible(), c.logTab);
        if (c.reset) {
            ASSERT_EQ(device->changes.size(), 1u);
            // On the old frame the creation sets parameter 32 to 0, so the device no longer asks
            // for the algorithm that could not be loaded, and a warning tells the user.
            EXPECT_EQ(device->changes[0], std::make_pair(int32_t{ 32 }, int32_t{ 0 }));
            EXPECT_EQ((device->values[{ ENGINE_TYPE, 0, 32 }]), 0);
            EXPECT_EQ(device->GetDialogMode(), DeviceBaseBall::DIALOG_ERROR);
            EXPECT_EQ(device->GetDialogText(), "Beryl could not be loaded.\nPlease update the Kite software.");
            EXPECT_EQ(device->GetDialog().Symbol(), DialogBall::SYMBOL_WARNING);
        } else {
            EXPECT_TRUE(device->changes.empty());
            EXPECT_EQ(device->GetDialogMode(), DeviceBaseBall::DIALOG_NONE);
        }
    }
}

TEST_F(FrameEngineEditorsTest, ReplacingAnEditorDeactivatesTheOldAndActivatesTheNewWhenShown)
{
    // An editor is activated when its whole chain of parents is visible, so both pages are shown
    // first.
    editPage.SetVisible(true);
    enginePage.SetVisible(true);
    editors->CreateAlgoBall(ENGINE, 3, 0);
    ASSERT_EQ(device->shownCalls, std::vector<bool>{ true });

    editors->CreateAlgoBall(ENGINE, 4, 0);
    // The false between the two trues is the old editor's, and it comes before the new one is
    // activated. The child count then shows that the old editor has left the page.
    EXPECT_EQ(device->shownCalls, (std::vector<bool>{ true, false, true }));
    EXPECT_EQ(editPage.GetChildCount(), 1u);

    enginePage.SetVisible(false);   // a hidden ancestor: the new editor is not activated
    editors->CreateAlgoBall(ENGINE, 5, 0);
    // The list grows by a single false: the old editor is deactivated and no true follows it.
    EXPECT_EQ(device->shownCalls, (std::vector<bool>{ true, false, true, false }));
    EXPECT_EQ(EditorText(ENGINE), "(an editor)");   // Kernite has its own editor
}

TEST_F(FrameEngineEditorsTest, OnlyTheSelectedEnginesEditorMovesTheFaders)
{
    const struct { const char* name; int32_t selected; bool faders; } cases[] = {
        { "selected", ENGINE, true },
        { "another engine selected", 0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use the same device, whose counters keep running, so the differences are
        // compared and not the totals.
        const int flushes = device->flushes;
        const int redraws = device->selectorRedraws;
        editors->CreateAlgoBall(ENGINE, 9, c.selected);
        EXPECT_EQ(device->flushes > flushes, c.faders);
        EXPECT_EQ(device->selectorRedraws - redraws, c.faders ? 1 : 0);
    }
}

TEST_F(FrameEngineEditorsTest, EnginesPastTheCountOrWithoutAPageGetNoEditor)
{
    // With two engines the valid indices are 0 and 1, so 2 is the first one refused. The engine is
    // also passed as the selected one, yet the faders are not redrawn.
    EXPECT_EQ(editors->CreateAlgoBall(2, 3, 2), nullptr);   // two engines
    EXPECT_EQ(editors->CreateAlgoBall(-1, 3, -1), nullptr);
    EXPECT_EQ(device->selectorRedraws, 0);

    SysLogCapture log;
    // Engine 0 is within the count, so this goes further than the calls above: it logs an error
    // and still updates the faders.
    EXPECT_EQ(editors->CreateAlgoBall(0, 3, 0), nullptr);   // engine 0 has no page
    EXPECT_EQ(editors->GetEditor(0), nullptr);
    EXPECT_EQ(device->selectorRedraws, 1);                  // the faders still follow
    EXPECT_EQ(log.Count("ERROR: FrameEngineEditors::CreateAlgoBall(): engine 0 has no edit page"), 1u);
}

TEST_F(FrameEngineEditorsTest, DeleteAllLeavesNoEditor)
{
    editors->CreateAlgoBall(ENGINE, 3, 0);
    // TearDown calls DeleteAll once more, so it must also work when no editor is left.
    editors->DeleteAll();
    EXPECT_EQ(editors->GetEditor(ENGINE), nullptr);
    EXPECT_EQ(editPage.GetChildCount(), 0u);
}

}  // namespace

}  // namespace FrameEngineEditorsTestLocal

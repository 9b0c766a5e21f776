// The MIDI sub-pages and the GPI page on a frame's ball without a link: what each edition shows,
// and what the GPI buttons write into the task's mirror.
#include "mainframe/SystemPageGPIPage.h"
#include "mainframe/SystemPageMIDIPage.h"

#include "device/DeviceType.h"
#include "device/pages/PageBuilder.h"
#include "device/family/FamilyRecord.h"
#include "device/params/Param.h"
#include "device/widgets/ParamField.h"
#include "hosts/headless/UiHostHeadless.h"
#include "mainframe/CondorBall.h"
#include "mainframe/SyncTask.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/mainframe/SystemPageFrameFixture.h"
#include "ui/Blend.h"
#include "ui/ImageView.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "ui/widgets/ButtonBall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace SystemPageMIDIGPIPageTestLocal {

namespace {

using GPIPage = SystemPage::MainPage::GPIPage;
using MIDIPage = SystemPage::MainPage::MIDIPage;

class MidiGpiPageTest : public SystemPageFrameTest {
protected:
    SystemPage::MainPage& Make(int32_t type) { return SystemPageFrameTest::Make(type).Main(); }
    // The names of the fields below `within`, depth first.
    static void FieldNames(UiBall* within, std::vector<std::string>& names)
    {
        for (size_t n = 0; n < within->GetChildCount(); ++n) {
            UiBall* child = within->GetChild(n);
            if (auto* field = dynamic_cast<ParamField*>(child); field && field->GetParam())
                names.push_back(field->GetParam()->GetDef()->name);
            FieldNames(child, names);
        }
    }
    static bool Has(const std::vector<std::string>& names, const char* name)
    {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    // The caption of every dump button, line by line.
    static std::vector<std::string> DumpCaptions(UiBall* within)
    {
        std::vector<std::string> captions;
        for (int32_t id = MIDIPage::MIDI3Page::ID_SCENE; id <= MIDIPage::MIDI3Page::ID_ENGINE_1 + 4; ++id)
            if (auto* button = dynamic_cast<ButtonBall*>(FindPlace(within, id)))
                captions.push_back(button->Text(0) + "/" + button->Text(1));
        return captions;
    }
};

TEST_F(MidiGpiPageTest, MidiChannelsAndDumpButtonsFollowTheEngines)
{
    const struct {
        const char* name;
        int32_t type;
        bool e3, e4;
        std::vector<std::string> dumps;
    } cases[] = {
        {"Condor", DEVICE_CONDOR_GEN2, true, true,
         {"Dump/Scene", "Dump/Routing", "Dump/E1-4", "Dump/E1", "Dump/E2", "Dump/E3", "Dump/E4"}},
        {"Merlin GEN2", DEVICE_MERLIN_GEN2, true, false,
         {"Dump/Scene", "Dump/Routing", "Dump/E1-3", "Dump/E1", "Dump/E2", "Dump/E3"}},
        {"Merlin", DEVICE_MERLIN, false, false, {"Dump/Scene", "Dump/Routing", "Dump/E1-E2", "Dump/E1", "Dump/E2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MIDIPage& midi = Make(c.type).Midi();
        std::vector<std::string> names;
        FieldNames(&midi.Page(0), names);
        for (const char* always : {"Scene MIDI ch.", "Routing MIDI ch.", "E1 MIDI ch.", "E2 MIDI ch.", "Scene Bank Mode",
                                   "Routing Bank Mode", "Engine Bank Mode", "SysEx Device ID", "MIDI Rate"})
            EXPECT_TRUE(Has(names, always)) << always;
        EXPECT_EQ(Has(names, "E3 MIDI ch."), c.e3);
        EXPECT_EQ(Has(names, "E4 MIDI ch."), c.e4);
        EXPECT_EQ(DumpCaptions(&midi.Page(2)), c.dumps);
    }
}

TEST_F(MidiGpiPageTest, MidiControlOffersEverySendAndReadFilter)
{
    std::vector<std::string> names;
    FieldNames(&Make(DEVICE_CONDOR).Midi().Page(1), names);
    EXPECT_EQ(names, (std::vector<std::string>{"Read Prg Change", "Send Prg Change", "Read Ctrl Change",
                                               "Send Ctrl Change", "Read SysEx Message", "Send SysEx Message"}));
}

TEST_F(MidiGpiPageTest, CalibrateShowsTheOverlayAndOkTakesItAway)
{
    GPIPage& gpi = Make(DEVICE_CONDOR).GpiEditor();
    EXPECT_FALSE(gpi.IsCalibrating());
    FindPlace(&gpi, GPIPage::ID_CALIBRATE)->SendNotify(NOTIFY_ACTIVATED, 0);
    ASSERT_TRUE(gpi.IsCalibrating());
    EXPECT_EQ(gpi.GetChild(gpi.GetChildCount() - 1), &gpi.Overlay());   // on top of the page
    EXPECT_EQ(gpi.Overlay().Width(), gpi.Width());
    FindPlace(&gpi.Overlay(), GPIPage::ID_OK)->SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_FALSE(gpi.IsCalibrating());
}

// "User Scene Bank" is 84 pixels wide in the regular 11 font and the 100-pixel field's text area 83:
// the name is drawn whole, in a smaller size, instead of cut at the area's right edge.
TEST_F(MidiGpiPageTest, AFieldNameWiderThanItsTextAreaIsDrawnWhole)
{
    GPIPage& gpi = Make(DEVICE_CONDOR).GpiEditor();
    ParamField* field = nullptr;
    std::vector<UiBall*> open = {&gpi};
    while (!open.empty() && !field) {
        UiBall* ball = open.back();
        open.pop_back();
        auto* f = dynamic_cast<ParamField*>(ball);
        if (f && f->GetParam() && std::string(f->GetParam()->GetDef()->name) == "User Scene Bank")
            field = f;
        for (size_t n = 0; n < ball->GetChildCount(); ++n)
            open.push_back(ball->GetChild(n));
    }
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(field->Width(), 100);
    ImageView canvas;
    canvas.Create(false, field->Width(), field->Height(), false);
    field->Draw(0, 0, canvas);
    ImageView one;
    one.Create(false, 1, 1, false);
    UiFillRect(0, 0, one, nullptr, theme.Color(COLOR_FACE_TEXT), 255);
    const auto isName = [&](int32_t x, int32_t y) { return std::equal(one.Row(0), one.Row(0) + 3, canvas.Row(y) + x * 3); };
    // The name's rows; the text area of a discrete field with its handle runs from x 4 to width - 13.
    const int32_t last = field->Width() - 14;
    int ink = 0, inkInLastColumn = 0;
    for (int32_t y = 6; y < 22; ++y)
        for (int32_t x = 4; x <= last; ++x)
            if (isName(x, y)) {
                ++ink;
                inkInLastColumn += x == last ? 1 : 0;
            }
    EXPECT_GT(ink, 0) << "the name is drawn";
    EXPECT_EQ(inkInLastColumn, 0) << "the name runs into the area's last column: it is cut there";
}

// The set buttons write the voltage read at the press, a negative reading as a negative value.
TEST_F(MidiGpiPageTest, SetThresholdWritesTheVoltageOfThePress)
{
    GPIPage& gpi = Make(DEVICE_CONDOR).GpiEditor();
    FindPlace(&gpi, GPIPage::ID_CALIBRATE)->SendNotify(NOTIFY_ACTIVATED, 0);
    const struct {
        const char* name;
        int32_t button, voltage, threshold;
    } cases[] = {
        {"low at 120", GPIPage::ID_SET_LO, 120, GPIPage::LO_THRESHOLD},
        {"high at 870", GPIPage::ID_SET_HI, 870, GPIPage::HI_THRESHOLD},
        {"low below zero", GPIPage::ID_SET_LO, 0xFFFB, GPIPage::LO_THRESHOLD},
    };
    SyncTask* task = ball->GetFrameTask();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Mutex::Key key(task->GetMutex());
            task->SetParamValue(6, GPIPage::GLOBAL_GROUP, GPIPage::CURRENT_VOLTAGE, c.voltage);
        }
        FindPlace(&gpi.Overlay(), c.button)->SendNotify(NOTIFY_ACTIVATED, 0);
        EXPECT_EQ(ball->GetParamValue(6, GPIPage::GLOBAL_GROUP, c.threshold), static_cast<int16_t>(c.voltage));
    }
}

}  // namespace

}  // namespace SystemPageMIDIGPIPageTestLocal

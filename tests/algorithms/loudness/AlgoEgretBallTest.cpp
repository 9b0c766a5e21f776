// The Egret engine editor on the Egret's device ball, fed with the unit's meter words: each
// descriptor in a word of its own, word 31 the state, word 37 the steady flag.
#include "algorithms/loudness/AlgoEgretBall.h"

#include "algorithms/loudness/ParamGroupEgret.h"
#include "device/AlgoNoneBall.h"
#include "device/loudness/GaugeMeterWords.h"
#include "device/params/Param.h"
#include "tests/device/DeviceTestKit.h"
#include "units/gannet_egret/EgretBall.h"
#include "units/gannet_egret/EgretFamily.h"

#include "device/loudness/GaugeUnits.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>
#include <utility>

// This file's own names, apart from those of the files compiled with it.
namespace AlgoEgretBallTestLocal {

namespace {

using namespace GaugeBase;
using E = ParamGroupEgret;
constexpr int MODULE = 2;   // the engine's loudness words, as the ball registers the editor
// The parameter in group 0 of the engine's type whose value names the running algorithm; Run()
// writes it and the ball reads it.
constexpr int32_t ALGORITHM_ID = 32;

// The ball with the values and meter words a unit would mirror.
class EgretUnit : public EgretBall {
public:
    EgretUnit() : EgretBall(0, "0042_Egret") {}
    // A parameter that no test has written reads as 0, so a test sets up just the values that
    // matter to it. The steady start state of the tests rests on this, for example ENABLE being
    // off.
    int32_t GetParamValue(uint8_t type, uint8_t g, int32_t id) override
    {
        const auto it = values.find({type, g, id});
        return it == values.end() ? 0 : it->second;
    }
    // Writes land in the same map that GetParamValue() reads, so an edit made through the editor
    // is seen by the next read.
    void ChangeParamValue(uint8_t type, uint8_t g, int32_t id, int32_t value) override { values[{type, g, id}] = value; }
    uint32_t GetMeterStamp(int module, int meter) override { return stamps[{module, meter}]; }
    int32_t GetMeterValue(int module, int meter) override { return meters[{module, meter}]; }

    // Writes the value without telling anybody. An editor that is already built learns of it
    // through Changed().
    void Set(int32_t id, int32_t value) { values[{E::TYPE, E::GROUP, id}] = value; }
    void Word(int word, int32_t raw)
    {
        // The stamp goes up even when the raw value is the same as before, so a repeated word
        // still counts as a new delivery.
        meters[{MODULE, word}] = raw;
        ++stamps[{MODULE, word}];
    }
    void Changed(int32_t id)
    {
        // The id must belong to the registered group, as the parameter is used without a null
        // check. Listeners receive the parameter and not its value, so call Set() first and
        // Changed() after it.
        Param* p = GetParamGroup(E::TYPE, E::GROUP)->GetParam(id);
        for (ParamLink* link : p->GetLinks())
            link->NotifyOwnerChanged(p);
    }

    std::map<std::tuple<uint8_t, uint8_t, int32_t>, int32_t> values;
    std::map<std::pair<int, int>, uint32_t> stamps;
    std::map<std::pair<int, int>, int32_t> meters;
};

// Holds a created, visible ball for each test. Run() or Build() then makes the ball choose its
// editor, and the tests feed that editor through the maps of the unit.
class EgretTest : public KitTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first because Create() hangs the ball under its root.
        KitTest::SetUp();
        unit = std::make_unique<EgretUnit>();
        ASSERT_TRUE(unit->Create(&root));
        unit->SetVisible(true);
    }
    void TearDown() override
    {
        // The ball is shut down and destroyed while the root it was created under still exists;
        // the base fixture goes last.
        unit->Shutdown();
        unit.reset();
        KitTest::TearDown();
    }
    // The engine runs algorithm `type`, as the unit reports it.
    AlgoBall* Run(int32_t type)
    {
        // Writing the type alone changes nothing on screen: DistributeChangedParams() makes the
        // ball look at the values again. The ball keeps the returned editor, so fetch it anew
        // after switching to another type.
        unit->values[{E::TYPE, 0, ALGORITHM_ID}] = type;
        unit->DistributeChangedParams();
        return unit->GetEditor();
    }
    // Gives null when the ball has built some other editor, which is why the tests assert on the
    // result before using it.
    AlgoEgretBall* Build() { return dynamic_cast<AlgoEgretBall*>(Run(EgretFamily::LOUDNESS_ALGORITHM)); }
    void Tab(AlgoEgretBall* editor, int32_t id)
    {
        // The editor tells its tabs apart by id, so a bare ball with the right id is enough as
        // sender. It lives just for this call.
        UiBall tab;
        tab.SetId(id);
        editor->Notify(NOTIFY_ACTIVATED, &tab, 0);
    }

    // Declared before the unit, so it is destroyed after it: members go in reverse order.
    devtest::FakeDeviceHost deviceHost;
    std::unique_ptr<EgretUnit> unit;
};

TEST_F(EgretTest, TheBallBuildsTheEditorForTypeTwoOnly)
{
    // Type 2 comes twice with type 1 between, so the ball has to leave the loudness editor and
    // build it again. One unit runs through all rows, which makes their order part of the test.
    const struct { const char* name; int32_t type; bool loudness; } cases[] = {
        {"loudness", 2, true}, {"another type", 1, false}, {"loudness again", 2, true}, {"none", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AlgoBall* editor = Run(c.type);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(dynamic_cast<AlgoEgretBall*>(editor) != nullptr, c.loudness);
        EXPECT_EQ(dynamic_cast<AlgoNoneBall*>(editor) != nullptr, !c.loudness);
        EXPECT_EQ(editor->GetParent(), &unit->GetEnginePage().GetEditPage());
        EXPECT_EQ(editor->m_PresetType, E::TYPE);
        EXPECT_EQ(unit->GetEnginePage().GetBypassButton().IsVisible(), c.loudness);
        EXPECT_EQ(Run(c.type), editor);   // the same type keeps it
    }
    EXPECT_NE(unit->GetParamGroup(E::TYPE, E::GROUP), nullptr);
    EXPECT_EQ(unit->GetParamGroup(E::TYPE, 3), nullptr);
}

TEST_F(EgretTest, OwnWordsFeedTheStatistics)
{
    // Unit and target are stored before Build(), so the editor finds them when it is built and no
    // Changed() is needed.
    unit->Set(E::LOUDNESS_UNIT, UNIT_LU);
    unit->Set(E::TARGET, 26);   // -23 LUFS
    AlgoEgretBall* editor = Build();
    ASSERT_NE(editor, nullptr);
    Tab(editor, AlgoEgretBall::TAB_STATS);
    auto& stats = editor->Stats();
    // Values are in tenths and the target of -23 is -230. Relative fields subtract it: -250 gives
    // -20 and -200 gives 30. Range and true peak pass unchanged. So does -1000, the mark for no
    // value, which must not become -770.
    const struct { const char* name; int word; int16_t raw; int field; int16_t shown; } cases[] = {
        // Fields: 0 program (32), 1 max (35), 2 range (33), 3 true peak (36), 4 sliding (34).
        {"program loudness less the target", 32, -230, 0, 0},
        {"range as sent", 33, 64, 2, 64},
        {"sliding less the target", 34, -250, 4, -20},
        {"maximum less the target", 35, -200, 1, 30},
        {"true-peak maximum as sent", 36, -15, 3, -15},
        {"no value stays no value", 35, -1000, 1, -1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unit->Word(c.word, c.raw);
        editor->Notify(NOTIFY_DEVICE_DATA, nullptr, 0);
        EXPECT_EQ(stats.Field(c.field).GetValue(), c.shown);
    }
    unit->Word(AlgoEgretBall::WORD_STATE, 2);
    editor->Notify(NOTIFY_DEVICE_DATA, nullptr, 0);
    EXPECT_EQ(stats.Field(0).GetState(), 2);
    EXPECT_EQ(stats.Field(2).GetState(), 2);
    EXPECT_EQ(stats.Field(2).Text(), "6.4");
    // PLR: words 36 less 32, in the state of word 31.
    unit->Word(32, -230);
    editor->Notify(NOTIFY_DEVICE_DATA, nullptr, 0);
    // Word 36 still holds -15 from the table, so the result is -15 - (-230) = 215 tenths. The raw
    // words are used, and the target plays no part.
    EXPECT_EQ(stats.PlrValue().Text(), "21.5");
    // The steady flag (word 37) makes the sliding field pulse.
    unit->Word(AlgoEgretBall::WORD_STEADY, 0);
    editor->Notify(NOTIFY_DEVICE_DATA, nullptr, 0);
    EXPECT_GT(stats.Field(4).GetPulseOpacity(), 0);
}

TEST_F(EgretTest, ElapsedTimeWhileTheClockIsLocked)
{
    AlgoEgretBall* editor = Build();
    ASSERT_NE(editor, nullptr);
    Tab(editor, AlgoEgretBall::TAB_STATS);
    // Both rows send the same 65 seconds, so the lock alone decides between dashes and 00:01:05.
    const struct { const char* name; int32_t locked; const char* text; } cases[] = {
        {"unlocked", 0, "--:--:--"}, {"locked at 48 kHz", 48000, "00:01:05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock is read from the global group and not from the engine's own; 0 there means
        // unlocked.
        unit->values[{E::GLOBAL_TYPE, E::GLOBAL_GROUP, E::LOCKED_CLOCK_ID}] = c.locked;
        unit->Word(WORD_TIME_HIGH, 0);
        unit->Word(WORD_TIME_LOW, -65);   // time words arrive negated
        editor->Notify(NOTIFY_DEVICE_DATA, nullptr, 0);
        EXPECT_EQ(editor->Stats().Time().Text(), c.text);
    }
}

TEST_F(EgretTest, SetGainNeedsEnable)
{
    AlgoEgretBall* editor = Build();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->Setup().SetGainButton().IsInactive());
    unit->Set(E::ENABLE, 1);
    // Set() has only stored the value; without this call the button would not hear of it.
    unit->Changed(E::ENABLE);
    EXPECT_FALSE(editor->Setup().SetGainButton().IsInactive());
}

TEST_F(EgretTest, TruePeakSwitchHidesThePrePostMetersOnly)
{
    AlgoEgretBall* editor = Build();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->PrePostSection().IsVisible());
    auto& main = editor->Main();
    // The click goes straight to the main page with its own button as sender, and must reach both
    // the device host and the sections beside the page.
    main.Notify(NOTIFY_ACTIVATED, &main.OnButton(), 0);
    EXPECT_FALSE(deviceHost.tpMeters);
    EXPECT_FALSE(editor->PrePostSection().IsVisible());
    EXPECT_FALSE(editor->TruePeakCaption().IsVisible());
    EXPECT_TRUE(editor->LimiterSection().IsVisible());
    // Hiding a section keeps its strips, so all four are still counted here.
    EXPECT_EQ(editor->PrePostSection().StripCount(), 4u);
    EXPECT_EQ(editor->LimiterSection().StripCount(), 2u);
    // The captions name the limiter: the section draws no title of its own over "0 dB".
    EXPECT_FALSE(editor->LimiterSection().HasHeader());
}

TEST_F(EgretTest, FaderPageOneAndRadarLabels)
{
    unit->Set(E::LOUDNESS_UNIT, UNIT_LKFS);
    unit->Set(E::TARGET, 26);
    unit->Set(E::MOMENTARY_RANGE, 1);
    AlgoEgretBall* editor = Build();
    ASSERT_NE(editor, nullptr);
    ParamAddress a;
    // Page 0 gives no parameter for the first fader; the editor's own table starts with page 1.
    EXPECT_FALSE(editor->GetFaderParam(0, a));
    editor->m_FaderPage = 1;
    const int32_t ids[] = {E::LOUDNESS_UNIT,     E::TARGET,         E::LOW_LEVEL_BELOW,
                           E::RADAR_RESOLUTION, E::PEAK_INDICATOR, E::ALERT_INDICATOR};
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE(f);
        ASSERT_TRUE(editor->GetFaderParam(f, a));
        EXPECT_EQ(a, (ParamAddress{E::TYPE, E::GROUP, ids[f]}));
    }
    // The top label lies 18 above the target: -23 + 18 = -5. The next is 6 lower, -11. In LU the
    // target drops out and the same mark reads +18.
    EXPECT_EQ(editor->Radar().View().ScaleLabel(0).Text(), "-5");
    EXPECT_EQ(editor->Radar().View().ScaleLabel(1).Text(), "-11");
    unit->Set(E::LOUDNESS_UNIT, UNIT_LU);
    unit->Changed(E::LOUDNESS_UNIT);
    EXPECT_EQ(editor->Radar().View().ScaleLabel(0).Text(), "+18");
}

}  // namespace

}  // namespace AlgoEgretBallTestLocal

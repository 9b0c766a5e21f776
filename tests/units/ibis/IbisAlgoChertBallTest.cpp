// The Ibis engine's Chert editor over the engine's own ids: identity, name range and meters per
// engine, the fader pages with their default fallbacks and the Assignment fader check, the Rev
// page's Assignment field, and on the Grid page the pairs it sends, "Link", "Reset", the joystick
// assignment and the labels. The device answers groups 8 and 9 with the engine's group and keeps
// one store for both, as the Ibis ball and its task do.
#include "algorithms/reverb/ChertViewBall.h"
#include "device/params/Param.h"
#include "device/widgets/ParamField.h"
#include "tests/algorithms/AlgoFaderHarness.h"
#include "units/ibis/IbisAlgoChertBall.h"
#include "units/ibis/IbisParamGroupEng.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace IbisAlgoChertBallTestLocal {

namespace {

using V = ChertViewBall;
using Sent = std::vector<std::pair<int32_t, int32_t>>;

// The editor addresses its parameters in this group, while the values lie under STORE_GROUP. A
// test that seeds the task directly has to use STORE_GROUP.
constexpr uint8_t EDITOR_GROUP = 8;
constexpr uint8_t STORE_GROUP = IbisParamGroupEng::GROUP;

// Sends the editor's group to the engine's store on every read and write and passes other groups
// through unchanged. It also logs each change made through it.
class IbisEngineDevice : public algotest::EngineDevice {
public:
    using EngineDevice::EngineDevice;
    ParamGroupBase* GetParamGroup(uint8_t type, uint8_t g) override
    {
        return EngineDevice::GetParamGroup(type, g == EDITOR_GROUP ? STORE_GROUP : g);
    }
    int32_t GetParamValue(uint8_t type, uint8_t g, int32_t id) override
    {
        return EngineDevice::GetParamValue(type, g == EDITOR_GROUP ? STORE_GROUP : g, id);
    }
    void ChangeParamValue(uint8_t type, uint8_t g, int32_t id, int32_t value) override
    {
        // Logged before the group is exchanged, so the log holds the address the caller used.
        // SentSince() relies on this when it checks for EDITOR_GROUP.
        changes.push_back({type, g, id, value});
        EngineDevice::ChangeParamValue(type, g == EDITOR_GROUP ? STORE_GROUP : g, id, value);
    }
    // The Ibis ball leaves the editor's name and meter ids as the editor set them.
    void RegisterAlgoBall(AlgoBall*) override {}

    struct Change {
        uint8_t type, group;
        int32_t id, value;
    };
    std::vector<Change> changes;
};

// Runs the editor for one of three engines and speaks of parameters by their id relative to the
// engine's base, so an expected list reads the same for each engine.
class IbisChertTest : public algotest::AlgoFaderHarness {
protected:
    // Bases lie 114 apart: engines 0, 1 and 2 start at 261, 375 and 489 and have the types 3, 4
    // and 5. Both members are set before Start() because the parameter group is built with the
    // type and the helpers count from the base.
    void StartEngine(int engine)
    {
        // 603 is 261 + 3 * 114, where a fourth engine's block would begin.
        mirrorIds = 603;
        base = 261 + 114 * engine;
        type = static_cast<uint8_t>(3 + engine);
        Start(std::make_unique<IbisParamGroupEng>(type), std::make_unique<IbisAlgoChertBall>(engine));
        // The harness keeps the editor; this is only a typed pointer to it, and it has to be
        // fetched again after each start.
        chert = dynamic_cast<IbisAlgoChertBall*>(editor.get());
        ASSERT_NE(chert, nullptr);
    }
    std::unique_ptr<algotest::EngineDevice> MakeDevice(std::unique_ptr<ParamGroupBase> group) override
    {
        auto made = std::make_unique<IbisEngineDevice>(std::move(group), 19, "0001_Ibis_1");
        // The pointer is taken before ownership passes to the caller. It gives the tests the
        // change log and does not keep the device alive.
        ibis = made.get();
        return made;
    }
    // Changes a value through the device and distributes it at once, so the editor has seen it on
    // return. The change enters the log too: a test takes its `from` mark after Set() if it wants
    // only what the editor sends.
    void Set(int32_t relative, int32_t value)
    {
        device->ChangeParamValue(type, EDITOR_GROUP, base + relative, value);
        device->DistributeChangedParams();
    }
    int32_t Get(int32_t relative) { return device->GetParamValue(type, EDITOR_GROUP, base + relative); }
    // The (relative id, value) pairs changed since `from`, each in the editor's type and group.
    Sent SentSince(size_t from)
    {
        // With engine 1, a change of id 421 comes out as 46, since 421 - 375 = 46. The order of
        // sending is kept, so the comparisons check it as well.
        Sent out;
        for (size_t i = from; i < ibis->changes.size(); ++i) {
            const auto& c = ibis->changes[i];
            EXPECT_EQ(c.type, type);
            EXPECT_EQ(c.group, EDITOR_GROUP);
            out.emplace_back(c.id - base, c.value);
        }
        return out;
    }
    // Looks through the children of the Grid page's bottom panel and passes over those that are
    // not parameter fields or have no parameter. A miss is recorded as a failure and returns null,
    // which the caller has to check.
    ParamField* BottomField(int32_t relative)
    {
        PanelBall& bottom = chert->Grid().Bottom();
        for (size_t i = 0; i < bottom.GetChildCount(); ++i) {
            auto* field = dynamic_cast<ParamField*>(bottom.GetChild(i));
            if (field && field->GetParam() && field->GetParam()->GetId() == base + relative)
                return field;
        }
        ADD_FAILURE() << "no field of " << relative;
        return nullptr;
    }
    // Sends the field the notification that selects its pair on the square. Relative ids 45 and
    // 48, for example, bring up the pairs 46/47 and 49/50.
    void Touch(int32_t relative)
    {
        ParamField* field = BottomField(relative);
        ASSERT_NE(field, nullptr);
        field->Notify(NOTIFY_PARAM_UNAVAILABLE, field, 0);
    }
    // The joystick's x and y parameters as relative ids, or -1 twice when nothing is assigned.
    // With engine 1, ids 421 and 422 give 46 and 47.
    std::tuple<int32_t, int32_t> Joystick()
    {
        const JoystickAssign a = task->GetJoystickAssignCopy();
        if (a.IsNone())
            return {-1, -1};
        EXPECT_EQ(a.type, type);
        EXPECT_EQ(a.group, EDITOR_GROUP);
        return {a.xId - base, a.yId - base};
    }

    IbisAlgoChertBall* chert = nullptr;
    IbisEngineDevice* ibis = nullptr;
    int32_t base = 261;
    uint8_t type = 3;
};

TEST_F(IbisChertTest, EachEngineHasItsOwnIdsNameAndMeters)
{
    for (int engine = 0; engine < 3; ++engine) {
        SCOPED_TRACE(testing::Message() << "engine " << engine);
        StartEngine(engine);
        EXPECT_EQ(chert->m_PresetType, 3 + engine);
        EXPECT_EQ(chert->m_ParamGroup, EDITOR_GROUP);
        EXPECT_EQ(chert->m_NameGroup, 9);
        EXPECT_EQ(chert->m_NameFirstId, base + 1);
        EXPECT_EQ(chert->GetNameLastParamId(), base + 8);
        EXPECT_EQ(chert->m_NameLength, 31);
        EXPECT_EQ(chert->m_LevelMeterModule, 2);
        // Each engine has 16 meter numbers: the inputs start at 1, 17 and 33, the outputs eight
        // further on at 9, 25 and 41.
        EXPECT_EQ(chert->m_InMeterBase, 16 * engine + 1);
        EXPECT_EQ(chert->m_OutMeterBase, 16 * engine + 9);
        // Every field of the five pages (Main 7, Grid 4, Setup 8, Rev 15, Trim 16) found its
        // parameter in this engine's block.
        std::vector<ParamField*> fields;
        algotest::CollectWidgets(chert, fields);
        // The sum 7 + 4 + 8 + 15 + 16. A field added to or taken from a page changes it.
        EXPECT_EQ(fields.size(), 50u);
        for (ParamField* field : fields) {
            ASSERT_NE(field->GetParam(), nullptr);
            EXPECT_GE(field->GetParam()->GetId(), base + IbisParamGroupEng::FIRST);
            EXPECT_LE(field->GetParam()->GetId(), base + IbisParamGroupEng::LAST);
        }
        // The next round starts another engine in the same fixture, so this one is stopped first.
        Stop();
    }
}

TEST_F(IbisChertTest, TabsShowTheirPagesAndASecondPressKeepsIt)
{
    StartEngine(0);
    EXPECT_TRUE(chert->Page(0)->IsEnabled());
    // The repeated 4 is the second press on a tab already open: its page has to stay enabled
    // instead of being switched off.
    for (int k : {4, 4, 1, 3}) {
        Press(chert->Page(k)->Tab());
        for (int i = 0; i < AlgoChertBall::PAGES; ++i)
            EXPECT_EQ(chert->Page(i)->IsEnabled(), i == k) << "after tab " << k << ", page " << i;
    }
}

TEST_F(IbisChertTest, FaderPagesAtTheEnginesIdsWithDefaultsWhereNone)
{
    StartEngine(1);
    // Engine 1 starts at 375, so the defaults are 419 for fader 0, 444 for fader 4 and 447 for
    // fader 5. A D in the table stands for the entry of its own column.
    device->defaultIds = {{0, 375 + 44}, {4, 375 + 69}, {5, 375 + 72}};
    constexpr int32_t D = -100;   // the device's default of that fader
    const struct { int32_t page; std::array<int32_t, 6> ids; } pages[] = {
        {0, {375 + 44, algotest::NO_FADER_PARAM, algotest::NO_FADER_PARAM, algotest::NO_FADER_PARAM, D, D}},
        {1, {409, 410, 411, 412, 415, 416}},
        {2, {420, 423, 426, 429, D, D}},
        {3, {452, 453, 454, 409, 410, D}},
        {4, {445, 429, 447, algotest::NO_FADER_PARAM, D, D}},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(testing::Message() << "fader page " << p.page);
        editor->SetFaderPage(p.page);
        for (int fader = 0; fader < 6; ++fader) {
            // D in column 4 becomes 444 and in column 5 becomes 447. A D in a column without a
            // default would make at() throw.
            const int32_t want = p.ids[static_cast<size_t>(fader)] == D ? device->defaultIds.at(fader)
                                                                        : p.ids[static_cast<size_t>(fader)];
            ParamAddress address;
            editor->GetFaderParam(fader, address);
            // An address of another type or group counts as no parameter, so a right id in the
            // wrong group does not pass.
            const int32_t got = address.type == type && address.group == EDITOR_GROUP ? address.id : algotest::NO_FADER_PARAM;
            EXPECT_EQ(got, want) << "fader " << fader;
        }
    }
}

// No of Channels, at 65, picks the Assignment parameter: 0 gives 66, 1 gives 67 and 2 gives 68.
// Words outside this range are held to it, so 9 acts as 2 and -2 as 0. An address of one of the
// three counts as validated even when its id stays as it was.
TEST_F(IbisChertTest, AssignmentFadersFollowNoOfChannelsHeldToItsRange)
{
    StartEngine(2);
    const struct { const char* name; int32_t channels, in, out; bool validated; uint8_t group; } cases[] = {
        {"5-16 keeps its own", 0, 66, 66, true, EDITOR_GROUP},
        {"22.2 moves 5-16's to its own", 1, 66, 67, true, EDITOR_GROUP},
        {"16-32", 2, 67, 68, true, EDITOR_GROUP},
        {"a word past the configurations: the last", 9, 66, 68, true, EDITOR_GROUP},
        {"a negative word: the first", -2, 68, 66, true, EDITOR_GROUP},
        {"Decay is left alone", 1, 45, 45, false, EDITOR_GROUP},
        {"No of Channels itself", 1, 65, 65, false, EDITOR_GROUP},
        {"another group", 1, 66, 66, false, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written straight into the store, hence STORE_GROUP, while the address below carries the
        // group the editor is asked about.
        task->Seed(type, STORE_GROUP, base + 65, c.channels);
        // Built anew for each case because the check rewrites the id in place.
        ParamAddress address{type, c.group, base + c.in};
        EXPECT_EQ(editor->ValidateFaderParam(address), c.validated);
        EXPECT_EQ(address.id, base + c.out);
    }
    // Id 441 is engine 1's 66, and type 4 is engine 1's type, while this editor runs engine 2 with
    // type 5.
    ParamAddress other{4, EDITOR_GROUP, 375 + 66};
    EXPECT_FALSE(editor->ValidateFaderParam(other)) << "another engine's Assignment";
}

TEST_F(IbisChertTest, TheRevPageShowsTheAssignmentInForce)
{
    StartEngine(0);
    chert->ShowPage(3);
    // Takes in all three configurations and comes back to 1, so a field that was hidden has to
    // show again.
    for (int32_t channels : {1, 2, 0, 1}) {
        SCOPED_TRACE(testing::Message() << "No of Channels " << channels);
        Set(IbisParamGroupEng::NO_OF_CHANNELS, channels);
        for (int k = 0; k < 3; ++k) {
            ParamField* field = chert->Reverb().Assignment(k);
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->GetParam()->GetId(), base + 66 + k);
            // The three fields keep their fixed ids 327, 328 and 329; only their visibility
            // follows the word, and exactly one shows at a time.
            EXPECT_EQ(field->IsVisible(), k == channels) << k;
        }
    }
}

// Starts on the Grid page of engine 1. The four pairs lie three ids apart, at 46/47, 49/50, 52/53
// and 55/56, and each value runs from -16 to 16.
class IbisChertGridTest : public IbisChertTest {
protected:
    void SetUp() override
    {
        IbisChertTest::SetUp();
        StartEngine(1);
        enginePage->SetActive(false);
        enginePage->SetActive(true);
        chert->ShowPage(1);
    }
    V& View() { return chert->Grid().View(); }
    // Acts as a press of the button, so each call switches the link over: the first turns it on,
    // the next one off.
    void Link() { chert->Grid().Notify(NOTIFY_ACTIVATED, &chert->Grid().Link(), 0); }
    void Reset() { chert->Grid().Notify(NOTIFY_ACTIVATED, &chert->Grid().Reset(), 0); }
};

TEST_F(IbisChertGridTest, PressesDragsResetAndNothingWithoutASelection)
{
    V& view = View();
    const int32_t l = view.Left(), t = V::TOP, e = V::EDGE;
    // The mark is an index into the change log; moving it forward before each action keeps earlier
    // changes out of the comparison.
    size_t from = ibis->changes.size();
    view.OnLButtonDown(0, l + 130, t + 130);
    view.OnLButtonUp(0, l + 130, t + 130);
    Reset();
    EXPECT_TRUE(SentSince(from).empty()) << "nothing selected: neither a press nor Reset sends";

    Touch(IbisParamGroupEng::DECAY);
    EXPECT_EQ(view.SelectedPair(), 0);
    from = ibis->changes.size();
    view.OnLButtonDown(0, l + 130, t + 130);
    EXPECT_EQ(SentSince(from), (Sent{{46, 0}, {47, 0}})) << "the centre";
    from = ibis->changes.size();
    view.OnMouseMove(0, l + e + 30, t - 30);
    // The move is looked for only after a tick, whereas the press above is in the log at once.
    view.Tick(1, 50);
    EXPECT_EQ(SentSince(from), (Sent{{46, 16}, {47, 16}})) << "past the top-right corner: held to it";
    from = ibis->changes.size();
    // The bottom-left pixel gives -16 for both values: x grows to the right and y grows upwards,
    // against the pixel rows.
    view.OnMouseMove(0, l, t + e - 1);
    // No tick comes between the move and this call, so the point would be lost if the end of the
    // capture did not send it.
    chert->Grid().ReleaseCapture();
    EXPECT_EQ(SentSince(from), (Sent{{46, -16}, {47, -16}})) << "the last point when the capture ends";

    Touch(IbisParamGroupEng::HI_CUT);
    from = ibis->changes.size();
    // Reset sends zeros for the selected pair only; Decay's pair, moved before, is not touched.
    Reset();
    EXPECT_EQ(SentSince(from), (Sent{{55, 0}, {56, 0}}));
    // One pixel left of the square, at a height that lies within it, so only the x position can
    // turn the press away.
    view.OnLButtonDown(0, l - 1, t + 10);
    EXPECT_FALSE(view.IsDragging()) << "a press beside the square";
}

TEST_F(IbisChertGridTest, LinkCopiesDecaysPointAndADragMovesAllFourPairs)
{
    // Two unlike values show that x goes to x and y to y when the point is copied. They are set
    // before the mark and so do not count as sent.
    Set(46, -5);
    Set(47, 7);
    EXPECT_FALSE(chert->Grid().Link().IsSelected());
    size_t from = ibis->changes.size();
    Link();
    EXPECT_TRUE(chert->Grid().Link().IsSelected());
    // Decay's own 46 and 47 are missing because they are the source and already hold the values.
    EXPECT_EQ(SentSince(from), (Sent{{49, -5}, {50, 7}, {52, -5}, {53, 7}, {55, -5}, {56, 7}}));

    // Linked, a drag moves every pair, selected or not.
    from = ibis->changes.size();
    // The top-right pixel. No field was touched in this test, so without the link this press would
    // send nothing.
    View().OnLButtonDown(0, View().Left() + V::EDGE - 1, V::TOP);
    EXPECT_EQ(SentSince(from), (Sent{{46, 16}, {47, 16}, {49, 16}, {50, 16}, {52, 16}, {53, 16}, {55, 16}, {56, 16}}));
    chert->Grid().ReleaseCapture();

    // Unlinking brings back the need for a selection: the same kind of press now sends nothing.
    Link();
    EXPECT_FALSE(chert->Grid().Link().IsSelected());
    from = ibis->changes.size();
    View().OnLButtonDown(0, View().Left() + 10, V::TOP + 10);
    chert->Grid().ReleaseCapture();
    EXPECT_TRUE(SentSince(from).empty()) << "unlinked and nothing selected";
}

TEST_F(IbisChertGridTest, TheJoystickTakesTheSelectedPairAndMovesTheSquare)
{
    EXPECT_EQ(Joystick(), (std::tuple<int32_t, int32_t>{-1, -1}));
    Touch(IbisParamGroupEng::DECAY);
    EXPECT_EQ(Joystick(), (std::tuple<int32_t, int32_t>{46, 47}));
    // A new touch replaces the earlier assignment, so Decay's pair no longer follows the joystick.
    Touch(48);
    EXPECT_EQ(Joystick(), (std::tuple<int32_t, int32_t>{49, 50})) << "the pair of the field just pressed";

    // 16-32 in Layer 2 Col.: two columns; a joystick moves the square and every label 60 pixels.
    Set(68, 13);
    Set(IbisParamGroupEng::NO_OF_CHANNELS, 2);
    // The first pass checks the square without a joystick. The second enables one, grabs and
    // ticks, and only then expects the new left edge, so the order of the two values matters.
    for (int32_t left : {V::LEFT, V::JOYSTICK_LEFT}) {
        if (left == V::JOYSTICK_LEFT) {
            EnableJoystick();
            Grab(0);
            View().Tick(1, 100);
        }
        SCOPED_TRACE(testing::Message() << "left " << left);
        EXPECT_EQ(View().Left(), left);
        for (int k = 0; k < V::LABELS; ++k) {
            // The labels have to follow the square's current left edge, so the expected corner is
            // worked out anew for each pass.
            const V::Corner at = V::LabelPlace(V::COLUMNS, k, left, V::TOP);
            EXPECT_EQ(View().Label(k).GetRect().left, at.x) << "label " << k + 1;
            EXPECT_EQ(View().Label(k).GetRect().top, at.y) << "label " << k + 1;
        }
    }
    // The third label's place is written out by hand here, because the loop takes its expectation
    // from LabelPlace() and would not notice a mistake in it.
    EXPECT_EQ(View().Label(2).GetRect().left, V::JOYSTICK_LEFT - 12);
    EXPECT_EQ(View().Label(2).GetRect().top, V::TOP + V::EDGE / 3 - 2);
    EXPECT_FALSE(View().GrabSwitch().IsVisible()) << "the Ibis square has no grab switch";

    // Leaving the Grid page gives the assignment up, even though the joystick was grabbed before.
    chert->ShowPage(0);
    EXPECT_EQ(Joystick(), (std::tuple<int32_t, int32_t>{-1, -1}));
}

}  // namespace

}  // namespace IbisAlgoChertBallTestLocal

/*
 * Exercises how links tie widgets to params, using widgets that write every redraw and change
 * notification into a shared log. Each test builds a small group, binds links to its params, acts
 * on a param, link or group, then compares the log or the param's link list. The log is global and
 * keeps growing within a test, so a test clears it whenever earlier steps would blur the next
 * expectation.
 */
#include "device/params/Param.h"

#include "device/params/ParamGroupBase.h"
#include "device/params/ParamLink.h"
#include "ui/UiBall.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace ParamTestLocal {

namespace {

// What happened to the link owners, in order: "redraw A", "notify B".
std::vector<std::string> g_events;
// Filled in step with the "notify" entries, one param address each, but not cleared between the
// phases of a test.
std::vector<const Param*> g_notified;

// A widget that records what its links do to it.
class RecordingBall : public UiBall {
public:
    explicit RecordingBall(const char* name) : m_name(name) {}
    void Invalidate(const UiRect*, bool, bool) override { g_events.push_back(std::string("redraw ") + m_name); }
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override
    {
        // Other codes, or a sender other than the widget itself, are accepted with true but leave
        // no trace. The param's address travels in the integer argument.
        if (code == NOTIFY_PARAM_CHANGED && sender == this) {
            g_events.push_back(std::string("notify ") + m_name);
            g_notified.push_back(reinterpret_cast<const Param*>(argument));
        }
        return true;
    }

private:
    // Only the pointer is kept, so the name must outlive the widget; the string literals used here
    // do.
    const char* m_name;
};

class ParamLinks : public ::testing::Test {
protected:
    // The logs are globals that outlive a test. The constructor body runs after the three widgets
    // are built, so each test starts with empty logs.
    ParamLinks()
    {
        g_events.clear();
        g_notified.clear();
    }
    RecordingBall ballA{ "A" };
    RecordingBall ballB{ "B" };
    RecordingBall ballC{ "C" };
};

// Ids run 0, 1, 2 in row order because the group uses the id as an index; the row with id -1 ends
// the table.
const ParamDef ROWS[] = {
    { 0, "Frequency", "Freq", "Hz", nullptr, nullptr, 0 },
    { 1, "Mode", nullptr, nullptr, nullptr, nullptr, 1 },
    { 2, nullptr, nullptr, nullptr, nullptr, nullptr, 0 },
    { -1, nullptr, nullptr, nullptr, nullptr, nullptr, 0 },
};

// A family's group: one Param per row, ranges 0..100.
class TestGroup : public ParamGroupBase {
public:
    TestGroup() : ParamGroupBase(3, 1)
    {
        for (const ParamDef* row = ROWS; row->id >= 0; ++row)
            m_params.push_back(std::make_unique<Param>(this, row));
    }
    Param* GetParam(int32_t id) override
    {
        // Ids 0 to 2 find their param; an id outside the vector, such as 7, gives null.
        return id >= 0 && id < static_cast<int32_t>(m_params.size()) ? m_params[id].get() : nullptr;
    }
    int32_t GetParamMin(DeviceBaseBall*, int32_t) override { return 0; }
    int32_t GetParamMax(DeviceBaseBall*, int32_t) override { return 100; }

private:
    // The group owns its params, so they are destroyed together with it.
    std::vector<std::unique_ptr<Param>> m_params;
};

TEST_F(ParamLinks, GroupBaseDefaults)
{
    TestGroup group;
    EXPECT_EQ(group.GetPresetType(), 3);
    EXPECT_EQ(group.GetGroup(), 1);
    EXPECT_EQ(group.GetParam(7), nullptr);
    Param* freq = group.GetParam(0);
    Param* mode = group.GetParam(1);
    Param* unnamed = group.GetParam(2);
    EXPECT_STREQ(group.GetParamName(nullptr, freq), "Frequency");
    EXPECT_STREQ(group.GetParamShortName(nullptr, freq), "Freq");
    EXPECT_STREQ(group.GetParamShortName(nullptr, mode), "Mode");   // no short name: the name
    // A row without a name reads as an empty string, not as a null pointer; EXPECT_STREQ tells the
    // two apart.
    EXPECT_STREQ(group.GetParamName(nullptr, unnamed), "");
    EXPECT_STREQ(group.GetParamShortName(nullptr, unnamed), "");
    // The text joins number, space and the row's unit: 440 with "Hz" gives "440 Hz". A null param
    // gives an empty text.
    EXPECT_EQ(group.GetValueText(nullptr, freq, 440), "440 Hz");
    EXPECT_EQ(group.GetValueTextAlt(nullptr, freq, 440), "440 Hz");
    EXPECT_EQ(group.GetValueText(nullptr, nullptr, 440), "");
    // The group overrides none of these, so the base answers: -1 as the count, and value and index
    // map one to one.
    EXPECT_EQ(group.GetValueCount(0), -1);
    EXPECT_EQ(group.ValueToIndex(0, 17), 17);
    EXPECT_EQ(group.IndexToValue(0, 17), 17);
    uint8_t g = 0;
    int32_t id = 0;
    EXPECT_FALSE(group.GetRangeDependency(0, 0, g, id));
}

TEST_F(ParamLinks, BindingOrderIsNotificationOrder)
{
    TestGroup group;
    Param* p = group.GetParam(0);
    ParamLink a, b, c;
    a.SetOwner(&ballA);
    b.SetOwner(&ballB);
    b.SetNotify(false);   // notified, not redrawn
    c.SetOwner(&ballC);
    a.Bind(p);
    b.Bind(p);
    c.Bind(p);
    // Binding redraws the owner at once. B has its notify flag off, so three binds log only two
    // entries.
    EXPECT_EQ(g_events, (std::vector<std::string>{ "redraw A", "redraw C" }));
    g_events.clear();

    // The list goes from A, B, C to B, C, A without a second entry for A.
    a.Bind(p);   // re-binding moves A to the end
    ASSERT_EQ(p->GetLinks().size(), 3u);
    EXPECT_EQ(p->GetLinks()[2], &a);
    g_events.clear();

    p->NotifyLinks();
    // Links are served one after another, notification before redraw. B contributes only its
    // notification, which makes five entries from three links.
    EXPECT_EQ(g_events, (std::vector<std::string>{ "notify B", "notify C", "redraw C", "notify A", "redraw A" }));
    // Nothing has cleared this list since the test began, so exactly three entries also show that
    // binding itself notified nobody.
    EXPECT_EQ(g_notified, (std::vector<const Param*>{ p, p, p }));

    g_events.clear();
    // A selection change redraws B too, although its notify flag is off.
    p->SetSelected(true);
    EXPECT_TRUE(p->IsSelected());
    EXPECT_EQ(g_events.size(), 3u);   // every linked owner is redrawn

    g_events.clear();
    b.SetHighlight(2);                 // notify off: no redraw
    a.SetHighlight(1);
    EXPECT_EQ(a.GetHighlight(), 1);
    EXPECT_EQ(g_events, (std::vector<std::string>{ "redraw A" }));
}

TEST_F(ParamLinks, RebindingMovesTheLinkBetweenParams)
{
    TestGroup group;
    Param* p0 = group.GetParam(0);
    Param* p1 = group.GetParam(1);
    ParamLink a;
    a.SetOwner(&ballA);
    a.Bind(p0);
    // No Unbind is needed first: binding to another param takes the link off the old one.
    a.Bind(p1);
    EXPECT_TRUE(p0->GetLinks().empty());
    ASSERT_EQ(p1->GetLinks().size(), 1u);
    // Binding to null has the same result as Unbind: the param's list is empty and the link has no
    // param.
    a.Bind(nullptr);
    EXPECT_TRUE(p1->GetLinks().empty());
    EXPECT_EQ(a.GetParam(), nullptr);

    a.Bind(p1);
    a.Unbind();
    EXPECT_TRUE(p1->GetLinks().empty());
    EXPECT_EQ(a.GetParam(), nullptr);
}

TEST_F(ParamLinks, DestroyingTheGroupUnbindsItsWidgets)
{
    // The links are declared outside the block so that they outlive the group and can be inspected
    // after its params are gone.
    ParamLink a, b;
    a.SetOwner(&ballA);
    b.SetOwner(&ballB);
    {
        TestGroup group;
        a.Bind(group.GetParam(0));
        b.Bind(group.GetParam(1));
        // Drops the redraws caused by binding, so the list below holds only what the group's
        // destruction did.
        g_events.clear();
    }
    EXPECT_EQ(a.GetParam(), nullptr);
    EXPECT_EQ(b.GetParam(), nullptr);
    EXPECT_EQ(g_events, (std::vector<std::string>{ "redraw A", "redraw B" }));
    // The widgets can still go away or re-bind safely.
    a.Unbind();
    TestGroup another;
    b.Bind(another.GetParam(2));
    EXPECT_EQ(another.GetParam(2)->GetLinks().size(), 1u);
}

TEST_F(ParamLinks, ALinkThatGoesAwayLeavesItsParam)
{
    TestGroup group;
    Param* p = group.GetParam(0);
    {
        ParamLink temporary;
        // This link has no owner, so binding it logs nothing and the log can be expected empty at
        // the end.
        temporary.Bind(p);
        EXPECT_EQ(p->GetLinks().size(), 1u);
    }
    EXPECT_TRUE(p->GetLinks().empty());
    p->NotifyLinks();   // nothing dangling to call
    EXPECT_TRUE(g_events.empty());
}

TEST_F(ParamLinks, RemoveLinkRemovesEveryOccurrence)
{
    TestGroup group;
    Param* p = group.GetParam(0);
    ParamLink a, b;
    a.Bind(p);
    b.Bind(p);
    // Here the param is asked to drop the link, rather than the link to unbind; b moves up from
    // index 1 to 0.
    p->RemoveLink(&a);
    ASSERT_EQ(p->GetLinks().size(), 1u);
    EXPECT_EQ(p->GetLinks()[0], &b);
}

TEST(Param, CountsValueLabels)
{
    const ParamValueLabel none[] = { { 0, nullptr } };
    // Counting stops at the first null text, so the label after it is not reached and the result
    // is 2.
    const ParamValueLabel two[] = { { 1, "a" }, { 2, "b" }, { 3, nullptr }, { 4, "d" } };
    EXPECT_EQ(Param::CountValueLabels(nullptr), 0);
    EXPECT_EQ(Param::CountValueLabels(none), 0);
    EXPECT_EQ(Param::CountValueLabels(two), 2);
}

}  // namespace

}  // namespace ParamTestLocal

// The fader row of the five network units' balls, as the program makes them: six fader fields along
// the bottom that show the shown editor's fader set, a press on a field that selects its fader, a
// pressed parameter field that goes on the sixth fader, and the fader-group selector that steps the
// editor's fader pages.
#include "comm/sync/FaderAssignment.h"
#include "device/AlgoBall.h"
#include "device/avocet/AvocetParamGroupEngGeneral.h"
#include "device/avocet/AvocetSyncTask.h"
#include "device/avocet/AvocetUnitBall.h"
#include "device/avocet/AvocetUnitEnginePage.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/FaderField.h"
#include "device/widgets/ParamField.h"
#include "platform/posix/Mutex.h"
#include "tests/device/DeviceTestKit.h"
#include "tests/device/avocet/UnitBallFixture.h"
#include "tests/device/loudness/GaugeRenderCheck.h"
#include "tests/ui/widgets/KitFixture.h"
#include "units/heron/HeronBall.h"
#include "units/heron/HeronEnginePage.h"
#include "units/ibis/IbisBall.h"
#include "units/ibis/IbisEnginePage.h"
#include "units/kestrel/KestrelBall.h"
#include "units/osprey/OspreyBall.h"
#include "units/osprey/OspreyEnginePage.h"
#include "units/plover/PloverBall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace AvocetUnitBallTestLocal {

namespace {

constexpr int32_t WIDTH = 660, HEIGHT = 730;

// One family: its ball made and shown on an engine page with the editor the unit reports there.
struct Family {
    const char* name;
    std::function<std::unique_ptr<AvocetUnitBall>(UiBall&)> make;
    std::function<void(AvocetUnitBall&, int32_t)> show;
    const char* render;
    int32_t fieldsPage;   // the page whose parameter fields are pressed; 0: the engine page
};

template <class Ball>
Family Of(const char* name, const char* slot, int32_t engine, int32_t algorithm, int32_t page, const char* render,
          int32_t fieldsPage = 0)
{
    return Family{
        name,
        [=](UiBall& root) -> std::unique_ptr<AvocetUnitBall> {
            auto ball = std::make_unique<Ball>(0, slot);
            EXPECT_TRUE(ball->Create(&root));
            ball->SetVisible(true);
            ball->SetEngineAlgorithm(engine, algorithm);
            // The unit's algorithm word, which the editor's user faders are read with.
            if (AlgoBall* editor = ball->GetEditor(engine)) {
                AvocetSyncTask* task = ball->GetAvocetTask();
                Mutex::Key key(task->GetMutex());
                task->SetParamValue(static_cast<uint8_t>(editor->m_PresetType), AvocetParamGroupEngGeneral::GROUP,
                                    ball->EngineBase(engine) + AvocetParamGroupEngGeneral::ALGORITHM_OFFSET, algorithm);
            }
            ball->ShowPage(page);
            ball->SetFaderSelectorEnabled(true);   // as the engine page's tab leaves it
            ball->CloseDialog();   // the link's dialog, which lies over the pages while no unit answers
            return ball;
        },
        [](AvocetUnitBall& ball, int32_t page) { static_cast<Ball&>(ball).ShowPage(page); },
        render,
        fieldsPage,
    };
}

const Family kFamilies[] = {
    Of<HeronBall>("Heron", "0001_Heron_1", 0, HeronEnginePage::HEMATITE, AvocetUnitEnginePage::FIRST_PAGE_ID,
                  "heron_fader_row"),
    Of<PloverBall>("Plover", "0001_Plover_1", 0, 4, AvocetUnitEnginePage::FIRST_PAGE_ID, "plover_fader_row"),
    Of<IbisBall>("Ibis", "0001_Ibis_1", 0, IbisEnginePage::CHERT, AvocetUnitEnginePage::FIRST_PAGE_ID,
                 "ibis_fader_row"),
    Of<KestrelBall>("Kestrel", "0001_Kestrel_1", 3, KestrelBall::LOUDNESS_METER, KestrelBall::M2_PAGE_ID,
                    "kestrel_fader_row", KestrelBall::EDIT_PAGE_ID),
    Of<OspreyBall>("Osprey", "0001_Osprey_1", 0, OspreyEnginePage::SPINEL, AvocetUnitEnginePage::FIRST_PAGE_ID,
                   "osprey_fader_row"),
};

class AvocetUnitBallTest : public avocettest::FamilyBallTest<AvocetUnitBall> {
protected:
    AvocetUnitBallTest() : FamilyBallTest(WIDTH, HEIGHT) {}

    void Open(const Family& family) { OpenMade(family.make); }
    // Each family's ball opened in turn with the editor it shows, which every family has; a fatal
    // failure in `check` ends the test.
    void ForEachFamily(const std::function<void(const Family&, AlgoBall* editor)>& check)
    {
        for (const Family& family : kFamilies) {
            SCOPED_TRACE(family.name);
            Open(family);
            AlgoBall* editor = ball ? ball->GetSelectedEditor() : nullptr;
            ASSERT_NE(editor, nullptr);
            check(family, editor);
            if (HasFatalFailure())
                return;
        }
    }
    // The ball's rectangle in root coordinates.
    UiRect OnRoot(const UiBall& b) const
    {
        UiRect r(0, 0, b.Width(), b.Height());
        for (const UiBall* p = &b; p && p != &root; p = p->GetParent()) {
            r.left += p->GetRect().left;
            r.right += p->GetRect().left;
            r.top += p->GetRect().top;
            r.bottom += p->GetRect().top;
        }
        return r;
    }
    // A press at root point (x, y) as the window delivers it.
    void Press(int32_t x, int32_t y)
    {
        root.OnMouseMove(0, x, y);
        root.OnLButtonDown(0, x, y);
        root.OnLButtonUp(0, x, y);
    }
    void PressField(int fader)
    {
        const UiRect r = OnRoot(*ball->GetFaderField(fader));
        Press((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    bool Shown(const UiBall& b) const
    {
        for (const UiBall* p = &b; p && p != &root; p = p->GetParent())
            if (!p->IsVisible())
                return false;
        return true;
    }
    // The first shown, enabled parameter field with a parameter under `b`.
    ParamField* FirstParamField(UiBall& b)
    {
        for (size_t i = 0; i < b.GetChildCount(); ++i) {
            UiBall* child = b.GetChild(i);
            if (auto* field = dynamic_cast<ParamField*>(child);
                field && Shown(*field) && !field->IsDisabled() && field->GetParam())
                return field;
            if (ParamField* found = FirstParamField(*child))
                return found;
        }
        return nullptr;
    }
    // Up to six parameters of the editor's own group that its fields show, shown or not.
    void EditorParams(UiBall& b, const AlgoBall& editor, std::vector<Param*>& out)
    {
        for (size_t i = 0; i < b.GetChildCount() && out.size() < DeviceBaseBall::FADER_COUNT; ++i) {
            UiBall* child = b.GetChild(i);
            auto* field = dynamic_cast<ParamField*>(child);
            ParamGroupBase* group = ball->GetParamGroup(static_cast<uint8_t>(editor.m_PresetType),
                                                        static_cast<uint8_t>(editor.m_ParamGroup));
            Param* param = field && field->GetParam() && group ? group->GetParam(field->GetParam()->GetId()) : nullptr;
            if (param && std::find(out.begin(), out.end(), param) == out.end())
                out.push_back(param);
            EditorParams(*child, editor, out);
        }
    }
    // The parameter the editor puts on fader n; null for none.
    Param* EditorParam(AlgoBall& editor, int n)
    {
        ParamAddress address;
        editor.GetFaderParam(n, address);
        ParamGroupBase* group = ball->GetParamGroup(address.type, address.group);
        return group ? group->GetParam(address.id) : nullptr;
    }
    // Each field shows the editor's parameter of its fader; the count of fields bound.
    int CheckFieldsFollow(AlgoBall& editor)
    {
        int bound = 0;
        for (int n = 0; n < DeviceBaseBall::FADER_COUNT; ++n) {
            Param* want = EditorParam(editor, n);
            EXPECT_EQ(ball->GetFaderField(n)->GetParam(), want) << "fader " << n;
            bound += want != nullptr;
        }
        return bound;
    }
};

// Six fields, ids 101 to 106, side by side over the ball's full width in its bottom 40 pixels, each
// showing the shown editor's parameter of its fader; the pages end above them.
TEST_F(AvocetUnitBallTest, TheBallMakesSixFaderFieldsAlongItsBottom)
{
    ForEachFamily([&](const Family& family, AlgoBall* editor) {
        int32_t left = 0;
        for (int n = 0; n < DeviceBaseBall::FADER_COUNT; ++n) {
            SCOPED_TRACE(n);
            FaderField* field = ball->GetFaderField(n);
            EXPECT_EQ(field->GetId(), FaderField::FIRST_ID + n);
            EXPECT_TRUE(Shown(*field));
            const UiRect r = OnRoot(*field);
            EXPECT_EQ(r.left, left);
            EXPECT_EQ(r.top, HEIGHT - DeviceBaseBall::FADER_ROW_HEIGHT);
            EXPECT_EQ(r.bottom, HEIGHT);
            EXPECT_GT(r.Width(), 100);
            left = r.right;
        }
        EXPECT_EQ(left, WIDTH);
        // The operator's own assignments of the editor's user page, as the unit keeps them.
        std::vector<Param*> params;
        EditorParams(*editor, *editor, params);
        ASSERT_EQ(params.size(), size_t{DeviceBaseBall::FADER_COUNT});
        for (int n = 0; n < DeviceBaseBall::FADER_COUNT; ++n)
            ball->SetUserFaderParam(editor, n, params[static_cast<size_t>(n)]->GetId());
        ball->UpdateFaders(DeviceBaseBall::ALL_FADERS);
        EXPECT_EQ(CheckFieldsFollow(*editor), DeviceBaseBall::FADER_COUNT);
        for (int n = 0; n < DeviceBaseBall::FADER_COUNT; ++n)
            EXPECT_EQ(ball->GetFaderField(n)->GetParam(), params[static_cast<size_t>(n)]) << n;
        if (family.render) {
            ball->Invalidate();
            gaugetest::CheckRender(KitTest::Render(*ball), family.render, "tests/device/avocet/renders");
        }
    });
}

// A press on field n selects fader n of the editor: outside fader-select mode a bound field turns
// fine and back; in fader-select mode the field becomes the one a touched parameter goes to.
TEST_F(AvocetUnitBallTest, APressOnAFaderFieldSelectsItsFader)
{
    ForEachFamily([&](const Family&, AlgoBall* editor) {
        for (int n = 0; n < DeviceBaseBall::FADER_COUNT; ++n) {
            SCOPED_TRACE(n);
            FaderField* field = ball->GetFaderField(n);
            const bool bound = field->GetParam() != nullptr;
            PressField(n);
            EXPECT_EQ(field->IsFine(), bound);
            PressField(n);
            EXPECT_FALSE(field->IsFine());
        }
        if (!editor->m_FaderButton)
            return;
        editor->SetFaderMode(true);
        ASSERT_TRUE(editor->IsFaderSelectMode());
        for (int n : {3, 0, 5}) {
            PressField(n);
            EXPECT_EQ(editor->m_SelectFader, n);
        }
        editor->SetFaderMode(false);
    });
}

// A press on a parameter field of the editor puts its parameter on the sixth fader as an override;
// a second press takes it off.
TEST_F(AvocetUnitBallTest, APressedParameterFieldGoesOnTheSixthFader)
{
    ForEachFamily([&](const Family& family, AlgoBall* editor) {
        UiBall* fields = editor;
        if (family.fieldsPage) {
            family.show(*ball, family.fieldsPage);
            fields = ball.get();
        }
        ParamField* field = FirstParamField(*fields);
        ASSERT_NE(field, nullptr) << "the page shows a parameter field";
        const UiRect r = OnRoot(*field);
        Press(r.left + 10, r.top + r.Height() / 2);   // away from the drag handle
        FaderField* sixth = ball->GetFaderField(DeviceBaseBall::TOUCHED_FADER);
        EXPECT_EQ(sixth->GetParam(), field->GetParam());
        EXPECT_EQ(sixth->GetStyle(), DeviceBaseBall::FADER_STYLE_OVERRIDE);
        FaderAssignment assignment;
        EXPECT_TRUE(ball->GetFaderOverride(DeviceBaseBall::TOUCHED_FADER, assignment));
        Press(r.left + 10, r.top + r.Height() / 2);
        EXPECT_NE(sixth->GetParam(), field->GetParam()) << "a second press takes it off";
        EXPECT_FALSE(ball->GetFaderOverride(DeviceBaseBall::TOUCHED_FADER, assignment));
    });
}

// The selector's lower half steps the editor's fader page on and its upper half back, within the
// editor's pages; the fields follow. An editor showing a sub-table keeps its page.
TEST_F(AvocetUnitBallTest, TheFaderGroupSelectorStepsTheEditorsFaderPage)
{
    ForEachFamily([&](const Family&, AlgoBall* editor) {
        AvocetFaderSelector& selector = ball->GetFaderSelector();
        ASSERT_TRUE(Shown(selector));
        const UiRect back = OnRoot(selector.GetButton().FirstPart());
        const UiRect on = OnRoot(selector.GetButton().SecondPart());
        // Halves a finger can press, one above the other.
        ASSERT_GE(back.Width(), 30);
        ASSERT_GE(back.Height(), 30);
        ASSERT_EQ(on.top, back.bottom);
        const auto pressUp = [&] { Press((on.left + on.right) / 2, (on.top + on.bottom) / 2); };
        const auto pressDown = [&] { Press((back.left + back.right) / 2, (back.top + back.bottom) / 2); };
        const int32_t pages = editor->m_FaderPageCount;
        ASSERT_EQ(editor->m_FaderPage, 0);
        for (int32_t page = 1; page < pages + 1; ++page) {
            pressUp();
            EXPECT_EQ(editor->m_FaderPage, std::min(page, pages - 1));
            CheckFieldsFollow(*editor);
        }
        for (int32_t page = pages - 2; page >= -1; --page) {
            pressDown();
            EXPECT_EQ(editor->m_FaderPage, std::max(page, 0));
            CheckFieldsFollow(*editor);
        }
        if (pages > 1) {
            editor->SetFaderSubPage(0);
            pressUp();
            EXPECT_EQ(editor->m_FaderPage, 0) << "a sub-table keeps the page";
            editor->SetFaderSubPage(-1);
        }
    });
}

}  // namespace

}  // namespace AvocetUnitBallTestLocal

/*
 * Runs an editor with five tab pages (Main, Grid, Setup, Rev, Trim) beside an input and an output
 * meter block. The place tables use base parameter ids, which Mapped and Id translate for the
 * editor's variant before fields are built or compared. Attach builds the pages by the editor's
 * height, and ShowPage keeps one of them active. The Channels parameter is shared state: the Rev
 * page and the editor each bind to it, one to show the matching Assignment field, the other to
 * refresh faders that hold an Assignment.
 */
#include "algorithms/reverb/AlgoChertBall.h"

#include "algorithms/reverb/ParamGroupChert.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"
#include "device/pages/PageBuilder.h"
#include "device/params/ParamGroupBase.h"
#include "device/params/Param.h"
#include "device/widgets/ParamField.h"
#include "ui/UiNotify.h"

#include <algorithm>
#include <vector>

namespace {

using C = ParamGroupChert;

constexpr int32_t TAB_COLUMN_WIDTH = AlgoTableBall::TAB_COLUMN_WIDTH;
constexpr int32_t PAGE_WIDTH = 375;   // P
// The Grid page's Reset and Link rows; the left of the joystick's strip, under the view's Stick/Grab.
constexpr int32_t RESET_Y = 25, LINK_Y = 245, JOYSTICK_STRIP_X = 15;
// Tab k stands at y 8 + 56 * k, so the five tabs start at 8, 64, 120, 176 and 232.
constexpr int32_t TAB_X = 14, TAB_Y = 8, TAB_STEP = 56;
constexpr int32_t METER_WIDTH = 134;
constexpr int32_t STRIP_WIDTH = 8, STRIP_TOP = 30, STRIP_GAP = 4;

// ---- Main page ----
constexpr PagePlace kLevels[] = {
    Field({10, 35, 95}, C::IN_LEVEL), Field({120, 35, 95}, C::DRY_LEVEL), Field({230, 35, 95}, C::POWER_CORRECT),
    Field({10, 105, 95}, C::OUT_LEVEL_1), Field({190, 105, 95}, C::OUT_LEVEL_2),
    Toggle({120, 107}, C::MUTE_1).Skin(SKIN_SMALL).Caption("Mute\nGrp. 1"),
    Toggle({300, 107}, C::MUTE_2).Skin(SKIN_SMALL).Caption("Mute\nGrp. 2"),
};
constexpr PagePlace kPreDelay[] = {
    Field({10, 35, 95}, C::PRE_DELAY_1), Field({190, 35, 95}, C::PRE_DELAY_2),
    Toggle({120, 35}, C::ZERO_1).Skin(SKIN_SMALL).Caption("Zero\nGrp. 1"),
    Toggle({300, 35}, C::ZERO_2).Skin(SKIN_SMALL).Caption("Zero\nGrp. 2"),
};

// ---- Grid page ----
constexpr PagePlace kGridFields[] = {
    Field({5, 5, 80}, C::DECAY), Field({90, 5, 80}, C::LO_DECAY), Field({175, 5, 80}, C::HI_DECAY),
    Field({260, 5, 86}, C::HI_CUT),
};

// ---- Setup page ----
constexpr PagePlace kGridSetup[] = {
    Field({10, 35, 95}, C::DECAY_RES),     Field({115, 35, 95}, C::DECAY_FOCUS),
    Field({10, 95, 95}, C::LO_DECAY_RES),  Field({115, 95, 95}, C::LO_DECAY_FOCUS),
    Field({10, 155, 95}, C::HI_DECAY_RES), Field({115, 155, 95}, C::HI_DECAY_FOCUS),
    Field({10, 215, 95}, C::HI_CUT_RES),   Field({115, 215, 95}, C::HI_CUT_FOCUS),
};
// The eight channel toggles use consecutive ids from GROUP_CH1, with even offsets in the left
// column and odd offsets in the right.
constexpr PagePlace kGroup1[] = {
    Toggle({10, 35}, C::GROUP_CH1).Skin(SKIN_SMALL),      Toggle({70, 35}, C::GROUP_CH1 + 1).Skin(SKIN_SMALL),
    Toggle({10, 95}, C::GROUP_CH1 + 2).Skin(SKIN_SMALL),  Toggle({70, 95}, C::GROUP_CH1 + 3).Skin(SKIN_SMALL),
    Toggle({10, 155}, C::GROUP_CH1 + 4).Skin(SKIN_SMALL), Toggle({70, 155}, C::GROUP_CH1 + 5).Skin(SKIN_SMALL),
    Toggle({10, 215}, C::GROUP_CH1 + 6).Skin(SKIN_SMALL), Toggle({70, 215}, C::GROUP_CH1 + 7).Skin(SKIN_SMALL),
    Text({10, 280, 115, 16}, "Group 2 = Not 1"),
};

// ---- Rev page ----
constexpr PagePlace kReverbSetup[] = {
    Field({10, 35, 90}, C::CHANNELS),   Field({110, 35, 120}, C::ASSIGNMENT),
    Field({110, 35, 120}, C::ASSIGNMENT + 1), Field({110, 35, 120}, C::ASSIGNMENT + 2),
    Field({PAGE_WIDTH - 107, 35, 90}, C::DIFFUSE),
};
constexpr PagePlace kReverbColor[] = {
    Field({10, 35, 90}, C::LO_DAMP),    Field({110, 35, 90}, C::LO_FREQ), Field({PAGE_WIDTH - 107, 35, 90}, C::HI_SOFTEN),
    Field({10, 120, 84}, C::LO_MULT),   Field({98, 120, 84}, C::LO_MULT + 1), Field({186, 120, 84}, C::LO_MULT + 2),
    Field({274, 120, 84}, C::HI_MULT),  Field({55, 180, 85}, C::LO_XOVER), Field({144, 180, 85}, C::MID_XOVER),
    Field({233, 180, 85}, C::HI_XOVER),
};

// ---- Trim page: four fields a row, two rows ----
template <int32_t FIRST>
constexpr auto TrimRows()
{
    // Column is k % 4 and the row changes at k = 4. For k = 5 the field is at x 10 + 88 = 98, y
    // 110, with id FIRST + 5. The step of 88 is the width of 84 plus a gap of 4, and the ids from
    // FIRST must be consecutive.
    std::array<PagePlace, 8> places{};
    for (int32_t k = 0; k < 8; ++k)
        places[static_cast<size_t>(k)] = Field({10 + 88 * (k % 4), k < 4 ? 35 : 110, 84}, FIRST + k);
    return places;
}
constexpr auto kDelayTrimFields = TrimRows<C::DELAY_CH1>();
constexpr auto kGainTrimFields = TrimRows<C::GAIN_CH1>();
// Only the notes are built with the trim panels; Attach adds the mapped trim fields to those
// panels afterwards.
constexpr PagePlace kDelayTrimNote[] = {Text({205, 9, 165, 16}, "Additional to Master Delay")};
constexpr PagePlace kGainTrimNote[] = {Text({215, 9, 155, 16}, "Additional to Main Levels")};

static_assert(CheckPagePlaces(kLevels) && CheckPagePlaces(kPreDelay) && CheckPagePlaces(kGridFields) &&
              CheckPagePlaces(kGridSetup) && CheckPagePlaces(kGroup1) && CheckPagePlaces(kReverbColor));

// The fader pages 1 to 4; -1 leaves the fader to the device's default.
constexpr FaderRow kFaderPages[] = {
    {C::IN_LEVEL, C::DRY_LEVEL, C::OUT_LEVEL_1, C::OUT_LEVEL_2, C::PRE_DELAY_1, C::PRE_DELAY_2},
    {C::DECAY, C::LO_DECAY, C::HI_DECAY, C::HI_CUT, -1, -1},
    {C::LO_XOVER, C::MID_XOVER, C::HI_XOVER, C::IN_LEVEL, C::DRY_LEVEL, -1},
    {C::LO_DAMP, C::HI_CUT, C::HI_SOFTEN, -1, -1, -1},
};
// Page 0 has no row and uses the device's defaults, so four rows make five pages and page n reads
// row n - 1.
constexpr int32_t FADER_PAGE_COUNT = static_cast<int32_t>(std::size(kFaderPages)) + 1;

// The Assignment (0..2) that `id` of `editor`'s group is, or -1.
int AssignmentOf(const AlgoChertBall& editor, int32_t id)
{
    // The comparison uses translated ids, so callers must pass an id that has already gone through
    // Id, such as that of a built field or a fader address.
    for (int k = 0; k < C::CHANNEL_CONFIGS; ++k) {
        if (editor.Id(C::ASSIGNMENT + k) == id)
            return k;
    }
    return -1;
}

// A tab page of `editor` with panels placed at run time (their sizes follow the editor's height).
bool BuildTabPage(AlgoTableBall::TablePage& page, int32_t id, const char* title, bool nameHeader, const UiRect& rect,
                  AlgoChertBall* editor, std::initializer_list<PagePanel> panels)
{
    // The page ids must run on from MAIN in tab order, since the distance from MAIN picks the
    // tab's row.
    const int k = static_cast<int>(id - AlgoChertBall::MAIN);
    // The page is created with an empty panel list; the loop below adds the panels, whose
    // rectangles are not known at compile time.
    bool ok = page.CreatePage(id, TAB_X, TAB_Y + TAB_STEP * k, rect, AlgoPage{title, nullptr, nameHeader, {}}, editor);
    ParamGroupBase* group = editor->OwnGroup();
    for (const PagePanel& panel : panels) {
        // The translated copy is a named local so that it lives through the BuildPanel call that
        // reads it.
        const std::vector<PagePlace> places = editor->Mapped(panel.places);
        // The call stands before "&& ok" so that an earlier failure does not skip the remaining
        // panels; the failure still reaches the result.
        ok = BuildPanel(&page, group, PagePanel{panel.rect, panel.title, places}) && ok;
    }
    return ok;
}

}  // namespace

// ---- Grid page -----------------------------------------------------------------------------------

bool AlgoChertBall::GridPage::Create(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, AlgoBall* editor)
{
    // Another kind of editor makes the cast null: the bottom fields are then not built and the
    // result is false, while the other children are still created.
    bool ok = AddPage(id, "Grid", tabX, tabY, SKIN_NORMAL, COLOR_FACE, rect, editor);
    auto* chert = dynamic_cast<AlgoChertBall*>(editor);
    const int32_t p = Width(), h = Height();
    // The view starts at 10 and is h - 70 tall, so it ends at h - 60, exactly where the bottom
    // panel begins. With h = 500 that is 440.
    ok = m_view.Create(10, 10, p - 10, h - 70, this) && ok;
    ok = m_bottom.Create(10, h - 60, p - 10, 60, COLOR_INSET, PanelBall::BORDER_BOTTOM, this) && ok;
    ok = chert && BuildPlaces(&m_bottom, editor->OwnGroup(), chert->Mapped(kGridFields)) && ok;
    ok = m_reset.Create(RESET_ID, "Reset", p - 55, RESET_Y, SKIN_SMALL, COLOR_FACE, this) && ok;
    // Without this creation the link button has no parent, which is what PlaceButtons tests before
    // moving it.
    if (chert && chert->GetVariant().linkButton)
        ok = m_link.Create(LINK_ID, "Link", p - 55, LINK_Y, SKIN_SMALL, COLOR_FACE, this) && ok;
    PlaceButtons();
    return ok;
}

void AlgoChertBall::GridPage::PlaceButtons()
{
    // The view's left edge tells which side is free. At its usual LEFT the buttons go to the
    // right, at 320 on a page 375 wide; otherwise they go to the strip at 15. The edge is
    // remembered so that Tick can notice the next move.
    m_placedFor = m_view.Left();
    const int32_t x = m_placedFor == ChertViewBall::LEFT ? Width() - 55 : JOYSTICK_STRIP_X;
    m_reset.Move(x, RESET_Y);
    if (m_link.GetParent())
        m_link.Move(x, LINK_Y);
}

bool AlgoChertBall::GridPage::Tick(uint32_t count, uint32_t now)
{
    bool changed = FlipPageBall::Tick(count, now);
    // The view's position is polled here, so a shift of the view is followed at the next tick and
    // reported as a change along with the base's own result.
    if (m_view.Left() != m_placedFor) {
        PlaceButtons();
        changed = true;
    }
    return changed;
}

void AlgoChertBall::GridPage::ToggleLink()
{
    // Unlinking changes only the button and the view's flag; the pairs keep the values they have.
    if (m_link.IsSelected()) {
        m_link.SetSelected(false);
        m_view.SetLinked(false);
        return;
    }
    // Linking copies the first pair, Decay, to the others, so kPairs must keep Decay at index 0.
    // If Decay reads x 3 and y -2, each later pair is sent 3 and -2. The copies go out before the
    // view is marked as linked.
    const ChertViewBall::Pair& decay = ChertViewBall::kPairs[0];
    const int32_t x = m_view.PairValue(decay.x), y = m_view.PairValue(decay.y);
    for (size_t k = 1; k < ChertViewBall::kPairs.size(); ++k)
        m_view.SendPair(ChertViewBall::kPairs[k], x, y);
    m_link.SetSelected(true);
    m_view.SetLinked(true);
}

void AlgoChertBall::GridPage::AssignJoystick()
{
    AlgoBall* editor = FindAlgoBall(this);
    DeviceBaseBall* device = FindDeviceBall(this);
    if (!editor || !device)
        return;
    // No selected pair means no assignment, so the device's previous one is cleared instead of
    // being left on an old pair.
    const int sel = m_view.SelectedPair();
    if (sel < 0) {
        device->SetJoystickAssign(nullptr);
        return;
    }
    const ChertViewBall::Pair& pair = ChertViewBall::kPairs[static_cast<size_t>(sel)];
    JoystickAssign assign;
    assign.type = editor->m_PresetType;
    assign.group = editor->m_ParamGroup;
    // The pair holds base ids; the variant's ids function turns them into those of the editor's
    // group.
    assign.xId = static_cast<int16_t>(m_view.GetVariant().ids(pair.x));
    assign.yId = static_cast<int16_t>(m_view.GetVariant().ids(pair.y));
    device->SetJoystickAssign(&assign);
}

bool AlgoChertBall::GridPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    DeviceHost* host = DeviceHost::Get();
    switch (code) {
    case NOTIFY_PAGE_ACTIVE:
        // Also when the engine's page above is shown or hidden with this page the one shown.
        if (argument == 1) {
            // The switch is reset before the new assignment is made. The host and the device are
            // looked up separately, and either may be null.
            if (host)
                host->SetJoystickSwitch(0, 0);
            AssignJoystick();
        } else if (argument == 0) {
            if (DeviceBaseBall* device = FindDeviceBall(this))
                device->SetJoystickAssign(nullptr);
            if (host)
                host->SetJoystickSwitch(0, 0);
        }
        break;
    case NOTIFY_ACTIVATED:
        if (sender == &m_reset) {
            // Reset sends 0, 0 to the selected pair alone. With no selection nothing is sent, but
            // the press still counts as handled.
            const int sel = m_view.SelectedPair();
            if (sel >= 0)
                m_view.SendPair(ChertViewBall::kPairs[static_cast<size_t>(sel)], 0, 0);
            return true;
        }
        if (sender == &m_link && m_view.GetVariant().linkButton) {
            ToggleLink();
            return true;
        }
        break;
    case NOTIFY_PARAM_UNAVAILABLE: {
        // The editor makes the pressed field the selection first; the joystick follows the new one.
        const bool handled = FlipPageBall::Notify(code, sender, argument);
        // This must follow the base call, since AssignJoystick reads the selection that the call
        // may just have changed. The base's result is kept for the caller.
        AssignJoystick();
        Invalidate();
        return handled;
    }
    default:
        break;
    }
    return FlipPageBall::Notify(code, sender, argument);
}

// ---- Rev page ------------------------------------------------------------------------------------

AlgoChertBall::ReverbPage::~ReverbPage()
{
    // Unbinding in the destructor body releases the binding while the page's members still exist.
    m_channels.Unbind();
}

bool AlgoChertBall::ReverbPage::Create(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, AlgoBall* editor)
{
    (void)tabX;   // the tab column places every page's tab by its id
    (void)tabY;
    // The cast is checked before anything is built, because translating ids needs the editor's
    // variant.
    auto* chert = dynamic_cast<AlgoChertBall*>(editor);
    if (!chert)
        return false;
    bool ok = BuildTabPage(*this, id, "Rev", false, rect, chert,
                           {PagePanel{{10, 10, PAGE_WIDTH - 10, 105}, "Reverb Setup", kReverbSetup},
                            PagePanel{{10, 115, PAGE_WIDTH - 10, 250}, "Reverb Color", kReverbColor}});
    ParamGroupBase* group = editor->OwnGroup();
    // The owner is set before binding, and Notify treats a parameter change whose sender is the
    // page itself as coming from this binding. Without a group it is bound to null.
    m_channels.SetNotify(false);
    m_channels.SetOwner(this);
    m_channels.Bind(group && chert ? group->GetParam(chert->Id(C::CHANNELS)) : nullptr);
    // The three Assignment fields share one place; find them by their parameters.
    std::vector<UiBall*> stack{this};
    // The fields sit inside panels, so the whole tree below the page is walked with an explicit
    // stack. Each field whose translated id is an Assignment is stored under its index.
    while (!stack.empty()) {
        UiBall* ball = stack.back();
        stack.pop_back();
        for (size_t i = 0; i < ball->GetChildCount(); ++i)
            stack.push_back(ball->GetChild(i));
        auto* field = dynamic_cast<ParamField*>(ball);
        const Param* param = field ? field->GetParam() : nullptr;
        const int k = param && chert ? AssignmentOf(*chert, param->GetId()) : -1;
        if (k >= 0)
            m_assignment[static_cast<size_t>(k)] = field;
    }
    // All three fields start hidden, as they overlap; ShowAssignment later reveals one. A field
    // that was not found makes the creation fail.
    for (ParamField* field : m_assignment) {
        ok = field != nullptr && ok;
        if (field)
            field->SetVisible(false);
    }
    return ok;
}

void AlgoChertBall::ReverbPage::ShowAssignment()
{
    auto* editor = dynamic_cast<AlgoChertBall*>(FindAlgoBall(this));
    // The Channels value is the index of the field to show: 1 shows the second and hides the
    // others. A value outside the configurations, or the -1 used without an editor, hides all of
    // them.
    const int32_t channels = editor ? editor->OwnValue(editor->Id(C::CHANNELS)) : -1;
    for (int k = 0; k < C::CHANNEL_CONFIGS; ++k) {
        if (ParamField* field = m_assignment[static_cast<size_t>(k)])
            field->SetVisible(channels == k);
    }
}

bool AlgoChertBall::ReverbPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // The field is chosen again whenever the page is shown and whenever Channels changes. The
    // change message ends here, while the page message also goes on to the base.
    if ((code == NOTIFY_PAGE_ACTIVE && argument == 1 && sender == this) || (code == NOTIFY_PARAM_CHANGED && sender == this))
        ShowAssignment();
    if (code == NOTIFY_PARAM_CHANGED && sender == this)
        return true;
    return TablePage::Notify(code, sender, argument);
}

// ---- the editor ----------------------------------------------------------------------------------

AlgoChertBall::AlgoChertBall(int32_t engine, uint8_t presetType, uint8_t algorithm, const Variant& variant)
    : AlgoBall(engine, presetType, algorithm), m_variant(variant)
{
    SetChannels8Numbered(0);
    SetChannels8Numbered(1);
    m_FaderPageCount = FADER_PAGE_COUNT;
}

AlgoChertBall::~AlgoChertBall()
{
    m_channels.Unbind();
}

std::vector<PagePlace> AlgoChertBall::Mapped(std::span<const PagePlace> places) const
{
    std::vector<PagePlace> mapped(places.begin(), places.end());
    for (PagePlace& place : mapped) {
        // Only places that name a parameter and leave both type and group to the page are
        // translated. Texts and places addressed to another group keep what they have.
        if (place.param != PLACE_NO_PARAM && place.type == PLACE_PAGE_GROUP && place.group == PLACE_PAGE_GROUP)
            place.param = Id(place.param);
    }
    return mapped;
}

FlipPageBall* AlgoChertBall::Page(int k)
{
    // The order must match the page ids and the tab rows, because ShowPage and the tab search in
    // Notify use the same index.
    FlipPageBall* pages[PAGES] = {&m_main, &m_grid, &m_setup, &m_rev, &m_trim};
    return k >= 0 && k < PAGES ? pages[k] : nullptr;
}

bool AlgoChertBall::Attach(UiBall* parent)
{
    // Only a failure of the base stops the work; later failures are collected in ok and the rest
    // is still built.
    if (!AlgoBall::Attach(parent))
        return false;
    const int32_t w = Width(), h = Height();
    bool ok = AlgoTableBall::CreateTabColumn(this, parent, m_tabColumn);
    const UiRect rect(TAB_COLUMN_WIDTH + 2, 0, TAB_COLUMN_WIDTH + 2 + PAGE_WIDTH, h);
    const int32_t panelWidth = PAGE_WIDTH - 10;
    // Levels ends at 70 + h - 200 = h - 130, which leaves 10 before Pre Delay at h - 120. With h =
    // 500 the panels span 70 to 370 and 380 to 500.
    ok = BuildTabPage(m_main, MAIN, "Main", true, rect, this,
                      {PagePanel{{10, 70, panelWidth, h - 200}, "Levels", kLevels},
                       PagePanel{{10, h - 120, panelWidth, 120}, "Pre Delay", kPreDelay}}) && ok;
    ok = m_grid.Create(GRID, TAB_X, TAB_Y + TAB_STEP, rect, this) && ok;
    // Grid Setup is 225 wide and ends at 235; Group 1 starts at 375 - 130 = 245, so 10 stay free
    // between them.
    ok = BuildTabPage(m_setup, SETUP, "Setup", false, rect, this,
                      {PagePanel{{10, 10, PAGE_WIDTH - 150, h - 10}, "Grid Setup", kGridSetup},
                       PagePanel{{PAGE_WIDTH - 130, 10, 130, h - 10}, "Group 1", kGroup1}}) && ok;
    ok = m_rev.Create(REV, TAB_X, TAB_Y + 3 * TAB_STEP, rect, this) && ok;
    ok = BuildTabPage(m_trim, TRIM, "Trim", false, rect, this,
                      {PagePanel{{10, 10, panelWidth, (h - 20) / 2}, "Delay Trim", kDelayTrimNote},
                       PagePanel{{10, h / 2, panelWidth, (h - 20) / 2}, "Output Trim", kGainTrimNote}}) && ok;
    // The trim fields go into the two panels after their notes.
    PanelBall* trims[2] = {};
    // The first two panels among the children are taken in order, so Delay Trim must stay ahead of
    // Output Trim in the list above; swapping them would put the fields into the wrong panels.
    for (size_t i = 0, n = 0; i < m_trim.GetChildCount() && n < 2; ++i) {
        if (auto* panel = dynamic_cast<PanelBall*>(m_trim.GetChild(i)))
            trims[n++] = panel;
    }
    // Both panels are tested before use; if either was not found, no trim fields are built and the
    // result is false.
    ok = trims[0] && trims[1] && BuildPlaces(trims[0], OwnGroup(), Mapped(kDelayTrimFields)) &&
         BuildPlaces(trims[1], OwnGroup(), Mapped(kGainTrimFields)) && ok;

    const uint8_t module = static_cast<uint8_t>(m_LevelMeterModule);
    ok = m_input.Create(0, module, "Input", w - METER_WIDTH, 10, METER_WIDTH, 140, this) && ok;
    ok = m_output.Create(0, module, "Output", w - METER_WIDTH, h - 210, METER_WIDTH, 200, this) && ok;
    // Strip k reads the meter at the input or output base plus k, so each side needs eight
    // consecutive meter numbers. The strips are added before the centring calls, which work on
    // what the blocks then contain.
    for (int k = 0; k < CHANNELS; ++k) {
        m_input.AddMeter(m_ChannelLabels[0][k].c_str(), static_cast<uint8_t>(m_InMeterBase + k), STRIP_WIDTH, STRIP_TOP,
                         STRIP_GAP);
        m_output.AddMeter(m_ChannelLabels[1][k].c_str(), static_cast<uint8_t>(m_OutMeterBase + k), STRIP_WIDTH,
                          STRIP_TOP, STRIP_GAP);
    }
    m_input.CenterMeters();
    m_output.CenterMeters();

    ParamGroupBase* group = OwnGroup();
    m_channels.SetNotify(false);
    m_channels.SetOwner(this);
    m_channels.Bind(group ? group->GetParam(Id(C::CHANNELS)) : nullptr);
    ShowPage(0);
    return ok;
}

void AlgoChertBall::ShowPage(int k)
{
    FlipPageBall* shown = Page(k);
    // Choosing the page already shown does nothing. Otherwise all pages go inactive before the new
    // one goes active, so two are never active together.
    if (!shown || shown->IsEnabled())
        return;
    for (int i = 0; i < PAGES; ++i)
        Page(i)->SetActive(false);
    shown->SetActive(true);
}

bool AlgoChertBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender) {
        for (int k = 0; k < PAGES; ++k) {
            if (sender == &Page(k)->Tab()) {
                ShowPage(k);
                return true;
            }
        }
    }
    // The editor as its own sender marks a change of Channels. Only faders that currently hold an
    // Assignment need a refresh, so their bits are gathered first; faders 0 and 2 would give mask
    // 5.
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        DeviceBaseBall* device = GetDevice();
        uint32_t mask = 0;
        for (int fader = 0; device && fader < DeviceBaseBall::FADER_COUNT; ++fader) {
            FaderAssignment touched;
            ParamAddress address;
            // The lookup order is the device's override for the fader, then the fader page's row,
            // then the default. The override has to come first, or a fader that was reassigned
            // would be judged by a parameter it no longer holds.
            if (device->GetFaderOverride(fader, touched))
                address = touched.address;
            else if (m_FaderPage >= 1 && m_FaderPage < FADER_PAGE_COUNT &&
                     kFaderPages[m_FaderPage - 1][static_cast<size_t>(fader)] >= 0)
                address = ParamAddress{m_PresetType, m_ParamGroup, Id(kFaderPages[m_FaderPage - 1][static_cast<size_t>(fader)])};
            else
                GetDefaultFaderParam(fader, address);
            // The address is a local copy, so the rewriting done by the call is dropped and only
            // its answer is used.
            if (ValidateFaderParam(address))
                mask |= 1u << fader;
        }
        // Without a device the loop never runs and the mask stays 0, so the pointer is not used
        // when null.
        if (mask)
            device->UpdateFaders(mask);
        return true;
    }
    return AlgoBall::Notify(code, sender, argument);
}

bool AlgoChertBall::ValidateFaderParam(ParamAddress& address)
{
    // Addresses of another group, and parameters other than the Assignments, are left untouched
    // and answered with false.
    if (address.type != m_PresetType || address.group != m_ParamGroup || AssignmentOf(*this, address.id) < 0)
        return false;
    // A word past the configurations would pick a reserved row, or none.
    address.id = Id(C::ASSIGNMENT + std::clamp(OwnValue(Id(C::CHANNELS)), 0, C::CHANNEL_CONFIGS - 1));
    // True means that the address is one of the Assignments, even when it already was the right
    // one. With three configurations, a Channels value of 7 is clamped to 2 and selects the last.
    return true;
}

bool AlgoChertBall::GetFaderParam(int fader, ParamAddress& address)
{
    if (fader >= 0 && fader < DeviceBaseBall::FADER_COUNT && m_FaderPage >= 1 && m_FaderPage < FADER_PAGE_COUNT) {
        // On page 2, fader 0 gives Decay, while fader 4 holds -1 and falls through to the default
        // below.
        const int32_t id = kFaderPages[m_FaderPage - 1][static_cast<size_t>(fader)];
        if (id >= 0) {
            address = ParamAddress{m_PresetType, m_ParamGroup, Id(id)};
            ValidateFaderParam(address);
            // A mapped fader is answered with true whether or not ValidateFaderParam had to
            // replace its id.
            return true;
        }
    }
    GetDefaultFaderParam(fader, address);
    // For a default the address is filled in either way; the result tells only whether it is an
    // Assignment, now set to the current channel configuration.
    return ValidateFaderParam(address);
}

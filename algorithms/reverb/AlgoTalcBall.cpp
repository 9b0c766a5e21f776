/*
 * Lays out the editor of four reverbs from compile-time tables and keeps its widgets in step with
 * one parameter, the link mode. The tables hold both the frame's and the Finch unit's arrangement,
 * chosen by skipOn and onlyOn. A link button press goes through Notify to PressLink, which either
 * asks a question first or sets the mode at once. ShowLinkState then reads the mode back and sets
 * tabs, fields and buttons from it, so no copy of the mode is kept here. The same method runs on
 * attaching and whenever the bound parameter reports a change.
 */
#include "algorithms/reverb/AlgoTalcBall.h"

#include "algorithms/reverb/ParamGroupTalc.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "device/pages/PageBuilder.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/ParamField.h"
#include "ui/UiNotify.h"
#include "ui/widgets/ButtonBall.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <string>

namespace {

using T = ParamGroupTalc;

// Here r counts from 1. The link mode is shared by all the reverbs, so its id is used directly and
// does not pass through here.
constexpr int32_t Id(int32_t r, int32_t offset)
{
    return T::Id(r, offset);
}

constexpr PagePlace Heading(PlaceRect rect, const char* text)
{
    return Text(rect, text).Font(UiTheme::FONT_BOLD_16).Color(COLOR_TEXT);
}

constexpr PagePlace kHeadings[] = {
    Heading({10, 5, 85, 20}, "Reverb 1"), Heading({105, 5, 85, 20}, "Reverb 2"),
    Heading({200, 5, 85, 20}, "Reverb 3"), Heading({295, 5, 85, 20}, "Reverb 4"),
};

// The headings, then one column of fields per reverb, 95 apart from x 10, 60 apart from y 35.
template <size_t Rows>
constexpr std::array<PagePlace, 4 + 4 * Rows> Columns(const std::array<int32_t, Rows>& offsets)
{
    // The size must equal the 4 headings plus 4 columns of Rows fields, or the writes below would
    // miss places or run past the end.
    std::array<PagePlace, 4 + 4 * Rows> out{};
    std::copy(std::begin(kHeadings), std::end(kHeadings), out.begin());
    for (int32_t r = 1; r <= 4; ++r) {
        // With Rows 3, r 2 and k 1, the field goes to index 4 + 3 + 1 = 8 and stands at x 105, y
        // 95, the second row under "Reverb 2".
        for (size_t k = 0; k < Rows; ++k)
            out[4 + static_cast<size_t>(r - 1) * Rows + k] =
                Field({10 + 95 * (r - 1), 35 + 60 * static_cast<int32_t>(k), 85}, Id(r, offsets[k]));
    }
    return out;
}
constexpr auto kMainColumns = Columns<3>({T::MASTER_DECAY, T::PRE_DELAY, T::HI_DECAY});
constexpr auto kLevelColumns = Columns<4>({T::IN_LEVEL, T::REVERB_LEVEL, T::DRY_LEVEL, T::OUT_LEVEL});

constexpr PagePlace kLinkButtons[] = {
    Button({110, 10}, AlgoTalcBall::LINK_1_2_ID, "Link\n1+2", SKIN_TAB),
    Button({207, 10}, AlgoTalcBall::LINK_1_2_3_4_ID, "Link\n1+2, 3+4", SKIN_TAB),
    Button({302, 10}, AlgoTalcBall::LINK_ALL_ID, "Link\nAll", SKIN_TAB),
};

// The Finch unit's Main page: one panel per reverb and the one link button.
template <int32_t R>
constexpr PagePlace kFinchReverb[] = {
    Field({10, 30, 85}, Id(R, T::PRE_DELAY)),    Field({105, 30, 85}, Id(R, T::MASTER_DECAY)),
    Field({200, 30, 80}, Id(R, T::HI_DECAY)),    Field({10, 90, 85}, Id(R, T::REVERB_LEVEL)),
    Field({105, 90, 85}, Id(R, T::DRY_LEVEL)),
};
// The panel is 95 wide: the 70-pixel button sits in its middle.
constexpr PagePlace kFinchLink[] = {Button({12, 35}, AlgoTalcBall::LINK_1_2_ID, "Link\n1+2", SKIN_LARGE)};

template <int32_t R>
constexpr PagePlace kReverbMain[] = {
    Field({10, 35, 85}, Id(R, T::MASTER_DECAY)), Field({105, 35, 85}, Id(R, T::REV_DIFFUSE)),
    Field({200, 35, 75}, Id(R, T::BUILD)),       Field({285, 35, 95}, Id(R, T::REVERB_TYPE)),
};
template <int32_t R>
constexpr PagePlace kReverbCut[] = {
    Field({10, 35, 85}, Id(R, T::LO_CUT)), Field({105, 35, 85}, Id(R, T::LO_DAMP)),
    Field({200, 35, 85}, Id(R, T::HI_CUT)), Field({295, 35, 85}, Id(R, T::HI_SOFTEN)),
};
template <int32_t R>
constexpr PagePlace kReverbDecay[] = {
    Field({10, 35, 85}, Id(R, T::LO_DECAY)),   Field({105, 35, 85}, Id(R, T::LOMID_DECAY)),
    Field({200, 35, 85}, Id(R, T::HIMID_DECAY)), Field({295, 35, 85}, Id(R, T::HI_DECAY)),
    Field({57, 95, 85}, Id(R, T::LO_XOVER)),   Field({152, 95, 85}, Id(R, T::MID_XOVER)),
    Field({247, 95, 85}, Id(R, T::HI_XOVER)),
};
// Positions do not depend on R, so one instance of each template stands for the layout of all its
// reverbs.
static_assert(CheckPagePlaces(kMainColumns) && CheckPagePlaces(kLevelColumns)
              && CheckPagePlaces(kLinkButtons) && CheckPagePlaces(kFinchReverb<1>) && CheckPagePlaces(kFinchLink)
              && CheckPagePlaces(kReverbMain<4>) && CheckPagePlaces(kReverbCut<4>) && CheckPagePlaces(kReverbDecay<4>));

// Each panel is marked for one side only, so the two arrangements share the page and never show
// together. Both contain a button with LINK_1_2_ID, which lets the press and latch code treat them
// alike.
constexpr AlgoPanel kMainPanels[] = {
    {.rect = {10, 70, 0, -80}, .places = kMainColumns, .skipOn = DEVICE_FINCH},
    {.rect = {10, -80, 0, 80}, .title = "Link Mode", .places = kLinkButtons, .skipOn = DEVICE_FINCH},
    {.rect = {10, 70, 290, PANEL_HALF}, .title = "Reverb 1", .places = kFinchReverb<1>, .onlyOn = DEVICE_FINCH},
    {.rect = {10, PANEL_BELOW, 290, 0}, .title = "Reverb 2", .places = kFinchReverb<2>, .onlyOn = DEVICE_FINCH},
    {.rect = {305, 70, 0, 0}, .title = "Link Mode", .places = kFinchLink, .onlyOn = DEVICE_FINCH},
};
constexpr AlgoPanel kLevelPanels[] = {
    {{10, 10, 0, 0}, nullptr, kLevelColumns},
};

template <int32_t R>
constexpr AlgoPanel kReverbPanels[] = {
    {{10, 10, 0, 105}, R == 1 ? "Reverb 1" : R == 2 ? "Reverb 2" : R == 3 ? "Reverb 3" : "Reverb 4", kReverbMain<R>},
    {{10, 115, 0, 105}, "Reverb Lo/Hi Cut ", kReverbCut<R>},
    {{10, 220, 0, 0}, "Decay", kReverbDecay<R>},
};

// The order is fixed by MAIN_PAGE, LEVEL_PAGE and FIRST_REVERB_PAGE: ShowLinkState looks up reverb
// r's page as 2 + r - 1, for example 4 for "Rev.3". A page inserted before these needs the
// constants changed too.
constexpr AlgoPage kPages[] = {
    {.tab = "Main", .nameHeader = true, .panels = kMainPanels},
    {.tab = "Level", .panels = kLevelPanels, .skipOn = DEVICE_FINCH},
    {.tab = "Rev.1", .panels = kReverbPanels<1>},
    {.tab = "Rev.2", .panels = kReverbPanels<2>},
    {.tab = "Rev.3", .panels = kReverbPanels<3>, .skipOn = DEVICE_FINCH},
    {.tab = "Rev.4", .panels = kReverbPanels<4>, .skipOn = DEVICE_FINCH},
};

constexpr AlgoMeterStrip kFrameStrips[] = {{"1", 0}, {"2", 1}, {"3", 2}, {"4", 3}};
constexpr AlgoMeterStrip kFinchStrips[] = {{"1", 0}, {"2", 1}};
constexpr AlgoMeters kMeters[] = {
    {.title = "Input", .set = 0, .y = 10, .height = 140, .strips = kFrameStrips, .skipOn = DEVICE_FINCH},
    {.title = "Output", .set = 1, .y = -210, .height = 200, .strips = kFrameStrips, .skipOn = DEVICE_FINCH},
    {.title = "Input", .set = 0, .y = 10, .height = 140, .strips = kFinchStrips, .onlyOn = DEVICE_FINCH},
    {.title = "Output", .set = 1, .y = -210, .height = 200, .strips = kFinchStrips, .onlyOn = DEVICE_FINCH},
};

// Four fader pages per reverb.
constexpr std::array<FaderRow, 16> MakeFaderPages()
{
    std::array<FaderRow, 16> pages{};
    for (int32_t r = 1; r <= 4; ++r) {
        // Reverb r owns four consecutive rows: reverb 1 has 0 to 3, reverb 3 has 8 to 11. Attach
        // relies on this grouping when it cuts off the pages of reverbs 3 and 4 by lowering a
        // count.
        const size_t p = static_cast<size_t>(4 * (r - 1));
        pages[p] = {Id(r, T::MASTER_DECAY), Id(r, T::PRE_DELAY), Id(r, T::REVERB_LEVEL), Id(r, T::REVERB_TYPE),
                    Id(r, T::BUILD), FADER_NONE};
        pages[p + 1] = {Id(r, T::LO_CUT), Id(r, T::LO_DAMP), Id(r, T::HI_CUT), Id(r, T::HI_SOFTEN), FADER_NONE,
                        FADER_NONE};
        pages[p + 2] = {Id(r, T::LO_DECAY), Id(r, T::LOMID_DECAY), Id(r, T::HIMID_DECAY), Id(r, T::HI_DECAY),
                        FADER_NONE, FADER_NONE};
        pages[p + 3] = {Id(r, T::LO_XOVER), Id(r, T::MID_XOVER), Id(r, T::HI_XOVER), Id(r, T::IN_LEVEL),
                        Id(r, T::OUT_LEVEL), Id(r, T::DRY_LEVEL)};
    }
    return pages;
}
constexpr auto kFaderPages = MakeFaderPages();
constexpr AlgoEditorRecord kRecord{kPages, kMeters, {kFaderPages, {}}, &AlgoBall::SetChannels4Sources,
                                   &AlgoBall::SetChannels4Sources, 400, 100};
static_assert(CheckFaderMap(kRecord.faders));

// The fields of reverb r that a page shows for it.
constexpr int32_t kMainOffsets[] = {T::MASTER_DECAY, T::PRE_DELAY, T::HI_DECAY, T::REVERB_LEVEL, T::DRY_LEVEL};
constexpr int32_t kLevelOffsets[] = {T::IN_LEVEL, T::REVERB_LEVEL, T::DRY_LEVEL, T::OUT_LEVEL};

}  // namespace

AlgoTalcBall::AlgoTalcBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoTableBall(engine, presetType, algorithm, kRecord)
{
    // The sets are those of kMeters, 0 for input and 1 for output; both number their channels "1"
    // to "4".
    for (const int set : {0, 1}) {
        for (int c = 0; c < 4; ++c)
            m_ChannelLabels[set][c] = std::to_string(c + 1);
    }
}

bool AlgoTalcBall::Attach(UiBall* parent)
{
    // The base goes first because the steps below use the device, the fader page and the pages'
    // widgets. Its result is returned unchanged, whatever happens after it.
    const bool ok = AlgoTableBall::Attach(parent);
    DeviceBaseBall* device = GetDevice();
    if (device && device->GetDeviceType() == DEVICE_FINCH) {
        // The unit has reverbs 1 and 2 only: the fader pages of 3 and 4 would send ids it lacks.
        m_FaderPageCount = 1 + 4 * FINCH_REVERBS;
        // The count is now 1 + 4 * 2 = 9, the device's page 0 and eight of this editor's, so the
        // current page is selected again under the new limit.
        SetFaderPage(m_FaderPage);
    }
    // The link names this editor as owner, which is why Notify expects itself as the sender of the
    // parameter's changes. Without a group the link stays unbound and GetParam is tested there.
    if (ParamGroupBase* group = OwnGroup()) {
        m_link.SetOwner(this);
        m_link.Bind(group->GetParam(T::LINK_MODE));
    }
    // Called directly, since the mode may already be set when the editor opens and no change would
    // announce it.
    ShowLinkState();
    return ok;
}

// Reverb 1 leads in every mode and so falls to the default. Under LINK_1_2_3_4, reverbs 2 and 4
// follow while 3 leads 4; only LINK_ALL makes 3 a follower.
bool AlgoTalcBall::Follows(int32_t mode, int r)
{
    switch (r) {
    case 2:
        return mode != T::LINK_NONE;
    case 3:
        return mode == T::LINK_ALL;
    case 4:
        return mode == T::LINK_1_2_3_4 || mode == T::LINK_ALL;
    default:
        return false;
    }
}

ParamAddress AlgoTalcBall::LinkAddress() const
{
    return ParamAddress{m_PresetType, m_ParamGroup, T::LINK_MODE};
}

// Sets every state both ways, on and off, so it can be called at any time and in any order of
// modes. Lookups that find no page or widget are skipped, which lets one loop over all four
// reverbs serve the Finch unit as well.
void AlgoTalcBall::ShowLinkState()
{
    const int32_t mode = OwnValue(T::LINK_MODE);
    for (int r = 2; r <= T::REVERBS; ++r) {
        const bool follows = Follows(mode, r);
        if (TablePage* page = Page(FIRST_REVERB_PAGE + r - 1))
            page->ShowTab(!follows);
        // This list covers both Main layouts. The frame's Main page has no field for REVERB_LEVEL
        // or DRY_LEVEL, so these two are found only on the Finch unit.
        for (const int32_t offset : kMainOffsets) {
            if (ParamField* field = FindField(Page(MAIN_PAGE), Id(r, offset)))
                field->SetDisabled(follows);
        }
        for (const int32_t offset : kLevelOffsets) {
            if (ParamField* field = FindField(Page(LEVEL_PAGE), Id(r, offset)))
                field->SetDisabled(follows);
        }
    }
    const struct {
        int32_t id;
        int32_t mode;
    } latches[] = {{LINK_1_2_ID, T::LINK_1_2}, {LINK_1_2_3_4_ID, T::LINK_1_2_3_4}, {LINK_ALL_ID, T::LINK_ALL}};
    // At most one button is latched, and none under LINK_NONE.
    for (const auto& latch : latches) {
        if (auto* button = dynamic_cast<ButtonBall*>(FindPlace(Page(MAIN_PAGE), latch.id)))
            button->SetSelected(mode == latch.mode);
    }
}

// Without a device nothing is sent, but the widgets are still set again from the mode in force.
void AlgoTalcBall::SetLinkMode(int32_t mode)
{
    if (DeviceBaseBall* device = GetDevice())
        device->ChangeParamValue(m_PresetType, m_ParamGroup, T::LINK_MODE, mode);
    ShowLinkState();
}

void AlgoTalcBall::PressLink(int32_t buttonId)
{
    const int32_t mode = OwnValue(T::LINK_MODE);
    // The mode is used as a column index below, so a value outside the table must stop here.
    if (mode < T::LINK_NONE || mode > T::LINK_ALL)
        return;
    // What each button does under each mode: ask (text, pending mode) or set a mode at once.
    struct Action {
        const char* ask;
        int32_t mode;
    };
    constexpr Action ACTIONS[3][4] = {
        // none, 1+2, 1+2 3+4, all
        {{ASK_1_TO_2, T::LINK_1_2}, {nullptr, T::LINK_NONE}, {nullptr, T::LINK_1_2}, {nullptr, T::LINK_1_2}},
        {{ASK_1_3_TO_2_4, T::LINK_1_2_3_4}, {ASK_3_TO_4, T::LINK_1_2_3_4}, {nullptr, T::LINK_NONE},
         {nullptr, T::LINK_1_2_3_4}},
        {{ASK_1_TO_ALL, T::LINK_ALL}, {ASK_1_TO_ALL, T::LINK_ALL}, {ASK_1_TO_ALL, T::LINK_ALL}, {nullptr, T::LINK_NONE}},
    };
    // The row relies on the three button ids being consecutive, the column on the modes running
    // from 0 in the order none, 1+2, 1+2 3+4, all. Button 1007 under 1+2 gives row 1, column 1: it
    // asks only about copying 3 to 4, as 1 and 2 are linked already. A button pressed under its
    // own mode gives LINK_NONE without asking.
    const Action& action = ACTIONS[buttonId - LINK_1_2_ID][mode];
    // A question only receives the address and the pending mode here; the widgets are refreshed
    // once Answer accepts a sender in Notify.
    if (action.ask)
        m_question.Ask(this, action.ask, LinkAddress(), action.mode);
    else
        SetLinkMode(action.mode);
}

bool AlgoTalcBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender) {
        // The question sees each activation first, so a sender it claims is never taken for a link
        // button by its id.
        if (m_question.Answer(sender)) {
            ShowLinkState();
            return true;
        }
        const int32_t id = sender->GetId();
        if (id >= LINK_1_2_ID && id <= LINK_ALL_ID) {
            PressLink(id);
            return true;
        }
    }
    // The bound parameter is tested for null before the comparison, because a null argument would
    // otherwise match an unbound link. Changes of other parameters go on to the base.
    if (code == NOTIFY_PARAM_CHANGED && sender == this && m_link.GetParam()
        && reinterpret_cast<const Param*>(argument) == m_link.GetParam()) {
        ShowLinkState();
        return true;
    }
    return AlgoTableBall::Notify(code, sender, argument);
}

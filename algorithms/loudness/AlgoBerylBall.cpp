/*
 * Builds a level-control editor with four tabbed pages and, to the right of and below them, four
 * meter sections. Page contents are constexpr tables of places and parameter ids, checked at
 * compile time and handed to the table pages. Two weight sets share the same screen places, and
 * the value of ALC_TARGET picks the set. The setup page shows or hides fields by it, and the
 * editor moves fader addresses by it. Attach builds pages and meters first, then binds the target
 * link and shows the main page. Later changes of the target come back through Notify.
 */
#include "algorithms/loudness/AlgoBerylBall.h"

#include "algorithms/loudness/ParamGroupBeryl.h"
#include "device/DeviceBaseBall.h"
#include "device/pages/AlgoFaderMap.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/ParamField.h"
#include "ui/ThemeFont.h"
#include "ui/ThemeWords.h"
#include "ui/UiTheme.h"

namespace {

using B = ParamGroupBeryl;

constexpr int32_t TAB_COLUMN_WIDTH = 70;
constexpr int32_t PAGE_LEFT = TAB_COLUMN_WIDTH + 2;
// With PAGE_LEFT at 72 the pages span x 72 to 442. The gain-correction meters start at y
// PAGE_HEIGHT, directly below them.
constexpr int32_t PAGE_WIDTH = 370;
constexpr int32_t PAGE_HEIGHT = 310;
constexpr int32_t TAB_X = 14;
constexpr int32_t FIELD = 100;
constexpr int32_t METER_COLUMN = 135;
constexpr int32_t STRIP_WIDTH = 10, STRIP_TOP_MARGIN = 30, STRIP_GAP = 5, GROUP_SPACE = 5;
// The second meter of every level strip (its peak) lies this many ids further on.
constexpr int32_t PEAK_ID_OFFSET = 16;
// Fills an address before lookup. Such an address does not match the editor's own type and group,
// so validation leaves it alone.
constexpr uint8_t NO_TYPE = 255;

constexpr PagePlace kInput[] = {
    Field({10, 35, FIELD}, B::INPUT_LEVEL), Field({130, 35, FIELD}, B::DELAY), Field({240, 35, 110}, B::DELAY_UNIT),
};
// Starts at y 70 to leave room for the name box at y 10 and the algorithm text from 16 to 54,
// which MainPage::CreatePage adds by hand.
constexpr AlgoPanel kMainPanels[] = {{{10, 70, PAGE_WIDTH - 10, 120}, "Input", kInput}};

// Both weight sets at the same places, in a 5.1 layout; UpdateTargetMode shows one.
constexpr PagePlace kWeights[] = {
    Field({130, 35, FIELD}, 8), Field({10, 50, FIELD}, 6), Field({250, 50, FIELD}, 7),
    Field({30, 120, FIELD}, 9), Field({230, 120, FIELD}, 10),
    Field({130, 35, FIELD}, 34), Field({10, 50, FIELD}, 32), Field({250, 50, FIELD}, 33),
    Field({30, 120, FIELD}, 35), Field({230, 120, FIELD}, 36),
};
// Ids 11 and 37 share one place, 26 apart like the pairs in kWeights (6 and 32, 7 and 33). Id 12
// has a place of its own.
constexpr PagePlace kLfe[] = {Field({10, 35, FIELD}, 11), Field({10, 35, FIELD}, 37), Field({120, 35, FIELD}, 12)};
constexpr PagePlace kMode[] = {Field({10, 35, FIELD}, B::ALC_TARGET)};
// The lower two panels share one row: LFE runs from x 10 to 240 and Mode from 250 to 370, which
// leaves a gap of 10 and ends at PAGE_WIDTH.
constexpr AlgoPanel kSetupPanels[] = {
    {{10, 10, PAGE_WIDTH - 10, 190}, "Channel Weighting", kWeights},
    {{10, 200, PAGE_WIDTH - 140, 110}, "LFE", kLfe},
    {{PAGE_WIDTH - 120, 200, 120, 110}, "Mode", kMode},
};

constexpr PagePlace kLoudness[] = {
    Field({10, 45, FIELD}, 13), Field({120, 45, FIELD}, 29), Field({10, 105, FIELD}, 14), Field({120, 105, FIELD}, 15),
    Field({10, 165, FIELD}, 17), Field({120, 165, FIELD}, 31), Field({10, 225, FIELD}, 19), Field({120, 225, FIELD}, 20),
    Field({250, 105, FIELD}, 16), Field({250, 165, FIELD}, 18), Field({250, 225, FIELD}, 21),
};
constexpr AlgoPanel kAlcPanels[] = {{{10, 10, PAGE_WIDTH - 10, 300}, "Loudness", kLoudness}};

constexpr PagePlace kPreLimit[] = {Field({10, 35, FIELD}, 22), Field({120, 35, FIELD}, 23), Field({230, 35, FIELD}, 24)};
constexpr PagePlace kTruePeak[] = {Field({10, 35, FIELD}, 25), Field({120, 35, FIELD}, 26), Field({230, 35, FIELD}, 27)};
constexpr PagePlace kOutput[] = {Field({10, 35, FIELD}, B::FADER)};
// Three panels of height 100 at y 10, 110 and 210 end exactly at PAGE_HEIGHT, 310. A taller panel
// would run into the gain-correction meters.
constexpr AlgoPanel kLimitPanels[] = {
    {{10, 10, PAGE_WIDTH - 10, 100}, "Pre Limit Gain", kPreLimit},
    {{10, 110, PAGE_WIDTH - 10, 100}, "True-Peak Limit", kTruePeak},
    {{10, 210, PAGE_WIDTH - 10, 100}, "Output", kOutput},
};
// A bad place table stops the build here. A new table needs its own term in this condition, since
// nothing else in these declarations checks it.
static_assert(CheckPagePlaces(kInput) && CheckPagePlaces(kWeights) && CheckPagePlaces(kLfe)
              && CheckPagePlaces(kMode) && CheckPagePlaces(kLoudness) && CheckPagePlaces(kPreLimit)
              && CheckPagePlaces(kTruePeak) && CheckPagePlaces(kOutput));

constexpr AlgoPage kMain{"Main", nullptr, false, kMainPanels};
constexpr AlgoPage kSetup{"Setup", nullptr, false, kSetupPanels};
constexpr AlgoPage kAlc{"ALC", nullptr, false, kAlcPanels};
constexpr AlgoPage kLimit{"Limit", nullptr, false, kLimitPanels};

// One row per fader page and one id per fader. The second row names just one set of the paired
// ids; ValidateFaderParam exchanges a weight for its partner when the target asks for it, so the
// other set needs no row.
constexpr FaderRow kFaderPages[] = {
    {0, 1, 13, 14, 15, 28},
    {6, 7, 8, 9, 10, 11},
    {17, 19, 20, 16, 18, 21},
    {22, 23, 24, 25, 26, 27},
};
constexpr AlgoFaderMap kFaders{kFaderPages, {}};
static_assert(CheckFaderMap(kFaders));

// A 5.1 row of strips in the order L C R, SL SR, LFE; `ids` are by channel L R C LFE SL SR.
void AddSurroundStrips(MeterSection& section, const int32_t (&ids)[6])
{
    // Keeps width, margin and gap the same for the six strips. Ids are narrowed to uint8_t here,
    // so base plus channel must stay below 256.
    const auto add = [&section](const char* label, int32_t id) {
        section.AddMeter(label, static_cast<uint8_t>(id), STRIP_WIDTH, STRIP_TOP_MARGIN, STRIP_GAP);
    };
    // The index order differs from the drawing order: with ids {1, 2, 3, 6, 4, 5} the strips L C R
    // SL SR LFE get meters 1, 3, 2, 4, 5, 6.
    add("L", ids[0]);
    add("C", ids[2]);
    add("R", ids[1]);
    section.AddSpace(GROUP_SPACE);
    add("SL", ids[4]);
    add("SR", ids[5]);
    section.AddSpace(GROUP_SPACE);
    add("LFE", ids[3]);
}

// Calls visit(field) for every value field below `ball`.
template <typename Visit>
void ForEachField(UiBall* ball, Visit&& visit)
{
    // Searches depth first through nested panels. It does not look inside a field once found, and
    // a null child is skipped.
    for (size_t i = 0; i < ball->GetChildCount(); ++i) {
        UiBall* child = ball->GetChild(i);
        if (auto* field = dynamic_cast<ParamField*>(child))
            visit(*field);
        else if (child)
            ForEachField(child, visit);
    }
}

}  // namespace

// ---- pages ---------------------------------------------------------------------------------------

bool AlgoBerylBall::MainPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, AlgoBall* editor)
{
    // Each later step is written as "create && ok", so it still runs after an earlier failure; the
    // result tells whether the whole page succeeded. With the operands swapped, one failure would
    // skip the remaining widgets.
    bool ok = TablePage::CreatePage(id, tabX, tabY, rect, kMain, editor);
    ok = NameBox().Create(NAME_LABEL_ID, "Name", editor->m_NameLength, 20, 10, 210, COLOR_FACE, this) && ok;
    // Hands the editor a pointer to a label that this page owns, so the page has to live as long
    // as the editor may use it.
    editor->SetNameLabel(&NameBox());
    DeviceBaseBall* device = FindDeviceBall(editor);
    const char* name = device ? device->GetAlgorithmName(editor->m_ParamGroup) : nullptr;
    // The caption and the algorithm's name share one rectangle: the caption sits at its top left,
    // the name on its bottom line.
    ok = m_algorithmCaption.CreateText(240, 16, 190, 38, "Algorithm", ThemeFont(UiTheme::FONT_PLAIN_11), TEXT_TOP_LEFT,
                                       COLOR_TEXT, this) && ok;
    ok = AlgorithmName().CreateText(240, 16, 190, 38, name ? name : "", ThemeFont(UiTheme::FONT_BOLD_16),
                                    TEXT_BOTTOM_LINE, COLOR_TEXT, this) && ok;
    return ok;
}

bool AlgoBerylBall::SetupPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, AlgoBall* editor)
{
    // Has to be set before UpdateTargetMode, which takes the target as 0 when there is no editor.
    m_editor = editor;
    const bool ok = TablePage::CreatePage(id, tabX, tabY, rect, kSetup, editor);
    // Runs after the page is built because it walks the existing fields. Without it both weight
    // sets would lie on top of each other at first.
    UpdateTargetMode();
    return ok;
}

// Reads the target from the device and shows one of the two fields at each shared place: 0 shows
// the format weights, any other value the downmix weights. Fields in neither set keep their
// visibility. Without a device the target counts as 0.
void AlgoBerylBall::SetupPage::UpdateTargetMode()
{
    DeviceBaseBall* device = m_editor ? m_editor->GetDevice() : nullptr;
    const int32_t t = device ? device->GetParamValue(m_editor->m_PresetType, m_editor->m_ParamGroup, B::ALC_TARGET) : 0;
    // A field without a parameter gets the id -1, so the lambda needs no null test further on.
    ForEachField(this, [t](ParamField& field) {
        const int32_t id = field.GetParam() ? field.GetParam()->GetId() : -1;
        if (B::IsFormatWeight(id))
            field.SetVisible(t == 0);
        else if (B::IsDownmixWeight(id))
            field.SetVisible(t != 0);
    });
}

bool AlgoBerylBall::SetupPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // The target may have changed while the page was not active, so visibility is worked out
    // again. The notice still goes on to the base class.
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0)
        UpdateTargetMode();
    if (code == NOTIFY_PARAM_CHANGED) {
        const auto* field = dynamic_cast<ParamField*>(sender);
        // Reacts to the target's own field on this page. Changes from other fields go to the base
        // class.
        if (field && field->GetParam() && field->GetParam()->GetId() == B::ALC_TARGET) {
            UpdateTargetMode();
            return true;
        }
    }
    return TablePage::Notify(code, sender, argument);
}

bool AlgoBerylBall::ALCPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, AlgoBall* editor)
{
    bool ok = TablePage::CreatePage(id, tabX, tabY, rect, kAlc, editor);
    ok = m_stereoLabel.CreateLabel(130, 35, "Stereo", ThemeFont(UiTheme::FONT_BOLD_10), COLOR_TEXT, this) && ok;
    // This strip reads from the dynamics module of the editor, so m_DynMeterModule must hold its
    // value before the page is created.
    ok = m_stereo.Create(FindDeviceBall(editor), MeterStrip::TYPE_LED_GREEN, static_cast<uint8_t>(editor->m_DynMeterModule),
                         10, nullptr, 200, 35, 24, 10, this) && ok;
    return ok;
}

bool AlgoBerylBall::LimitPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, AlgoBall* editor)
{
    return TablePage::CreatePage(id, tabX, tabY, rect, kLimit, editor);
}

// ---- the editor ----------------------------------------------------------------------------------

AlgoBerylBall::AlgoBerylBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoBall(engine, presetType, algorithm)
{
    SetChannels51(0);
    SetChannels51(1);
    m_FaderPageCount = kFaders.PageCount();
    // Makes the editor the receiver of the link's change notices; Notify recognises them by the
    // sender being the editor itself. The parameter is bound later, in Attach.
    m_target.SetOwner(this);
}

AlgoBerylBall::~AlgoBerylBall() = default;

// Gives 0 when there is no device, which callers cannot tell from a stored 0; for the target that
// means the format weights.
int32_t AlgoBerylBall::Value(int32_t id)
{
    DeviceBaseBall* device = GetDevice();
    return device ? device->GetParamValue(m_PresetType, m_ParamGroup, id) : 0;
}

// Turns a tab id into its page. An unknown id gives the main page, so the returned reference is
// valid for any argument.
FlipPageBall& AlgoBerylBall::Page(int32_t tab)
{
    switch (tab) {
    case TAB_SETUP: return m_setup;
    case TAB_ALC: return m_alc;
    case TAB_LIMIT: return m_limit;
    default: return m_main;
    }
}

// Builds the whole editor below `parent`. A failure in the base class ends it at once; after that,
// failures are collected in `ok` and building goes on.
bool AlgoBerylBall::Attach(UiBall* parent)
{
    if (!AlgoBall::Attach(parent))
        return false;
    // Colours the tab of the nearest enclosing flip page, however many other balls lie between,
    // and stops there so that pages further out keep their colour.
    for (UiBall* up = parent; up; up = up->GetParent()) {
        if (auto* page = dynamic_cast<FlipPageBall*>(up)) {
            page->Tab().SetTabColor(COLOR_INSET, 0);
            break;
        }
    }
    const int32_t w = Width(), h = Height();
    bool ok = m_tabColumn.Create(0, 0, TAB_COLUMN_WIDTH, h, COLOR_INSET, PanelBall::BORDER_BOTTOM, this);
    const UiRect pages(PAGE_LEFT, 0, PAGE_LEFT + PAGE_WIDTH, PAGE_HEIGHT);
    ok = m_main.CreatePage(TAB_MAIN, TAB_X, 8, pages, this) && ok;
    ok = m_setup.CreatePage(TAB_SETUP, TAB_X, 64, pages, this) && ok;
    ok = m_alc.CreatePage(TAB_ALC, TAB_X, 120, pages, this) && ok;
    ok = m_limit.CreatePage(TAB_LIMIT, TAB_X, 176, pages, this) && ok;

    const auto level = static_cast<uint8_t>(m_LevelMeterModule);
    const auto dyn = static_cast<uint8_t>(m_DynMeterModule);
    const int32_t in = m_InMeterBase, out = m_OutMeterBase;
    ok = m_input.Create(MeterStrip::TYPE_LEVEL, level, "Input", w - METER_COLUMN, 10, METER_COLUMN, 120, this) && ok;
    // The ids are consecutive in channel order, and the second meter lies 16 further on: the C
    // strip shows in + 2 with in + 18 as its peak.
    AddSurroundStrips(m_input, {in, in + 1, in + 2, in + 3, in + 4, in + 5});
    m_input.SetSecondaryMeter(true, PEAK_ID_OFFSET);
    m_input.CenterMeters();

    ok = m_limLabel.CreateLabel(w - 130, h - 214, "Lim", ThemeFont(UiTheme::FONT_BOLD_10), COLOR_TEXT, this) && ok;

    ok = m_reduction.Create(MeterStrip::TYPE_SHORT_12, dyn, "Output", w - METER_COLUMN, h - 242, METER_COLUMN, 61, this)
        && ok;
    // Meter ids here start at 1 and put LFE last, so 6 stands in the fourth place, where
    // AddSurroundStrips expects LFE.
    AddSurroundStrips(m_reduction, {1, 2, 3, 6, 4, 5});
    m_reduction.CenterMeters();

    ok = m_output.Create(MeterStrip::TYPE_LEVEL_SEGMENTS, level, nullptr, w - METER_COLUMN, h - 185, METER_COLUMN, 180,
                         this) && ok;
    m_output.SetHeader(false);
    AddSurroundStrips(m_output, {out, out + 1, out + 2, out + 3, out + 4, out + 5});
    m_output.SetSecondaryMeter(true, PEAK_ID_OFFSET);
    m_output.CenterMeters();

    ok = m_correction.Create(MeterStrip::TYPE_BALANCE, dyn, nullptr, PAGE_LEFT + 10, PAGE_HEIGHT, PAGE_WIDTH - 10,
                             h - PAGE_HEIGHT, this) && ok;
    m_correction.AddShortMeter("Gain Correction", 7, 165);
    m_correction.CenterMeters();

    DeviceBaseBall* device = GetDevice();
    ParamGroupBase* group = device ? device->GetParamGroup(m_PresetType, m_ParamGroup) : nullptr;
    // Follows the target itself, so a change is noticed even when it does not come from the field
    // on the setup page.
    m_target.Bind(group ? group->GetParam(B::ALC_TARGET) : nullptr);
    ShowPage(m_main);
    return ok;
}

// Leaves a page that is already visible untouched. Otherwise the four pages are switched off
// before the wanted one is switched on, so two are never active together.
void AlgoBerylBall::ShowPage(FlipPageBall& page)
{
    if (page.IsVisible())
        return;
    // The pages are of different classes, and the braced list needs one common pointer type, hence
    // the casts.
    for (FlipPageBall* p : {static_cast<FlipPageBall*>(&m_main), static_cast<FlipPageBall*>(&m_setup),
                            static_cast<FlipPageBall*>(&m_alc), static_cast<FlipPageBall*>(&m_limit)})
        p->SetActive(false);
    page.SetActive(true);
}

bool AlgoBerylBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Accepts just the flip buttons that are direct children of the editor. A button deeper in a
    // page could carry an id in the same range and must not switch tabs.
    if (code == NOTIFY_ACTIVATED && sender && sender->GetParent() == this
        && dynamic_cast<FlipPageBall::FlipButtonBall*>(sender)) {
        const int32_t tab = sender->GetId();
        if (tab >= TAB_MAIN && tab <= TAB_LIMIT) {
            ShowPage(Page(tab));
            return true;
        }
    }
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        // The ALC target moved: the faders that show a weight change set.
        DeviceBaseBall* device = GetDevice();
        // One bit per fader: if faders 0 and 2 show weights, the mask is 5.
        uint32_t mask = 0;
        for (int n = 0; device && n < FADER_COUNT; ++n) {
            FaderAssignment chosen;
            // A fader with an override does not follow the editor's map, so a new target does not
            // change what it shows.
            if (device->GetFaderOverride(n, chosen))
                continue;
            ParamAddress address;
            // Uses the address before validation, and the test below accepts either weight set, so
            // the fader is found whichever set the map or the device default names.
            MappedFaderParam(n, address);
            if (address.type == m_PresetType && address.group == m_ParamGroup
                && (B::IsFormatWeight(address.id) || B::IsDownmixWeight(address.id)))
                mask |= 1u << n;
        }
        // A nonzero mask implies a device, because the loop does not run without one.
        if (mask)
            device->UpdateFaders(mask);
        return true;
    }
    return AlgoBall::Notify(code, sender, argument);
}

void AlgoBerylBall::MappedFaderParam(int fader, ParamAddress& address)
{
    // Clears whatever the caller had in the address, so a lookup that fills nothing in cannot
    // leave an old parameter behind.
    address = ParamAddress{NO_TYPE, NO_TYPE, -1};
    if (!kFaders.Lookup(m_FaderPage, -1, fader, m_PresetType, m_ParamGroup, address))
        GetDefaultFaderParam(fader, address);
}

bool AlgoBerylBall::GetFaderParam(int fader, ParamAddress& address)
{
    // Map first, then validation: the order lets one table row serve both targets. The result of
    // the validation only tells whether the id was moved, so it is not needed here.
    MappedFaderParam(fader, address);
    ValidateFaderParam(address);
    return true;
}

// Changes the id only for a weight of this editor's own type and group, and answers true only when
// it did. At target 1 format weight n becomes n + DOWNMIX_OFFSET; at target 0 the step is undone.
// A second call with the same target changes nothing, provided the offset leads from one set into
// the other.
bool AlgoBerylBall::ValidateFaderParam(ParamAddress& address)
{
    if (address.type != m_PresetType || address.group != m_ParamGroup)
        return false;
    const int32_t target = Value(B::ALC_TARGET);
    if (B::IsFormatWeight(address.id) && target == 1) {
        address.id += B::DOWNMIX_OFFSET;
        return true;
    }
    if (B::IsDownmixWeight(address.id) && target == 0) {
        address.id -= B::DOWNMIX_OFFSET;
        return true;
    }
    return false;
}

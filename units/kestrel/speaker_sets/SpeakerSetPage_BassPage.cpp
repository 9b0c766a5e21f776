/*
 * Lays out a speaker set's bass management page and keeps it in step with the set's format, mode
 * and filter orders. Constant tables give the fields their places, and CreatePage builds the
 * panels from them and links the parameters that the layout depends on. Plan turns format, mode
 * and orders into a Layout without touching a widget; Update reads those values from the device
 * and applies the result. Notify runs Update when the page becomes active or a linked parameter
 * changes.
 */
#include "units/kestrel/speaker_sets/SpeakerSetPage.h"

#include "device/DeviceBaseBall.h"
#include "device/pages/PageBuilder.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/ParamField.h"
#include "platform/posix/SysLog.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "units/kestrel/KestrelChannels.h"

#include <algorithm>

namespace {

using BassPage = SpeakerSetPage::BassPage;
using Point = BassPage::Point;

constexpr int32_t FIELD_WIDTH = 95;

// The widget id comes from the same offset that binds the field, so Field() can find the widget
// again from the offset alone.
constexpr PagePlace BassField(PlaceRect at, int32_t offset)
{
    return Field({at.x, at.y, FIELD_WIDTH}, offset).Id(BassPage::FieldId(offset));
}

// The panels' fields by offset from the set base.
constexpr PagePlace kMode[] = {BassField({10, 35}, BassPage::P_MODE)};
// This panel stands in the same area as kMainSplit and kLfe; Plan turns on either this one or
// those two.
constexpr PagePlace kMain[] = {
    BassField({10, 35}, BassPage::P_LO_CUT_MAIN), BassField({115, 35}, BassPage::P_LO_ORDER_MAIN),
    BassField({237, 35}, BassPage::P_HI_CUT_SUB), BassField({342, 35}, BassPage::P_HI_ORDER_SUB),
};
constexpr PagePlace kMainSplit[] = {BassField({10, 35}, BassPage::P_LO_CUT), BassField({115, 35}, BassPage::P_LO_ORDER)};
constexpr PagePlace kLfe[] = {BassField({10, 35}, BassPage::P_HI_CUT), BassField({115, 35}, BassPage::P_HI_ORDER)};

// Four places to a row, 105 apart, with rows 60 apart: place 5 lands at x = 10 + 105 * 1 = 115 and
// y = 35 + 60 * 1 = 95.
constexpr Point LevelHome(int32_t i)
{
    return {10 + 105 * (i % 4), 35 + 60 * (i / 4)};
}

// Index i is an extract field and 8 + i the distribute field of the same pair, the numbering that
// Layout::at and Layout::shown follow too. Both start at one spot, since Plan shows fields of one
// group at a time.
constexpr auto kLevels = [] {
    std::array<PagePlace, BassPage::LEVELS> places{};
    for (int32_t i = 0; i < 8; ++i) {
        const Point at = LevelHome(i);
        places[static_cast<size_t>(i)] = BassField({at.x, at.y}, BassPage::P_EXTRACT + i);
        places[static_cast<size_t>(8 + i)] = BassField({at.x, at.y}, BassPage::P_DISTRIBUTE + i);
    }
    return places;
}();

static_assert(CheckPagePlaces(kMode) && CheckPagePlaces(kMain) && CheckPagePlaces(kMainSplit)
              && CheckPagePlaces(kLfe) && CheckPagePlaces(kLevels));

// Where pairs 1..7 stand for each layout configuration; {0, 0}: the pair keeps its place.
constexpr Point kPairGrid[kestrel::SET_FORMATS][7] = {
    {},
    {{10, 95}},
    {{10, 95}, {115, 35}},
    {{10, 95}, {115, 35}, {115, 95}},
    {{10, 95}, {115, 35}, {115, 95}, {220, 35}, {220, 95}},
    {{10, 95}, {115, 35}, {220, 35}, {220, 95}, {325, 35}, {325, 95}},
    {{10, 95}, {115, 35}, {115, 95}, {220, 35}, {220, 95}, {325, 35}, {325, 95}},
};

// The filter fields by their place in the enable pass (offsets 6..13).
enum : int32_t { F_LO_CUT, F_LO_ORDER, F_HI_CUT, F_HI_ORDER, F_LO_CUT_MAIN, F_LO_ORDER_MAIN, F_HI_CUT_SUB, F_HI_ORDER_SUB };

}   // namespace

BassPage::Layout SpeakerSetPage::BassPage::Plan(int32_t format, int32_t mode, const Orders& orders)
{
    Layout out;
    // The format indexes kPairGrid below, so a value outside the table is pulled to its nearest
    // row.
    const int32_t f = std::clamp<int32_t>(format, 0, kestrel::SET_FORMATS - 1);
    int32_t n = kestrel::GetFormatChannelCount(f);
    // The levels panel's caption.
    if (mode == MODE_EXTRACT && f <= 1)
        out.caption = "Levels (Inactive)";
    else if (mode == MODE_EXTRACT)
        out.caption = "Main Channels To Sub";
    else if (mode == MODE_DISTRIBUTE)
        out.caption = "LFE To Main Channels";
    else
        out.caption = "Levels (Inactive)";
    // Extraction leaves the subwoofers out: 2.1 and 2.2 lay out as stereo, 5.2 as 5.1.
    int32_t layout = f;
    if (mode == MODE_EXTRACT && (f == 2 || f == 3)) {
        layout = 1;
        n = 2;
    } else if (mode == MODE_EXTRACT && f == 5) {
        layout = 4;
        n = 6;
    }
    for (int32_t i = 0; i < 8; ++i) {
        Point at = LevelHome(i);
        // Pair 0 has no table entry, hence i - 1. An x of 0 marks an empty entry, so a real place
        // must not use it. Format 4, pair 2: kPairGrid[4][1] moves it from {220, 35} to {115, 35}.
        if (i > 0 && (kPairGrid[layout][i - 1].x != 0))
            at = kPairGrid[layout][i - 1];
        out.at[static_cast<size_t>(i)] = at;
        out.at[static_cast<size_t>(8 + i)] = at;
    }
    if (mode == MODE_DISTRIBUTE && f > 3) {
        for (int32_t i = 0; i < n; ++i)
            out.shown[static_cast<size_t>(8 + i)] = true;
    } else if (mode == MODE_EXTRACT && f > 1) {
        for (int32_t i = 0; i < n; ++i)
            out.shown[static_cast<size_t>(i)] = true;
    } else if (mode == MODE_INACTIVE && f == 5) {
        // 5.2 without bass management: the LFE goes to the two subwoofers (channels 4 and 5).
        out.caption = "LFE to Subs";
        // These places replace the ones set in the loop. The indices count from zero, so 3 and 4
        // are the channels 4 and 5 named above.
        out.at[8 + 3] = {10, 35};
        out.at[8 + 4] = {10, 95};
        out.shown[8 + 3] = true;
        out.shown[8 + 4] = true;
    }
    // The enable pass.
    out.filterEnabled.fill(true);
    // Formats 0 and 1 leave with the filter flags on, but with modeEnabled and both panel flags
    // still at the Layout's defaults.
    if (f <= 1)
        return out;
    out.modeEnabled = true;
    if (mode < MODE_DISTRIBUTE) {
        out.mainPanel = true;
        if (mode == MODE_INACTIVE) {
            out.filterEnabled[F_LO_ORDER_MAIN] = false;
            out.filterEnabled[F_HI_ORDER_SUB] = false;
        }
        // An order of 0 disables the cut field beside it. In extract mode the order field itself
        // stays enabled, so the filter can be switched on again from there.
        out.filterEnabled[F_LO_CUT_MAIN] = !(mode == MODE_INACTIVE || orders.loMain == 0);
        out.filterEnabled[F_HI_CUT_SUB] = !(mode == MODE_INACTIVE || orders.hiSub == 0);
    } else {
        out.splitPanels = true;
        // Formats 2 and 3 still show the split panels, but with their four filter fields disabled
        // whatever the orders are.
        if (f <= 3) {
            out.filterEnabled[F_LO_CUT] = out.filterEnabled[F_LO_ORDER] = false;
            out.filterEnabled[F_HI_CUT] = out.filterEnabled[F_HI_ORDER] = false;
        } else {
            out.filterEnabled[F_LO_CUT] = orders.lo != 0;
            out.filterEnabled[F_HI_CUT] = orders.hi != 0;
        }
    }
    return out;
}

bool SpeakerSetPage::BassPage::CreatePage(int32_t id, int32_t set, int32_t tabX, int32_t tabY, const UiRect& rect,
                                          UiBall* parent)
{
    m_base = SetBase(std::clamp<int32_t>(set, 0, SETS - 1));
    DeviceBaseBall* device = FindDeviceBall(parent);
    ParamGroupBase* out = device ? device->GetParamGroup(OUT_TYPE, OUT_GROUP) : nullptr;
    bool ok = AddPage(id, "Bass", tabX, tabY, SKIN_NORMAL, COLOR_INSET, rect, parent);
    const int32_t w = Width();
    PageSources sources;
    sources.idBase = m_base;
    // The order matters: Update switches panels 1, 2 and 3 by index, and the caption below goes
    // into panel 4.
    const PagePanel panels[] = {
        {{7, 7, w - 7, 105}, "Bass Management", kMode},
        {{7, 110, w - 7, 105}, "Main Channels", kMain},
        {{7, 110, w / 2 - 7, 105}, "Main Channels", kMainSplit},
        {{w / 2 + 7, 110, w / 2 - 7, 105}, "LFE Channel", kLfe},
        {{7, 215, w - 7, 160}, nullptr, kLevels},
    };
    for (size_t p = 0; p < std::size(panels); ++p) {
        PanelBall* made = nullptr;
        // The call stands before "&& ok" so that a failed panel does not keep the later ones from
        // being built; the result still reports the failure.
        ok = BuildPanel(this, out, panels[p], &made, sources) && ok;
        m_panels[p] = made;
    }
    if (m_panels[4]) {
        UiTheme* theme = UiTheme::Current();
        ok = m_caption.CreateText(10, 5, w - 27, 18, "Main Channels To LFE",
                                  theme ? theme->GetFont(UiTheme::FONT_BOLD_16) : nullptr, TEXT_TOP_LEFT, COLOR_TEXT,
                                  m_panels[4]) && ok;
    }
    const auto param = [&](int32_t offset) { return out ? out->GetParam(m_base + offset) : nullptr; };
    m_formatLink.SetOwner(this);
    m_formatLink.Bind(param(P_FORMAT));
    m_modeLink.SetOwner(this);
    m_modeLink.Bind(param(P_MODE));
    // Plan looks at the orders but not at the cut values, so a changed cut needs no link here.
    const int32_t orders[] = {P_LO_ORDER, P_HI_ORDER, P_LO_ORDER_MAIN, P_HI_ORDER_SUB};
    for (size_t k = 0; k < m_orderLinks.size(); ++k) {
        m_orderLinks[k].SetOwner(this);
        m_orderLinks[k].Bind(param(orders[k]));
    }
    if (!ok)
        SysLog::Write("ERROR: SpeakerSetPage::SetupPage::BassPage::CreatePage(): the page was not made whole");
    return ok;
}

// Gives null when no widget has the id or when it is not a ParamField, so callers test the result.
ParamField* SpeakerSetPage::BassPage::Field(int32_t offset) const
{
    return dynamic_cast<ParamField*>(FindPlace(const_cast<BassPage*>(this), FieldId(offset)));
}

// Captions, places and visibility are redone on a new format or mode, or when forced; the enable
// states and the panels are set on each call.
void SpeakerSetPage::BassPage::Update(bool force)
{
    DeviceBaseBall* device = FindDeviceBall(this);
    if (!device)
        return;
    const auto read = [&](int32_t offset) { return device->GetParamValue(OUT_TYPE, OUT_GROUP, m_base + offset); };
    const int32_t format = read(P_FORMAT), mode = read(P_MODE);
    const Layout plan = Plan(format, mode, {read(P_LO_ORDER), read(P_HI_ORDER), read(P_LO_ORDER_MAIN), read(P_HI_ORDER_SUB)});
    // A mode changed while the page was hidden lays the levels out again too.
    if (force || format != m_laidFormat || mode != m_laidMode) {
        m_laidFormat = format;
        m_laidMode = mode;
        m_caption.SetText(plan.caption, true);
        for (int32_t i = 0; i < LEVELS; ++i) {
            // Turns the index back into a parameter offset: i = 9 gives P_DISTRIBUTE - 8 + 9 =
            // P_DISTRIBUTE + 1.
            ParamField* field = Field((i < 8 ? P_EXTRACT : P_DISTRIBUTE - 8) + i);
            if (!field)
                continue;
            const Point at = plan.at[static_cast<size_t>(i)];
            field->Move(at.x, at.y);
            field->SetVisible(plan.shown[static_cast<size_t>(i)]);
        }
    }
    // Kept outside the layout test because a changed order alone can switch a cut field. P_LO_CUT
    // + k relies on the parameter offsets running in the order of the F_ numbers.
    for (int32_t k = 0; k < FILTERS; ++k)
        if (ParamField* field = Field(P_LO_CUT + k))
            field->SetDisabled(!plan.filterEnabled[static_cast<size_t>(k)]);
    if (ParamField* field = Field(P_MODE))
        field->SetDisabled(!plan.modeEnabled);
    if (m_panels[1])
        m_panels[1]->SetVisible(plan.mainPanel);
    if (m_panels[2])
        m_panels[2]->SetVisible(plan.splitPanels);
    if (m_panels[3])
        m_panels[3]->SetVisible(plan.splitPanels);
}

bool SpeakerSetPage::BassPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Becoming active catches up with values that changed while the page was hidden.
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0) {
        Update(false);
    } else if (code == NOTIFY_PARAM_CHANGED && argument != 0) {
        const auto* param = reinterpret_cast<const Param*>(argument);
        if (param == m_modeLink.GetParam()) {
            Update(true);
        } else {
            bool watched = param == m_formatLink.GetParam();
            for (const ParamLink& link : m_orderLinks)
                watched = watched || param == link.GetParam();
            // No force is needed: a new format passes the test in Update by itself, and a new
            // order touches just the enable states.
            if (watched)
                Update(false);
        }
    }
    return FlipPageBall::Notify(code, sender, argument);
}

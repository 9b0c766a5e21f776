/*
 * Builds a six-page editor from page objects that draw and refresh themselves, and keeps the page
 * switching, the remote rules and the fader assignment here. Attach creates the pages and binds
 * three links, whose reports reach Notify and make ReevaluateFaders go over the current fader
 * page. A fader's address comes from GetFaderParam, from either the fixed table or the user's
 * stored choice, and then passes through ValidateOffset, which may empty or move it. The static
 * rules take plain numbers, so they can be used without an editor.
 */
#include "units/heron/DeviceAlgoHessoniteBall.h"

#include "device/DeviceBaseBall.h"
#include "device/avocet/AvocetParamGroupEngGeneral.h"
#include "device/avocet/AvocetTableEditorBall.h"
#include "device/pages/FollowingFaders.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "units/heron/HeronBall.h"
#include "units/heron/HeronParamGroupHessonite.h"
#include "units/heron/HeronSyncTask.h"
#include "units/heron/HeronWeightSets.h"

#include <algorithm>
#include <iterator>

namespace {

using H = HeronParamGroupHessonite;
using R = AvocetRemoteOverrides;

constexpr int32_t TAB_X = 4, TAB_Y = 8, TAB_STEP = 56;
constexpr int32_t TAB_COLUMN_WIDTH = 60;
// Pages start at 62, which leaves 2 beside the tab column of width 60.
constexpr int32_t PAGE_X = 62, PAGE_RIGHT = 422, LIMIT_BOTTOM = 310;
constexpr int32_t NAME_LENGTH = 31;

// ---- faders ----

constexpr FaderRow kFaderRows[] = {
    {H::IN_GAIN, H::FADER, H::AUDIO_DELAY, H::FORMAT_CONV, FADER_NONE, FADER_NONE},
    {H::WEIGHT_FIRST + 0, H::WEIGHT_FIRST + 2, H::WEIGHT_FIRST + 1, H::WEIGHT_FIRST + 3, H::WEIGHT_FIRST + 4, H::WEIGHT_LFE},
    {H::CENTER_TRIM, H::LATERAL_TRIM, H::LFE_TRIM, H::THRESHOLD, H::LINK, FADER_NONE},
    {H::LEVEL_FIRST + 0, H::LEVEL_FIRST + 1, H::LEVEL_FIRST + 2, H::LEVEL_FIRST + 3, H::LEVEL_FIRST + 4, H::LEVEL_FIRST + 5},
};
static_assert(CheckFaderMap(AlgoFaderMap{kFaderRows, {}}));

// An offset a GPI state takes off the faders: the first values of the groups of three that do.
struct FaderRule {
    int32_t offset;
    int32_t gpiGroups[2];
};
// ValidateOffset stops at the first entry for an offset, so each offset may have only one entry.
// Either of its two groups is enough to empty the fader.
constexpr FaderRule kFaderRules[] = {
    {H::LOUDN_CORRECT, {17, 20}},   // bypass loudness, bypass all
    {H::FORMAT_CONV, {14, 20}},     // bypass format, bypass all
    {H::PROFILE_AB, {8, 11}},       // profile A, profile B
    {H::INPUT_CONTENT, {2, 5}},     // normalised, not normalised
};

// The offsets whose faders follow Target, Input Content and the GPI state.
constexpr int32_t kFollowing[] = {H::LOUDN_CORRECT, H::FORMAT_CONV, H::LOUDNESS_LIMIT, H::LOOK_AHEAD,
                                  H::HISTORY_LENGTH, H::PROFILE_AB, H::INPUT_CONTENT, H::NORMALIZED_LEVEL};

}  // namespace

// These four rows are fader pages 1 to 4; page 0 has no row because the user's own choice fills
// it.
const std::span<const FaderRow> DeviceAlgoHessoniteBall::kFaderPages{kFaderRows};

// ---- the rules ----

bool DeviceAlgoHessoniteBall::NormalizedLevelEnabled(int32_t gpi, int32_t engine, int32_t inputContent)
{
    return R::NormalizedLevelEnabled(gpi, engine, inputContent);
}

bool DeviceAlgoHessoniteBall::ValidateOffset(int32_t& offset, int32_t gpi, int32_t engine, int32_t target,
                                             int32_t inputContent)
{
    for (const FaderRule& rule : kFaderRules) {
        if (rule.offset != offset)
            continue;
        if (R::Names(gpi, rule.gpiGroups[0], engine) || R::Names(gpi, rule.gpiGroups[1], engine)) {
            offset = -1;
            return true;
        }
        // An offset with an entry is settled here, whether or not a group matched, and does not go
        // on to the weight rule.
        return false;
    }
    // Normalized Level depends on Input Content as well as on the GPI state, so it cannot be
    // expressed as an entry of kFaderRules.
    if (offset == H::NORMALIZED_LEVEL) {
        if (NormalizedLevelEnabled(gpi, engine, inputContent))
            return false;
        offset = -1;
        return true;
    }
    return HeronWeightSets{H::WEIGHT_FIRST, H::DOWNMIX_WEIGHT_FIRST, H::WEIGHT_COUNT}.Move(offset, target);
}

bool DeviceAlgoHessoniteBall::FollowsRemoteState(int32_t offset)
{
    // Being listed only means that a fader is looked at again; what becomes of it is up to
    // ValidateOffset. The range covers the weights of both sets, so a fader moved to the down-mix
    // set can find its way back.
    return (offset >= H::WEIGHT_FIRST && offset <= H::DOWNMIX_WEIGHT_LFE)
           || std::find(std::begin(kFollowing), std::end(kFollowing), offset) != std::end(kFollowing);
}

// ---- the editor ----

DeviceAlgoHessoniteBall::DeviceAlgoHessoniteBall(int32_t engine)
    : AlgoBall(engine, AvocetParamGroupEngGeneral::TypeOf(engine == 1 ? 1 : 0), H::GROUP),
      m_idBase(H::BaseOf(engine)), m_module(static_cast<uint8_t>(engine == 1 ? 4 : 3)), m_dipper(this)
{
    m_NameGroup = ENGINE_GENERAL;
    // The name is read from the engine's general group, not from the Hessonite's own, and starts
    // one past the id base.
    m_NameFirstId = static_cast<int16_t>(m_idBase + 1);
    m_NameLength = NAME_LENGTH;
    // Level and dynamics meters share one module: 4 for engine 1, otherwise 3.
    m_LevelMeterModule = m_module;
    m_DynMeterModule = m_module;
    m_InMeterBase = 1;
    m_OutMeterBase = 9;
    SetChannels51Stereo(0);
    SetChannels51Stereo(1);
    // The extra one is the user page, so the count is 4 + 1 = 5.
    m_FaderPageCount = static_cast<int32_t>(std::size(kFaderRows)) + 1;
}

DeviceAlgoHessoniteBall::~DeviceAlgoHessoniteBall()
{
    // The links report to this editor and must let go before it is destroyed.
    for (ParamLink& link : m_links)
        link.Unbind();
}

HeronBall* DeviceAlgoHessoniteBall::Heron()
{
    // Gives null when the device is not a HeronBall, so callers test the result before they touch
    // the engine panel.
    return dynamic_cast<HeronBall*>(GetDevice());
}

int32_t DeviceAlgoHessoniteBall::Value(int32_t offset)
{
    return AvocetTableEditorBall::OffsetValue(*this, m_idBase, offset);
}

int32_t DeviceAlgoHessoniteBall::SystemValue(int32_t id)
{
    return AvocetTableEditorBall::SystemValueOf(GetDevice(), id);
}

Param* DeviceAlgoHessoniteBall::ParamAt(int32_t offset)
{
    return AvocetTableEditorBall::OffsetParam(*this, m_idBase, offset);
}

Param* DeviceAlgoHessoniteBall::SystemParam(int32_t id)
{
    return AvocetTableEditorBall::SystemParamOf(GetDevice(), id);
}

AvocetRemoteOverrides DeviceAlgoHessoniteBall::GetRemoteOverrides()
{
    return R::Read(GetDevice(), m_EngineIndex);
}

FlipPageBall* DeviceAlgoHessoniteBall::PageAt(int k)
{
    // The order has to match the constants MAIN to LIMIT, because tab ids and ShowPage use them as
    // indices.
    FlipPageBall* pages[PAGES] = {&m_main, &m_format, &m_style, &m_dipper, &m_graph, &m_limit};
    return k >= 0 && k < PAGES ? pages[k] : nullptr;
}

bool DeviceAlgoHessoniteBall::Attach(UiBall* parent)
{
    // Results are collected with "&& ok" after each call, so one failed page does not keep the
    // others from being created.
    bool ok = AlgoBall::Attach(parent);
    if (auto* hosting = dynamic_cast<FlipPageBall*>(parent))
        hosting->Tab().SetTabColor(COLOR_INSET, 0);
    const int32_t h = Height();
    ok = m_tabColumn.Create(0, 0, TAB_COLUMN_WIDTH, h, COLOR_INSET, PanelBall::BORDER_BOTTOM, this) && ok;
    const UiRect page(PAGE_X, 0, PAGE_RIGHT, h);
    ok = m_main.Create(this, page) && ok;
    ok = m_format.Create(this, page) && ok;
    ok = m_style.Create(this, page) && ok;
    // The set-up page is a shared type and works out no tab position from the editor, so it is
    // passed in: y = 8 + 56 * 3 = 176.
    ok = m_dipper.Create(FIRST_TAB_ID + DIPPER, DeviceAlgoHessoniteBall::TAB_TEXTS[DIPPER], TAB_X, TAB_Y + TAB_STEP * DIPPER, page, this) && ok;
    ok = m_graph.Create(this, page) && ok;
    ok = m_limit.Create(this, UiRect(PAGE_X, 0, PAGE_RIGHT, LIMIT_BOTTOM)) && ok;
    ok = m_meters.Create(AvocetMeterColumn::Stage{}, GetDevice(), m_module, this) && ok;
    // The loop below runs over m_links, so this list needs as many entries as that array, three.
    const Param* linked[] = {ParamAt(H::TARGET), ParamAt(H::INPUT_CONTENT), SystemParam(R::CURRENT_PROCESSING)};
    for (size_t k = 0; k < m_links.size(); ++k) {
        m_links[k].SetOwner(this);
        m_links[k].Bind(const_cast<Param*>(linked[k]));
    }
    // The rules hold from the start, before a page is first shown.
    m_main.Refresh();
    m_format.Setup().Refresh();
    m_format.Osprey().Refresh();
    m_format.Weight().Refresh();
    m_dipper.Refresh();
    // Opens on the graph page. It comes after the meter column exists, because ShowPage also sets
    // the column's gain row.
    ShowPage(GRAPH);
    return ok;
}

void DeviceAlgoHessoniteBall::ShowPage(int k)
{
    FlipPageBall* shown = PageAt(k);
    // Both conditions are needed: a page that is current but hidden still has to be activated
    // again.
    if (!shown || (k == m_shown && shown->IsVisible()))
        return;
    // All pages are switched off before one is switched on, so two pages are not left active
    // together.
    for (int i = 0; i < PAGES; ++i)
        PageAt(i)->SetActive(false);
    m_shown = k;
    shown->SetActive(true);
    m_meters.ShowGainRow(k == DIPPER || k == LIMIT);
    if (HeronBall* heron = Heron())
        heron->SetEnginePanelAllowed(m_EngineIndex, k != GRAPH);
}

bool DeviceAlgoHessoniteBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE) {
        // The engine panel is withheld only while the graph is actually in view. Leaving the
        // editor (argument 0) allows it again, and returning with the graph still selected
        // withholds it once more.
        if (HeronBall* heron = Heron())
            heron->SetEnginePanelAllowed(m_EngineIndex, argument == 0 || m_shown != GRAPH);
        return AlgoBall::Notify(code, sender, argument);
    }
    if (code == NOTIFY_ACTIVATED && sender) {
        const int k = sender->GetId() - FIRST_TAB_ID;
        // The parent test keeps out controls inside the pages whose ids fall into the same range.
        if (k >= 0 && k < PAGES && sender->GetParent() == this) {
            ShowPage(k);
            return true;
        }
    }
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        ReevaluateFaders();
        return true;
    }
    return AlgoBall::Notify(code, sender, argument);
}

bool DeviceAlgoHessoniteBall::GetFaderParam(int fader, ParamAddress& address)
{
    if (fader < 0 || fader >= FADER_COUNT || m_FaderPage < 0)
        return false;
    if (m_FaderPage > 0) {
        if (static_cast<size_t>(m_FaderPage) > std::size(kFaderRows))
            return false;
        // Page 1 uses row 0, and a -1 in the row means that the fader has no parameter.
        const int32_t offset = kFaderRows[static_cast<size_t>(m_FaderPage - 1)][static_cast<size_t>(fader)];
        if (offset < 0)
            return false;
        address = ParamAddress{m_PresetType, m_ParamGroup, m_idBase + offset};
    } else {
        // On page 0 the assignment is itself a parameter holding an offset: fader 2 reads id base
        // + 26 + 2. Without a device the value is -1, which counts as no assignment.
        const int32_t stored = GetDevice() ? GetDevice()->GetParamValue(m_PresetType, ENGINE_GENERAL,
                                                                        m_idBase + USER_FADER_OFFSET + fader)
                                           : -1;
        if (stored < 0)
            return false;
        // A stored offset that this algorithm has no parameter for gives an empty address, but the
        // call still succeeds.
        address = ParamAt(stored) ? ParamAddress{m_PresetType, m_ParamGroup, m_idBase + stored} : ParamAddress{};
    }
    // The result can be ignored, since address is either rewritten in place or already right.
    ValidateFaderParam(address);
    return true;
}

bool DeviceAlgoHessoniteBall::ValidateFaderParam(ParamAddress& address)
{
    if (address.type != m_PresetType || address.group != m_ParamGroup)
        return false;
    int32_t offset = address.id - m_idBase;
    if (!ValidateOffset(offset, SystemValue(R::CURRENT_PROCESSING), m_EngineIndex, Value(H::TARGET),
                        Value(H::INPUT_CONTENT)))
        return false;
    // The caller's address changes only when the rule changed the offset; -1 becomes a default
    // address.
    address = offset < 0 ? ParamAddress{} : ParamAddress{m_PresetType, m_ParamGroup, m_idBase + offset};
    return true;
}

void DeviceAlgoHessoniteBall::ReevaluateFaders()
{
    DeviceBaseBall* device = GetDevice();
    if (!device)
        return;
    // Yields the assignment before the remote rules are applied. A fader that a rule has emptied
    // no longer has an offset to test, so the filter below needs the original one. The page and id
    // arithmetic mirrors GetFaderParam, and the two must be changed together.
    const auto unchecked = [this, device](int n) {
        if (m_FaderPage > 0 && static_cast<size_t>(m_FaderPage) <= std::size(kFaderRows)
            && kFaderRows[static_cast<size_t>(m_FaderPage - 1)][static_cast<size_t>(n)] >= 0)
            return ParamAddress{m_PresetType, m_ParamGroup,
                                m_idBase + kFaderRows[static_cast<size_t>(m_FaderPage - 1)][static_cast<size_t>(n)]};
        if (m_FaderPage == 0) {
            const int32_t stored = device->GetParamValue(m_PresetType, ENGINE_GENERAL, m_idBase + USER_FADER_OFFSET + n);
            if (stored >= 0)
                return ParamAddress{m_PresetType, m_ParamGroup, m_idBase + stored};
        }
        return ParamAddress{};
    };
    UpdateFollowingFaders(*device, unchecked, [this](const ParamAddress& a) {
        // Faders on other groups or on offsets that no remote rule follows are filtered out here.
        return a.type == m_PresetType && a.group == m_ParamGroup && FollowsRemoteState(a.id - m_idBase);
    });
}

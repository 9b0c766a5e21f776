/*
 * Builds one multiband dynamics editor and keeps its labels, meters and fader assignments in step
 * with the channel mode. Attach creates the pages and meters; after that the base class's Notify
 * calls the Update methods and switches tabs through Page and TabShown. What differs between
 * editors is read from m_record, and parameter values come through Value. Fader queries go to the
 * base class's LookUpFader, which calls back into ValidateFaderParam before GetFaderParam judges
 * the result.
 */
#include "device/multiband/MultibandEditorBall.h"

#include "device/DeviceBaseBall.h"
#include "device/multiband/MultibandColumn.h"
#include "device/multiband/MultibandGainStrip.h"
#include "device/multiband/MultibandLabels.h"
#include "device/params/ParamGroupBase.h"
#include "ui/ThemeWords.h"
#include "ui/UiTheme.h"

namespace {

constexpr int32_t PAGE_LEFT = MultibandColumn::PAGE_LEFT;
constexpr int32_t PAGE_WIDTH = MultibandColumn::PAGE_WIDTH;

}  // namespace

// The record is kept by reference, not copied, so it must outlive the editor.
MultibandEditorBall::MultibandEditorBall(int32_t engine, uint8_t presetType, uint8_t algorithm,
                                         const MultibandEditorRecord& record)
    : MultibandEditorBase(engine, presetType, algorithm), m_record(record)
{
    SetChannelsStereo(0);
    SetChannelsStereo(1);
    // The links belong to the editor because the base class's Notify answers a parameter change
    // sent by the editor itself by redrawing the strip's bars.
    m_FaderPageCount = 4;
    for (ParamLink& link : m_crossovers)
        link.SetOwner(this);
}

MultibandEditorBall::~MultibandEditorBall() = default;

int32_t MultibandEditorBall::Value(int32_t id)
{
    DeviceBaseBall* device = GetDevice();
    // As the fields show it, held to the range.
    return ParamGroupBase::ShownValue(device, m_PresetType, m_ParamGroup, id);
}

FlipPageBall& MultibandEditorBall::Page(int32_t tab)
{
    switch (tab) {
    case TAB_LOUDNESS: return m_loudness;
    case TAB_EQ: return m_eq;
    case TAB_FIVE_BAND: return m_fiveBand;
    case TAB_LIMIT: return m_limit;
    // An unknown tab id falls back to the main page, so the returned reference is always valid.
    default: return m_main;
    }
}

bool MultibandEditorBall::Attach(UiBall* parent)
{
    if (!AlgoBall::Attach(parent))
        return false;
    const int32_t w = Width(), h = Height();
    DeviceBaseBall* device = GetDevice();
    ParamGroupBase* group = device ? device->GetParamGroup(m_PresetType, m_ParamGroup) : nullptr;
    // The record's name wins; without one the device is asked, and with no device either the name
    // stays null.
    const char* name = m_record.algorithmName ? m_record.algorithmName
                                              : (device ? device->GetAlgorithmName(m_ParamGroup) : nullptr);
    bool ok = MultibandColumn::CreateTabs(*this, m_tabColumn, parent);
    const UiRect pages(PAGE_LEFT, 0, PAGE_LEFT + PAGE_WIDTH, h);
    // Each creation stands before "&& ok", so it runs even after an earlier one has failed; the
    // result is true only if all succeed.
    ok = m_main.CreatePage(TAB_MAIN, 14, 8, pages, this, name, group) && ok;
    // The record's settings go into the pages before their CreatePage calls, which build the
    // controls.
    m_loudness.SetMeasureField(m_record.loudnessMeasure);
    m_fiveBand.SetAllBase(m_record.allBase);
    m_limit.SetLayout(m_record.limit);
    ok = m_loudness.CreatePage(TAB_LOUDNESS, 14, 64, pages, this, group) && ok;
    ok = m_eq.CreatePage(TAB_EQ, 14, 120, pages, this, group) && ok;
    ok = m_fiveBand.CreatePage(TAB_FIVE_BAND, 14, 176, pages, this, group) && ok;
    ok = m_limit.CreatePage(TAB_LIMIT, 14, 232, pages, this, group) && ok;

    const uint8_t aux = static_cast<uint8_t>(m_DynMeterModule);
    ok = MultibandColumn::CreateStripAndLimiter(*this, m_stripTitle, m_strip, m_limiter) && ok;
    UpdateBandGainStrip();
    if (m_record.smallMeters) {
        ok = m_small.Create(3, aux, nullptr, w - 85, h - 178, 80, 15, this) && ok;
        m_small.SetHeader(false);
        m_small.AddMeter("L", 11, 10, 30, 5);
        m_small.AddMeter("R", 12, 10, 30, 5);
        m_small.CenterMeters();
    }
    ok = MultibandColumn::CreateInOut(*this, m_inOut) && ok;
    // The box comes before the meter section because it is that section's parent; TabShown then
    // shows or hides both by the box alone.
    ok = m_correctionBox.Create(1, PAGE_LEFT, h - 90, PAGE_WIDTH, 90, 0, false, this) && ok;
    m_correctionBox.SetOwned(false);
    ok = m_correction.Create(10, aux, nullptr, 0, 10, PAGE_WIDTH, 80, &m_correctionBox) && ok;
    m_correction.AddShortMeter("Gain Correction L", 15, 160);
    m_correction.AddSpace(20);
    m_correction.AddShortMeter("Gain Correction R", 16, 160);
    m_correction.CenterMeters();

    // Links 0 to 3 take crossovers 5 to 8; without a group they are bound to null.
    for (int k = 0; k < 4; ++k)
        m_crossovers[static_cast<size_t>(k)].Bind(group ? group->GetParam(XOVER_LO + k) : nullptr);
    UpdateBandStripBars();
    // Notify answers a page becoming active with UpdateChannelMode, which touches all five pages
    // and the strip, so this waits until they have been created.
    m_main.SetActive(true);
    return ok;
}

void MultibandEditorBall::TabShown(int32_t tab)
{
    m_correctionBox.SetVisible(tab == TAB_LOUDNESS);
}

void MultibandEditorBall::UpdateChannelMode()
{
    m_main.UpdateChannelLabels();
    m_loudness.UpdateChannelMode();
    m_eq.UpdateChannelLabels();
    m_fiveBand.UpdateChannelLabels();
    m_limit.UpdateChannelMode();
    UpdateBandGainStrip();
    // Every field's name may carry a new channel suffix.
    Invalidate();
    const int32_t m = MultibandLabels::HeldMode(Value(CHANNEL_MODE));
    // The title follows the mode unless the record restricts it: in mode 1, RELABEL_MID_SIDE and
    // RELABEL_STEREO_ONE both take title 0.
    const char* title = MultibandGainStrip::Title(m);
    if (m_record.relabel == MultibandEditorRecord::RELABEL_STEREO_ONE)
        title = MultibandGainStrip::Title(0);
    else if (m_record.relabel == MultibandEditorRecord::RELABEL_MID_SIDE)
        title = MultibandGainStrip::Title(m == 2 ? 2 : 0);
    // A mode without a title leaves the strip title and the channel letters as they were.
    if (!title)
        return;
    m_stripTitle.SetText(title, true);
    // The units letter their channels in the first three modes alone.
    if (m_record.relabel != MultibandEditorRecord::RELABEL_ALL && m > 2)
        return;
    // Mode 2 counts as stereo here, so the meters read L and R even where the strip title reads "M
    // ... S".
    const bool stereoLetters = m == 0 || m == 2;
    if (m_record.smallMeterLetters) {
        m_small.SetLeftLabel(stereoLetters ? "L" : "A");
        m_small.SetRightLabel(stereoLetters ? "R" : "B");
        m_small.Invalidate();
    }
    if (stereoLetters) {
        SetChannelsStereo(0);
        SetChannelsStereo(1);
    } else {
        for (int set = 0; set < CHANNEL_SETS; ++set) {
            m_ChannelLabels[set][0] = "A";
            m_ChannelLabels[set][1] = "B";
        }
        ++m_ChannelSetCount;
    }
}

void MultibandEditorBall::UpdateBandGainStrip()
{
    MultibandGainStrip::ShowOffsets(m_strip, [this](int32_t id) { return Value(id); });
}

void MultibandEditorBall::UpdateBandStripBars()
{
    MultibandGainStrip::ShowBars(m_strip, [this](int32_t id) { return Value(id); });
}

bool MultibandEditorBall::GetFaderParam(int fader, ParamAddress& address)
{
    // Ids 64 to 80 are the EQ bypass and channel A's four slots of four ids: slot 3 starts at 65 +
    // 4 * 3 = 77 and ends at 80. Channel B's rows start at 81, so the range names channel A's set
    // and the selected channel is passed beside it.
    LookUpFader(m_record.faders, fader, EQ_BYPASS, EQ_LAST, m_eq.SelectedChannel(),
                [this](int32_t id) { return Value(id); }, address);
    // As the table editors answer: a sub-page always owns its faders, a page only where it names one.
    return m_FaderSubPage >= 0 || !address.IsNone();
}

bool MultibandEditorBall::ValidateFaderParam(ParamAddress& address)
{
    // An address of another preset type or group is left untouched, since the drop rules are
    // written for this group's ids.
    if (address.type != m_PresetType || address.group != m_ParamGroup)
        return false;
    // The rules depend on the held channel mode and on whether the limiters are linked, so both
    // are read afresh for each query.
    return MultibandFaderRules::Drop(m_record.drops, MultibandLabels::HeldMode(Value(CHANNEL_MODE)),
                                     Value(m_record.limit.link) != 0, address);
}

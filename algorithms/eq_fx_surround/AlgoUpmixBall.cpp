/*
 * Builds the shared up-mixer editor in Attach and then keeps faders, buttons and fields in step
 * with the visible page and a few watched parameters. m_FaderSubPage is the central state: -1
 * leaves the faders to the base class's map, while 0 to 4 picks a row of kSubPages for the EQ page
 * now visible. Presses, tab changes and parameter changes arrive in Notify, which changes that
 * state or refreshes what depends on it. GetFaderParam then answers with the resulting address.
 * Whatever changes the sub-page must also relight the band buttons.
 */
#include "algorithms/eq_fx_surround/AlgoUpmixBall.h"

#include "comm/sync/FaderFrame.h"
#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/ParamField.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"

namespace {

using U = UpmixIds;

constexpr uint8_t NO_TYPE = 255;
// Marks a fader slot without a parameter; GetFaderParam tests for any negative id.
constexpr int32_t NONE = -1;
constexpr const char* kBandWords[] = {"Freq", "Gain", "Type", "Lo", "Hi"};

// Row 5 × EQ page + band button, Dolomite's ids (Emerald's from 31 on stand higher).
constexpr FaderRow kSubPages[] = {
    {36, 44, 50, 56, NONE, NONE}, {34, 42, 48, 54, NONE, NONE}, {95, 96, 97, 98, NONE, NONE},
    {36, 34, 95, 44, 42, 96},     {50, 48, 97, 56, 54, 98},
    {64, 72, 78, 84, NONE, NONE}, {62, 70, 76, 82, NONE, NONE}, {99, 100, 101, 102, NONE, NONE},
    {64, 62, 99, 72, 70, 100},    {78, 76, 101, 84, 82, 102},
};

// Output columns in screen order L, C, R, SL, SR, LFE: Dolomite's state ids.
constexpr int32_t kStateIds[] = {89, 91, 90, 93, 94, 92};
// Pairs with kStateIds index by index, so both must keep the same order.
constexpr const char* kColumnLabels[] = {"L", "C", "R", "SL", "SR", "LFE"};

}  // namespace

// The record is held by reference and read long after construction, so it must outlive the editor.
AlgoUpmixBall::AlgoUpmixBall(int32_t engine, uint8_t presetType, uint8_t algorithm, const UpmixEditorRecord& record)
    : AlgoTableBall(engine, presetType, algorithm, record.table), m_upmix(record)
{
    // With the editor as owner, a change of a linked parameter is handled in Notify under sender
    // == this.
    for (ParamLink& link : m_typeLinks)
        link.SetOwner(this);
    m_decorrelateLink.SetOwner(this);
}

AlgoUpmixBall::~AlgoUpmixBall() = default;

int32_t AlgoUpmixBall::Shifted(int32_t dolomiteId) const
{
    // Ids below the center EQ bypass are the same in both editors. With a shift of 2, Dolomite's
    // 36 becomes 38.
    return dolomiteId >= U::CENTER_EQ_BYPASS ? dolomiteId + m_upmix.shift : dolomiteId;
}

// Takes the id as it stands, so a caller adds the shift first. Without a device the result is 0,
// which neither disables the decorrelation fields nor alters a band's gain fader.
int32_t AlgoUpmixBall::Value(int32_t id)
{
    DeviceBaseBall* device = GetDevice();
    return device ? device->GetParamValue(m_PresetType, m_ParamGroup, id) : 0;
}

bool AlgoUpmixBall::Attach(UiBall* parent)
{
    if (!AlgoTableBall::Attach(parent))
        return false;
    bool ok = true;
    ParamGroupBase* group = OwnGroup();
    // Without a group the links and bypass buttons receive a null parameter.
    const auto param = [group](int32_t id) { return group ? group->GetParam(id) : nullptr; };
    for (int eq = 0; eq < 2; ++eq) {
        UiBall* page = Page(CENTER_PAGE + eq);
        // Both EQ pages are required: a missing one ends Attach before the meters are made. A
        // missing output page merely leaves out the matrix.
        if (!page)
            return false;
        const int32_t w = page->Width(), h = page->Height();
        // Keeping ok on the right of && lets each Create run even after an earlier one failed,
        // while the failure still reaches the result.
        ok = m_views[static_cast<size_t>(eq)].Create(m_upmix.shift, eq, 10, 195, w - 10, 110, page) && ok;
        PanelBall& panel = m_bandPanels[static_cast<size_t>(eq)];
        ok = panel.Create(10, h - 60, w - 80, 60, COLOR_PANEL, PanelBall::BORDER_BOTTOM, page) && ok;
        for (int k = 0; k < BAND_BUTTONS; ++k)
            ok = BandButton(eq, k).Create(BAND_BUTTON_ID + k, kBandWords[k], 10 + 56 * k, 5, SKIN_NORMAL, COLOR_ACCENT,
                                          &panel) && ok;
        const int32_t base = UpmixContourView::BlockBase(m_upmix.shift, eq);
        // The links lie in one flat array, the Center bands first and the Surround bands after
        // them.
        for (int b = 0; b < U::BAND_COUNT; ++b)
            m_typeLinks[static_cast<size_t>(eq * U::BAND_COUNT + b)].Bind(param(base + U::BAND_TYPE[b]));
        ParamButton& bypass = m_bypass[static_cast<size_t>(eq)];
        ok = bypass.Create(param(Shifted(U::CENTER_EQ_BYPASS + eq)), w - 55, h - 55, SKIN_NORMAL, page) && ok;
        bypass.SetTexts("Bypass", nullptr, nullptr);
        bypass.SetColors(UiTheme::NO_COLOR, BYPASS_COLOR);
    }
    m_decorrelateLink.Bind(param(U::DECORRELATE));
    if (UiBall* page = Page(OUTPUT_PAGE)) {
        std::array<int32_t, 6> states{};
        for (size_t i = 0; i < states.size(); ++i)
            states[i] = Shifted(kStateIds[i]);
        ok = m_matrix.Create(10, 10, page->Width() - 10, page->Height() / 2 - 5, page, this, {}, states, kColumnLabels)
             && ok;
    }
    const int32_t w = Width(), h = Height();
    const uint8_t levels = static_cast<uint8_t>(m_LevelMeterModule);
    ok = m_input.Create(0, levels, m_upmix.inputTitle, w - m_upmix.inputWidth, 10, m_upmix.inputWidth, 140, this) && ok;
    ok = m_output.Create(0, levels, "Output", w - 125, h - 210, 125, 200, this) && ok;
    const struct {
        MeterSection& section;
        int32_t base;
        std::span<const UpmixMeter> meters;
        bool centred;
    } sections[] = {{m_input, m_InMeterBase, m_upmix.inputMeters, false},
                    {m_output, m_OutMeterBase, m_upmix.outputMeters, m_upmix.centreOutputs}};
    for (const auto& s : sections) {
        for (const UpmixMeter& m : s.meters) {
            s.section.AddSpace(m.spaceBefore);
            s.section.AddMeter(m.label, static_cast<uint8_t>(s.base + m.offset), m_upmix.meterWidth, 30,
                               m_upmix.meterGap);
        }
        // Centring comes after the loop, when the section holds its full set of meters.
        if (s.centred)
            s.section.CenterMeters();
        s.section.SetSecondaryMeter(true, SECONDARY_METER_OFFSET);
    }
    // Sets the first state by hand, from the current parameter value and sub-page, instead of
    // waiting for a change.
    UpdateDecorrelation();
    UpdateBandButtons();
    return ok;
}

int AlgoUpmixBall::GetActiveEqPage()
{
    for (int eq = 0; eq < 2; ++eq)
        if (TablePage* page = Page(CENTER_PAGE + eq); page && page->IsVisible())
            return eq;
    return -1;
}

void AlgoUpmixBall::ShowUpmixPage(int k)
{
    TablePage* page = Page(k);
    if (!page || page->IsVisible())
        return;
    // Has to be asked before ShowPage, because GetActiveEqPage looks at which page is visible.
    // Going from Center to Surround clears the sub-page too, so a band choice does not carry over.
    if (GetActiveEqPage() >= 0)
        SetFaderSubPage(-1);
    ShowPage(k);
    if (k == SURROUND_PAGE)
        UpdateDecorrelation();
    if (k == OUTPUT_PAGE)
        m_matrix.Refresh();
    UpdateBandButtons();
}

void AlgoUpmixBall::UpdateBandButtons()
{
    // Both EQ pages share one sub-page number, so their button rows light alike; -1 matches no
    // button.
    for (int eq = 0; eq < 2; ++eq)
        for (int k = 0; k < BAND_BUTTONS; ++k)
            BandButton(eq, k).SetSelected(m_FaderSubPage == k);
}

void AlgoUpmixBall::UpdateDecorrelation()
{
    const int32_t v = Value(U::DECORRELATE);
    const bool off = v == 4 || v == 5;   // Rotate, Dry
    for (int32_t id : {U::FOCUS, U::DECORR_TONE})
        if (ParamField* field = FindField(Page(SURROUND_PAGE), id))
            field->SetDisabled(off);
}

bool AlgoUpmixBall::GetFaderParam(int fader, ParamAddress& address)
{
    if (m_FaderSubPage < 0)
        return AlgoTableBall::GetFaderParam(fader, address);
    const int eq = GetActiveEqPage();
    // Starts from an empty address, so the early returns below leave the fader without a parameter
    // instead of falling back to the page's map.
    address = ParamAddress{NO_TYPE, NO_TYPE, -1};
    // These checks also keep both indexes into kSubPages in range.
    if (m_FaderPage < 0 || eq < 0 || m_FaderSubPage >= BAND_BUTTONS || fader < 0 || fader >= FADER_COUNT)
        return true;
    // Rows run Center first, then Surround. On Center with "Lo" (3), fader 2 reads row 3 and gets
    // 95; on Surround with "Gain" (1), fader 0 reads row 6 and gets 62 before the shift.
    const int32_t id = kSubPages[static_cast<size_t>(eq * BAND_BUTTONS + m_FaderSubPage)][static_cast<size_t>(fader)];
    if (id < 0)
        return true;
    address = ParamAddress{m_PresetType, m_ParamGroup, Shifted(id)};
    const int32_t base = UpmixContourView::BlockBase(m_upmix.shift, eq);
    for (int b = 0; b < U::BAND_COUNT; ++b) {
        // Compares shifted ids on both sides, since the block base already includes the shift. If
        // 34 is a band's gain and that band is a notch, the fader gets 35.
        if (address.id != base + U::BAND_GAIN[b])
            continue;
        const int32_t t = Value(base + U::BAND_TYPE[b]);
        if (t == 3)   // a cut has no gain
            address.type = NO_TYPE;
        else if (t == 1)   // a notch shows its depth
            address.id += 1;
    }
    return true;
}

bool AlgoUpmixBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // The band buttons share their ids with the tabs: told apart by the ball itself.
    for (int eq = 0; eq < 2; ++eq)
        for (int k = 0; k < BAND_BUTTONS; ++k)
            if (sender == &BandButton(eq, k) && code == NOTIFY_ACTIVATED) {
                // Pressing the lit button turns the sub-page off again.
                SetFaderSubPage(BandButton(eq, k).IsSelected() ? -1 : k);
                UpdateBandButtons();
                return true;
            }
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        const Param* changed = reinterpret_cast<const Param*>(argument);
        if (changed && m_decorrelateLink.GetParam() == changed)
            UpdateDecorrelation();
        // A new band type can change what a gain fader controls, so the faders are asked for their
        // addresses again.
        for (const ParamLink& link : m_typeLinks)
            if (changed && link.GetParam() == changed && GetDevice())
                GetDevice()->UpdateFaders(DeviceBaseBall::ALL_FADERS);
        return true;
    }
    // There is no return here: the base class still receives the sub-page change.
    if (code == NOTIFY_SUBPAGE_CHANGED)
        UpdateBandButtons();
    // Closing the editor hides the EQ page with it: the faders fall back to their map.
    if (code == NOTIFY_PAGE_ACTIVE && argument == 0 && sender == this) {
        SetFaderSubPage(-1);
        UpdateBandButtons();
    }
    if (code == NOTIFY_ACTIVATED && sender) {
        // Tab ids are consecutive from FIRST_TAB_ID, so the difference is the page index. A press
        // on the tab already shown is consumed without effect.
        const int k = sender->GetId() - FIRST_TAB_ID;
        if (k >= 0 && k < PageCount()) {
            ShowUpmixPage(k);
            return true;
        }
    }
    return AlgoTableBall::Notify(code, sender, argument);
}

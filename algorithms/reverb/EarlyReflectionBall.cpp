/*
 * Builds an early-reflection editor from four pages that share one rectangle, with a tab column to
 * the left and meter strips to the right. A tab press reaches the editor's Notify, and ShowPage
 * then switches the other pages off before it switches the chosen one on. Fader lookups enter at
 * the editor: while the fader sub-page is 0 or more, the Taps or Shade page answers first, and the
 * record's fixed fader pages are the fallback. Pages look up their editor with FindAlgoBall, so
 * they have to be created beneath it.
 */
#include "algorithms/reverb/EarlyReflectionBall.h"

#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"
#include "device/pages/PageBuilder.h"
#include "device/params/ParamGroupBase.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"

#include <algorithm>
#include <array>

namespace {

using E = EarlyReflection;

constexpr int32_t PAGE_LEFT = AlgoTableBall::TAB_COLUMN_WIDTH + 2;
constexpr int32_t PAGE_RIGHT = 457;
// The tabs stand 56 apart: Main at 8, Dry at 64, Taps at 120 and Shade at 176. The Taps page's
// source repeats these three values, so a change here has to be made there too.
constexpr int32_t TAB_X = 14, TAB_Y = 8, TAB_STEP = 56;
constexpr int32_t STRIP_WIDTH = 10, STRIP_TOP = 30, STRIP_GAP = 5;
constexpr int32_t FIELD_WIDTH = 100;
// The shade EQ view stands under its panel's title, which it would otherwise paint over.
constexpr int32_t SHADE_VIEW_TOP = 30;

// Centred in its panel, wide enough for its caption.
constexpr PagePlace kMirror[] = {Button({15, 30}, EarlyReflectionBall::MIRROR, "Mirror L/R", SKIN_WIDE)};
constexpr PagePlace kOutput[] = {
    Field({10, 30, FIELD_WIDTH}, E::OUTPUT_FORMAT), Field({10, 90, FIELD_WIDTH}, E::IN_LEVEL),
    Field({120, 90, FIELD_WIDTH}, E::DRY_LEVEL), Field({230, 90, FIELD_WIDTH}, E::WET_LEVEL),
};
constexpr PagePlace kDiffuser[] = {Field({10, 30, FIELD_WIDTH}, E::DIFFUSION)};
static_assert(CheckPagePlaces(kMirror) && CheckPagePlaces(kOutput) && CheckPagePlaces(kDiffuser));

// Shade fader selection 0 (frequencies and gains) and 1 (types), as offsets from Lo Freq; -1: none.
constexpr std::array<std::array<int32_t, DeviceBaseBall::FADER_COUNT>, 2> kShadeFaders = {{
    {E::LO_FREQ, E::LO_GAIN, E::MID_FREQ, E::MID_GAIN, E::HI_FREQ, E::HI_GAIN},
    {E::LO_SHELVE, E::MID_Q, E::HI_SHELVE, -1, -1, -1},
}};

// Guards the casts to size_t in the callers, where a negative fader number would turn into a huge
// index.
bool ValidFader(int fader)
{
    return fader >= 0 && fader < DeviceBaseBall::FADER_COUNT;
}

}  // namespace

// ---- Main page -----------------------------------------------------------------------------------

bool EarlyReflectionBall::MainPage::Create(const UiRect& rect, EarlyReflectionBall* editor)
{
    // Here and in the other Create methods the call stands before "&& ok", so a failed widget does
    // not keep the later ones from being created; the result still reports the failure.
    bool ok = CreatePage(MAIN_TAB, TAB_X, TAB_Y, rect, AlgoPage{"Main", nullptr, true, {}}, editor);
    // Built at run time, unlike the constexpr tables above, because the id of the Apply toggle
    // depends on where the layout puts its shade EQ block.
    const std::array<PagePlace, 4> master = {
        Field({10, 30, FIELD_WIDTH}, E::DELAY_MULTIPLIER), Field({130, 30, FIELD_WIDTH}, E::FB_OFFSET),
        Field({130, 90, FIELD_WIDTH}, E::SHADE_OFFSET),
        Toggle({10, 90}, editor->GetLayout().shadeEq + E::APPLY).Caption("Apply\nDelay"),
    };
    ParamGroupBase* group = editor->OwnGroup();
    ok = BuildPanel(this, group, PagePanel{{10, 70, 240, 155}, "Master", master}) && ok;
    ok = BuildPanel(this, group, PagePanel{{255, 70, 0, 155}, "Mirror Pattern", kMirror}) && ok;
    ok = BuildPanel(this, group, PagePanel{{10, 225, 0, 0}, "Output", kOutput}) && ok;
    return ok;
}

bool EarlyReflectionBall::MainPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender && sender->GetId() == MIRROR) {
        if (auto* editor = dynamic_cast<EarlyReflectionBall*>(FindAlgoBall(this)))
            editor->MirrorPans();
        return true;
    }
    return TablePage::Notify(code, sender, argument);
}

// ---- Dry page ------------------------------------------------------------------------------------

bool EarlyReflectionBall::DryPage::Create(const UiRect& rect, EarlyReflectionBall* editor)
{
    bool ok = AddPage(DRY_TAB, "Dry", TAB_X, TAB_Y + TAB_STEP, SKIN_NORMAL, COLOR_FACE, rect, editor);
    const int32_t w = Width(), h = Height();
    const EarlyReflectionRecord& record = editor->Record();
    const std::span<const int32_t> positions = editor->GetLayout().positions;
    // The square needs two position parameters, X then Y. A layout with another number of them
    // gets the arc on its first position, and one with none gets no position view at all.
    if (record.squarePanner && positions.size() == 2) {
        const PositionSources source{1, 0, -1, positions[0], positions[1], -1};
        ok = m_square.Create(10, 10, w - 10, 291, this, source, PositionScale{127, -63, 63}) && ok;
    } else if (!positions.empty()) {
        ok = m_arc.Create(10, 10, w - 10, 291, this, positions[0], E::IN_LEVEL) && ok;
    }
    ok = m_fields.Create(10, h - 70, w - 10, 70, COLOR_INSET, PanelBall::BORDER_BOTTOM, this) && ok;
    ok = BuildPlaces(&m_fields, editor->OwnGroup(), record.dryFields) && ok;
    return ok;
}

bool EarlyReflectionBall::DryPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE) {
        // The joystick moves nothing here: its grab is let go whenever the page comes or goes.
        if (argument == 0) {
            // Argument 0 means the page is going. The switch reset below runs in both directions,
            // and the base class still gets the notification afterwards.
            if (DeviceBaseBall* device = FindDeviceBall(this))
                device->SetJoystickAssign(nullptr);
        }
        if (DeviceHost* host = DeviceHost::Get())
            host->SetJoystickSwitch(0, 0);
    }
    return FlipPageBall::Notify(code, sender, argument);
}

// ---- Shade page ----------------------------------------------------------------------------------

bool EarlyReflectionBall::ShadePage::Create(const UiRect& rect, EarlyReflectionBall* editor)
{
    bool ok = AddPage(SHADE_TAB, "Shade", TAB_X, TAB_Y + 3 * TAB_STEP, SKIN_NORMAL, COLOR_FACE, rect, editor);
    const int32_t w = Width(), h = Height();
    ParamGroupBase* group = editor->OwnGroup();
    PanelBall* made = nullptr;
    ok = BuildPanel(this, group, PagePanel{{10, 10, w - 10, h - 110}, "Shade EQ", {}}, &made) && ok;
    // The view is a child of the panel just made, so its size comes from the panel and not from
    // the page, less the 30 kept free for the title.
    if (made)
        ok = m_view.Create(10, SHADE_VIEW_TOP, made->Width() - 20, made->Height() - SHADE_VIEW_TOP, made) && ok;
    ok = BuildPanel(this, group, PagePanel{{10, h - 95, w - 135, 95}, "EQ Control", {}}, &made) && ok;
    if (made) {
        made->SetColorIndex(COLOR_PANEL);
        ok = m_freqGain.Create(EQ_FREQ_GAIN, nullptr, 10, 30, SKIN_NORMAL, COLOR_ACCENT, made) && ok;
        m_freqGain.SetTexts("Freq", "Gain", nullptr);
        ok = m_type.Create(EQ_TYPE, "Type", 70, 30, SKIN_NORMAL, COLOR_ACCENT, made) && ok;
    }
    ok = BuildPanel(this, group, PagePanel{{w - 120, h - 95, 120, 95}, "Diffuser", kDiffuser}) && ok;
    return ok;
}

// Derives the look of both buttons from two states: the editor's fader sub-page and m_selection.
// Both have to be up to date before the call, which is why Notify calls SetSelectionFaders first.
void EarlyReflectionBall::ShadePage::ShowSelection()
{
    auto* editor = dynamic_cast<EarlyReflectionBall*>(FindAlgoBall(this));
    const bool on = editor && editor->m_FaderSubPage >= 0;
    m_freqGain.SetSelected(on && m_selection == 0);
    m_type.SetSelected(on && m_selection == 1);
    if (editor)
        editor->RefreshFaders();
}

// Leaving the page gives the faders back but keeps m_selection and the buttons' look, so coming
// back with a lit button takes the faders again. Pressing the lit button clears the selection;
// pressing the other one switches straight over to it.
bool EarlyReflectionBall::ShadePage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    auto* editor = dynamic_cast<EarlyReflectionBall*>(FindAlgoBall(this));
    if (code == NOTIFY_PAGE_ACTIVE && editor) {
        if (argument == 0)
            editor->SetSelectionFaders(false);
        else if (m_freqGain.IsSelected() || m_type.IsSelected())
            editor->SetSelectionFaders(true);
    } else if (code == NOTIFY_ACTIVATED && editor && (sender == &m_freqGain || sender == &m_type)) {
        if (sender == &m_freqGain)
            m_selection = m_freqGain.IsSelected() ? -1 : 0;
        else
            m_selection = m_type.IsSelected() ? -1 : 1;
        editor->SetSelectionFaders(m_selection >= 0);
        ShowSelection();
        return true;
    }
    return FlipPageBall::Notify(code, sender, argument);
}

// Answers true even where the table holds -1, with -1 as the address's id. That claims the fader
// as empty: with Type selected, faders 3 to 5 do not fall through to the editor's ordinary fader
// page.
bool EarlyReflectionBall::ShadePage::GetFaderParam(int fader, ParamAddress& address)
{
    AlgoBall* editor = FindAlgoBall(this);
    if (!editor || editor->m_FaderSubPage < 0 || m_selection < 0 || m_selection > 1 || !ValidFader(fader))
        return false;
    // The cast is unchecked and relies on this page living under an EarlyReflectionBall, which is
    // the parent that Create takes.
    auto* own = static_cast<EarlyReflectionBall*>(editor);
    const int32_t offset = kShadeFaders[static_cast<size_t>(m_selection)][static_cast<size_t>(fader)];
    address = ParamAddress{editor->m_PresetType, editor->m_ParamGroup, offset < 0 ? -1 : own->GetLayout().shadeEq + offset};
    return true;
}

// ---- the editor ----------------------------------------------------------------------------------

EarlyReflectionBall::EarlyReflectionBall(int32_t engine, uint8_t presetType, uint8_t algorithm,
                                         const EarlyReflectionRecord& record)
    : AlgoBall(engine, presetType, algorithm), m_record(record)
{
    // m_record is a reference, so the record has to outlive the editor. Its member pointer chooses
    // which AlgoBall output method runs on the next line.
    SetChannelsMono(0);
    (this->*record.outputs)(1);
    // Fader page 0 has no row in the record, hence the one extra; rows 0 to n-1 are pages 1 to n.
    m_FaderPageCount = static_cast<int32_t>(record.faderPages.size()) + 1;
}

EarlyReflectionBall::~EarlyReflectionBall() = default;

// The base class attaches first, and its failure is the one that ends the method early. Later
// failures are collected in the result while the rest of the editor is still built.
bool EarlyReflectionBall::Attach(UiBall* parent)
{
    if (!AlgoBall::Attach(parent))
        return false;
    const int32_t w = Width(), h = Height();
    bool ok = AlgoTableBall::CreateTabColumn(this, parent, m_tabColumn);
    const UiRect rect(PAGE_LEFT, 0, PAGE_RIGHT, h);
    ok = m_main.Create(rect, this) && ok;
    ok = m_dry.Create(rect, this) && ok;
    ok = m_taps.Create(rect, this) && ok;
    ok = m_shade.Create(rect, this) && ok;

    const uint8_t module = static_cast<uint8_t>(m_LevelMeterModule);
    const int32_t inWidth = m_record.inputMeterWidth, outWidth = m_record.outputMeterWidth;
    ok = m_input.Create(0, module, "Input", w - inWidth, 10, inWidth, 140, this) && ok;
    m_input.AddMeter("", static_cast<uint8_t>(m_InMeterBase), STRIP_WIDTH, STRIP_TOP, STRIP_GAP);
    m_input.CenterMeters();
    ok = m_output.Create(0, module, "Output", w - outWidth, h - 210, outWidth, 200, this) && ok;
    // Meter ids are relative: a record entry with offset 1 reads the meter after m_OutMeterBase.
    // Centring comes after the loop because it has to take in the strips added here.
    for (const EarlyReflectionRecord::OutputMeter& meter : m_record.outputMeters)
        m_output.AddMeter(meter.label, static_cast<uint8_t>(m_OutMeterBase + meter.offset), STRIP_WIDTH, STRIP_TOP,
                          m_record.outputMeterGap);
    m_output.CenterMeters();
    ShowPage(MAIN);
    return ok;
}

// The order matters. A page that goes sets the fader sub-page to -1 and a page that comes may
// claim it, so activating first would let the outgoing page take the faders away again. m_shown
// changes before the activation because GetFaderParam picks the answering page by it. An index out
// of range leaves the current page showing.
void EarlyReflectionBall::ShowPage(int k)
{
    FlipPageBall* pages[PAGES] = {&m_main, &m_dry, &m_taps, &m_shade};
    if (k < 0 || k >= PAGES)
        return;
    for (int i = 0; i < PAGES; ++i)
        if (i != k)
            pages[i]->SetActive(false);
    m_shown = k;
    pages[k]->SetActive(true);
}

bool EarlyReflectionBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender) {
        FlipPageBall* pages[PAGES] = {&m_main, &m_dry, &m_taps, &m_shade};
        for (int k = 0; k < PAGES; ++k) {
            if (sender == &pages[k]->Tab()) {
                ShowPage(k);
                return true;
            }
        }
    }
    return AlgoBall::Notify(code, sender, argument);
}

// A page that declines, such as Groups with no kind chosen, lets the lookup go on to the fixed
// pages. On fader page 1, fader 2 reads faderPages[0][2]. Page 0, and a negative id in a row, give
// false, so here an empty slot means no parameter, unlike on the Shade page.
bool EarlyReflectionBall::GetFaderParam(int fader, ParamAddress& address)
{
    if (!ValidFader(fader))
        return false;
    if (m_FaderSubPage >= 0) {
        if (m_shown == TAPS && m_taps.GetFaderParam(fader, address))
            return true;
        if (m_shown == SHADE && m_shade.GetFaderParam(fader, address))
            return true;
    }
    if (m_FaderPage < 1 || m_FaderPage > static_cast<int32_t>(m_record.faderPages.size()))
        return false;
    const int32_t id = m_record.faderPages[static_cast<size_t>(m_FaderPage - 1)][static_cast<size_t>(fader)];
    if (id < 0)
        return false;
    address = ParamAddress{m_PresetType, m_ParamGroup, id};
    return true;
}

// A pan of 30 becomes -30 and 0 stays 0. The negation is done in 64 bits and then clamped, because
// INT32_MIN has no positive counterpart in 32 bits; it would come out as INT32_MAX.
void EarlyReflectionBall::MirrorPans()
{
    DeviceBaseBall* device = GetDevice();
    if (!device)
        return;
    for (int32_t tap = 0; tap < E::TAPS; ++tap) {
        const int32_t id = E::TapId(GetLayout().firstTap, tap, E::PAN);
        const int64_t pan = device->GetParamValue(m_PresetType, m_ParamGroup, id);
        device->ChangeParamValue(m_PresetType, m_ParamGroup, id, static_cast<int32_t>(std::clamp<int64_t>(-pan, INT32_MIN, INT32_MAX)));
    }
}

// Sub-page 0 says merely that a page holds the faders, and -1 that none does. Which page answers
// is decided by m_shown.
void EarlyReflectionBall::SetSelectionFaders(bool on)
{
    SetFaderSubPage(on ? 0 : -1);
}

// Needed besides SetSelectionFaders: going from Freq/Gain to Type, or from one tap to the next,
// leaves the sub-page at 0 although the faders now stand for other parameters.
void EarlyReflectionBall::RefreshFaders()
{
    if (DeviceBaseBall* device = GetDevice())
        device->UpdateFaders(255);
}

int32_t EarlyReflectionBall::ShownValue(int32_t id)
{
    DeviceBaseBall* device = GetDevice();
    return device ? ParamGroupBase::ShownValue(device, m_PresetType, m_ParamGroup, id) : 0;
}

// The reader holds a bare pointer to the editor and must not be used after it is gone. It fetches
// the value anew on each call, so it can be kept without going stale.
EarlyReflectionBall::Reader EarlyReflectionBall::ShownReader()
{
    return [this](int32_t id) { return ShownValue(id); };
}

#include "units/kestrel/edit/DeviceEditPage.h"

#include "comm/sync/FaderAssignment.h"
#include "device/DeviceBaseBall.h"
#include "device/avocet/AvocetDevice.h"
#include "device/meters/MeterStrip.h"
#include "device/pages/PageBuilder.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/FaderField.h"
#include "device/widgets/ParamButton.h"
#include "device/widgets/ParamField.h"
#include "platform/posix/SysLog.h"
#include "ui/Blend.h"
#include "ui/ColorHls.h"
#include "ui/ImageView.h"
#include "ui/UiNotify.h"
#include "ui/UiRect.h"
#include "ui/UiTheme.h"
#include "units/kestrel/FormatSplText.h"
#include "units/kestrel/KestrelSyncTask.h"

#include <cstdio>

namespace {

using Task = KestrelSyncTask;

constexpr uint8_t SYSTEM = Task::PRESET_SYSTEM, SYSTEM_GROUP = Task::SYSTEM_GROUP;
constexpr uint8_t IN = Task::PRESET_IN, OUT = Task::PRESET_OUT;
constexpr uint8_t HIGHLIGHT_ON = 1, HIGHLIGHT_OFF = 0;
constexpr int32_t NO_PARAM = -1;
constexpr UiTheme::FontId SMALL = UiTheme::FONT_PLAIN_11;
constexpr UiTheme::FontId TITLE = UiTheme::FONT_BOLD_16;
constexpr int32_t SUB_TAB_STYLE = SKIN_NORMAL;

// Inputs.
constexpr int32_t P_SOURCE = 532, P_TONE_ON = 537, P_SOLO = 560, P_MUTE_FIRST = 561, P_SOLO_FIRST = 569;
constexpr int32_t P_SOURCE_FORMAT = 554, P_SOURCE_GAIN = 555;   // + 2 × source
constexpr int32_t P_REF_SELECT = 589, P_DELAY = 549;
constexpr int32_t P_DOWNMIX_ENABLE = 541, P_DOWNMIX = 542, P_GAIN_LR = 543, P_GAIN_C = 544;
constexpr int32_t P_MONO_SIDE = 551, P_SPEAKER_SET = 597;
constexpr int32_t P_FRAME_RATE = 690;   // output
constexpr int32_t P_SET_FORMAT = 695, SET_STEP = 302;   // output, per speaker set
constexpr int32_t PHONES = 3;
constexpr int CHANNELS = 8;
constexpr int SOURCES = 3;

// ---- places ----

constexpr int32_t SRC_X0 = 75, SRC_STEP = 190;
constexpr int32_t SrcX(int k) { return SRC_X0 + SRC_STEP * k; }

constexpr PagePlace kUpper[] = {
    Text({SrcX(0) - 55, 5, 50, 20}, "Src 1").Font(TITLE),
    Text({SrcX(1) - 55, 5, 50, 20}, "Src 2").Font(TITLE),
    Text({SrcX(2) - 55, 5, 50, 20}, "Src 3").Font(TITLE),
    Button({SrcX(0) - 60, 35}, DeviceEditPage::MainPage::ID_SOURCE_FIRST, "On"),
    Button({SrcX(1) - 60, 35}, DeviceEditPage::MainPage::ID_SOURCE_FIRST + 1, "On"),
    Button({SrcX(2) - 60, 35}, DeviceEditPage::MainPage::ID_SOURCE_FIRST + 2, "On"),
    Field({SrcX(0), 7, 100}, P_SOURCE_FORMAT), Field({SrcX(0), 67, 100}, P_SOURCE_GAIN),
    Field({SrcX(1), 7, 100}, P_SOURCE_FORMAT + 2), Field({SrcX(1), 67, 100}, P_SOURCE_GAIN + 2),
    Field({SrcX(2), 7, 100}, P_SOURCE_FORMAT + 4), Field({SrcX(2), 67, 100}, P_SOURCE_GAIN + 4),
    Toggle({15, 130}, P_SOLO).Caption("Select\nSolo "),
};
static_assert(CheckPagePlaces(kUpper));

constexpr int32_t REF_X0 = 147, REF_STEP = 110;
constexpr int32_t RefX(int k) { return REF_X0 + REF_STEP * k; }
enum : int32_t { ID_DELAY = 200, ID_MASTER = 201, ID_MUTE_FIRST = 210, ID_SOLO_FIRST = 220 };
// The panels start 7 pixels into the page. Cut, Dim and Master Fader keep their places from the
// page's right edge, which lies 7 pixels right of the panel's.
constexpr int32_t PANEL_X = 7;
constexpr int32_t FromPageRight(int32_t x) { return x + PANEL_X; }

constexpr PagePlace kLower[] = {
    Field({10, 35, 100}, P_DELAY).Id(ID_DELAY),
    Field({10, 95, 100}, 643),   // "Sweet Spot"
    Text({155, 9, 60, 16}, "0.0 dB").Font(SMALL),
    Field({125, 95, 100}, P_SPEAKER_SET),
    Button({RefX(0), 35}, DeviceEditPage::MainPage::ID_REF_FIRST, "Ref"),
    Button({RefX(1), 35}, DeviceEditPage::MainPage::ID_REF_FIRST + 1, "Ref 2"),
    Button({RefX(2), 35}, DeviceEditPage::MainPage::ID_REF_FIRST + 2, "Ref 3"),
    Field({RefX(1) - 22, 95, 100}, 591),
    Field({RefX(2) - 22, 95, 100}, 592),
    Toggle({FromPageRight(-125), 35}, 586),   // "Cut"
    Toggle({FromPageRight(-65), 35}, 587),    // "Dim"
    Field({FromPageRight(-125), 95, 110}, DeviceEditPage::MASTER_FADER).Id(ID_MASTER),
};
static_assert(CheckPagePlaces(kLower));

constexpr PagePlace kPhase[] = {
    Toggle({90, 5}, 577), Toggle({150, 5}, 578), Toggle({210, 5}, 579), Toggle({270, 5}, 580),
    Toggle({330, 5}, 581), Toggle({390, 5}, 582), Toggle({450, 5}, 583), Toggle({510, 5}, 584),
};
static_assert(CheckPagePlaces(kPhase));

using FP = DeviceEditPage::FormatPage;
constexpr PagePlace kDownmix[] = {
    Text({-170, 8, 160, 14}, "Downmix Off").Font(SMALL).Align(TEXT_RIGHT_LINE).Id(FP::ID_STATUS),
    Toggle({10, 35}, P_DOWNMIX_ENABLE).Id(FP::ID_ENABLE),
    Field({70, 35, 90}, P_DOWNMIX).Id(FP::ID_MODE),
    Field({170, 35, 90}, P_GAIN_LR).Id(FP::ID_GAIN_LR),
    Field({270, 35, 90}, P_GAIN_C).Id(FP::ID_GAIN_C),
    Field({370, 35, 90}, 546),   // "Gain Back"
    Field({470, 35, 90}, 545),   // "Gain Side"
};
static_assert(CheckPagePlaces(kDownmix));

constexpr PagePlace kMonoSide[] = {
    Button({10, 35}, FP::ID_MONO, "Mono"),
    Button({70, 35}, FP::ID_SIDE, "Side"),
    Display({130, 35, 120}, P_MONO_SIDE + 1),   // "Monitor M/S"
    Display({260, 35, 100}, P_MONO_SIDE + 2),   // "Mono Sum"
};
static_assert(CheckPagePlaces(kMonoSide));

constexpr PagePlace kNoiseFloor[] = {
    Field({10, 35, 110}, 540),   // "NF Zoom Level"
    Toggle({130, 35}, 539),      // noise floor "Enable"
};
static_assert(CheckPagePlaces(kNoiseFloor));

constexpr PagePlace kKeys[] = {
    Field({10, 35, 110}, 593), Field({130, 35, 110}, 594), Field({250, 35, 110}, 595), Field({370, 35, 110}, 596),
};
static_assert(CheckPagePlaces(kKeys));

constexpr PagePlace kControllerKeys[] = {
    Field({10, 35, 110}, 644), Field({130, 35, 110}, 645),
};
static_assert(CheckPagePlaces(kControllerKeys));

UiBall* MakeToneIndicator(const PagePlace& place, UiBall* page, Param* param)
{
    auto* lamp = new DeviceEditPage::Indicator();
    lamp->Create(param, place.rect.x, place.rect.y, place.rect.width, place.rect.height, page);
    return lamp;
}

// The "Tone" caption stands on the page, its lamp in the upper panel, 7 pixels further right.
constexpr PagePlace kToneLabel[] = {
    Text({32, 102, 40, 14}, "Tone").Font(SMALL),
};
constexpr PagePlace kToneLamp[] = {
    Custom({32, 112, 15, 7}, &MakeToneIndicator).Parameter(P_TONE_ON),
};

ParamGroupBase* GroupOf(DeviceBaseBall* device, uint8_t type, uint8_t group)
{
    return device ? device->GetParamGroup(type, group) : nullptr;
}

int32_t Value(DeviceBaseBall* device, uint8_t type, uint8_t group, int32_t id)
{
    return device ? device->GetParamValue(type, group, id) : 0;
}

void BindAll(std::span<ParamLink> links, UiBall* owner, DeviceBaseBall* device,
             std::initializer_list<std::tuple<uint8_t, uint8_t, int32_t>> ids)
{
    size_t n = 0;
    for (const auto& [type, group, id] : ids) {
        ParamLink& link = links[n++];
        link.SetOwner(owner);
        if (ParamGroupBase* g = GroupOf(device, type, group))
            link.Bind(g->GetParam(id));
    }
}

// The link of `links` that sent a change to `page`, or null.
const ParamLink* ChangedLink(std::span<ParamLink> links, UiBall* page, UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code != NOTIFY_PARAM_CHANGED || sender != page)
        return nullptr;
    for (const ParamLink& link : links)
        if (link.GetParam() && reinterpret_cast<intptr_t>(link.GetParam()) == argument)
            return &link;
    return nullptr;
}

int32_t IdOf(const ParamLink* link)
{
    return link && link->GetParam() ? link->GetParam()->GetId() : NO_PARAM;
}

}  // namespace

// ---- DeviceEditPage::Downmix ----

DeviceEditPage::Downmix DeviceEditPage::DownmixOf(bool on, int32_t mode, int32_t source, int32_t set)
{
    constexpr int32_t FIVE_ONE = 2, SEVEN_ONE = 3;
    constexpr int32_t MODE_STEREO = 1, MODE_FIVE_ONE = 2, MODE_AUTO = 3;
    static const char* const kOff = "Downmix Off";
    static const char* const k51ToStereo = "Downmix from 5.1 to Stereo";
    static const char* const k71ToStereo = "Downmix from 7.1 to Stereo";
    static const char* const k71To51 = "Downmix from 7.1 to 5.1";
    if (!on)
        return {kOff, true};
    const bool stereoSet = set >= 1 && set <= 3;
    const bool surroundSet = set == 4 || set == 5;
    switch (mode) {
    case MODE_AUTO:
        if (source == FIVE_ONE && stereoSet)
            return {k51ToStereo, true};
        if (source == SEVEN_ONE && stereoSet)
            return {k71ToStereo, true};
        if (source == SEVEN_ONE && surroundSet)
            return {k71To51, false};
        return {kOff, true};
    case MODE_STEREO:
        if (source == FIVE_ONE)
            return {k51ToStereo, true};
        if (source == SEVEN_ONE)
            return {k71ToStereo, true};
        return {kOff, true};
    case MODE_FIVE_ONE:
        return {source == SEVEN_ONE ? k71To51 : kOff, false};
    default: return {kOff, true};
    }
}

// ---- DeviceEditPage::Indicator ----

DeviceEditPage::Indicator::Indicator()
{
    m_link.SetOwner(this);
}

DeviceEditPage::Indicator::~Indicator()
{
    m_link.Unbind();
}

bool DeviceEditPage::Indicator::Create(Param* param, int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent)
{
    const bool ok = CreateMember(1, x, y, width, height, parent);
    m_link.Bind(param);
    return ok;
}

bool DeviceEditPage::Indicator::IsLit() const
{
    const Param* param = m_link.GetParam();
    DeviceBaseBall* device = FindDeviceBall(const_cast<Indicator*>(this));
    if (!param || !device || !param->GetGroup())
        return false;
    return device->GetParamValue(param->GetGroup()->GetPresetType(), param->GetGroup()->GetGroup(), param->GetId())
           == m_on;
}

bool DeviceEditPage::Indicator::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const UiRect outer(0, 0, Width(), Height());
    UiFillRect(x, y, canvas, &outer, 0, BACK_OPACITY);
    const UiRect inner(1, 1, Width() - 1, Height() - 1);
    if (IsLit())
        UiFillRect(x, y, canvas, &inner, AdjustLuminance(LIT, LIT_DARKER), 255);
    else
        UiFillRect(x, y, canvas, &inner, DIM, DIM_OPACITY);
    return true;
}

bool DeviceEditPage::Indicator::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        Invalidate();
        return true;
    }
    return UiBall::Notify(code, sender, argument);
}

// ---- DeviceEditPage ----

DeviceEditPage::DeviceEditPage()
{
    m_link.SetOwner(this);
}

DeviceEditPage::~DeviceEditPage()
{
    m_link.Unbind();
}

bool DeviceEditPage::Create(int32_t id, const char* tabText, int32_t tabX, int32_t tabY, int32_t tabStyle,
                            const UiRect& rect, UiBall* parent)
{
    m_device = FindDeviceBall(parent);
    bool ok = CreateTabbed(id, tabText, tabX, tabY, tabStyle, COLOR_FACE, COLOR_BACKGROUND, COLOR_FACE, rect, parent);
    const UiRect sub = SubPageRect();
    ok = m_main.CreatePage(ID_MAIN, TAB_X, TabY(0), sub, this) && ok;
    ok = m_format.CreatePage(ID_FORMAT, TAB_X, TabY(1), sub, this) && ok;
    ok = m_setup.CreatePage(ID_SETUP, TAB_X, TabY(2), sub, this) && ok;
    ok = m_remote.CreatePage(ID_REMOTE, TAB_X, TabY(3), sub, this) && ok;
    ok = m_faderButton.Create(FADER_BUTTON_ID, nullptr, TAB_X, Height() - 70, SKIN_NORMAL, COLOR_FACE, &Column()) && ok;
    m_faderButton.SetTexts("Fader", "Asgn", nullptr);
    if (ParamGroupBase* system = GroupOf(m_device, SYSTEM, SYSTEM_GROUP))
        m_link.Bind(system->GetParam(REMOTE_STATE));
    for (FlipPageBall* page : {static_cast<FlipPageBall*>(&m_format), static_cast<FlipPageBall*>(&m_setup),
                               static_cast<FlipPageBall*>(&m_remote)})
        page->SetActive(false);
    m_main.SetActive(true);
    if (!ok)
        SysLog::Write("ERROR: DeviceEditPage::Create(): the page could not be made");
    return ok;
}

void DeviceEditPage::ShowSubPage(FlipPageBall* page)
{
    FlipPageBall* const pages[] = {&m_main, &m_format, &m_setup, &m_remote};
    AvocetTabbedPage::ShowSubPage(page, pages);
}

void DeviceEditPage::HighlightFader(int32_t fader, bool on)
{
    if (!m_device || fader < 0 || fader >= FADERS)
        return;
    if (FaderField* field = m_device->GetFaderField(fader))
        field->GetLink().SetHighlight(on ? HIGHLIGHT_ON : HIGHLIGHT_OFF);
}

void DeviceEditPage::SelectAssignFader(int32_t fader)
{
    if (!m_assignMode)
        return;
    HighlightFader(m_assignedFader, false);
    if (fader < 0 || fader >= FADERS) {
        m_assignedFader = -1;
        return;
    }
    m_assignedFader = fader;
    HighlightFader(fader, true);
}

void DeviceEditPage::AssignParam(ParamField* field)
{
    if (!m_assignMode || !field || !m_device)
        return;
    Param* param = field->GetParam();
    int32_t id = NO_PARAM;
    if (param == m_chosen) {
        if (m_chosen)
            m_chosen->SetSelected(false);
        m_chosen = nullptr;
    } else {
        if (m_chosen)
            m_chosen->SetSelected(false);
        m_chosen = param;
        if (m_chosen) {
            m_chosen->SetSelected(true);
            id = m_chosen->GetId();
        }
    }
    if (m_assignedFader >= 0)
        m_device->ChangeParamValue(IN, 0, FADER_ASSIGN_FIRST + m_assignedFader, id);
    m_device->UpdateFaders(0xFF);
}

void DeviceEditPage::EndAssignMode()
{
    if (m_chosen)
        m_chosen->SetSelected(false);
    m_chosen = nullptr;
    HighlightFader(m_assignedFader, false);
    m_assignedFader = -1;
    m_assignMode = false;
    m_faderButton.SetSelected(false);
}

bool DeviceEditPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE) {
        if (argument) {
            m_faderButton.SetSelected(false);
            m_faderButton.SetVisible(true);
        } else {
            EndAssignMode();
            if (m_device)
                m_device->SetFaderOverride(DeviceBaseBall::TOUCHED_FADER, nullptr, DeviceBaseBall::FADER_STYLE_NORMAL);
        }
        return AvocetTabbedPage::Notify(code, sender, argument);
    }
    if (code == NOTIFY_ACTIVATED && sender) {
        const int32_t id = sender->GetId();
        if (sender == &m_faderButton) {
            if (m_assignMode) {
                EndAssignMode();
            } else {
                m_assignMode = true;
                m_faderButton.SetSelected(true);
                SelectAssignFader(0);
            }
            return true;
        }
        if (id >= FIRST_FADER_FIELD_ID && id < FIRST_FADER_FIELD_ID + FADERS) {
            SelectAssignFader(id - FIRST_FADER_FIELD_ID);
            return true;
        }
        FlipPageBall* const tabs[] = {&m_main, &m_format, &m_setup, &m_remote};
        for (FlipPageBall* page : tabs)
            if (sender == &page->Tab()) {
                ShowSubPage(page);
                return true;
            }
    }
    if (code == NOTIFY_PARAM_UNAVAILABLE && m_assignMode) {
        if (auto* field = dynamic_cast<ParamField*>(sender)) {
            AssignParam(field);
            return true;
        }
    }
    if (code == NOTIFY_PARAM_CHANGED && sender == this && m_device)
        m_device->UpdateFaders(0xFF);
    return AvocetTabbedPage::Notify(code, sender, argument);
}

// ---- Main ----

bool DeviceEditPage::MainPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    m_device = FindDeviceBall(parent);
    bool ok = AddPage(id, "Main", tabX, tabY, SUB_TAB_STYLE, COLOR_FACE, rect, parent);
    ParamGroupBase* in = GroupOf(m_device, IN, 0);
    const int32_t w = Width(), h = Height();
    PanelBall* upper = nullptr;
    ok = BuildPanel(this, in, PagePanel{{7, 7, w - 7, h / 2 + 15}, nullptr, kUpper}, &upper) && ok;
    // The mute and solo buttons share their places: the "Select" / "Solo " switch shows one row.
    for (int c = 0; c < CHANNELS && upper; ++c) {
        const int32_t x = 80 + 60 * c;
        const PagePlace pair[] = {Toggle({x, 130}, P_MUTE_FIRST + c).Id(ID_MUTE_FIRST + c),
                                  Toggle({x, 130}, P_SOLO_FIRST + c).Id(ID_SOLO_FIRST + c)};
        ok = BuildPlaces(upper, in, pair) && ok;
        m_mutes[static_cast<size_t>(c)] = dynamic_cast<ParamButton*>(FindPlace(upper, ID_MUTE_FIRST + c));
        m_solos[static_cast<size_t>(c)] = dynamic_cast<ParamButton*>(FindPlace(upper, ID_SOLO_FIRST + c));
        for (ParamButton* b : {m_mutes[static_cast<size_t>(c)], m_solos[static_cast<size_t>(c)]}) {
            Param* param = b ? b->GetParam() : nullptr;
            if (!param)
                continue;
            const char* name = in->GetParamName(m_device, param);
            b->SetTexts(b == m_mutes[static_cast<size_t>(c)] ? "Mute" : "Solo", name ? name : "", nullptr);
        }
    }
    if (upper)
        ok = BuildPlaces(upper, in, kToneLamp) && ok;
    ok = BuildPage(this, in, kToneLabel) && ok;
    ok = BuildPanel(this, in, PagePanel{{7, h / 2 + 24, w - 7, h / 2 - 24}, "Monitor Out", kLower}) && ok;
    for (int k = 0; k < SOURCES; ++k)
        m_sources[static_cast<size_t>(k)] = dynamic_cast<ButtonBall*>(FindPlace(this, ID_SOURCE_FIRST + k));
    for (int k = 0; k < 3; ++k)
        m_refs[static_cast<size_t>(k)] = dynamic_cast<ButtonBall*>(FindPlace(this, ID_REF_FIRST + k));
    m_master = dynamic_cast<ParamField*>(FindPlace(this, ID_MASTER));
    m_delay = dynamic_cast<ParamField*>(FindPlace(this, ID_DELAY));
    BindAll(m_links, this, m_device,
            {{IN, 0, P_SOURCE_FORMAT}, {IN, 0, P_SOURCE_FORMAT + 2}, {IN, 0, P_SOURCE_FORMAT + 4}, {IN, 0, P_SOURCE},
             {IN, 0, P_TONE_ON}, {IN, 0, P_SOLO}, {IN, 0, P_REF_SELECT}, {SYSTEM, SYSTEM_GROUP, REMOTE_STATE},
             {OUT, 0, P_FRAME_RATE}});
    return ok;
}

int32_t DeviceEditPage::MainPage::Input(int32_t id) const
{
    return Value(m_device, IN, 0, id);
}

void DeviceEditPage::MainPage::Change(int32_t id, int32_t value)
{
    if (m_device)
        m_device->ChangeParamValue(IN, 0, id, value);
}

void DeviceEditPage::MainPage::UpdateSourceButtons()
{
    const int32_t source = Input(P_SOURCE);
    const bool tone = Input(P_TONE_ON) != 0;
    for (int k = 0; k < SOURCES; ++k)
        if (ButtonBall* b = m_sources[static_cast<size_t>(k)])
            b->SetSelected(source == k && !tone);
}

void DeviceEditPage::MainPage::UpdateSoloMute()
{
    const bool solo = Input(P_SOLO) != 0;
    for (int c = 0; c < CHANNELS; ++c) {
        if (ParamButton* b = m_solos[static_cast<size_t>(c)])
            b->SetVisible(solo);
        if (ParamButton* b = m_mutes[static_cast<size_t>(c)])
            b->SetVisible(!solo);
    }
}

void DeviceEditPage::MainPage::UpdateRefButtons()
{
    const int32_t ref = Input(P_REF_SELECT);
    for (int k = 0; k < 3; ++k)
        if (ButtonBall* b = m_refs[static_cast<size_t>(k)])
            b->SetSelected(ref == k + 1);
}

void DeviceEditPage::MainPage::UpdateMasterField()
{
    if (m_master)
        m_master->SetDisabled(Value(m_device, SYSTEM, SYSTEM_GROUP, REMOTE_STATE) > 0);
}

void DeviceEditPage::MainPage::SelectReference(int32_t reference)
{
    Change(P_REF_SELECT, Input(P_REF_SELECT) == reference ? 0 : reference);
    UpdateRefButtons();
}

void DeviceEditPage::MainPage::SelectSource(int32_t source)
{
    if (Input(P_TONE_ON) != 0)
        Change(P_TONE_ON, 0);
    Change(P_SOURCE, source);
    UpdateSourceButtons();
}

bool DeviceEditPage::MainPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && argument) {
        UpdateSourceButtons();
        UpdateSoloMute();
        UpdateRefButtons();
        UpdateMasterField();
        return FlipPageBall::Notify(code, sender, argument);
    }
    if (code == NOTIFY_ACTIVATED && sender) {
        for (int k = 0; k < 3; ++k) {
            if (sender == m_refs[static_cast<size_t>(k)]) {
                SelectReference(k + 1);
                return true;
            }
            if (sender == m_sources[static_cast<size_t>(k)]) {
                SelectSource(k);
                return true;
            }
        }
    }
    if (const ParamLink* link = ChangedLink(m_links, this, code, sender, argument)) {
        switch (IdOf(link)) {
        case REMOTE_STATE: UpdateMasterField(); break;
        case P_REF_SELECT: UpdateRefButtons(); break;
        case P_SOURCE:
        case P_TONE_ON: UpdateSourceButtons(); break;
        case P_SOLO: UpdateSoloMute(); break;
        case P_FRAME_RATE:
            if (m_delay)
                m_delay->Invalidate();
            break;
        default: break;
        }
        return FlipPageBall::Notify(code, sender, argument);
    }
    return FlipPageBall::Notify(code, sender, argument);
}

// ---- Format ----

bool DeviceEditPage::FormatPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    m_device = FindDeviceBall(parent);
    bool ok = AddPage(id, "Format", tabX, tabY, SUB_TAB_STYLE, COLOR_FACE, rect, parent);
    ParamGroupBase* in = GroupOf(m_device, IN, 0);
    const int32_t w = Width();
    const PagePanel panels[] = {
        {{7, 7, w - 10, 75}, "Inv. Phase", kPhase},
        {{7, 82, w - 10, 105}, "Multi-channel Downmix", kDownmix},
        {{7, 187, w - 213, 105}, "Mono/Side", kMonoSide},
        {{-200, 187, 200, 105}, "Noise Floor", kNoiseFloor},
    };
    for (const PagePanel& panel : panels)
        ok = BuildPanel(this, in, panel) && ok;
    m_status = dynamic_cast<StaticBall*>(FindPlace(this, ID_STATUS));
    m_gainLr = dynamic_cast<ParamField*>(FindPlace(this, ID_GAIN_LR));
    m_gainC = dynamic_cast<ParamField*>(FindPlace(this, ID_GAIN_C));
    m_mono = dynamic_cast<ButtonBall*>(FindPlace(this, ID_MONO));
    m_side = dynamic_cast<ButtonBall*>(FindPlace(this, ID_SIDE));
    BindAll(m_links, this, m_device,
            {{IN, 0, P_SPEAKER_SET}, {IN, 0, P_SOURCE}, {IN, 0, P_SOURCE_FORMAT}, {IN, 0, P_SOURCE_FORMAT + 2},
             {IN, 0, P_SOURCE_FORMAT + 4}, {IN, 0, P_MONO_SIDE}, {IN, 0, P_DOWNMIX}, {IN, 0, P_DOWNMIX_ENABLE}});
    return ok;
}

int32_t DeviceEditPage::FormatPage::Input(int32_t id) const
{
    return Value(m_device, IN, 0, id);
}

void DeviceEditPage::FormatPage::UpdateDownmixStatus()
{
    const int32_t set = Input(P_SPEAKER_SET);
    const int32_t setFormat = set == PHONES ? 1 : Value(m_device, OUT, 0, P_SET_FORMAT + SET_STEP * set);
    const int32_t source = Input(P_SOURCE);
    const int32_t sourceFormat = source >= 0 && source < SOURCES ? Input(P_SOURCE_FORMAT + 2 * source) : 0;
    const Downmix d = DownmixOf(Input(P_DOWNMIX_ENABLE) > 0, Input(P_DOWNMIX), sourceFormat, setFormat);
    if (d.text != m_statusText) {
        m_statusText = d.text;
        if (m_status)
            m_status->SetText(m_statusText.c_str(), true);
    }
    if (m_gainLr)
        m_gainLr->SetDisabled(!d.gains);
    if (m_gainC)
        m_gainC->SetDisabled(!d.gains);
}

void DeviceEditPage::FormatPage::UpdateMonoSide()
{
    const int32_t v = Input(P_MONO_SIDE);
    if (m_mono)
        m_mono->SetSelected(v == 1);
    if (m_side)
        m_side->SetSelected(v == 2);
}

bool DeviceEditPage::FormatPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && argument) {
        UpdateDownmixStatus();
        UpdateMonoSide();
        return FlipPageBall::Notify(code, sender, argument);
    }
    if (code == NOTIFY_ACTIVATED && sender && m_device && (sender == m_mono || sender == m_side)) {
        const bool mono = sender == m_mono;
        const bool latched = mono ? m_mono->IsSelected() : m_side->IsSelected();
        m_device->ChangeParamValue(IN, 0, P_MONO_SIDE, latched ? 0 : (mono ? 1 : 2));
        return true;
    }
    if (const ParamLink* link = ChangedLink(m_links, this, code, sender, argument)) {
        if (IdOf(link) == P_MONO_SIDE)
            UpdateMonoSide();
        else
            UpdateDownmixStatus();
    }
    return FlipPageBall::Notify(code, sender, argument);
}

// ---- Remote ----

bool DeviceEditPage::RemotePage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    DeviceBaseBall* device = FindDeviceBall(parent);
    bool ok = AddPage(id, "Remote", tabX, tabY, SUB_TAB_STYLE, COLOR_FACE, rect, parent);
    ParamGroupBase* in = GroupOf(device, IN, 0);
    const int32_t w = Width();
    ok = BuildPanel(this, in, PagePanel{{7, 7, w - 7, 110}, "Remote Function Keys", kKeys}) && ok;
    ok = BuildPanel(this, in, PagePanel{{7, 120, w - 7, 120}, "Kestrel Controller Additional Function Keys",
                                        kControllerKeys})
         && ok;
    return ok;
}

// ---- Setup ----

namespace {

constexpr uint8_t GAUGE = Task::PRESET_GAUGE_1, GAUGE_GROUP = 6, CAL = Task::PRESET_CAL;
constexpr int32_t P_CAL_FIRST = 1665;   // calibration: a speaker set's calibration runs (1665..1668)
constexpr int CAL_RUNS = 4;
constexpr int32_t P_ALL = 536, P_WEIGHTING = 634, P_CHANNEL = 535;
constexpr int32_t SEVEN_ONE = 3;
constexpr uint8_t SPL_MODULE = 4, SPL_METER = 2;
constexpr double SPL_LIMIT = 48.0;
constexpr UiColor AMBER = 0x00B8E0;

using M1 = DeviceEditPage::SetupPage::M1Page;
using Tone = DeviceEditPage::SetupPage::TonePage;

UiBall* MakeSevenOneLamp(const PagePlace& place, UiBall* page, Param* param)
{
    auto* lamp = new DeviceEditPage::Indicator();
    lamp->Create(param, place.rect.x, place.rect.y, place.rect.width, place.rect.height, page);
    lamp->SetOnValue(SEVEN_ONE);
    return lamp;
}

constexpr PagePlace kMeasure[] = {
    Text({-115, 8, 70, 14}, "7.1 Source").Font(SMALL),
    Custom({-48, 12, 15, 7}, &MakeSevenOneLamp).Parameter(P_SOURCE_FORMAT).Group(IN, 0).Id(M1::ID_LAMP_FIRST),
    Custom({-48, 12, 15, 7}, &MakeSevenOneLamp).Parameter(P_SOURCE_FORMAT + 2).Group(IN, 0).Id(M1::ID_LAMP_FIRST + 1),
    Custom({-48, 12, 15, 7}, &MakeSevenOneLamp).Parameter(P_SOURCE_FORMAT + 4).Group(IN, 0).Id(M1::ID_LAMP_FIRST + 2),
    Field({10, 35, 110}, 411), Field({130, 35, 110}, 401),
    Field({265, 35, 100}, 420).Id(M1::ID_TRUE_PEAK), Field({375, 35, 100}, 421).Id(M1::ID_GATE),
};
static_assert(CheckPagePlaces(kMeasure));

constexpr PagePlace kMainMeters[] = {
    Display({10, 35, 110}, 630).Group(IN, 0),   // "M1 Meter Type"
    Field({10, 95, 110}, 631).Group(IN, 0), Field({130, 95, 110}, 632).Group(IN, 0),
    Field({10, 155, 110}, 409), Field({130, 155, 110}, 633).Group(IN, 0),
};
static_assert(CheckPagePlaces(kMainMeters));

constexpr PagePlace kM1Settings[] = {
    Display({10, 35, 100}, 646).Group(IN, 0),   // "Outer Ring"
    Field({120, 35, 100}, 414), Field({10, 95, 100}, 405), Field({120, 95, 100}, 406),
    Field({10, 155, 100}, 402), Field({120, 155, 100}, 403),
};
static_assert(CheckPagePlaces(kM1Settings));

constexpr PagePlace kMeasurement[] = {
    Text({10, 25, 120, 20}, "Microphone").Font(TITLE),
    Field({-115, 5, 110}, P_WEIGHTING).Id(Tone::ID_WEIGHTING),
};
static_assert(CheckPagePlaces(kMeasurement));

constexpr PagePlace kGenerator[] = {
    Field({10, 35, 230}, 533).Id(Tone::ID_GENERATOR_FIRST),
    Field({250, 35, 110}, 548).Id(Tone::ID_GENERATOR_FIRST + 4),
    Field({10, 95, 110}, 534).Id(Tone::ID_GENERATOR_FIRST + 1),
    Field({130, 95, 110}, 547).Id(Tone::ID_GENERATOR_FIRST + 2),
    Field({250, 95, 110}, 538).Id(Tone::ID_GENERATOR_FIRST + 3),
    Field({10, 165, 110}, P_CHANNEL).Id(Tone::ID_CHANNEL),
    Toggle({155, 165}, P_ALL).Lit(AMBER).Id(Tone::ID_ALL),
    Panel({125, 190, 25, 1}).Color(COLOR_FACE),
    Toggle({-80, 165}, P_TONE_ON).Id(Tone::ID_ON),
};
static_assert(CheckPagePlaces(kGenerator));

void SetFieldDisabled(UiBall* page, int32_t id, bool disabled)
{
    if (auto* field = dynamic_cast<ParamField*>(FindPlace(page, id)))
        field->SetDisabled(disabled);
}

void SetButtonInactive(UiBall* page, int32_t id, bool inactive)
{
    if (auto* button = dynamic_cast<ButtonBall*>(FindPlace(page, id)))
        button->SetInactive(inactive);
}

}  // namespace

DeviceEditPage::SetupPage::SetupPage() = default;
DeviceEditPage::SetupPage::~SetupPage() = default;

bool DeviceEditPage::SetupPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    bool ok = AddPage(id, "Setup", tabX, tabY, SUB_TAB_STYLE, COLOR_FACE, rect, parent);
    Tab().SetTabColor(COLOR_INSET, UiTheme::NO_COLOR);
    ok = m_column.Create(0, 0, COLUMN_WIDTH, Height(), COLOR_INSET, PanelBall::BORDER_BOTTOM, this) && ok;
    const UiRect sub(COLUMN_WIDTH + 2, 0, Width(), Height());
    ok = m_m1.CreatePage(ID_M1, TAB_X, TabY(0), sub, this) && ok;
    ok = m_tone.CreatePage(ID_TONE, TAB_X, TabY(1), sub, this) && ok;
    m_tone.SetActive(false);
    m_m1.SetActive(true);
    return ok;
}

bool DeviceEditPage::SetupPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender && (sender == &m_m1.Tab() || sender == &m_tone.Tab())) {
        FlipPageBall* const pages[] = {&m_m1, &m_tone};
        AvocetTabbedPage::ShowSubPage(sender == &m_m1.Tab() ? static_cast<FlipPageBall*>(&m_m1) : &m_tone, pages);
        return true;
    }
    return FlipPageBall::Notify(code, sender, argument);
}

bool DeviceEditPage::SetupPage::M1Page::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                                   UiBall* parent)
{
    m_device = FindDeviceBall(parent);
    bool ok = AddPage(id, "M1", tabX, tabY, SUB_TAB_STYLE, COLOR_FACE, rect, parent);
    ParamGroupBase* gauge = GroupOf(m_device, GAUGE, GAUGE_GROUP);
    const int32_t w = Width();
    const PagePanel panels[] = {
        {{7, 7, w - 7, 110}, "M1 Loudness Measure", kMeasure},
        {{7, 120, 250, 220}, "Main Page Meters", kMainMeters},
        {{262, 120, w - 262, 220}, "M1 Settings", kM1Settings},
    };
    for (const PagePanel& panel : panels)
        ok = BuildPanel(this, gauge, panel) && ok;
    BindAll(m_links, this, m_device,
            {{IN, 0, P_SOURCE_FORMAT}, {IN, 0, P_SOURCE_FORMAT + 2}, {IN, 0, P_SOURCE_FORMAT + 4}, {IN, 0, P_SOURCE},
             {OUT, 0, 689}});
    return ok;
}

void DeviceEditPage::SetupPage::M1Page::UpdateSourceState()
{
    const int32_t source = Value(m_device, IN, 0, P_SOURCE);
    for (int k = 0; k < SOURCES; ++k)
        if (UiBall* lamp = FindPlace(this, ID_LAMP_FIRST + k))
            lamp->SetVisible(source == k);
    const bool sevenOne = source >= 0 && source < SOURCES
                          && Value(m_device, IN, 0, P_SOURCE_FORMAT + 2 * source) == SEVEN_ONE;
    SetFieldDisabled(this, ID_TRUE_PEAK, !sevenOne);
    SetFieldDisabled(this, ID_GATE, !sevenOne);
}

bool DeviceEditPage::SetupPage::M1Page::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if ((code == NOTIFY_PAGE_ACTIVE && argument) || ChangedLink(m_links, this, code, sender, argument))
        UpdateSourceState();
    return FlipPageBall::Notify(code, sender, argument);
}

bool DeviceEditPage::SetupPage::TonePage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                                     UiBall* parent)
{
    m_device = FindDeviceBall(parent);
    bool ok = AddPage(id, "Tone", tabX, tabY, SUB_TAB_STYLE, COLOR_FACE, rect, parent);
    ParamGroupBase* in = GroupOf(m_device, IN, 0);
    const int32_t w = Width(), h = Height();
    ok = BuildPanel(this, in, PagePanel{{7, 7, w - 150, 80}, "Measurement", kMeasurement}) && ok;
    ok = BuildPanel(this, in, PagePanel{{7, 90, w - 150, 235}, "Signal Generator", kGenerator}) && ok;
    UiTheme* theme = UiTheme::Current();
    Font* small = theme ? theme->GetFont(SMALL) : nullptr;
    ok = m_microphone.CreateText(w - 80, 7, 70, 14, "Microphone", small, TEXT_RIGHT_LINE, COLOR_TEXT, this) && ok;
    ok = m_title.CreateText(w - 80, 22, 70, 14, "SPL dB(C)", small, TEXT_RIGHT_LINE, COLOR_TEXT, this) && ok;
    ok = m_value.CreateText(w - 80, 40, 70, 20, "       ", theme ? theme->GetFont(UiTheme::FONT_BOLD_16) : nullptr,
                            TEXT_RIGHT_LINE, COLOR_TEXT, this)
         && ok;
    m_value.SetColor(SPL_COLOR);
    const PagePlace dbtp[] = {Text({w - 135, 72, 40, 14}, "dBTP").Font(SMALL)};
    ok = BuildPage(this, in, dbtp) && ok;
    ok = m_meters.Create(MeterStrip::TYPE_LEVEL_PLUS3, 3, "       Front     Side Back  ", w - 135, 67, 135, h - 80, this)
         && ok;
    const struct { const char* label; uint8_t id; bool spaceBefore; } strips[] = {
        {"L", 1, false}, {"C", 3, false}, {"R", 2, false}, {".1", 4, true}, {"L", 7, true},
        {"R", 8, false}, {"L", 5, true}, {"R", 6, false},
    };
    for (const auto& s : strips) {
        if (s.spaceBefore)
            m_meters.AddSpace(5);
        m_meters.AddMeter(s.label, s.id, 7, 30, 3);
    }
    m_meters.CenterMeters();
    m_meters.SetSecondaryMeter(true, 20);
    m_meters.SetUnitsPerDb(10);
    BindAll(m_links, this, m_device,
            {{IN, 0, P_ALL}, {CAL, 0, P_CAL_FIRST}, {CAL, 0, P_CAL_FIRST + 1}, {CAL, 0, P_CAL_FIRST + 2},
             {CAL, 0, P_CAL_FIRST + 3}, {IN, 0, P_WEIGHTING}});
    return ok;
}

void DeviceEditPage::SetupPage::TonePage::UpdateSplTitle()
{
    const int32_t weighting = Value(m_device, IN, 0, P_WEIGHTING);
    if (weighting == m_weighting)
        return;
    m_weighting = weighting;
    m_title.SetText(weighting != 0 ? "SPL dB(C)" : "SPL dB(A)", true);
}

void DeviceEditPage::SetupPage::TonePage::UpdateSplValue()
{
    const int32_t spl = m_device ? m_device->GetMeterValue(SPL_MODULE, SPL_METER) : 0;
    if (spl == m_spl)
        return;
    m_spl = spl;
    m_value.SetText(FormatSplText(spl * 0.1, SPL_LIMIT, 0).c_str(), true);
}

void DeviceEditPage::SetupPage::TonePage::UpdateCalLock()
{
    bool locked = false;
    for (int s = 0; s < CAL_RUNS; ++s)
        locked = locked || Value(m_device, CAL, 0, P_CAL_FIRST + s) > 0;
    m_locked = locked;
    SetFieldDisabled(this, ID_WEIGHTING, locked);
    for (int k = 0; k < GENERATOR_FIELDS - 1; ++k)
        SetFieldDisabled(this, ID_GENERATOR_FIRST + k, locked);
    // Channel Select also follows "All".
    SetFieldDisabled(this, ID_CHANNEL, locked || Value(m_device, IN, 0, P_ALL) != 0);
    SetButtonInactive(this, ID_ALL, locked);
    SetButtonInactive(this, ID_ON, locked);
    m_value.SetVisible(!locked);
}

void DeviceEditPage::SetupPage::TonePage::UpdateChannelSelect()
{
    SetFieldDisabled(this, ID_CHANNEL, m_locked || Value(m_device, IN, 0, P_ALL) != 0);
}

bool DeviceEditPage::SetupPage::TonePage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && argument) {
        UpdateSplTitle();
        // A calibration already running when the page opens locks the generator as well.
        UpdateCalLock();
        UpdateChannelSelect();
        auto* unit = dynamic_cast<AvocetDevice*>(m_device);
        const bool high = unit && unit->IsHighRate();
        for (size_t n : {size_t{4}, size_t{5}})
            if (MeterStrip* strip = m_meters.Strip(n))
                strip->SetVisible(!high);
    } else if (code == NOTIFY_DEVICE_DATA) {
        if (IsVisible())
            UpdateSplValue();
    } else if (const ParamLink* link = ChangedLink(m_links, this, code, sender, argument)) {
        const int32_t id = IdOf(link);
        if (id == P_WEIGHTING)
            UpdateSplTitle();
        else if (id == P_ALL)
            UpdateChannelSelect();
        else
            UpdateCalLock();
    }
    return FlipPageBall::Notify(code, sender, argument);
}

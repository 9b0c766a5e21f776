/*
 * Runs the common part of a loudness editor: the left panel, engine summaries, true-peak sections
 * and tab switching around four pages that a derived editor supplies. The derived constructor
 * registers its pages through UsePages, and Attach later builds them through CreatePages, so the
 * page pointers must be set before Attach. Attach also works out what the frame supports, and the
 * resulting flag and engine count steer later layout, notifications and ticks. Tab clicks and
 * parameter changes come in through Notify, while the static helpers read or pass on meter words
 * and keep no state of their own.
 */
#include "algorithms/loudness/FrameGaugeBall.h"

#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"
#include "device/loudness/DescrViewField.h"
#include "device/loudness/GaugeMeterWords.h"
#include "device/loudness/GaugeTheme.h"
#include "device/loudness/GaugeUnits.h"
#include "device/loudness/RadarMeterPage.h"
#include "device/loudness/StatsPage.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "ui/Blend.h"
#include "ui/ThemeColors.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiRect.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "ui/UiTickDemand.h"

using namespace GaugeBase;

namespace {

constexpr int32_t PAGES_LEFT = AlgoGaugeBaseBall::LEFT_PANEL_WIDTH + 2;
constexpr int32_t PAGES_RIGHT = 442;
constexpr int32_t TRUE_PEAK_OFFSET = 16;   // a strip's true-peak meter, from its level meter
constexpr UiColor BUTTON_ON = THEME_AMBER;
constexpr uint8_t ENGINE_GENERAL_GROUP = 0;
constexpr int32_t ALGORITHM_ID = 32;
constexpr int32_t PRESET_NAME_LAST_ID = 31;

}  // namespace

// The engine blocks.

std::string FrameGaugeBall::EngineBlock::AlgorithmLine()
{
    DeviceBaseBall* device = FindDeviceBall(this);
    if (!device)
        return "";
    // Tags count from 0 and engine preset types from 1, so the block with tag 0 reads the
    // parameters of type 1.
    const int32_t number = device->GetParamValue(static_cast<uint8_t>(Tag() + 1), ENGINE_GENERAL_GROUP, ALGORITHM_ID);
    const char* name = device->GetAlgorithmName(number);
    return name ? name : "";
}

std::string FrameGaugeBall::EngineBlock::PresetLine()
{
    DeviceBaseBall* device = FindDeviceBall(this);
    const auto type = static_cast<uint8_t>(Tag() + 1);
    // Algorithm number 0 means the engine runs nothing, so no preset name is shown for it.
    if (!device || device->GetParamValue(type, ENGINE_GENERAL_GROUP, ALGORITHM_ID) == 0)
        return "";
    // The name is spread over parameters 0 to 31, which end just before the algorithm number at
    // 32.
    return device->GetParamString(type, ENGINE_GENERAL_GROUP, 0, PRESET_NAME_LAST_ID);
}

// The setup page's true-peak part.

Param* FrameGaugeBall::TruePeakSetupPage::OwnParam(int32_t id)
{
    auto* editor = dynamic_cast<FrameGaugeBall*>(FindAlgoBall(this));
    return editor ? editor->OwnParam(id) : nullptr;
}

bool FrameGaugeBall::TruePeakSetupPage::CreateTruePeakPanels(int32_t width)
{
    auto* editor = dynamic_cast<FrameGaugeBall*>(FindAlgoBall(this));
    DeviceHost* host = DeviceHost::Get();
    bool ok = true;
    if (editor && editor->HasTruePeakParams()) {
        ok = CreateGroup(TP_PANEL, "True Peak Meters", 10, 170, width / 2 - 10, 105);
        ok = m_fields[TP_FIELD].Create(OwnParam(TP_METERS_ID), 10, 35, 105, &m_panels[TP_PANEL]) && ok;
        ok = CreateGroup(VIEW_PANEL, "Preset View", width / 2 + 10, 170, width / 2 - 20, 105) && ok;
        ok = m_buttons[PRESET_VIEW_BUTTON].Create(OwnParam(PRESET_VIEW_ID), 10, 35, SKIN_NORMAL, &m_panels[VIEW_PANEL]) &&
             ok;
        m_buttons[PRESET_VIEW_BUTTON].SetTexts("Preset", "View", nullptr);
        return ok;
    }
    ok = CreateGroup(TP_PANEL, "True Peak Meters", 10, 170, width - 10, 105);
    ok = m_button.Create(ON_BUTTON_ID, "On", 10, 35, SKIN_NORMAL, COLOR_FACE, &m_panels[TP_PANEL]) && ok;
    // Without a host there is no stored setting, and the meters count as switched on.
    m_button.SetSelected(host ? host->IsGaugeTPMeters() : true);
    return ok;
}

bool FrameGaugeBall::TruePeakSetupPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    auto* editor = dynamic_cast<FrameGaugeBall*>(FindAlgoBall(this));
    DeviceHost* host = DeviceHost::Get();
    if (code == NOTIFY_ACTIVATED && sender == &m_button) {
        // The button does not toggle itself: the new state is the opposite of its selection, and
        // it then goes to the button, the host setting and the editor's section in turn.
        const bool on = !m_button.IsSelected();
        m_button.SetSelected(on);
        if (host)
            host->SetGaugeTPMeters(on);
        if (editor)
            editor->ShowTruePeakMeters(on);
        return true;
    }
    // The setting belongs to the host and not to this page, so the button reads it again each time
    // the page is shown. The message still goes on to the base page.
    if (code == NOTIFY_PAGE_ACTIVE && argument && sender == this && editor && !editor->HasTruePeakParams())
        m_button.SetSelected(host ? host->IsGaugeTPMeters() : true);
    return SetupPage::Notify(code, sender, argument);
}

// The editor.

FrameGaugeBall::FrameGaugeBall(int32_t engineIndex, uint8_t presetType, uint8_t paramGroup)
    : AlgoGaugeBaseBall(engineIndex, presetType, paramGroup)
{
    // With the ball as owner, changes of these links reach Notify with the ball itself as sender,
    // which is what IsOwnLink tests.
    m_presetViewLink.SetOwner(this);
    m_tpMetersLink.SetOwner(this);
    SetChannels51(0);
    SetChannels51(1);
    m_FaderPageCount = 2;
}

FrameGaugeBall::~FrameGaugeBall() = default;

void FrameGaugeBall::UsePages(FlipPageBall& main, FlipPageBall& setup, StatsPage& stats, RadarMeterPage& radar)
{
    // The index here must equal the tab id less TAB_MAIN, because Notify picks the page that way.
    // The pages stay owned by the derived editor.
    m_pages[0] = &main;
    m_pages[1] = &setup;
    m_pages[2] = &stats;
    m_pages[3] = &radar;
    m_statsPage = &stats;
    m_radarPage = &radar;
}

bool FrameGaugeBall::HasTruePeakParams(int32_t deviceType, int32_t versionWord)
{
    // The comparison is strict: a type 6 frame with word 0x331 gets false and with 0x332 true.
    // Types in neither family get false whatever their word.
    if (IsKiteOrMerlin(deviceType))
        return versionWord > KITE_LAST_OLD_WORD;
    const bool condor = (deviceType >= 2 && deviceType <= 4) || deviceType == 11 || deviceType == 12;
    return condor && versionWord > CONDOR_LAST_OLD_WORD;
}

bool FrameGaugeBall::HasTruePeakParams(DeviceBaseBall* device)
{
    return device &&
           HasTruePeakParams(device->GetDeviceType(), device->GetParamValue(SYSTEM_TYPE, GLOBAL_GROUP, VERSION_ID));
}

int FrameGaugeBall::KindOfTag(int16_t tag)
{
    // Tag -1 gives 31 + 1 = 32 and tag -5 gives 36. The state tag 0 and the steady tag -6 lie
    // outside the range and give 0.
    return tag <= TAG_PROGRAM && tag >= TAG_TRUE_PEAK ? 31 - tag : 0;
}

bool FrameGaugeBall::ReadDescriptorPair(DeviceBaseBall* device, int module, uint32_t& lastStamp, int16_t& tag,
                                        int16_t& value)
{
    if (!device)
        return false;
    // The stamp, not the content, decides whether a pair is new, so a repeated pair with a new
    // stamp is read again. Each reader needs its own lastStamp, or one would use up the pair
    // before another saw it. Tag and value stay untouched when the result is false.
    const uint32_t stamp = device->GetMeterStamp(module, WORD_DESCRIPTOR_SELECT);
    if (stamp == lastStamp)
        return false;
    lastStamp = stamp;
    tag = WordValue(WORD_DESCRIPTOR_SELECT, device->GetMeterValue(module, WORD_DESCRIPTOR_SELECT));
    value = WordValue(WORD_DESCRIPTOR_VALUE, device->GetMeterValue(module, WORD_DESCRIPTOR_VALUE));
    return true;
}

bool FrameGaugeBall::FeedDescriptorPair(DescrViewField& field, int16_t tag, int16_t value)
{
    const uint8_t kind = field.GetKind();
    switch (tag) {
    case TAG_STATE:
        // An unchanged state returns false, so the caller can tell that the field needed no
        // update.
        if ((kind != DescrViewField::KIND_PROGRAM && kind != DescrViewField::KIND_RANGE) || field.GetState() == value)
            return false;
        field.SetState(static_cast<uint8_t>(value));
        field.UpdateState();
        return true;
    case TAG_STEADY:
        if (kind != DescrViewField::KIND_SLIDING)
            return false;
        field.SetSteady(value != 0);
        field.UpdateState();
        return true;
    default:
        // A pair can be offered to several fields in turn: tag -3 maps to kind 34, so a field of
        // kind 35 refuses it and keeps its text.
        return KindOfTag(tag) == kind && field.ShowWord(value);
    }
}

std::string FrameGaugeBall::ElapsedText(DeviceBaseBall* device, int module)
{
    if (!device)
        return FormatElapsedTime(false, 0);
    // A locked clock rate of 0 marks the time as invalid, whatever the two time words hold.
    const bool valid = device->GetParamValue(SYSTEM_TYPE, SYSTEM_GROUP, LOCKED_CLOCK_RATE_ID) != 0;
    const int16_t high = WordValue(WORD_TIME_HIGH, device->GetMeterValue(module, WORD_TIME_HIGH));
    const int16_t low = WordValue(WORD_TIME_LOW, device->GetMeterValue(module, WORD_TIME_LOW));
    return FormatElapsedTime(valid, ElapsedSeconds(high, low));
}

int32_t FrameGaugeBall::EngineCountOf(DeviceBaseBall* device)
{
    int32_t count = 0;
    // Counting stops at the first type without a general group, so types 1, 2 and 4 would give 2.
    // The limit keeps the count within the block and stamp arrays, and a missing device still
    // gives 1.
    while (device && count < MAX_ENGINES &&
           device->GetParamGroup(static_cast<uint8_t>(count + 1), ENGINE_GENERAL_GROUP))
        ++count;
    return count < 1 ? 1 : count;
}

bool FrameGaugeBall::Attach(UiBall* parent)
{
    if (!AlgoGaugeBaseBall::Attach(parent))
        return false;
    if (auto* page = dynamic_cast<FlipPageBall*>(parent))
        page->Tab().SetTabColor(COLOR_INSET, UiTheme::NO_COLOR);
    DeviceBaseBall* device = GetDevice();
    const int32_t h = Height();
    bool ok = LeftPanel().Create(0, 0, LeftPanelWidth(), h, COLOR_INSET, PanelBall::BORDER_BOTTOM, this);
    SetIdMap(EditorMap());
    ok = CreatePages(UiRect(PAGES_LEFT, 0, PAGES_RIGHT, h)) && ok;
    // The statistics and radar pages get their ids here, after CreatePages has built them.
    ApplyIdMap(EditorMap());

    m_truePeakParams = HasTruePeakParams(device);
    m_engineCount = EngineCountOf(device);
    // Older Kite and Merlin frames have no view parameter but still get engine blocks, and the
    // single section is then shortened to leave room for them.
    const bool blocks = m_truePeakParams || (device && IsKiteOrMerlin(device->GetDeviceType()));
    if (blocks)
        ok = GaugeEngineBlock::Place(m_blocks, m_engineCount, this) && ok;
    const GaugeTruePeakSections::Source source = {static_cast<uint8_t>(m_LevelMeterModule), m_InMeterBase,
                                                  TRUE_PEAK_OFFSET};
    // Frames with the parameters get all the sections now and later switch between them; others
    // need just the one that the host setting shows or hides.
    if (m_truePeakParams)
        ok = m_sections.CreateAll(source, m_engineCount, this) && ok;
    else
        ok = m_sections.Create(SECTION_51_VIEW, source, blocks ? ShortSectionHeight(h, m_engineCount) : h - 20, this)
             && ok;

    ok = m_resetButton.Create(OwnParam(RESET_ID), 14, h - 120, SKIN_NORMAL, &LeftPanel()) && ok;
    m_resetButton.SetColors(UiTheme::NO_COLOR, BUTTON_ON);
    ok = PauseButton().Create(OwnParam(PAUSE_ID), 14, h - 60, SKIN_NORMAL, &LeftPanel()) && ok;
    PauseButton().SetColors(UiTheme::NO_COLOR, BUTTON_ON);

    m_presetViewLink.Bind(OwnParam(PRESET_VIEW_ID));
    m_tpMetersLink.Bind(OwnParam(TP_METERS_ID));
    BindLinks();
    ShowPage(Page(3));
    // This sets the first visibility of blocks and sections, so it has to follow their creation.
    ArrangeMeters();
    return ok;
}

void FrameGaugeBall::ApplyIdMap(const GaugeIdMap& map)
{
    SetIdMap(map);
    Stats().SetParamIds(map[ROLE_REFERENCE], map[ROLE_UNIT], map[ROLE_SLIDING], map[ROLE_MAX], map[ROLE_UNIT_TYPE],
                        map[ROLE_UNIT_GROUP]);
    RadarPage().SetIdMap(map);
}

void FrameGaugeBall::ShowPage(FlipPageBall& page)
{
    if (page.IsVisible())
        return;
    // All four pages are deactivated first, the target included, so two pages are not left active
    // together.
    for (int i = 0; i < PAGES; ++i)
        Page(i).SetActive(false);
    page.SetActive(true);
}

void FrameGaugeBall::SetPresetView(bool on)
{
    // Only the first m_engineCount blocks were placed by Attach; before that the count is 0 and
    // nothing happens.
    for (int32_t i = 0; i < m_engineCount; ++i)
        m_blocks[i].SetVisible(on);
}

void FrameGaugeBall::ShowTruePeakMeters(bool on)
{
    if (!m_truePeakParams) {
        if (m_sections.IsCreated(SECTION_51_VIEW))
            m_sections.At(SECTION_51_VIEW).SetVisible(on);
        return;
    }
    // Here the argument is ignored: the two parameters choose the section, so a caller cannot
    // force a different one.
    m_sections.ShowOnly(Sections::SectionFor(OwnValue(TP_METERS_ID), OwnValue(PRESET_VIEW_ID) != 0));
}

void FrameGaugeBall::ArrangeMeters()
{
    // The derived editor's hook runs first, so what it changes is in place before visibility is
    // decided.
    BeforeLayout();
    if (m_truePeakParams) {
        SetPresetView(OwnValue(PRESET_VIEW_ID) > 0);
        ShowTruePeakMeters(OwnValue(TP_METERS_ID) > 0);
        return;
    }
    DeviceHost* host = DeviceHost::Get();
    ShowTruePeakMeters(host ? host->IsGaugeTPMeters() : true);
}

bool FrameGaugeBall::IsOwnLink(UiBall* sender, intptr_t) const
{
    return sender == this;
}

bool FrameGaugeBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    switch (code) {
    case NOTIFY_PAGE_ACTIVE:
        // Showing the parent page lays the meters out again, since the host setting may have
        // changed while this editor was hidden.
        if (argument && sender != this && sender == GetParent())
            ArrangeMeters();
        break;
    case NOTIFY_ACTIVATED:
        if (!sender)
            break;
        switch (sender->GetId()) {
        case TAB_MAIN:
        case TAB_SETUP:
            // Reset is offered beside the statistics and radar pages only; Attach opens on the
            // radar page, where the button stays visible.
            m_resetButton.SetVisible(false);
            ShowPage(Page(sender->GetId() - TAB_MAIN));
            return true;
        case TAB_STATS:
        case TAB_RADAR:
            ShowPage(Page(sender->GetId() - TAB_MAIN));
            m_resetButton.SetVisible(true);
            return true;
        default:
            break;
        }
        break;
    case NOTIFY_PARAM_CHANGED:
        if (IsOwnLink(sender, argument)) {
            if (m_truePeakParams) {
                SetPresetView(OwnValue(PRESET_VIEW_ID) > 0);
                ShowTruePeakMeters(OwnValue(TP_METERS_ID) > 0);
            }
            // This hook also runs on frames without the true-peak parameters, because a derived
            // editor may have links of its own. If it returns false, the base class gets the
            // change too.
            if (OwnLinkChanged())
                return true;
        }
        break;
    default:
        break;
    }
    return AlgoGaugeBaseBall::Notify(code, sender, argument);
}

bool FrameGaugeBall::Tick(uint32_t count, uint32_t now)
{
    UiTickDemand::Keep();
    if (m_truePeakParams) {
        DeviceBaseBall* device = GetDevice();
        bool changed = false;
        // The loop does not stop at the first difference, so every stamp is brought up to date and
        // several changed engines cost one redraw. The blocks name other engines' algorithms and
        // presets, which this editor's own two links do not cover.
        for (int32_t i = 0; device && i < m_engineCount; ++i) {
            const uint32_t stamp = device->GetEngineChangeStamp(static_cast<uint8_t>(i + 1));
            if (stamp != m_engineStamps[i]) {
                m_engineStamps[i] = stamp;
                changed = true;
            }
        }
        if (changed)
            Invalidate();
    }
    return AlgoGaugeBaseBall::Tick(count, now);
}

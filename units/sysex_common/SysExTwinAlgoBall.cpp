/*
 * Extends the multiband editor with an I/O page, three lamps over the level meters and, where the
 * record's owner asks for it, a mid/side meter pair. Attach lets the base build itself first, then
 * places the lamps from the base's meter strips, and ends with UpdateChannelMode, which picks the
 * gain-correction display for the current mode. Page adds the I/O tab to those the base resolves.
 */
#include "units/sysex_common/SysExTwinAlgoBall.h"

#include "device/multiband/MultibandColumn.h"
#include "device/multiband/MultibandLabels.h"
#include "ui/ThemeColors.h"
#include "ui/UiColor.h"

namespace {

constexpr int32_t LAMP_ABOVE_METERS = 16;
constexpr int32_t LAMP_BACKGROUND = 5;
constexpr int32_t LAMP_RANGE = 2000;
constexpr uint8_t LAMP_FLOOR = 64;
constexpr UiColor OUTPUT_LAMP = THEME_AMBER;

}  // namespace

SysExTwinAlgoBall::SysExTwinAlgoBall(const MultibandEditorRecord& record, bool midSideCorrection)
    : MultibandEditorBall(-1, PRESET_TYPE, GROUP, record), m_hasMidSide(midSideCorrection)
{
    m_NameGroup = 0;
    m_NameFirstId = 0;
    m_NameLength = NAME_LENGTH;
    m_LevelMeterModule = LEVEL_MODULE;
    m_DynMeterModule = PROCESSING_MODULE;
    m_InMeterBase = 0;
    m_OutMeterBase = 2;
    m_FaderPageCount = 1;
}

SysExTwinAlgoBall::~SysExTwinAlgoBall() = default;

FlipPageBall& SysExTwinAlgoBall::Page(int32_t tab)
{
    if (tab == TAB_IO)
        return m_io;
    return MultibandEditorBall::Page(tab);
}

bool SysExTwinAlgoBall::Attach(UiBall* parent)
{
    // The lamps are positioned from the base's level meters, so nothing more is made when the base
    // fails.
    if (!MultibandEditorBall::Attach(parent))
        return false;
    const UiRect pages(MultibandColumn::PAGE_LEFT, 0, MultibandColumn::PAGE_LEFT + MultibandColumn::PAGE_WIDTH, Height());
    bool ok = m_io.CreatePage(TAB_IO, 14, 288, pages, this);
    m_io.SetActive(false);

    // The lamps stand over the level meters: one between the two inputs, one over each output.
    MeterSection& levels = InOut();
    const UiRect& area = levels.GetRect();
    // Strip rectangles are relative to the meter section, but the lamps are children of this ball,
    // so the section's left edge is added. A missing strip falls back to that edge, with width 0.
    const auto stripLeft = [&](size_t n) {
        const MeterStrip* strip = levels.Strip(n);
        return strip ? area.left + strip->GetRect().left : area.left;
    };
    const auto stripWidth = [&](size_t n) {
        const MeterStrip* strip = levels.Strip(n);
        return strip ? strip->GetRect().Width() : 0;
    };
    const MeterStrip* first = levels.Strip(0);
    const int32_t lampY = (first ? area.top + first->GetRect().top : area.top) - LAMP_ABOVE_METERS;
    DeviceBaseBall* device = GetDevice();
    // Centres the lamp over both input strips: with 10-pixel strips at 20 and 35 it starts at (20
    // + 35 + 10 - 13) / 2 = 26, which leaves 6 pixels on both sides.
    const int32_t inputX = (stripLeft(0) + stripLeft(1) + stripWidth(1) - LAMP_SIZE) / 2;
    // Create stands left of `&&`, so it runs even after an earlier part has failed.
    ok = m_lamps[0].Create(device, MeterStrip::TYPE_LAMP, INPUT_LAMP_MODULE, 0, nullptr, inputX, lampY, LAMP_SIZE,
                           LAMP_SIZE, this) &&
         ok;
    m_lamps[0].SetBrightness(LAMP_RANGE, LAMP_FLOOR);
    m_lamps[0].SetLamp(MeterStrip::DEFAULT_LAMP, LAMP_BACKGROUND);
    for (size_t k = 1; k < m_lamps.size(); ++k) {
        // Strips 0 and 1 are the inputs, so lamp 1 sits over strip 2 and reads id 11, and lamp 2
        // sits over strip 3 and reads id 12.
        const int32_t x = stripLeft(k + 1) + (stripWidth(k + 1) - LAMP_SIZE) / 2;
        ok = m_lamps[k].Create(device, MeterStrip::TYPE_LAMP, PROCESSING_MODULE, static_cast<uint8_t>(10 + k), nullptr,
                               x, lampY, LAMP_SIZE, LAMP_SIZE, this) &&
             ok;
        m_lamps[k].SetLamp(OUTPUT_LAMP, LAMP_BACKGROUND);
    }

    if (m_hasMidSide) {
        ok = m_midSide.Create(10, PROCESSING_MODULE, nullptr, 0, 10, MultibandColumn::PAGE_WIDTH, 80, &GainCorrection()) &&
             ok;
        m_midSide.AddShortMeter("Gain Correction M", 15, 160);
        m_midSide.AddSpace(20);
        m_midSide.AddShortMeter("Gain Correction S", 16, 160);
        m_midSide.CenterMeters();
        m_midSide.SetVisible(false);
    }
    UpdateChannelMode();
    return ok;
}

void SysExTwinAlgoBall::UpdateChannelMode()
{
    MultibandEditorBall::UpdateChannelMode();
    if (!m_hasMidSide)
        return;
    const int32_t m = MultibandLabels::HeldMode(Value(CHANNEL_MODE));
    // The two displays share one place and swap: mode 0 shows the base's meters, mode 2 the
    // mid/side pair. Another mode leaves both as they were.
    if (m == 0 || m == 2) {
        Correction().SetVisible(m == 0);
        m_midSide.SetVisible(m == 2);
    }
}

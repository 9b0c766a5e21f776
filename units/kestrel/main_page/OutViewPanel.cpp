/*
 * Builds the output strip and refreshes it from the unit's parameters. Create makes the widgets
 * and links the parameters whose changes must reach Notify; Notify then calls the update methods,
 * each of which reads the current values afresh instead of taking them from the message. The
 * selected set steers most of them: it picks the title or label layout, the meter ids and the
 * parameter block for the level text. The only display state kept here is the label mode, which
 * ShowChannelLabels sets and UpdateTitle applies.
 */
#include "units/kestrel/main_page/OutViewPanel.h"

#include "device/DeviceBaseBall.h"
#include "ui/ThemeFont.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "units/kestrel/KestrelChannels.h"
#include "units/kestrel/KestrelSyncTask.h"
#include "units/kestrel/main_page/ChannelLabelLayouts.h"
#include "units/kestrel/main_page/OutLevelText.h"
#include "units/kestrel/main_page/StripMeterIds.h"

namespace {

using Task = KestrelSyncTask;
constexpr UiColor WHITE = 0xFFFFFF, CUT_RED = 0x0000FF;
constexpr int32_t MASTER = 585, CUT = 586, DIM = 587, DIM_LEVEL = 588, REFERENCE = 589, REFERENCE_FIRST = 590;
constexpr int32_t SET = 597;
constexpr int32_t SETS = 3, HEADPHONES = 3;
// Output parameters repeat per speaker set every 302 ids: set 2 has its format at 695 + 604 = 1299
// and its ready flag at 1301.
constexpr int32_t SET_BLOCK = 302, SET_FORMAT = 695, SET_READY = 697;
constexpr int32_t LEVEL_DISPLAY = 691;
constexpr int32_t ACOUSTIC_LEVEL = 1673;
constexpr int32_t STATUS_FIRST = 10062, STATUS_LAST = 10067;
constexpr uint8_t STATUS_METERS = 0;
constexpr const char* const kSetNames[4] = {"Speaker Set1", "Speaker Set2", "Speaker Set3", "Phones"};
// Entry n is paired with status meter 39 + n, so the order of the entries ties each label to its
// lamp: "REF", entry 3, shows meter 42.
constexpr struct {
    const char* label;
    int32_t x, y;
} kStatus[OutViewPanel::STATUS_LAMPS] = {
    {"Mute/Solo", 140, 29}, {"Downmix", 140, 44}, {"M/S", 140, 59},
    {"REF", 230, 29},       {"Delay", 230, 44},   {"Other", 230, 59},
};
constexpr int32_t LAMP_OFFSET_X = 65;   // the lamp beside its label
constexpr uint8_t FIRST_STATUS_METER = 39;

}  // namespace

bool OutViewPanel::Create(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colorIndex, uint32_t flags,
                          UiBall* parent)
{
    bool ok = CreateStrip(x, y, width, height, colorIndex, flags, parent, "Set", UiRect(3, 3, 3 + 160, 3 + 32));
    DeviceBaseBall* device = FindDeviceBall(this);
    const int32_t w = width;
    // The call stands left of "&& ok" here and below, so the remaining widgets are still created
    // after one has failed, and the failure is still returned.
    ok = m_faderCaption.CreateText(w - 50, 9, 40, 12, "Fader", ThemeFont(UiTheme::FONT_BOLD_12), TEXT_RIGHT_LINE,
                                   COLOR_TEXT, this) && ok;
    m_faderCaption.SetColor(WHITE);
    ok = m_level.CreateText(w - 157, 5, 110, 16, "", ThemeFont(UiTheme::FONT_BOLD_16), TEXT_RIGHT_LINE, COLOR_TEXT,
                            this) && ok;
    m_level.SetColor(WHITE);
    ok = m_cut.CreateText(228, 5, 60, 16, "CUT", ThemeFont(UiTheme::FONT_BOLD_16), TEXT_RIGHT_LINE, COLOR_TEXT, this)
         && ok;
    m_cut.SetColor(WHITE);
    m_cut.SetVisible(false);
    ok = m_cutBox.Create(295, 8, 10, 10, COLOR_TEXT, this) && ok;
    m_cutBox.SetColor(CUT_RED);
    m_cutBox.SetVisible(false);

    // Starting ids for set 0 in format 0; UpdateMeterIds replaces them once the page becomes
    // active or device data arrives.
    SetStripIds(kestrel::OutStripIds(0, 0));

    for (int n = 0; n < STATUS_LAMPS; ++n) {
        StaticBall& label = m_lampLabels[static_cast<size_t>(n)];
        ok = label.CreateText(kStatus[n].x, kStatus[n].y, 60, 12, kStatus[n].label, ThemeFont(UiTheme::FONT_BOLD_12),
                              TEXT_RIGHT_LINE, COLOR_TEXT, this) && ok;
        label.SetColor(WHITE);
        ok = m_lamps[static_cast<size_t>(n)].Create(device, MeterStrip::TYPE_FOUR_STATES, STATUS_METERS,
                                                    static_cast<uint8_t>(FIRST_STATUS_METER + n), "",
                                                    kStatus[n].x + LAMP_OFFSET_X, kStatus[n].y, 10, 10, this) && ok;
    }

    // The set, cut, dim, master and reference values read by the update methods are linked here,
    // and the per-set ones below. A value that is read but not linked would stay stale on screen
    // until another event refreshed it.
    for (int32_t id : {DIM, CUT, REFERENCE, SET, MASTER, DIM_LEVEL, REFERENCE_FIRST, REFERENCE_FIRST + 1,
                       REFERENCE_FIRST + 2})
        m_links.Add(device, Task::PRESET_IN, 0, id);
    for (int32_t s = 0; s < SETS; ++s)
        m_links.Add(device, Task::PRESET_OUT, 0, SET_FORMAT + SET_BLOCK * s);
    for (int32_t s = 0; s < SETS; ++s)
        m_links.Add(device, Task::PRESET_OUT, 0, SET_READY + SET_BLOCK * s);
    m_links.Add(device, Task::PRESET_OUT, 0, LEVEL_DISPLAY);
    for (int32_t s = 0; s < SETS; ++s)
        m_links.Add(device, Task::PRESET_CAL, 0, ACOUSTIC_LEVEL + s);
    // These ids are not read in this class; their changes serve to redraw the lamps through
    // Notify.
    for (int32_t id = STATUS_FIRST; id <= STATUS_LAST; ++id)
        m_links.Add(device, Task::PRESET_SYSTEM, Task::SYSTEM_GROUP, id);
    return ok;
}

int32_t OutViewPanel::SelectedSet()
{
    return Value(Task::PRESET_IN, SET);
}

int32_t OutViewPanel::SetFormat(int32_t set)
{
    // The headphones have no format parameter of their own and count as stereo. This test must
    // precede the range check, which would turn their number 3 into -1.
    if (set == HEADPHONES)
        return kestrel::SET_STEREO;
    if (set < 0 || set >= SETS)
        return -1;
    return Value(Task::PRESET_OUT, SET_FORMAT + SET_BLOCK * set);
}

void OutViewPanel::RedrawMeters()
{
    for (MeterStrip& lamp : m_lamps)
        lamp.Invalidate();
}

void OutViewPanel::ShowChannelLabels(bool on)
{
    m_labelMode = on;
    UpdateTitle();
}

void OutViewPanel::UpdateTitle()
{
    const int32_t set = SelectedSet();
    ShowLabelsOrTitle(m_labelMode);
    if (m_labelMode) {
        // The headphones are passed as a flag because their format alone looks the same as that of
        // a stereo speaker set.
        m_labels.ShowLayout(kestrel::LabelLayoutOf(SetFormat(set), set == HEADPHONES));
        return;
    }
    // The range check keeps an unexpected set number from indexing past the four names; the title
    // is then blank.
    SetTitle(set >= 0 && set <= HEADPHONES ? kSetNames[set] : "");
}

void OutViewPanel::UpdateMeterIds()
{
    const int32_t set = SelectedSet();
    SetStripIds(kestrel::OutStripIds(set, SetFormat(set)));
}

void OutViewPanel::UpdateFaderText()
{
    const bool cut = Value(Task::PRESET_IN, CUT) != 0;
    m_faderCaption.SetVisible(!cut);
    m_level.SetVisible(!cut);
    m_cut.SetVisible(cut);
    m_cutBox.SetVisible(cut);
    // While cut, the hidden level text may go stale. CUT is a linked parameter, so releasing it
    // runs this method again and rebuilds the text.
    if (cut)
        return;
    kestrel::OutLevelValues v;
    v.set = SelectedSet();
    v.masterStep = Value(Task::PRESET_IN, MASTER);
    v.referenceSelect = Value(Task::PRESET_IN, REFERENCE);
    for (int32_t r = 0; r < 3; ++r)
        v.referenceSteps[static_cast<size_t>(r)] = Value(Task::PRESET_IN, REFERENCE_FIRST + r);
    v.dimOn = Value(Task::PRESET_IN, DIM);
    v.dimStep = Value(Task::PRESET_IN, DIM_LEVEL);
    v.absoluteDisplay = Value(Task::PRESET_OUT, LEVEL_DISPLAY);
    // The headphones have neither a ready flag nor an acoustical level. Both fields keep their
    // default 0, and OutLevelText falls back to relative dB.
    if (v.set >= 0 && v.set < SETS) {
        v.setReady = Value(Task::PRESET_OUT, SET_READY + SET_BLOCK * v.set);
        v.acousticDb = Value(Task::PRESET_CAL, ACOUSTIC_LEVEL + v.set);
    }
    const std::string text = kestrel::OutLevelText(v);
    if (text != m_level.Text())
        m_level.SetText(text.c_str(), true);
}

bool OutViewPanel::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0) {
        RedrawMeters();
        UpdateTitle();
        UpdateMeterIds();
        UpdateFaderText();
    } else if (code == NOTIFY_DEVICE_DATA) {
        // The ids are recomputed with device data and not in the parameter branch below, so after
        // a set change the meters follow at the next data message.
        UpdateMeterIds();
    } else if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        RedrawMeters();
        UpdateTitle();
        UpdateFaderText();
        return true;
    }
    return PanelBall::Notify(code, sender, argument);
}

/*
 * Lays out the graph, the centre meter, their labels and the bypass cover, and keeps them in step
 * with the stage. Five parameter links report changes to Notify, which reads the values anew
 * through Value and has UpdateScaleLabels and UpdateViewMode apply them; Create ends with the same
 * two calls. The elapsed time and profile mark come from device meters instead and are touched
 * only when a value differs from the last one.
 */
#include "device/loudness/DipperGraphPanel.h"

#include "device/DeviceBaseBall.h"
#include "device/loudness/GaugeUnits.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "ui/ThemeFont.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"

#include <cstdio>

namespace {

constexpr int32_t kDivisions[] = {6, 8, 10, 12};
constexpr int32_t TARGET_ROW = 2;
constexpr int32_t LABEL_WIDTH = 25, LABEL_HEIGHT = 11;
// Placeholders that match division 10 and target 0; the UpdateScaleLabels call ending Create
// replaces them.
constexpr const char* kStartLabels[DipperGraphPanel::LABEL_PAIRS] = {"20", "10", "0", "-10", "-20", "-30"};
constexpr UiColor WHITE = 0xFFFFFF;

}  // namespace

int32_t DipperGraphPanel::DivisionOf(int32_t resolution)
{
    return resolution >= 0 && resolution < 4 ? kDivisions[resolution] : kDivisions[0];
}

// Dividing by 2.0 keeps half steps: division 6 and target -47 give 12 - 23.5 = -11.5.
double DipperGraphPanel::TopLevel(int32_t division, int32_t target)
{
    return 2.0 * division + target / 2.0;
}

// Pair 2 is the target row. With division 6 and target -46, pair 0 reads "12" relative and "-11"
// absolute; an odd target such as -47 needs the decimal, "-11.5".
std::string DipperGraphPanel::ScaleLabel(int i, bool relative, int32_t target, int32_t division)
{
    char text[32];
    const int64_t steps = static_cast<int64_t>(i - TARGET_ROW) * division;
    if (relative)
        std::snprintf(text, sizeof text, "%i", static_cast<int>(-steps));
    else if (target % 2 == 0)
        std::snprintf(text, sizeof text, "%i", static_cast<int>(target / 2 - steps));
    else
        std::snprintf(text, sizeof text, "%.1f", target / 2.0 - static_cast<double>(steps));
    return text;
}

const char* DipperGraphPanel::UnitLabel(bool relative, int32_t unit)
{
    return relative ? "LU" : unit != 0 ? "LKFS" : "LUFS";
}

DipperGraphPanel::DipperGraphPanel() = default;

DipperGraphPanel::~DipperGraphPanel()
{
    for (ParamLink& link : m_links)
        link.Unbind();
    // The cover is a member: taken off the panel first, so the panel never deletes it.
    if (IsCovered())
        m_cover.Detach();
}

// Without a device each parameter reads 0, which shows as an absolute LUFS scale of division 6
// about target 0, not bypassed.
int32_t DipperGraphPanel::Value(int32_t offset) const
{
    return m_device ? m_device->GetParamValue(m_record.type, m_record.group, m_record.idBase + offset) : 0;
}

bool DipperGraphPanel::Create(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t module,
                              const Record& record, UiBall* parent)
{
    m_record = record;
    m_module = module;
    bool ok = PanelBall::Create(x, y, width, height, COLOR_NONE, PanelBall::BORDER_BOTTOM, parent);
    m_device = FindDeviceBall(parent);
    const int32_t w = width, h = height;
    Font* title = ThemeFont(UiTheme::FONT_BOLD_16);
    Font* small = ThemeFont(UiTheme::FONT_PLAIN_9);
    Font* time = ThemeFont(UiTheme::FONT_BOLD_14);
    // The call stands before "&& ok" here and below, so a failure is remembered while the
    // remaining children are still created.
    ok = m_in.CreateLabel(GRAPH_X, 10, "In", title, COLOR_TEXT, this) && ok;
    ok = m_out.CreateLabel(w - 61, 10, "Out", title, COLOR_TEXT, this) && ok;
    ParamGroupBase* group = m_device ? m_device->GetParamGroup(record.type, record.group) : nullptr;
    // The loop indexes this list by the places in m_links, so the two must grow together. The
    // offsets are the ones Value is given later.
    const int32_t linked[] = {record.loudnessUnit, record.scale, record.resolution, record.target, record.bypass};
    for (size_t k = 0; k < m_links.size(); ++k) {
        m_links[k].SetOwner(this);
        m_links[k].SetNotify(true);
        m_links[k].Bind(group ? group->GetParam(record.idBase + linked[k]) : nullptr);
    }
    ok = m_graph.Create(GRAPH_X, GRAPH_Y, GRAPH_WIDTH, GRAPH_HEIGHT, module, this, record.graph) && ok;
    // The meter spans 160 to 200, inside the graph's centre column at 35 + 116 = 151 to 35 + 174 =
    // 209.
    ok = m_meter.Create(METER_X, GRAPH_Y, METER_WIDTH, GRAPH_HEIGHT, module, this, record.shortTerm) && ok;
    const int32_t step = (GRAPH_HEIGHT - 1) / 5;
    for (int i = 0; i < LABEL_PAIRS; ++i) {
        const int32_t ly = 29 + i * step;
        ok = m_scale[static_cast<size_t>(i)][0].CreateText(7, ly, LABEL_WIDTH, LABEL_HEIGHT, kStartLabels[i], small,
                                                           TEXT_RIGHT_LINE, COLOR_TEXT, this) && ok;
        ok = m_scale[static_cast<size_t>(i)][1].CreateText(w - 30, ly, LABEL_WIDTH, LABEL_HEIGHT, kStartLabels[i], small,
                                                           TEXT_TOP_LEFT, COLOR_TEXT, this) && ok;
    }
    ok = m_unit.CreateLabel(7, h - 30, "LUFS", small, COLOR_TEXT, this) && ok;
    ok = m_shortTerm.CreateLabel(w / 2 - 24, h - 30, "Short-term", small, COLOR_TEXT, this) && ok;
    // Zero goes with the starting text and the hidden mark below; Notify changes either one only
    // when its meter differs from these.
    m_lastElapsed = 0;
    m_lastProfileB = 0;
    ok = m_elapsed.CreateText(w - 145, h - 32, 110, 20, "00:00:00", time, TEXT_RIGHT_LINE, COLOR_TEXT, this) && ok;
    ok = m_profileB.CreateText(w - 30, h - 32, 20, 20, "(B)", time, TEXT_TOP_LEFT, COLOR_TEXT, this) && ok;
    m_profileB.SetVisible(false);
    // Created on the panel, given its text as a child, then detached: the cover starts out unseen,
    // and UpdateViewMode attaches it when the stage is bypassed.
    ok = m_cover.Create(0, 0, w, h, COLOR_PANEL, this) && ok;
    m_cover.SetOpacity(COVER_OPACITY);
    ok = m_bypassed.CreateText(w - 108, 10, 100, 20, "Bypassed", title, TEXT_TOP_LEFT, 999, &m_cover) && ok;
    m_bypassed.SetColor(WHITE);
    m_cover.Detach();
    for (StaticBall* label : {&m_in, &m_out, &m_unit, &m_shortTerm, &m_elapsed, &m_profileB})
        label->SetColor(LABEL_COLOR);
    for (auto& pair : m_scale)
        for (StaticBall& label : pair)
            label.SetColor(LABEL_COLOR);
    UpdateScaleLabels();
    UpdateViewMode();
    return ok;
}

// Labels, graph and meter take the same division and target, so a level stands beside its right
// number. The relative setting changes the text alone; the top level comes from the target either
// way.
void DipperGraphPanel::UpdateScaleLabels()
{
    const bool relative = Value(m_record.scale) == 1;
    const int32_t division = DivisionOf(Value(m_record.resolution));
    const int32_t target = Value(m_record.target);
    m_unit.SetText(UnitLabel(relative, Value(m_record.loudnessUnit)), true);
    for (int i = 0; i < LABEL_PAIRS; ++i) {
        const std::string text = ScaleLabel(i, relative, target, division);
        for (StaticBall& label : m_scale[static_cast<size_t>(i)])
            label.SetText(text.c_str(), true);
    }
    m_graph.SetScale(division, TopLevel(division, target));
    m_meter.SetScale(division, TopLevel(division, target));
}

// The IsCovered tests keep the cover from being added or detached twice. "Out" is hidden while
// bypassed, as "Bypassed" spans its place at the top right.
void DipperGraphPanel::UpdateViewMode()
{
    const bool bypassed = Value(m_record.bypass) != 0;
    m_out.SetVisible(!bypassed);
    if (bypassed && !IsCovered())
        AddChild(&m_cover);
    else if (!bypassed && IsCovered())
        m_cover.Detach();
    Invalidate();
}

bool DipperGraphPanel::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // A page becoming active refreshes everything; a parameter change counts only with the panel
    // itself, the owner of the links, as sender.
    if ((code == NOTIFY_PAGE_ACTIVE && argument != 0) || (code == NOTIFY_PARAM_CHANGED && sender == this)) {
        UpdateScaleLabels();
        UpdateViewMode();
    } else if (code == NOTIFY_DEVICE_DATA && m_device) {
        const uint16_t profileB = static_cast<uint16_t>(m_device->GetMeterValue(m_module, m_record.profileBMeter));
        const uint32_t elapsed = static_cast<uint32_t>(m_device->GetMeterValue(m_module, m_record.elapsedMeter));
        if (elapsed != m_lastElapsed) {
            m_lastElapsed = elapsed;
            m_elapsed.SetText(GaugeBase::FormatElapsedTime(true, elapsed).c_str(), true);
        }
        if (profileB != m_lastProfileB) {
            m_lastProfileB = profileB;
            m_profileB.SetVisible(profileB != 0);
        }
    }
    return UiBall::Notify(code, sender, argument);
}

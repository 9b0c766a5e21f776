/*
 * Puts one meter's radar on screen together with a captioned read-out in its corner. Create builds
 * and places the parts, SetIdMap then tells them which parameters to follow and takes the starting
 * reference and resolution, and from there Notify does the updating: meter data goes to the
 * read-out, and a parameter change rewrites the caption and may ask for the history anew. Values
 * are looked up through the editor's roles, so without an editor the texts come out empty and no
 * history is requested.
 */
#include "units/kestrel/main_page/KestrelRadarView.h"

#include "device/DeviceBaseBall.h"
#include "device/loudness/AlgoGaugeBaseBall.h"
#include "device/loudness/GaugeTheme.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "ui/Blend.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "units/kestrel/KestrelSyncTask.h"
#include "units/kestrel/meters/KestrelAlgoGaugeBall.h"
#include "units/kestrel/meters/KestrelFormatGaugeTime.h"

using namespace GaugeBase;

namespace {

constexpr UiColor BLACK = 0x000000, WHITE = 0xFFFFFF;
constexpr int32_t VALUE_SHIFT_X = 5, VALUE_SHIFT_Y = -7;   // from the kit's place of the value
constexpr int32_t CAPTION_HEIGHT = 14, CAPTION_INSET = 5;
// In the order of m_captionLinks, which SetIdMap binds index by index; these are the parameters
// ReadoutText depends on.
constexpr int CAPTION_ROLES[3] = {ROLE_DESCRIPTOR_1, ROLE_SLIDING, ROLE_MAX};

}  // namespace

bool KestrelRadarView::SlidingPanel::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    // Cleared to the view's black, then the caption and the value; the first meter's read-out
    // has no marker lamp.
    const UiRect all = GetClientRect();
    UiFillRect(x, y, canvas, &all, BLACK, 255);
    return PanelBall::Draw(x, y, canvas);
}

KestrelRadarView::KestrelRadarView()
{
    // Notify knows a change of a linked parameter by the sender being this view, so each link
    // needs it as owner before SetIdMap binds it.
    for (ParamLink& link : m_captionLinks)
        link.SetOwner(this);
}

bool KestrelRadarView::Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent)
{
    if (!UnitRadarView::Create(x, y, width, height, parent))
        return false;
    const int32_t w = Width();
    PeakLamp().Move(w - 75, 0);
    PeakLamp().SetMeterId(0, PEAK_METER);
    PeakCaption().Move(w - 35, 5);
    TimeText().Move(w - 95, 230);
    TimeText().Resize(90, 20);
    PeakLamp().SetVisible(true);
    PeakCaption().SetVisible(true);
    ShortTerm().SetMeterIndex(SHORT_TERM_METER);
    // The read-out of Descriptor 1 at the bottom right, its value in the view's value font.
    const int32_t h = Height();
    m_readout.SetFamily(&KestrelAlgoGaugeBall::MeterFamily());
    bool ok = m_readout.Create(w - READOUT_WIDTH, h - READOUT_RISE, READOUT_WIDTH, READOUT_HEIGHT, COLOR_NONE,
                               LongtermDescrViewPanel::STYLE_LAMP_RIGHT, DescrViewField::KIND_SLIDING, this);
    m_readout.SetReferenceOffset(0);
    StaticBall& value = m_readout.ValueText();
    value.SetFont(GaugeFont(FONT_GAUGE_LARGE_VALUE));
    // The shift counts from the place Create gave the value, so it may be applied only once.
    value.Move(value.GetRect().left + VALUE_SHIFT_X, value.GetRect().top + VALUE_SHIFT_Y);
    // A child of the read-out, so its coordinates start there: right-aligned in 145 - 5 = 140
    // pixels, the text ends 5 short of the read-out's right edge. It stands until Notify first
    // puts ReadoutText in its place.
    ok = m_caption.CreateText(0, 0, READOUT_WIDTH - CAPTION_INSET, CAPTION_HEIGHT, "Sliding 10 sec",
                              GaugeFont(FONT_GAUGE_BUTTON), TEXT_RIGHT_LINE, COLOR_TEXT, &m_readout) && ok;
    m_caption.SetColor(WHITE);
    return ok;
}

void KestrelRadarView::SetIdMap(const GaugeIdMap& map)
{
    UnitRadarView::SetIdMap(map);
    // Sets the values later changes are compared with; without it the first parameter change could
    // pass for a new reference and ask for the whole history.
    Remember();
    m_readout.SetParamIds(map[ROLE_REFERENCE], map[ROLE_UNIT], map[ROLE_DESCRIPTOR_1], map[ROLE_UNIT_TYPE],
                          map[ROLE_UNIT_GROUP]);
    m_readout.UpdateTargetLevel();
    auto* editor = dynamic_cast<AlgoGaugeBaseBall*>(m_editor);
    for (int i = 0; i < 3; ++i)
        m_captionLinks[i].Bind(editor ? editor->RoleParam(CAPTION_ROLES[i]) : nullptr);
}

std::string KestrelRadarView::ValueText(int role)
{
    auto* editor = dynamic_cast<AlgoGaugeBaseBall*>(m_editor);
    Param* param = editor ? editor->RoleParam(role) : nullptr;
    ParamGroupBase* group = param && m_device ? m_device->GetParamGroup(editor->m_PresetType, editor->m_ParamGroup)
                                              : nullptr;
    return group ? group->GetValueText(m_device, param, editor->RoleValue(role, 0)) : std::string();
}

std::string KestrelRadarView::ReadoutText()
{
    auto* editor = dynamic_cast<AlgoGaugeBaseBall*>(m_editor);
    // Without an editor the switch sees 0 and gives the same empty caption as Off.
    switch (editor ? editor->RoleValue(ROLE_DESCRIPTOR_1, 0) : 0) {
    case 1: return ValueText(ROLE_DESCRIPTOR_1) + " LU";
    case 2: return ValueText(ROLE_DESCRIPTOR_1);
    case 3: return "Sliding " + ValueText(ROLE_SLIDING);
    case 4: return "Max " + ValueText(ROLE_MAX);
    default: return std::string();   // Off
    }
}

bool KestrelRadarView::Remember()
{
    auto* editor = dynamic_cast<AlgoGaugeBaseBall*>(m_editor);
    if (!editor)
        return false;
    const int32_t reference = editor->RoleValue(ROLE_REFERENCE, 0);
    const int32_t resolution = editor->RoleValue(ROLE_RADAR_RESOLUTION, 0);
    // Compared before the members are overwritten, so a second call with the same values returns
    // false and one change asks for the history once.
    const bool changed = reference != m_reference || resolution != m_resolution;
    m_reference = reference;
    m_resolution = resolution;
    return changed;
}

bool KestrelRadarView::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // The units' view keeps the meter tick to itself: the read-out takes it here.
    if (code == NOTIFY_DEVICE_DATA)
        m_readout.Notify(code, sender, argument);
    if ((code == NOTIFY_PAGE_ACTIVE && argument) || (code == NOTIFY_PARAM_CHANGED && sender == this))
        m_caption.SetText(ReadoutText().c_str(), true);
    // Remember stands last because it overwrites the stored values: a notification of another kind
    // must not use up a change.
    if (code == NOTIFY_PARAM_CHANGED && sender == this && Remember())
        RequestWholeHistory();
    return UnitRadarView::Notify(code, sender, argument);
}

std::string KestrelRadarView::FormatTime(uint32_t seconds)
{
    return KestrelFormatGaugeTime(m_device, seconds);
}

bool KestrelRadarView::RequestHistory(int32_t first, int32_t count)
{
    auto* task = dynamic_cast<KestrelSyncTask*>(m_device ? m_device->GetSyncTask() : nullptr);
    // False when the device has no Kestrel sync task or the view no editor; nothing is queued
    // then.
    return task && m_editor
           && task->RequestGaugeRadarHistoryLocked(static_cast<uint8_t>(m_editor->m_DynMeterModule), first, count);
}

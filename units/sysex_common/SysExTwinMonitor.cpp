/*
 * Shows a unit's levels and clock state in one strip. Create makes the meter strips as children
 * and binds links to the parameters behind the clock box; a change of one of them reaches Notify,
 * which invalidates the ball. Draw then reads the current values from the device again, so no
 * clock setting is cached here. A ClockBox given to the constructor replaces the built-in links,
 * texts and colours; without it the static functions decide them.
 */
#include "units/sysex_common/SysExTwinMonitor.h"

#include "device/params/ParamGroupBase.h"
#include "ui/Blend.h"
#include "ui/ImageView.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "units/sysex_common/SysExUnitBall.h"
#include "units/sysex_common/SysExTwinParams.h"

#include <algorithm>
#include <string>

namespace {

using W = SysExTwinParams;

// The bars end 13 pixels before the right edge, which is just the lamp's width: in a strip 200
// wide they span 147 to 187 and the lamp 187 to 200.
constexpr int32_t LEVEL_INSET = 53;   // from the right edge
constexpr int32_t LEVEL_WIDTH = 40;
constexpr int32_t LEVEL_HEIGHT = 6;
// Keep these ascending: Draw takes the first and the last as the top and bottom of the bar column.
constexpr int32_t LEVEL_Y[SysExTwinMonitor::LEVELS] = {3, 12, 26, 35};
constexpr int32_t LAMP_SIZE = 13;
constexpr int32_t LAMP_Y = 4;
constexpr int32_t LAMP_SCALE = 2000;
constexpr uint8_t LAMP_FLOOR = 64;
constexpr uint8_t LEVEL_KIND = 1;
constexpr uint8_t OVERLOAD_KIND = 3;
constexpr int32_t NUMBER_LEFT = 45;
constexpr int32_t LABEL_LEFT = 65;
constexpr int32_t LABEL_GAP = 5;
constexpr int32_t BOX_TOP = 45;
constexpr int32_t BOX_RIGHT = 45;
constexpr int32_t STATUS_LINE = 10;   // the status text, this much below the source
constexpr int32_t TEXT_LINE = 12;

struct LinkPlace {
    uint8_t type;
    uint8_t group;
    int32_t id;
};
// These are the seven settings ReadClockInputs reads, plus the clock status. A value that Draw
// reads but that has no link here would not cause a redraw when it changes.
constexpr LinkPlace kLinks[SysExTwinMonitor::LINKS] = {
    {W::ENGINE, W::ALGO_GROUP, W::ALGO_CLOCK},        {W::ENGINE, W::ALGO_GROUP, W::ALGO_INPUT_MODE},
    {W::ENGINE, W::ALGO_GROUP, W::ALGO_DIGITAL_FORMAT}, {W::ENGINE, W::ALGO_GROUP, W::ALGO_SRC},
    {W::SYSTEM, W::IO_GROUP, W::IO_ANALOG_CLOCK},     {W::SYSTEM, W::IO_GROUP, W::IO_DIGITAL_CLOCK},
    {W::SYSTEM, W::IO_GROUP, W::IO_SRC_CLOCK},        {W::SYSTEM, W::GLOBAL_GROUP, W::GLOBAL_CLOCK_STATUS},
};

// Indexed by the clock status, so the order is fixed; ClockBoxColor relies on the same 0 and 4.
constexpr const char* kStatusTexts[] = {"No Lock", "32.0", "44.1", "48.0", "Internal"};

}  // namespace

SysExTwinMonitor::SysExTwinMonitor(SysExUnitBall* device, const ClockBox* box) : m_device(device), m_box(box)
{
    for (ParamLink& link : m_links)
        link.SetOwner(this);
}

SysExTwinMonitor::~SysExTwinMonitor()
{
    // Runs over unbound links too, as a short ClockBox or a device without a path leaves some. The
    // parameters come from the device's groups, so a link must not outlive its owner, the monitor.
    for (ParamLink& link : m_links)
        link.Unbind();
}

bool SysExTwinMonitor::Create(UiBall* parent, int32_t value)
{
    if (!parent || !m_device)
        return false;
    const bool ok = UiBall::Create(1, 0, 0, parent->Width(), parent->Height(), 0, true, parent);
    // MakeMonitor hands out a unique_ptr, so its holder deletes the monitor; a parent deleting it
    // as well would free it twice.
    SetOwned(false);
    m_value = value;
    // HasMeters keeps reporting this reading, while Draw asks the device afresh.
    m_hasPath = m_device->HasConnectionPath();
    if (!m_hasPath)
        return ok;
    const int32_t w = Width();
    bool made = ok;
    for (int i = 0; i < LEVELS; ++i)
        made &= m_levels[static_cast<size_t>(i)].Create(m_device, MeterStrip::TYPE_LEVEL,
                                                        m_box ? m_box->levelKind : LEVEL_KIND,
                                                        static_cast<uint8_t>(i), nullptr, w - LEVEL_INSET, LEVEL_Y[i],
                                                        LEVEL_WIDTH, LEVEL_HEIGHT, this);
    if (!m_box || m_box->overloadLamp) {
        made &= m_lamp.Create(m_device, MeterStrip::TYPE_LAMP, OVERLOAD_KIND, 0, nullptr, w - LAMP_SIZE, LAMP_Y,
                              LAMP_SIZE, LAMP_SIZE, this);
        m_lamp.SetBrightness(LAMP_SCALE, LAMP_FLOOR);
    }
    // A ClockBox with ten places gets only its first eight bound; one with three leaves five links
    // unbound.
    const int links = m_box ? static_cast<int>(std::min<size_t>(m_box->links.size(), LINKS)) : LINKS;
    for (int i = 0; i < links; ++i) {
        const LinkPlace place = m_box ? LinkPlace{m_box->links[static_cast<size_t>(i)].type,
                                                  m_box->links[static_cast<size_t>(i)].group,
                                                  m_box->links[static_cast<size_t>(i)].id}
                                      : kLinks[i];
        ParamGroupBase* group = m_device->GetParamGroup(place.type, place.group);
        // A missing group or parameter is skipped and does not make Create fail.
        if (Param* param = group ? group->GetParam(place.id) : nullptr)
            m_links[static_cast<size_t>(i)].Bind(param);
    }
    return made;
}

const char* SysExTwinMonitor::ClockSourceText(const ClockInputs& in)
{
    const char* digital = in.digitalFormat != 0 ? "S/PDIF" : "AES/EBU";
    if (in.clock == 0) {
        // An analog input mode wins whatever the converter setting is. With clock 0, input mode 1
        // and src 1 the index is 2, and a preference of 2 there gives "W.Clock".
        const size_t index = in.inputMode == 0 ? 0 : in.src != 0 ? 2 : 1;
        switch (in.preferences[index]) {
        case 0:
        case 1: return "Internal";
        case 2: return "W.Clock";
        case 3: return digital;
        default: return nullptr;
        }
    }
    // The engine's values lie one above the preferences: digital is 4 here but 3 there. An unknown
    // value gives null, and Draw leaves the line out.
    switch (in.clock) {
    case 1:
    case 2: return "Internal";
    case 3: return "W.Clock";
    case 4: return digital;
    default: return nullptr;
    }
}

const char* SysExTwinMonitor::ClockStatusText(int32_t status)
{
    return status >= 0 && status < static_cast<int32_t>(std::size(kStatusTexts)) ? kStatusTexts[status] : nullptr;
}

bool SysExTwinMonitor::ClockBoxColor(int32_t status, UiColor& color)
{
    if (status == 0) {
        color = NO_LOCK_COLOR;
        return true;
    }
    if (status == 4) {
        color = INTERNAL_COLOR;
        return true;
    }
    // Statuses other than 0 and 4 leave `color` untouched, so the caller must test the result
    // before using it.
    return false;
}

SysExTwinMonitor::ClockInputs SysExTwinMonitor::ReadClockInputs() const
{
    ClockInputs in;
    in.clock = m_device->GetParamValue(W::ENGINE, W::ALGO_GROUP, W::ALGO_CLOCK);
    in.inputMode = m_device->GetParamValue(W::ENGINE, W::ALGO_GROUP, W::ALGO_INPUT_MODE);
    in.digitalFormat = m_device->GetParamValue(W::ENGINE, W::ALGO_GROUP, W::ALGO_DIGITAL_FORMAT);
    in.src = m_device->GetParamValue(W::ENGINE, W::ALGO_GROUP, W::ALGO_SRC);
    // Relies on the three preference ids being consecutive, in the order analog, digital, digital
    // with converter that ClockSourceText indexes.
    for (int32_t i = 0; i < 3; ++i)
        in.preferences[static_cast<size_t>(i)] = m_device->GetParamValue(W::SYSTEM, W::IO_GROUP, W::IO_ANALOG_CLOCK + i);
    return in;
}

bool SysExTwinMonitor::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Neither case ends the message; the base class gets it as well.
    if (code == NOTIFY_PAGE_ACTIVE)
        m_shown = argument != 0;
    else if (code == NOTIFY_PARAM_CHANGED && sender == this)
        Invalidate();
    return UiBall::Notify(code, sender, argument);
}

bool SysExTwinMonitor::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const bool drawn = UiBall::Draw(x, y, canvas);
    UiTheme* theme = UiTheme::Current();
    if (!theme || !m_device || !m_device->HasConnectionPath())
        return drawn;
    const int32_t w = Width();
    const int32_t h = Height();
    // The piece being painted, in the monitor's own coordinates: x and y are the canvas's offset
    // within the strip.
    const UiRect area(x, y, x + canvas.Width(), y + canvas.Height());
    const UiRect column(w - LEVEL_INSET, LEVEL_Y[0], w - LEVEL_INSET + LEVEL_WIDTH, LEVEL_Y[3] + LEVEL_HEIGHT);
    // A piece wholly inside the bar column holds no text and no part of the clock box: the labels
    // end 5 pixels to its left, and the box starts at y 45, below the column's end at 41. Moving
    // either into the column would leave it unpainted here.
    if (area.left >= column.left && area.right <= column.right && area.top >= column.top && area.bottom <= column.bottom)
        return drawn;
    Font* font = theme->GetFont(UiTheme::FONT_BOLD_9);
    const UiColor text = theme->Color(COLOR_TEXT);
    for (int i = 0; i < LEVELS; ++i) {
        const int32_t top = LEVEL_Y[i] - 2;
        const int32_t bottom = LEVEL_Y[i] + LEVEL_HEIGHT + 2;
        const std::string number = std::to_string(i + 1);
        UiDrawText(x, y, canvas, number.c_str(), UiRect(NUMBER_LEFT, top, LABEL_LEFT, bottom), TEXT_CENTRED_LINE, text,
                   font, 255);
        const UiColor labelColor = m_device->IsMeterLabelLit(i) ? text : theme->Color(COLOR_FACE_TEXT);
        UiDrawText(x, y, canvas, m_device->GetMeterLabel(i).c_str(),
                   UiRect(LABEL_LEFT, top, w - LEVEL_INSET - LABEL_GAP, bottom), TEXT_LEFT_LINE, labelColor, font, 255);
    }

    const UiRect box(0, BOX_TOP, BOX_RIGHT, h - 5);
    // Filled to the edge first, so that a coloured inner area leaves a frame one pixel wide.
    UiFillRect(x, y, canvas, &box, theme->Color(COLOR_BACKGROUND), 255);
    const UiRect inner(box.left + 1, box.top + 1, box.right - 1, box.bottom - 1);
    const int32_t status = m_device->GetParamValue(W::SYSTEM, W::GLOBAL_GROUP, W::GLOBAL_CLOCK_STATUS);
    UiColor fill = 0;
    // With a ClockBox only status 0 colours the box, always in the no-lock colour; `fill` is used
    // only without one.
    if (m_box ? status == 0 : ClockBoxColor(status, fill))
        UiFillRect(x, y, canvas, &inner, m_box ? NO_LOCK_COLOR : fill, 255);
    const char* source = m_box ? (m_box->source ? m_box->source(*m_device) : nullptr) : ClockSourceText(ReadClockInputs());
    const char* rate = ClockStatusText(status);
    // The sign is tested before the cast, since a negative status would become a huge index. A
    // status past the end of the rates gives no text.
    if (m_box)
        rate = status >= 0 && static_cast<size_t>(status) < m_box->rates.size() ? m_box->rates[static_cast<size_t>(status)] : nullptr;
    if (source)
        UiDrawText(x, y, canvas, source, UiRect(inner.left, inner.top, inner.right, inner.top + TEXT_LINE),
                   TEXT_TOP_CENTRED, text, font, 255);
    // Starts 10 below the source line although a line is 12 high, so the two text areas overlap by
    // 2 pixels.
    if (rate)
        UiDrawText(x, y, canvas, rate,
                   UiRect(inner.left, inner.top + STATUS_LINE, inner.right, inner.top + STATUS_LINE + TEXT_LINE),
                   TEXT_TOP_CENTRED, text, font, 255);
    return drawn;
}

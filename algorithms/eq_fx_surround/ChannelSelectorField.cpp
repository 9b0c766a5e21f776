/*
 * Turns six link values into a list of selectable entries and lets one fader step through them.
 * UpdateGroups fills m_entries and m_highest, and the text, the fader's range and the drawing all
 * follow from these. A press goes through Notify to SetFaderMode, which installs or removes the
 * override on the fader and its cover. While the mode is on, Tick polls the fader, stores its
 * position in m_current and reports the entry's channel to the select handler. Both the field and
 * the cover get their text from EntryText, so they agree.
 */
#include "algorithms/eq_fx_surround/ChannelSelectorField.h"

#include "comm/sync/FaderAssignment.h"
#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/FaderField.h"
#include "platform/winapi.h"
#include "ui/Blend.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiRect.h"
#include "ui/UiText.h"
#include "ui/UiTickDemand.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr uint8_t NO_TYPE = 255;
constexpr int32_t ENTRY_LINE = 20;   // the entry's text below the caption's

constexpr UiTheme::FontId kCaptionFonts[] = {UiTheme::FONT_PLAIN_13, UiTheme::FONT_PLAIN_12, UiTheme::FONT_PLAIN_11};
constexpr UiTheme::FontId kEntryFonts[] = {UiTheme::FONT_BOLD_15, UiTheme::FONT_BOLD_14, UiTheme::FONT_BOLD_13,
                                           UiTheme::FONT_BOLD_12, UiTheme::FONT_BOLD_11};

// Gives null when no theme is current.
Font* ThemeFont(UiTheme::FontId id)
{
    UiTheme* theme = UiTheme::Current();
    return theme ? theme->GetFont(id) : nullptr;
}

}  // namespace

// ---- the cover over the sixth fader's field ------------------------------------------------------

std::span<const UiTheme::FontId> ChannelSelectorField::FaderCover::CaptionFonts()
{
    return kCaptionFonts;
}

std::span<const UiTheme::FontId> ChannelSelectorField::FaderCover::EntryFonts()
{
    return kEntryFonts;
}

// Tries the fonts one by one in the given order and takes the first that fits. If none fits, or
// there is no theme, the last one is used even though the text may be too wide; an empty list
// gives plain 11.
UiTheme::FontId ChannelSelectorField::FaderCover::FittingFont(const char* text, int32_t width,
                                                              std::span<const UiTheme::FontId> ids)
{
    UiTheme* theme = UiTheme::Current();
    if (ids.empty())
        return UiTheme::FONT_PLAIN_11;
    if (theme) {
        // The height of 1000 leaves the width as the deciding measure, and a negative width counts
        // as 0.
        const UiRect rect(0, 0, std::max(width, 0), 1000);
        for (const UiTheme::FontId id : ids) {
            if (theme->FirstFittingFont(text, rect, TEXT_CENTRED_LINE, &id, 1))
                return id;
        }
    }
    return ids.back();
}

bool ChannelSelectorField::FaderCover::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return UiBall::Draw(x, y, canvas);
    const int32_t w = Width(), h = Height();
    UiFillRect(x, y, canvas, nullptr, theme->Color(COLOR_FACE), 255);
    const UiColor text = theme->Color(COLOR_TEXT);
    const std::string& caption = m_field.Caption();
    // An empty caption leaves the cover a plain face: the entry is not drawn either.
    if (!caption.empty()) {
        // The measured width, w - 4, is that of the text rectangle from 2 to w - 2; the entry
        // below is measured the same way.
        const UiTheme::FontId font = FittingFont(caption.c_str(), w - 4, kCaptionFonts);
        UiDrawText(x, y, canvas, caption.c_str(), UiRect(2, 2, w - 2, h / 2 - 1), TEXT_CENTRED_LINE, text,
                   theme->GetFont(font), 255);
        const std::string entry = m_field.EntryText(m_field.ShownEntry());
        UiDrawText(x, y, canvas, entry.c_str(), UiRect(2, h / 2 + 1, w - 2, h - 2), TEXT_CENTRED_LINE, text,
                   theme->GetFont(FittingFont(entry.c_str(), w - 4, kEntryFonts)), 255);
    }
    return UiBall::Draw(x, y, canvas);
}

// ---- the field -----------------------------------------------------------------------------------

ChannelSelectorField::ChannelSelectorField()
{
    for (ParamLink& link : m_links) {
        link.SetOwner(this);
        link.SetNotify(false);
    }
}

ChannelSelectorField::~ChannelSelectorField()
{
    // The sixth fader goes back to its parameter and its field loses the cover.
    SetFaderMode(false);
    // SetFaderMode(false) returns early when the mode is already off, so the cover is detached
    // here as well.
    m_cover.Detach();
    for (ParamLink& link : m_links)
        link.Unbind();
}

bool ChannelSelectorField::Create(const char* caption, std::span<const int32_t, CHANNELS> linkIds, int32_t x,
                                  int32_t y, int32_t width, int32_t height, UiBall* parent)
{
    const bool ok = UiBall::Create(1, x, y, width, height, UiLayout{}, true, parent);
    SetOwned(false);
    m_caption = caption ? caption : "";
    // The ids must be stored before the binding loop and UpdateGroups, which both read them.
    std::copy(linkIds.begin(), linkIds.end(), m_linkIds.begin());
    AlgoBall* editor = FindAlgoBall(this);
    ParamGroupBase* group = editor ? editor->OwnGroup() : nullptr;
    for (size_t c = 0; c < m_links.size(); ++c)
        m_links[c].Bind(group ? group->GetParam(m_linkIds[c]) : nullptr);
    UpdateGroups();
    return ok;
}

// Without an editor, or for a channel out of range, the answer is 0, which counts as unlinked. A
// field outside an editor therefore shows six single channels.
int32_t ChannelSelectorField::LinkValue(int32_t channel)
{
    AlgoBall* editor = FindAlgoBall(this);
    return editor && channel >= 0 && channel < CHANNELS ? editor->OwnValue(m_linkIds[static_cast<size_t>(channel)]) : 0;
}

int32_t ChannelSelectorField::EntryChannel(int32_t index) const
{
    // The bound is m_highest and not the array's size, because slots above it can still hold
    // channels of an earlier, longer list.
    return index >= 0 && index <= m_highest ? m_entries[static_cast<size_t>(index)] : -1;
}

int32_t ChannelSelectorField::ShownEntry() const
{
    return std::clamp<int32_t>(m_current, 0, m_highest);
}

// Channel 0 has no earlier member to belong to, so there is at least one entry and m_highest stays
// at 0 or above. The clamps to 0..m_highest rely on that.
void ChannelSelectorField::UpdateGroups()
{
    std::array<int32_t, CHANNELS> links{};
    for (int32_t c = 0; c < CHANNELS; ++c)
        links[static_cast<size_t>(c)] = LinkValue(c);
    int16_t count = 0;
    for (int32_t c = 0; c < CHANNELS; ++c) {
        const int32_t link = links[static_cast<size_t>(c)];
        // A channel is skipped when a lower one has the same nonzero link. Links 0,1,0,1,1,2 give
        // the entries 0,1,2,5 and a highest entry of 3.
        const bool laterMember = link != 0 && std::find(links.begin(), links.begin() + c, link) != links.begin() + c;
        if (!laterMember)
            m_entries[static_cast<size_t>(count++)] = static_cast<int16_t>(c);
    }
    const int16_t highest = static_cast<int16_t>(count - 1);
    const bool changed = highest != m_highest;
    m_highest = highest;
    // Comes before InstallOverride, which sends m_current to the fader.
    if (m_current > m_highest)
        m_current = m_highest;
    // The override carries m_highest as its maximum, so it is installed again when the number of
    // entries changes.
    if (changed && m_faderMode)
        InstallOverride();
    Redraw();
}

std::string ChannelSelectorField::EntryText(int32_t index)
{
    const int32_t channel = EntryChannel(index);
    if (channel < 0)
        return {};
    const int32_t link = LinkValue(channel);
    char text[32];
    // Channels count from 0 inside and from 1 in the text.
    std::snprintf(text, sizeof text, "%d", channel + 1);
    std::string out = text;
    if (link == 0)
        return out;
    // The entry is its group's lowest channel, so the search can start just after it. With links
    // 0,1,0,1,1,2, entry 1 is channel 1 and reads "2,4,5".
    for (int32_t c = channel + 1; c < CHANNELS; ++c) {
        if (LinkValue(c) == link) {
            std::snprintf(text, sizeof text, ",%d", c + 1);
            out += text;
        }
    }
    return out;
}

void ChannelSelectorField::InstallOverride()
{
    AlgoBall* editor = FindAlgoBall(this);
    DeviceBaseBall* device = editor ? editor->GetDevice() : nullptr;
    if (!device)
        return;
    FaderAssignment assignment;
    // The fader is given no parameter; its range of 0 to m_highest makes its value the entry index
    // itself.
    assignment.address = ParamAddress{NO_TYPE, NO_TYPE, -1};
    assignment.window = 0;
    assignment.minimum = 0;
    assignment.maximum = m_highest;
    device->SetFaderOverride(SELECTOR_FADER, &assignment, DeviceBaseBall::FADER_STYLE_OVERRIDE);
    // Puts the fader at the current entry, the value Tick compares its position with.
    device->SetControllerValue(SELECTOR_FADER, m_current);
    if (FaderField* field = device->GetFaderField(SELECTOR_FADER)) {
        // This also runs while the mode is already on, so a cover sitting on this field is resized
        // instead of created a second time.
        if (m_cover.GetParent() != field) {
            m_cover.Create(1, 0, 0, field->Width(), field->Height(), UiLayout{}, true, field);
            // The cover is a member of this object, so the fader's field must not own it.
            m_cover.SetOwned(false);
        } else {
            m_cover.Resize(field->Width(), field->Height());
        }
        m_cover.Invalidate();
    }
}

void ChannelSelectorField::SetFaderMode(bool on)
{
    // Repeated calls with the same state do nothing, so the override is not installed or removed
    // twice.
    if (on == m_faderMode)
        return;
    if (on) {
        InstallOverride();
    } else {
        m_cover.Detach();
        AlgoBall* editor = FindAlgoBall(this);
        if (DeviceBaseBall* device = editor ? editor->GetDevice() : nullptr) {
            // A null assignment takes the override away, and the field below is then repainted
            // without its cover.
            device->SetFaderOverride(SELECTOR_FADER, nullptr, DeviceBaseBall::FADER_STYLE_OVERRIDE);
            if (FaderField* field = device->GetFaderField(SELECTOR_FADER))
                field->Invalidate();
        }
    }
    m_faderMode = on;
    Invalidate();
}

void ChannelSelectorField::SetActive(bool active)
{
    // The flag is stored inverted and starts as inactive, so the field needs SetActive(true)
    // before a press can start fader mode.
    if (m_inactive == !active)
        return;
    m_inactive = !active;
    if (!active && m_faderMode)
        SetFaderMode(false);
    Invalidate();
}

void ChannelSelectorField::Redraw()
{
    Invalidate();
    if (m_faderMode)
        m_cover.Invalidate();
}

bool ChannelSelectorField::OnLButtonDown(uint32_t flags, int32_t x, int32_t y)
{
    // The base class has first claim on the press. What it leaves is ignored while inactive, and
    // otherwise becomes a notification to the field itself, which toggles fader mode.
    if (UiBall::OnLButtonDown(flags, x, y))
        return true;
    if (m_inactive)
        return false;
    Notify(NOTIFY_PARAM_UNAVAILABLE, this, 0);
    return true;
}

bool ChannelSelectorField::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (sender == this) {
        if (code == NOTIFY_PARAM_UNAVAILABLE) {
            SetFaderMode(!m_faderMode);
            return true;
        }
        if (code == NOTIFY_PARAM_CHANGED) {
            UpdateGroups();
            return true;
        }
    }
    return UiBall::Notify(code, sender, argument);
}

bool ChannelSelectorField::Tick(uint32_t count, uint32_t now)
{
    bool changed = false;
    if (m_faderMode) {
        // Asked for on each tick in fader mode, because the fader's position is polled here.
        UiTickDemand::Keep();
        AlgoBall* editor = FindAlgoBall(this);
        DeviceBaseBall* device = editor ? editor->GetDevice() : nullptr;
        int32_t value = 0;
        if (device && device->GetControllerValue(SELECTOR_FADER, value) && value != m_current) {
            m_current = static_cast<int16_t>(std::clamp<int32_t>(value, 0, m_highest));
            // The handler gets a channel, not the entry index: with the entries 0,1,2,5, position
            // 3 reports channel 5.
            if (m_onSelect)
                m_onSelect(EntryChannel(m_current));
            Redraw();
            changed = true;
        }
    }
    // The base Tick stands first in the expression so that it runs even when the entry has
    // changed.
    return UiBall::Tick(count, now) || changed;
}

bool ChannelSelectorField::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return UiBall::Draw(x, y, canvas);
    const int32_t w = Width(), h = Height();
    UiFillRect(x, y, canvas, nullptr, theme->Color(m_faderMode ? COLOR_SELECTED : COLOR_INSET), 255);
    if (m_inactive) {
        const UiRect inner(1, 1, w - 1, h - 1);
        UiFillRect(x, y, canvas, &inner, theme->Color(COLOR_INSET), 255);
    }
    const UiRect text(4, 6, w - 10, h - 6);
    UiDrawText(x, y, canvas, m_caption.c_str(), text, TEXT_TOP_LEFT, theme->Color(COLOR_FACE_TEXT),
               ThemeFont(UiTheme::FONT_PLAIN_11), 255);
    const std::string entry = EntryText(ShownEntry());
    // The entry uses the caption's rectangle moved down by ENTRY_LINE, bottom edge included.
    UiDrawText(x, y, canvas, entry.c_str(), UiRect(text.left, text.top + ENTRY_LINE, text.right, text.bottom + ENTRY_LINE),
               TEXT_TOP_LEFT, theme->Color(COLOR_TEXT), ThemeFont(UiTheme::FONT_BOLD_14), 255);

    const UiRect track(w - 7, 3, w - 3, h - 3);
    UiFillRect(x, y, canvas, &track, theme->Color(COLOR_BACKGROUND), 255);
    // With a single entry there is nothing to step through, and the test also keeps the division
    // below from dividing by zero.
    if (m_highest > 0) {
        const int32_t e = ShownEntry();
        // Entry 0 sits at the bottom and the highest at the top. With h = 60 and a highest entry
        // of 5, entries 0, 2 and 5 give 60, 40 and 10, so the knob spans 52 to 58, 32 to 38 and 2
        // to 8.
        const int32_t knobY = h - e * (h - 10) / m_highest;
        const UiRect knob(w - 10, knobY - 8, w - 2, knobY - 2);
        // One pixel smaller on each side than the knob, which leaves the background colour as its
        // outline.
        const UiRect face(w - 9, knobY - 7, w - 3, knobY - 3);
        UiFillRect(x, y, canvas, &knob, theme->Color(COLOR_BACKGROUND), 255);
        UiFillRect(x, y, canvas, &face, theme->Color(COLOR_INSET), 255);
    }
    return UiBall::Draw(x, y, canvas);
}

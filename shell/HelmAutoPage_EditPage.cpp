/*
 * Lets the user view and edit the event list of the time-code automation. A method that changes
 * the list takes a write key for a short block, gives it back and then calls RefreshList. Modify
 * and Copy open EventSheet on a copy of an event, and its buttons change only that copy until OK
 * leads to FinishEdit. Tick compares the list's change counter and the host's position counter
 * with the values last seen and updates the rows or the follow mark when they differ. Between two
 * keys an event is known by its m_id, since its row can change.
 */
#include "shell/HelmAutoPage.h"

#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "device/events/EventRKey.h"
#include "device/events/EventWKey.h"
#include "shell/HelmAutoPageParts.h"
#include "shell/HelmBall.h"
#include "shell/HelmPageHost.h"
#include "ui/Blend.h"
#include "ui/ImageView.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "ui/UiTickDemand.h"

#include <algorithm>
#include <memory>

namespace {

using namespace HelmAutoPageParts;

constexpr int32_t SPLIT_TALL_STYLE = SKIN_TALL;

struct StepRow {
    const char* label;
    const char* adjust1;
    const char* adjust2;
    int32_t seconds;   // 0: one frame
};
// Indexed by the sheet's m_step, so the order of the rows is the order in which the Step button
// walks. Indexes are limited to STEP_COUNT - 1; a row added here needs that constant raised too.
constexpr StepRow STEPS[] = {
    {"frame", "\xC2\xB1 1", "frame", 0},  {"1 sec.", "\xC2\xB1 1", "sec.", 1},
    {"10 sec.", "\xC2\xB1 10", "sec.", 10}, {"1 min.", "\xC2\xB1 1", "min.", 60},
    {"10 min.", "\xC2\xB1 10", "min.", 600}, {"1 hour", "\xC2\xB1 1", "hour", 3600},
};

// Families that recall presets by event: not the unknown placeholder, nor the Heron, Osprey and
// Plover units.
bool SupportsEvents(const DeviceBaseBall& device)
{
    // The test names the types that are excluded, so a newly added device type counts as
    // supporting events until it is listed here.
    const int32_t type = device.GetDeviceType();
    return type != DEVICE_UNKNOWN && type != DEVICE_HERON && type != DEVICE_OSPREY && type != DEVICE_PLOVER;
}

}  // namespace

// --- EditPage::EventListBoxBall --------------------------------------------------------------

HelmAutoPage::SMPTEPage::EditPage::EventListBoxBall::RowTexts
HelmAutoPage::SMPTEPage::EditPage::EventListBoxBall::GetRowTexts(int32_t row)
{
    RowTexts texts;
    RecallEvent event;
    {
        // The key lives only in this block. The texts are made afterwards from the copy in
        // `event`, so the list is not held while the device is asked.
        const std::unique_ptr<EventRKey> key = ReadKey(m_root);
        if (!key || !key->GetEvent(row, event)) {
            // Without a key or without an event in this row, `time` stays empty, which DrawItem
            // takes as the sign to draw one wide text.
            texts.event = "<Empty>";
            return texts;
        }
    }
    texts.time = event.m_time.Format();
    texts.slot = Text("%d", event.m_slot + 1);
    // A device in the slot words the event itself. Without one the raw values are shown, with bank
    // and preset both counted from 0: number 300 gives 299 / 128 = 2 and 299 % 128 = 43, so
    // "2/43". Number 0 is sorted out before that, because it stands for no preset and would give a
    // remainder of -1.
    if (DeviceBaseBall* device = m_host.GetSlotDeviceBall(event.m_slot))
        texts.event = device->GetEventFieldText(event, 0);
    else if (event.IsParam())
        texts.event = Text("<Offline> Param %d, no: %d/%d, val: %d", event.m_kind, event.m_group, event.m_number,
                           event.m_value);
    else if (event.IsRecall() && event.m_number == 0)
        texts.event = "<Blank recall event>";
    else if (event.IsRecall())
        texts.event = Text("<Offline> Recall %d:  %d/%d <Unknown>", event.m_kind, (event.m_number - 1) / 128,
                           (event.m_number - 1) % 128);
    else
        texts.event = "<Unrecognized event>";
    return texts;
}

std::string HelmAutoPage::SMPTEPage::EditPage::EventListBoxBall::GetItemText(int32_t row)
{
    return GetRowTexts(row).event;
}

void HelmAutoPage::SMPTEPage::EditPage::EventListBoxBall::DrawItem(int32_t row, const UiRect& rowRect,
                                                                   const UiRect&, int32_t x, int32_t y,
                                                                   ImageView& canvas)
{
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return;
    // Comes before the texts, so that they are drawn on top of the selection.
    DrawSelection(row, rowRect, x, y, canvas);
    const RowTexts texts = GetRowTexts(row);
    const UiColor color = theme->Color(COLOR_TEXT);
    Font* font = RowFont(*theme);
    if (texts.time.empty()) {
        const UiRect empty(rowRect.left + 10, rowRect.top, rowRect.right, rowRect.bottom);
        UiDrawText(x, y, canvas, texts.event.c_str(), empty, TEXT_LEFT_LINE, color, font, 255);
        return;
    }
    // The time ends at 80 and the slot starts at 95, under header titles that EditPage::AddPage
    // places at 10, 80 and 120. A change of these columns has to be made in both places.
    UiDrawText(x, y, canvas, texts.time.c_str(), UiRect(rowRect.left, rowRect.top, rowRect.left + 80, rowRect.bottom),
               TEXT_RIGHT_LINE, color, font, 255);
    UiDrawText(x, y, canvas, texts.slot.c_str(),
               UiRect(rowRect.left + 95, rowRect.top, rowRect.left + 120, rowRect.bottom), TEXT_LEFT_LINE, color, font,
               255);
    UiDrawText(x, y, canvas, texts.event.c_str(), UiRect(rowRect.left + 120, rowRect.top, rowRect.right, rowRect.bottom),
               TEXT_LEFT_LINE, color, font, 255);
}

// --- EditPage::EventSheet --------------------------------------------------------------------

HelmAutoPage::SMPTEPage::EditPage::EventSheet::~EventSheet() = default;

bool HelmAutoPage::SMPTEPage::EditPage::EventSheet::Create(int32_t x, int32_t y, int32_t width, UiBall* parent)
{
    bool ok = UiBall::Create(1, x, y, width, HEIGHT, 0, false, parent);
    SetOwned(false);
    UiTheme& theme = m_root.Theme();
    ok = m_title.CreateText(10, 2, width - 20, 24, "Event Settings", theme.GetFont(UiTheme::FONT_BOLD_16),
                            TEXT_LEFT_LINE, COLOR_TEXT, this) && ok;

    ok = m_timePanel.Create(0, 28, width, 112, COLOR_ACCENT, 0, this) && ok;
    ok = m_timeField.Create(1, "Time", 16, 10, 31, 170, COLOR_FACE, &m_timePanel) && ok;
    Font* label = theme.GetFont(UiTheme::FONT_BOLD_12);
    ok = m_stepLabel.CreateText(188, 6, 50, 20, "Step", label, TEXT_RIGHT_LINE, COLOR_TEXT,
                                &m_timePanel) && ok;
    ok = m_stepButton.Create(ID_STEP_UP, ID_STEP_DOWN, nullptr, 244, 6, SPLIT_TALL_STYLE, COLOR_FACE, &m_timePanel)
         && ok;
    ok = m_adjustLabel.CreateText(296, 6, 56, 20, "Adjust", label, TEXT_RIGHT_LINE, COLOR_TEXT,
                                  &m_timePanel) && ok;
    ok = m_adjustButton.Create(ID_ADJUST_UP, ID_ADJUST_DOWN, nullptr, 358, 6, SPLIT_TALL_STYLE, COLOR_FACE,
                               &m_timePanel) && ok;
    ok = m_realign.Create(ID_REALIGN, nullptr, 420, 31, BUTTON_STYLE, COLOR_FACE, &m_timePanel) && ok;
    m_realign.SetFont(theme.GetFont(UiTheme::FONT_BOLD_10));
    m_realign.SetTexts("Realign", "following", "events");

    ok = m_recallPanel.Create(0, 144, width, 118, COLOR_ACCENT, 0, this) && ok;
    static constexpr const char* LABELS[] = {"Device", "Preset Type", "Bank", "Preset"};
    for (int n = 0; n < 4; ++n) {
        // Fills two columns and two rows: fields 0 and 1 stand at (10, 6) and (265, 6), fields 2
        // and 3 at (10, 62) and (265, 62).
        const int32_t fx = 10 + (n % 2) * 255;
        const int32_t fy = 6 + (n / 2) * 56;
        ok = m_fields[n].Create(1, LABELS[n], 40, fx, fy, 140, COLOR_FACE, &m_recallPanel) && ok;
        // Relies on the ids running in down/up pairs in the order of LABELS: n = 3 gives 1011 and
        // 1012, the two preset ids. Apply depends on this order.
        ok = m_fieldButtons[n].Create(ID_DEVICE_DOWN + 2 * n, ID_DEVICE_UP + 2 * n, nullptr, fx + 145, fy,
                                      SPLIT_WIDE_STYLE, COLOR_FACE, &m_recallPanel) && ok;
        m_fieldButtons[n].SetImage(&theme.GetImage(UiTheme::IMAGE_CURSOR_KEYS));
    }
    ok = m_ok.Create(ID_OK, "OK", width - 170, 268, SKIN_TAB, COLOR_ACCENT, this) && ok;
    ok = m_cancel.Create(ID_CANCEL, "Cancel", width - 90, 268, SKIN_TAB, COLOR_ACCENT, this) && ok;
    return ok;
}

bool HelmAutoPage::SMPTEPage::EditPage::EventSheet::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const UiRect all = GetClientRect();
    // Covers the part of the edit page that lies under the sheet before the sheet's own controls
    // are drawn.
    UiFillRect(x, y, canvas, &all, m_root.Theme().Color(COLOR_BACKGROUND), 255);
    return UiBall::Draw(x, y, canvas);
}

void HelmAutoPage::SMPTEPage::EditPage::EventSheet::Open(const RecallEvent& event)
{
    // Only the event is replaced. The step size and the Realign switch keep the state they had
    // when the sheet was last used.
    m_event = event;
    Refresh();
    SetVisible(true);
}

void HelmAutoPage::SMPTEPage::EditPage::EventSheet::Close()
{
    SetVisible(false);
}

int32_t HelmAutoPage::SMPTEPage::EditPage::EventSheet::Limit(int32_t value, int32_t low, int32_t high)
{
    return std::clamp(value, low, high);
}

Timecode HelmAutoPage::SMPTEPage::EditPage::EventSheet::AdjustTime(Timecode time, int step, int direction, int fps)
{
    const int32_t seconds = time.Seconds();
    const int32_t frames = time.Frames();
    // A rate of 0 or less counts as one frame per second, which makes 0 the last frame, so a frame
    // step up then carries into the seconds.
    const int32_t lastFrame = std::max(fps, 1) - 1;
    const int32_t stepSeconds = STEPS[std::clamp(step, 0, STEP_COUNT - 1)].seconds;
    int64_t s = seconds;
    int32_t f = frames;
    if (direction > 0) {
        if (stepSeconds == 0) {
            // At 30 frames per second, 00:00:05 frame 28 goes to frame 29, and the next step goes
            // to 00:00:06 frame 0.
            if (f < lastFrame)
                ++f;
            else {
                ++s;
                f = 0;
            }
        } else {
            s += stepSeconds;
        }
        const int64_t lastSecond = Timecode::SECONDS_PER_DAY - 1;
        // Stops at the last frame of the day instead of wrapping: 23:55:00 plus 10 minutes gives
        // second 86700, which becomes 86399. The second half of the test catches a frame number
        // from a higher rate: 23:59:58 frame 27 plus one second at 25 frames per second ends at
        // frame 24.
        if (s > lastSecond || (s == lastSecond && f > lastFrame)) {
            s = lastSecond;
            f = lastFrame;
        }
    } else if (stepSeconds == 0) {
        // Borrows from the seconds: at 30 frames per second, 00:00:06 frame 0 goes back to
        // 00:00:05 frame 29. At 0 the time stays as it is.
        if (f > 0) {
            --f;
        } else if (s > 0) {
            --s;
            f = lastFrame;
        }
    } else if (s > stepSeconds) {
        // A step that reaches past the start ends at 0 with the frames cleared as well: 5 seconds
        // less 10 seconds gives 00:00:00 frame 0.
        s -= stepSeconds;
    } else {
        s = 0;
        f = 0;
    }
    // Packs the time with the seconds above FRAME_BITS and the frame number in the bits below, so
    // the frame must fit into those bits.
    return Timecode(static_cast<int32_t>((s << Timecode::FRAME_BITS) | f));
}

bool HelmAutoPage::SMPTEPage::EditPage::EventSheet::StepSlot(int direction)
{
    // The slot stops at both ends. A press there leaves the event alone and answers false, so
    // Notify skips the refresh.
    const int32_t slot = Limit(m_event.m_slot + direction, 0, SLOT_COUNT - 1);
    if (slot == m_event.m_slot)
        return false;
    m_event.m_slot = static_cast<uint8_t>(slot);
    // Kind and number are chosen through the device, so a new slot starts with the default event
    // of its own device. With no device in the slot the old values stay. The time is kept in both
    // cases.
    if (DeviceBaseBall* device = m_host.GetSlotDeviceBall(slot)) {
        uint8_t kind = 0;
        int32_t number = 0;
        device->GetDefaultEvent(kind, number);
        m_event.m_kind = kind;
        m_event.m_number = static_cast<uint16_t>(Limit(number, 0, 0xFFFF));
    }
    return true;
}

bool HelmAutoPage::SMPTEPage::EditPage::EventSheet::Apply(int32_t id)
{
    // Kept for the comparison at the end: a press that runs into a limit leaves the event equal to
    // this copy and answers false.
    const RecallEvent before = m_event;
    DeviceBaseBall* device = m_host.GetSlotDeviceBall(m_event.m_slot);
    const int32_t number = m_event.m_number;
    switch (id) {
    case ID_STEP_UP:
    case ID_STEP_DOWN: {
        // The step size is not part of the event, but a change of it answers true because Refresh
        // has to write the new texts on the Step and Adjust buttons.
        const int32_t step = m_step;
        m_step = Limit(m_step + (id == ID_STEP_UP ? 1 : -1), 0, STEP_COUNT - 1);
        return m_step != step;
    }
    case ID_ADJUST_UP:
    case ID_ADJUST_DOWN:
        m_event.m_time = AdjustTime(m_event.m_time, m_step, id == ID_ADJUST_UP ? 1 : -1, m_host.GetAutoFrameRate());
        break;
    case ID_REALIGN:
        // Only the button changes. FinishEdit reads the switch when OK is pressed, so nothing on
        // the sheet needs a refresh.
        m_realign.SetSelected(!m_realign.IsSelected());
        return false;
    case ID_DEVICE_DOWN:
    case ID_DEVICE_UP:
        return StepSlot(id == ID_DEVICE_UP ? 1 : -1);
    case ID_KIND_DOWN:
    case ID_KIND_UP: {
        const int32_t step = id == ID_KIND_UP ? 1 : -1;
        // The device decides what the next kind is; without one the value moves by 1. It is
        // limited before it is narrowed to a byte, so that -1 becomes 0 and not 255.
        const int32_t kind = device ? device->StepEventKind(m_event.m_kind, step) : m_event.m_kind + step;
        m_event.m_kind = static_cast<uint8_t>(Limit(kind, 0, MAX_KIND));
        break;
    }
    case ID_BANK_DOWN:
    case ID_BANK_UP: {
        const int32_t step = id == ID_BANK_UP ? 1 : -1;
        // Without a device a bank is 128 numbers: 300 (bank 2, preset 43) goes up to 428 (bank 3,
        // preset 43). Going down from 100 would give -28, which is raised to MIN_NUMBER.
        const int32_t next = device ? device->StepEventBank(m_event.m_kind, number, step) : number + step * 128;
        m_event.m_number = static_cast<uint16_t>(Limit(next, MIN_NUMBER, MAX_NUMBER));
        break;
    }
    case ID_PRESET_DOWN:
    case ID_PRESET_UP: {
        const int32_t step = id == ID_PRESET_UP ? 1 : -1;
        const int32_t next = device ? device->StepEventNumber(m_event.m_kind, number, step) : number + step;
        m_event.m_number = static_cast<uint16_t>(Limit(next, MIN_NUMBER, MAX_NUMBER));
        break;
    }
    default:
        return false;
    }
    return !(before == m_event);
}

void HelmAutoPage::SMPTEPage::EditPage::EventSheet::Refresh()
{
    const StepRow& step = STEPS[Limit(m_step, 0, STEP_COUNT - 1)];
    m_stepButton.SetTexts(step.label, nullptr, nullptr);
    m_adjustButton.SetTexts(step.adjust1, step.adjust2, nullptr);
    m_timeField.SetText(m_event.m_time.Format().c_str());
    const int slot = m_event.m_slot + 1;
    DeviceBaseBall* device = m_host.GetSlotDeviceBall(m_event.m_slot);
    if (device && SupportsEvents(*device)) {
        m_fields[0].SetText((Text("%d - ", slot) + device->GetDeviceName()).c_str());
        // Columns 1 to 3 are preset type, bank and preset, in the order of m_fields; column 0 is
        // the whole text that the list shows.
        for (int column = 1; column <= 3; ++column)
            m_fields[column].SetText(device->GetEventFieldText(m_event, column).c_str());
        return;
    }
    // Raw numbers stand in when the slot is empty or its device recalls no presets by event.
    // Number 300 shows as bank 2 and preset 43, as in the offline rows of the list.
    m_fields[0].SetText(Text(device ? "%d - <Unsupported>" : "%d - <None Selected>", slot).c_str());
    m_fields[1].SetText(Text("%d", m_event.m_kind).c_str());
    m_fields[2].SetText(Text("%d", (m_event.m_number - 1) / 128).c_str());
    m_fields[3].SetText(Text("%d", (m_event.m_number - 1) % 128).c_str());
}

bool HelmAutoPage::SMPTEPage::EditPage::EventSheet::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // The sheet keeps all presses but OK and Cancel to itself, also those that change nothing. Its
    // ids start at 1000 like those of the edit page's own buttons, so they mean something only
    // here.
    if (code == NOTIFY_ACTIVATED && sender != &m_ok && sender != &m_cancel) {
        if (sender && Apply(sender->GetId()))
            Refresh();
        return true;
    }
    if (code == NOTIFY_RELEASED && sender != &m_ok && sender != &m_cancel)
        return true;
    return UiBall::Notify(code, sender, argument);
}

// --- EditPage --------------------------------------------------------------------------------

HelmAutoPage::SMPTEPage::EditPage::EditPage(HelmBall& root, HelmPageHost& host)
    : m_root(root), m_host(host), m_list(root, host), m_sheet(root, host)
{
}

HelmAutoPage::SMPTEPage::EditPage::~EditPage() = default;

bool HelmAutoPage::SMPTEPage::EditPage::AddPage(int32_t id, int32_t tabY, const UiRect& page,
                                                UiBall* parent)
{
    bool ok = AddColumnPage(*this, id, "Edit", nullptr, tabY, page, parent);
    const int32_t w = Width();
    const int32_t h = Height();
    // Moves the list down by the height left over, so that whole rows fill it to the bottom: with
    // h = 600, 515 % 25 = 15 puts the top at 100 and leaves room for exactly 20 rows.
    const int32_t listTop = LIST_TOP + (h - LIST_TOP) % ROW_HEIGHT;
    UiTheme& theme = m_root.Theme();

    ok = m_header.Create(LIST_LEFT, listTop - 25, w - 140, 25, COLOR_ACCENT, 0, this) && ok;
    static constexpr struct { const char* text; int32_t x; } TITLES[] = {{"Time", 10}, {"Device", 80}, {"Event", 120}};
    for (int n = 0; n < 3; ++n)
        ok = m_titles[n].CreateText(TITLES[n].x, 0, 100, 25, TITLES[n].text, theme.GetFont(UiTheme::FONT_BOLD_10),
                                    TEXT_LEFT_LINE, COLOR_TEXT, &m_header) && ok;

    ok = m_list.CreateInRect(1, UiRect(LIST_LEFT, listTop, w - 60, h), this) && ok;
    m_list.m_rowHeight = ROW_HEIGHT;
    m_list.SetFont(theme.GetFont(UiTheme::FONT_BOLD_12));
    ok = m_scroll.Create(ID_SCROLL, 10, listTop + 4, 50, h - listTop - 8, COLOR_ACCENT, this) && ok;

    // The column starts 2 above the list. Follow is placed from its top, the four edit buttons
    // from its bottom, so extra page height opens between the two groups.
    const int32_t columnHeight = h - (listTop - 2);
    ok = m_column.Create(w - 60, listTop - 2, 60, columnHeight, COLOR_ACCENT, 0, this) && ok;
    ok = m_follow.Create(ID_FOLLOW, "Follow", TAB_X, 8, BUTTON_STYLE, COLOR_FACE, &m_column) && ok;
    ok = m_separator.Create(TAB_X, 78, 50, 2, COLOR_BACKGROUND, &m_column) && ok;
    ok = m_modify.Create(ID_MODIFY, "Modify", TAB_X, columnHeight - 228, BUTTON_STYLE, COLOR_FACE, &m_column) && ok;
    ok = m_delete.Create(ID_DELETE, "Delete", TAB_X, columnHeight - 172, BUTTON_STYLE, COLOR_FACE, &m_column) && ok;
    ok = m_copy.Create(ID_COPY, "Copy", TAB_X, columnHeight - 116, BUTTON_STYLE, COLOR_FACE, &m_column) && ok;
    ok = m_insert.Create(ID_INSERT, nullptr, TAB_X, columnHeight - 56, BUTTON_STYLE, COLOR_FACE, &m_column) && ok;
    m_insert.SetTexts("Insert", "New", nullptr);

    ok = m_keep.Create(ID_KEEP, "Keep", 10, 10, BUTTON_STYLE, COLOR_ACCENT, this) && ok;
    ok = m_clock.Create(LIST_LEFT, 5, w - 90, listTop - 30, this) && ok;
    m_clock.SetSource(m_host.GetAutoClock());
    ok = m_sheet.Create(0, h - EventSheet::HEIGHT, w, this) && ok;
    m_listCounterSeen = m_root.GetEventList().GetChangeCounter();
    // Fills the list for the first time; it needs the list, scroll bar, "Keep" button and follow
    // button created above.
    RefreshList();
    return ok;
}

ButtonBall& HelmAutoPage::SMPTEPage::EditPage::Button(int32_t id)
{
    switch (id) {
    case ID_MODIFY: return m_modify;
    case ID_COPY: return m_copy;
    case ID_INSERT: return m_insert;
    case ID_DELETE: return m_delete;
    case ID_FOLLOW: return m_follow;
    // Answers for ID_KEEP and also for an id that belongs to none of the buttons.
    default: return m_keep;
    }
}

int HelmAutoPage::SMPTEPage::EditPage::RowCount()
{
    const std::unique_ptr<EventRKey> key = ReadKey(m_root);
    // Without a key the list counts as empty.
    return key ? key->GetCount() : 0;
}

void HelmAutoPage::SMPTEPage::EditPage::RefreshList()
{
    const int count = RowCount();
    // The count is set before the selection is applied again, so that the selection is set against
    // the new number of rows.
    m_list.SetCount(count);
    m_list.SetSelection(m_list.m_selected);
    // The scroll bar's value is a row index: 40 events give the range 0 to 39. For an empty list
    // the upper end is held at 0 instead of -1.
    m_scroll.SetRange(0, std::max(count - 1, 0), m_list.m_selected, false);
    m_list.Invalidate();
    ColorKeep();
    // Marks this state of the list as shown; without it Tick would refresh on every call after a
    // change.
    m_listCounterSeen = m_root.GetEventList().GetChangeCounter();
    PlaceFollowMark();
}

void HelmAutoPage::SMPTEPage::EditPage::ColorKeep()
{
    if (m_root.GetEventList().HasUnsavedChanges())
        m_keep.SetColor(UiTheme::NO_INDEX, UNSAVED_COLOR, 255);
    else
        m_keep.SetColor(COLOR_ACCENT, UiTheme::NO_COLOR, 255);
}

void HelmAutoPage::SMPTEPage::EditPage::SelectRow(int32_t row)
{
    m_list.SetSelection(row);
    // Uses the row the list has selected after the call, not the one asked for, so that list
    // position and scroll bar agree with the selection.
    m_list.ScrollTo(m_list.m_selected);
    m_scroll.SetValue(m_list.m_selected);
}

void HelmAutoPage::SMPTEPage::EditPage::SetFollow(bool on)
{
    m_follow.SetSelected(on);
    // Goes to the next event at once instead of waiting until the position counter changes.
    if (on)
        SelectRow(m_host.GetAutoNextIndex());
}

void HelmAutoPage::SMPTEPage::EditPage::PlaceFollowMark()
{
    // The old place is invalidated before the rectangle is overwritten; otherwise the mark would
    // remain visible there.
    Invalidate(&m_markRect);
    m_markRect = UiRect();
    m_positionSeen = m_host.GetAutoPositionCounter();
    const int32_t next = m_host.GetAutoNextIndex();
    if (IsFollowing())
        SelectRow(next);
    // Read after SelectRow, which may scroll the list. An earlier value would make Tick take that
    // scrolling for a new change.
    m_firstRowSeen = m_list.m_firstRow;
    const ImageBuffer& mark = m_root.Theme().GetImage(UiTheme::IMAGE_ARROW_H_SECOND);
    // With the next event out of view the rectangle stays empty, and Draw then leaves the mark
    // out.
    if (next < m_list.m_firstRow || next >= m_list.m_firstRow + m_list.VisibleRows())
        return;
    const UiRect& list = m_list.GetRect();
    // Centres the mark on the upper edge of the next event's row, so it points between the
    // previous event and the next one. For the fourth visible row that edge is 75 below the top of
    // the list.
    const int32_t top = list.top + (next - m_list.m_firstRow) * ROW_HEIGHT - mark.Height() / 2;
    m_markRect = UiRect(list.left - mark.Width(), top, list.left, top + mark.Height());
    Invalidate(&m_markRect);
}

bool HelmAutoPage::SMPTEPage::EditPage::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const bool drawn = ControllerPage::Draw(x, y, canvas);
    // Drawn after the page so that it lies on top. It is left out while the sheet is open, since
    // it would be painted over the sheet.
    if (!m_markRect.IsEmpty() && !m_sheet.IsVisible())
        UiBlitImage(m_root.Theme().GetImage(UiTheme::IMAGE_ARROW_H_SECOND), x, y, canvas, m_markRect.left,
                    m_markRect.top, 255);
    return drawn;
}

bool HelmAutoPage::SMPTEPage::EditPage::Tick(uint32_t count, uint32_t now)
{
    UiTickDemand::Keep();
    // RefreshList ends by placing the mark, so the cheaper update is needed only when the list
    // itself is unchanged and just the position or the scrolling has moved.
    if (m_root.GetEventList().GetChangeCounter() != m_listCounterSeen)
        RefreshList();
    else if (m_host.GetAutoPositionCounter() != m_positionSeen || m_list.m_firstRow != m_firstRowSeen)
        PlaceFollowMark();
    // Runs on each tick because the unsaved state is not among the values compared above.
    ColorKeep();
    return ControllerPage::Tick(count, now);
}

void HelmAutoPage::SMPTEPage::EditPage::ShowMessage(const char* text, int32_t firstId, int32_t secondId)
{
    m_dialog.Printf("%s", text);
    m_dialog.ShowPlain(this, firstId, secondId);
}

void HelmAutoPage::SMPTEPage::EditPage::Modify()
{
    RecallEvent event;
    {
        // The key is given back before the sheet opens, so the list is not held while the user
        // edits the copy.
        const std::unique_ptr<EventRKey> key = ReadKey(m_root);
        if (!key || !key->GetEvent(m_list.m_selected, event))
            return;
    }
    OpenSheet(event);
}

void HelmAutoPage::SMPTEPage::EditPage::OpenSheet(const RecallEvent& event)
{
    // FinishEdit compares this with the time on the sheet to tell whether, and in which direction,
    // the event was moved.
    m_timeBefore = event.m_time;
    m_sheet.Open(event);
    // Has the mark's area redrawn, because Draw hides the mark while the sheet is visible.
    // CloseSheet does the same to bring it back.
    Invalidate(&m_markRect);
}

void HelmAutoPage::SMPTEPage::EditPage::CloseSheet()
{
    m_sheet.Close();
    Invalidate(&m_markRect);
}

void HelmAutoPage::SMPTEPage::EditPage::Copy()
{
    RecallEvent event;
    int index = -1;
    {
        const std::unique_ptr<EventWKey> key = WriteKey(m_root);
        if (!key || !key->GetEvent(m_list.m_selected, event))
            return;
        index = key->InsertSorted(event);
        // Reads the new event back from the list, so the sheet works on the record that was stored
        // and FinishEdit addresses it by that record's m_id. Cancel only closes the sheet; the
        // copy stays in the list.
        key->GetEvent(index, event);
    }
    RefreshList();
    SelectRow(index);
    OpenSheet(event);
}

void HelmAutoPage::SMPTEPage::EditPage::Insert()
{
    const int32_t slot = m_host.GetCurrentSlot();
    // Checked before a key is taken: without a device in the current slot the list is not touched
    // and the user gets a message.
    if (!m_host.GetSlotDeviceBall(slot)) {
        ShowMessage(NO_DEVICE_TEXT, DialogBall::ID_OK, 0);
        return;
    }
    RecallEvent event;
    // The event is placed at the automation's present time, and InsertSorted answers the row it
    // got. Preset kind and number are not chosen here; that is left to Modify.
    event.m_time = m_host.GetAutoTime();
    event.m_slot = static_cast<uint8_t>(slot);
    event.m_marker = RecallEvent::MARKER_RECALL;
    int index = -1;
    {
        const std::unique_ptr<EventWKey> key = WriteKey(m_root);
        if (!key)
            return;
        index = key->InsertSorted(event);
    }
    RefreshList();
    SelectRow(index);
}

void HelmAutoPage::SMPTEPage::EditPage::AskDelete()
{
    RecallEvent event;
    {
        const std::unique_ptr<EventRKey> key = ReadKey(m_root);
        if (!key || !key->GetEvent(m_list.m_selected, event))
            return;
    }
    m_pendingAction = ID_DELETE;
    // The id is remembered instead of the row, because the list may change while the question is
    // on the screen.
    m_pendingId = event.m_id;
    ShowMessage(DELETE_QUESTION, DialogBall::ID_YES, DialogBall::ID_NO);
}

void HelmAutoPage::SMPTEPage::EditPage::Delete()
{
    // The dialog goes away first, so it is closed also when one of the checks below ends the
    // method.
    m_dialog.Detach();
    if (m_pendingAction != ID_DELETE)
        return;
    // Cleared before the removal, so that one answer deletes at most one event.
    m_pendingAction = 0;
    {
        const std::unique_ptr<EventWKey> key = WriteKey(m_root);
        if (!key)
            return;
        key->RemoveById(m_pendingId);
    }
    RefreshList();
}

void HelmAutoPage::SMPTEPage::EditPage::Keep()
{
    {
        const std::unique_ptr<EventRKey> key = ReadKey(m_root);
        if (key)
            m_host.WriteCurrentEventList(*key);
    }
    // Shows the result on the button at once, after the key has been given back.
    ColorKeep();
}

void HelmAutoPage::SMPTEPage::EditPage::FinishEdit()
{
    const RecallEvent& event = m_sheet.WorkingEvent();
    int index = -1;
    {
        const std::unique_ptr<EventWKey> key = WriteKey(m_root);
        // Without a key nothing is stored, and the sheet stays open with the user's changes.
        if (!key)
            return;
        // With the time unchanged the event keeps its place in the order, so its other values are
        // simply replaced under the same id.
        if (event.m_time == m_timeBefore) {
            key->ReplaceById(event);
            index = key->FindById(event.m_id);
        } else if (m_sheet.IsRealign()) {
            const int fps = m_host.GetAutoFrameRate();
            // The earlier time is subtracted from the later one, so the offset is a plain distance
            // and the direction goes separately. An event moved from 00:00:10 to 00:00:08 gives an
            // offset of 2 seconds and direction -1.
            const bool later = event.m_time > m_timeBefore;
            const Timecode offset = later ? event.m_time.Subtract(m_timeBefore, fps)
                                          : m_timeBefore.Subtract(event.m_time, fps);
            // Stores the other edits under the old time first and leaves the move itself to
            // ShiftEvents, which gets the offset from that old time.
            RecallEvent unmoved = event;
            unmoved.m_time = m_timeBefore;
            key->ReplaceById(unmoved);
            index = key->ShiftEvents(event.m_id, offset, later ? 1 : -1, fps);
        } else {
            // The list is sorted by time, so an event that moves alone is taken out and put back
            // in at its new place.
            key->RemoveById(event.m_id);
            index = key->InsertSorted(event);
        }
    }
    RefreshList();
    // Following has to end before the edited row is selected, or the next placing of the mark
    // would pull the selection back to the next event. A negative index leaves the selection as it
    // is.
    SetFollow(false);
    if (index >= 0)
        SelectRow(index);
    CloseSheet();
}

void HelmAutoPage::SMPTEPage::EditPage::OnPress(UiBall* sender)
{
    // Senders are told apart by address, not by id, because buttons of the page, the sheet and the
    // dialog all arrive here. From the sheet only OK and Cancel come through.
    if (sender == &m_modify)
        Modify();
    else if (sender == &m_copy)
        Copy();
    else if (sender == &m_insert)
        Insert();
    else if (sender == &m_delete)
        AskDelete();
    else if (sender == &m_follow)
        SetFollow(!IsFollowing());
    else if (sender == &m_scroll.Slider()) {
        // Moving the slider is a choice of the user, so it ends following. The slider's value is
        // the row, as set up by RefreshList.
        SetFollow(false);
        SelectRow(m_scroll.Slider().Value());
    } else if (sender == &m_keep)
        Keep();
    else if (sender == &m_sheet.OkButton())
        FinishEdit();
    else if (sender == &m_sheet.CancelButton())
        CloseSheet();
    else if (sender && sender->GetParent() == &m_dialog) {
        // Only Yes leads on to Delete; any other button of the dialog just closes it.
        if (sender->GetId() == DialogBall::ID_YES)
            Delete();
        else
            m_dialog.Detach();
    }
}

void HelmAutoPage::SMPTEPage::EditPage::Refresh()
{
    m_clock.Refresh();
    RefreshList();
}

bool HelmAutoPage::SMPTEPage::EditPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_SELECTION_CHANGED && sender == &m_list) {
        m_scroll.SetValue(m_list.m_selected);
        // Picking a row by hand ends following, just like moving the slider; the scroll bar is
        // first brought to the chosen row.
        SetFollow(false);
        return true;
    }
    return ControllerPage::Notify(code, sender, argument);
}

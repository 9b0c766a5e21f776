#include "shell/HelmAutoPage.h"

#include "device/DeviceBaseBall.h"
#include "device/DeviceType.h"
#include "device/events/EventList.h"
#include "device/events/EventRKey.h"
#include "device/events/EventWKey.h"
#include "shell/CompactPathForDisplay.h"
#include "shell/EventListFile.h"
#include "shell/FileListEntry.h"
#include "shell/HelmAutoLogTask.h"
#include "shell/HelmAutoTask.h"
#include "shell/HelmBall.h"
#include "shell/HelmPageHost.h"
#include "shell/HostBall.h"
#include "ui/Blend.h"
#include "ui/ImageView.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "ui/UiTickDemand.h"
#include "ui/widgets/WidgetPaint.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>

namespace {

constexpr int32_t TAB_X = 4;
constexpr int32_t TAB_Y[] = {8, 64, 120};   // the first three tabs of a tab column
constexpr int32_t BUTTON_STYLE = SKIN_NORMAL;
constexpr int32_t SPLIT_WIDE_STYLE = SKIN_WIDE;
constexpr int32_t SPLIT_TALL_STYLE = SKIN_TALL;
constexpr int32_t SLOT_COUNT = RecallEvent::SLOT_COUNT;

struct StepRow {
    const char* label;
    const char* adjust1;
    const char* adjust2;
    int32_t seconds;   // 0: one frame
};
constexpr StepRow STEPS[] = {
    {"frame", "\xC2\xB1 1", "frame", 0},  {"1 sec.", "\xC2\xB1 1", "sec.", 1},
    {"10 sec.", "\xC2\xB1 10", "sec.", 10}, {"1 min.", "\xC2\xB1 1", "min.", 60},
    {"10 min.", "\xC2\xB1 10", "min.", 600}, {"1 hour", "\xC2\xB1 1", "hour", 3600},
};

std::unique_ptr<EventRKey> ReadKey(HelmBall& root)
{
    return std::unique_ptr<EventRKey>(root.GetEventRKey());
}

std::unique_ptr<EventWKey> WriteKey(HelmBall& root)
{
    return std::unique_ptr<EventWKey>(root.GetEventWKey());
}

// A sub-page whose tab stands in the tab column left of it.
bool AddColumnPage(FlipPageBall& page, int32_t id, const char* line1, const char* line2, int32_t tabY,
                   const UiRect& rect, UiBall* parent)
{
    const bool ok = page.FlipPageBall::AddPage(id, line1, TAB_X, tabY, BUTTON_STYLE, COLOR_FACE, rect, parent);
    if (line2)
        page.Tab().SetTexts(line1, line2, nullptr);
    return ok;
}

// When `sender` is the tab of one of `pages`: shows that page (unless it is shown already), hides
// the others and answers true.
bool ShowPageOfTab(const UiBall* sender, std::initializer_list<FlipPageBall*> pages)
{
    for (FlipPageBall* shown : pages) {
        if (sender != &shown->Tab())
            continue;
        if (!shown->IsEnabled()) {
            for (FlipPageBall* page : pages)
                if (page != shown)
                    page->SetActive(false);
            shown->SetActive(true);
        }
        return true;
    }
    return false;
}

std::string Text(const char* format, int a, int b = 0, int c = 0, int d = 0)
{
    char text[96];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}

// Families that recall presets by event: not the unknown placeholder, nor the Heron, Osprey and
// Plover units.
bool SupportsEvents(const DeviceBaseBall& device)
{
    const int32_t type = device.GetDeviceType();
    return type != DEVICE_UNKNOWN && type != DEVICE_HERON && type != DEVICE_OSPREY && type != DEVICE_PLOVER;
}

bool IsMainframe(int32_t type)
{
    return (type >= DEVICE_CONDOR && type <= DEVICE_MERLIN_GEN2) || type == DEVICE_CONDOR_ALT ||
           type == DEVICE_CONDOR_ALT_GEN2;
}

}  // namespace

// --- HelmAutoPage ----------------------------------------------------------------------------

HelmAutoPage::HelmAutoPage(HelmBall& root, HelmPageHost& host)
    : m_root(root), m_smpte(root, host), m_logSelect(root, host), m_logSetup(root, host)
{
}

HelmAutoPage::~HelmAutoPage() = default;

bool HelmAutoPage::AddPage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& page,
                           UiBall* parent)
{
    bool ok = FlipPageBall::AddPage(id, "Auto", tabX, tabY, tabStyle, COLOR_FACE, page, parent);
    Tab().SetTabColor(COLOR_BACKGROUND, 0);
    ok = m_column.Create(0, 0, COLUMN_WIDTH, Height(), COLOR_ACCENT, 0, this) && ok;
    const UiRect sub(COLUMN_WIDTH + 2, 0, Width(), Height());
    ok = m_smpte.AddPage(ID_SMPTE, TAB_Y[0], sub, this) && ok;
    if (m_root.HardwareMode() == HelmBall::HW_DESKTOP) {
        ok = m_logSelect.AddPage(ID_LOG_SELECT, TAB_Y[1], sub, this) && ok;
        ok = m_logSetup.AddPage(ID_LOG_SETUP, TAB_Y[2], sub, this) && ok;
    }
    m_smpte.SetActive(true);
    return ok;
}

bool HelmAutoPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED) {
        // The log pages are laid out on a desktop PC only.
        const bool tab = m_root.HardwareMode() == HelmBall::HW_DESKTOP
                             ? ShowPageOfTab(sender, {&m_smpte, &m_logSelect, &m_logSetup})
                             : ShowPageOfTab(sender, {&m_smpte});
        if (tab)
            return true;
    }
    return FlipPageBall::Notify(code, sender, argument);
}

// --- SMPTEPage -------------------------------------------------------------------------------

HelmAutoPage::SMPTEPage::SMPTEPage(HelmBall& root, HelmPageHost& host)
    : m_host(host), m_edit(root, host), m_file(root, host), m_options(root, host)
{
}

HelmAutoPage::SMPTEPage::~SMPTEPage() = default;

bool HelmAutoPage::SMPTEPage::AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent)
{
    bool ok = AddColumnPage(*this, id, "SMPTE", nullptr, tabY, page, parent);
    ok = m_column.Create(0, 0, COLUMN_WIDTH, Height(), COLOR_ACCENT, 0, this) && ok;
    const UiRect sub(COLUMN_WIDTH + 2, 0, Width(), Height());
    ok = m_edit.AddPage(ID_EDIT, TAB_Y[0], sub, this) && ok;
    ok = m_file.AddPage(ID_FILE, TAB_Y[1], sub, this) && ok;
    ok = m_options.AddPage(ID_OPTIONS, TAB_Y[2], sub, this) && ok;
    ok = m_write.Create(ID_WRITE, "Write", TAB_X, Height() - 132, BUTTON_STYLE, UiTheme::NO_INDEX, this) && ok;
    m_write.SetColor(UiTheme::NO_INDEX, WRITE_COLOR, 255);
    ok = m_read.Create(ID_READ, "Read", TAB_X, Height() - 76, BUTTON_STYLE, UiTheme::NO_INDEX, this) && ok;
    m_read.SetColor(UiTheme::NO_INDEX, READ_COLOR, 255);
    m_edit.SetActive(true);
    return ok;
}

void HelmAutoPage::SMPTEPage::RefreshSwitches()
{
    m_write.SetSelected(m_host.IsAutoRecording());
    m_read.SetSelected(m_host.IsAutoEnabled());
}

bool HelmAutoPage::SMPTEPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED) {
        if (sender == &m_write) {
            m_host.SetAutoRecording(!m_host.IsAutoRecording());
            RefreshSwitches();
            return true;
        }
        if (sender == &m_read) {
            m_host.SetAutoEnabled(!m_host.IsAutoEnabled());
            RefreshSwitches();
            return true;
        }
        if (ShowPageOfTab(sender, {&m_edit, &m_file, &m_options}))
            return true;
    }
    if (code == NOTIFY_PAGE_ACTIVE && argument == 1)
        RefreshSwitches();
    return FlipPageBall::Notify(code, sender, argument);
}

// --- EditPage::EventListBoxBall --------------------------------------------------------------

HelmAutoPage::SMPTEPage::EditPage::EventListBoxBall::RowTexts
HelmAutoPage::SMPTEPage::EditPage::EventListBoxBall::GetRowTexts(int32_t row)
{
    RowTexts texts;
    RecallEvent event;
    {
        const std::unique_ptr<EventRKey> key = ReadKey(m_root);
        if (!key || !key->GetEvent(row, event)) {
            texts.event = "<Empty>";
            return texts;
        }
    }
    texts.time = event.m_time.Format();
    texts.slot = Text("%d", event.m_slot + 1);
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
    DrawSelection(row, rowRect, x, y, canvas);
    const RowTexts texts = GetRowTexts(row);
    const UiColor color = theme->Color(COLOR_TEXT);
    Font* font = RowFont(*theme);
    if (texts.time.empty()) {
        const UiRect empty(rowRect.left + 10, rowRect.top, rowRect.right, rowRect.bottom);
        UiDrawText(x, y, canvas, texts.event.c_str(), empty, TEXT_LEFT_LINE, color, font, 255);
        return;
    }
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
        const int32_t fx = 10 + (n % 2) * 255;
        const int32_t fy = 6 + (n / 2) * 56;
        ok = m_fields[n].Create(1, LABELS[n], 40, fx, fy, 140, COLOR_FACE, &m_recallPanel) && ok;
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
    UiFillRect(x, y, canvas, &all, m_root.Theme().Color(COLOR_BACKGROUND), 255);
    return UiBall::Draw(x, y, canvas);
}

void HelmAutoPage::SMPTEPage::EditPage::EventSheet::Open(const RecallEvent& event)
{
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
    const int32_t lastFrame = std::max(fps, 1) - 1;
    const int32_t stepSeconds = STEPS[std::clamp(step, 0, STEP_COUNT - 1)].seconds;
    int64_t s = seconds;
    int32_t f = frames;
    if (direction > 0) {
        if (stepSeconds == 0) {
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
        if (s > lastSecond || (s == lastSecond && f > lastFrame)) {
            s = lastSecond;
            f = lastFrame;
        }
    } else if (stepSeconds == 0) {
        if (f > 0) {
            --f;
        } else if (s > 0) {
            --s;
            f = lastFrame;
        }
    } else if (s > stepSeconds) {
        s -= stepSeconds;
    } else {
        s = 0;
        f = 0;
    }
    return Timecode(static_cast<int32_t>((s << Timecode::FRAME_BITS) | f));
}

bool HelmAutoPage::SMPTEPage::EditPage::EventSheet::StepSlot(int direction)
{
    const int32_t slot = Limit(m_event.m_slot + direction, 0, SLOT_COUNT - 1);
    if (slot == m_event.m_slot)
        return false;
    m_event.m_slot = static_cast<uint8_t>(slot);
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
    const RecallEvent before = m_event;
    DeviceBaseBall* device = m_host.GetSlotDeviceBall(m_event.m_slot);
    const int32_t number = m_event.m_number;
    switch (id) {
    case ID_STEP_UP:
    case ID_STEP_DOWN: {
        const int32_t step = m_step;
        m_step = Limit(m_step + (id == ID_STEP_UP ? 1 : -1), 0, STEP_COUNT - 1);
        return m_step != step;
    }
    case ID_ADJUST_UP:
    case ID_ADJUST_DOWN:
        m_event.m_time = AdjustTime(m_event.m_time, m_step, id == ID_ADJUST_UP ? 1 : -1, m_host.GetAutoFrameRate());
        break;
    case ID_REALIGN:
        m_realign.SetSelected(!m_realign.IsSelected());
        return false;
    case ID_DEVICE_DOWN:
    case ID_DEVICE_UP:
        return StepSlot(id == ID_DEVICE_UP ? 1 : -1);
    case ID_KIND_DOWN:
    case ID_KIND_UP: {
        const int32_t step = id == ID_KIND_UP ? 1 : -1;
        const int32_t kind = device ? device->StepEventKind(m_event.m_kind, step) : m_event.m_kind + step;
        m_event.m_kind = static_cast<uint8_t>(Limit(kind, 0, MAX_KIND));
        break;
    }
    case ID_BANK_DOWN:
    case ID_BANK_UP: {
        const int32_t step = id == ID_BANK_UP ? 1 : -1;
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
        for (int column = 1; column <= 3; ++column)
            m_fields[column].SetText(device->GetEventFieldText(m_event, column).c_str());
        return;
    }
    m_fields[0].SetText(Text(device ? "%d - <Unsupported>" : "%d - <None Selected>", slot).c_str());
    m_fields[1].SetText(Text("%d", m_event.m_kind).c_str());
    m_fields[2].SetText(Text("%d", (m_event.m_number - 1) / 128).c_str());
    m_fields[3].SetText(Text("%d", (m_event.m_number - 1) % 128).c_str());
}

bool HelmAutoPage::SMPTEPage::EditPage::EventSheet::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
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
    default: return m_keep;
    }
}

int HelmAutoPage::SMPTEPage::EditPage::RowCount()
{
    const std::unique_ptr<EventRKey> key = ReadKey(m_root);
    return key ? key->GetCount() : 0;
}

void HelmAutoPage::SMPTEPage::EditPage::RefreshList()
{
    const int count = RowCount();
    m_list.SetCount(count);
    m_list.SetSelection(m_list.m_selected);
    m_scroll.SetRange(0, std::max(count - 1, 0), m_list.m_selected, false);
    m_list.Invalidate();
    ColorKeep();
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
    m_list.ScrollTo(m_list.m_selected);
    m_scroll.SetValue(m_list.m_selected);
}

void HelmAutoPage::SMPTEPage::EditPage::SetFollow(bool on)
{
    m_follow.SetSelected(on);
    if (on)
        SelectRow(m_host.GetAutoNextIndex());
}

void HelmAutoPage::SMPTEPage::EditPage::PlaceFollowMark()
{
    Invalidate(&m_markRect);
    m_markRect = UiRect();
    m_positionSeen = m_host.GetAutoPositionCounter();
    const int32_t next = m_host.GetAutoNextIndex();
    if (IsFollowing())
        SelectRow(next);
    m_firstRowSeen = m_list.m_firstRow;
    const ImageBuffer& mark = m_root.Theme().GetImage(UiTheme::IMAGE_ARROW_H_SECOND);
    if (next < m_list.m_firstRow || next >= m_list.m_firstRow + m_list.VisibleRows())
        return;
    const UiRect& list = m_list.GetRect();
    const int32_t top = list.top + (next - m_list.m_firstRow) * ROW_HEIGHT - mark.Height() / 2;
    m_markRect = UiRect(list.left - mark.Width(), top, list.left, top + mark.Height());
    Invalidate(&m_markRect);
}

bool HelmAutoPage::SMPTEPage::EditPage::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const bool drawn = ControllerPage::Draw(x, y, canvas);
    if (!m_markRect.IsEmpty() && !m_sheet.IsVisible())
        UiBlitImage(m_root.Theme().GetImage(UiTheme::IMAGE_ARROW_H_SECOND), x, y, canvas, m_markRect.left,
                    m_markRect.top, 255);
    return drawn;
}

bool HelmAutoPage::SMPTEPage::EditPage::Tick(uint32_t count, uint32_t now)
{
    UiTickDemand::Keep();
    if (m_root.GetEventList().GetChangeCounter() != m_listCounterSeen)
        RefreshList();
    else if (m_host.GetAutoPositionCounter() != m_positionSeen || m_list.m_firstRow != m_firstRowSeen)
        PlaceFollowMark();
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
        const std::unique_ptr<EventRKey> key = ReadKey(m_root);
        if (!key || !key->GetEvent(m_list.m_selected, event))
            return;
    }
    OpenSheet(event);
}

void HelmAutoPage::SMPTEPage::EditPage::OpenSheet(const RecallEvent& event)
{
    m_timeBefore = event.m_time;
    m_sheet.Open(event);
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
        key->GetEvent(index, event);
    }
    RefreshList();
    SelectRow(index);
    OpenSheet(event);
}

void HelmAutoPage::SMPTEPage::EditPage::Insert()
{
    const int32_t slot = m_host.GetCurrentSlot();
    if (!m_host.GetSlotDeviceBall(slot)) {
        ShowMessage(NO_DEVICE_TEXT, DialogBall::ID_OK, 0);
        return;
    }
    RecallEvent event;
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
    m_pendingId = event.m_id;
    ShowMessage(DELETE_QUESTION, DialogBall::ID_YES, DialogBall::ID_NO);
}

void HelmAutoPage::SMPTEPage::EditPage::Delete()
{
    m_dialog.Detach();
    if (m_pendingAction != ID_DELETE)
        return;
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
    ColorKeep();
}

void HelmAutoPage::SMPTEPage::EditPage::FinishEdit()
{
    const RecallEvent& event = m_sheet.WorkingEvent();
    int index = -1;
    {
        const std::unique_ptr<EventWKey> key = WriteKey(m_root);
        if (!key)
            return;
        if (event.m_time == m_timeBefore) {
            key->ReplaceById(event);
            index = key->FindById(event.m_id);
        } else if (m_sheet.IsRealign()) {
            const int fps = m_host.GetAutoFrameRate();
            const bool later = event.m_time > m_timeBefore;
            const Timecode offset = later ? event.m_time.Subtract(m_timeBefore, fps)
                                          : m_timeBefore.Subtract(event.m_time, fps);
            RecallEvent unmoved = event;
            unmoved.m_time = m_timeBefore;
            key->ReplaceById(unmoved);
            index = key->ShiftEvents(event.m_id, offset, later ? 1 : -1, fps);
        } else {
            key->RemoveById(event.m_id);
            index = key->InsertSorted(event);
        }
    }
    RefreshList();
    SetFollow(false);
    if (index >= 0)
        SelectRow(index);
    CloseSheet();
}

void HelmAutoPage::SMPTEPage::EditPage::OnPress(UiBall* sender)
{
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
        SetFollow(false);
        SelectRow(m_scroll.Slider().Value());
    } else if (sender == &m_keep)
        Keep();
    else if (sender == &m_sheet.OkButton())
        FinishEdit();
    else if (sender == &m_sheet.CancelButton())
        CloseSheet();
    else if (sender && sender->GetParent() == &m_dialog) {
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
        SetFollow(false);
        return true;
    }
    return ControllerPage::Notify(code, sender, argument);
}

// --- OptionsPage -----------------------------------------------------------------------------

HelmAutoPage::SMPTEPage::OptionsPage::~OptionsPage() = default;

bool HelmAutoPage::SMPTEPage::OptionsPage::AddPage(int32_t id, int32_t tabY, const UiRect& page,
                                                   UiBall* parent)
{
    bool ok = AddColumnPage(*this, id, "Options", nullptr, tabY, page, parent);
    UiTheme& theme = m_root.Theme();
    ok = m_panel.Create(0, 0, Width(), Height(), COLOR_ACCENT, 0, this) && ok;
    ok = m_title.CreateText(20, 4, Width() - 40, 24, "Automation Timecode Options", theme.GetFont(UiTheme::FONT_BOLD_16),
                            TEXT_LEFT_LINE, COLOR_TEXT, &m_panel) && ok;
    ok = m_masterButton.Create(ID_MASTER_DOWN, ID_MASTER_UP, nullptr, 20, 35, SPLIT_WIDE_STYLE, COLOR_FACE, &m_panel)
         && ok;
    ok = m_startButton.Create(ID_OFFSET_OFF, ID_OFFSET_ON, nullptr, 20, 95, SPLIT_WIDE_STYLE, COLOR_FACE, &m_panel)
         && ok;
    for (SplitButtonBall* button : {&m_masterButton, &m_startButton})
        button->SetImage(&theme.GetImage(UiTheme::IMAGE_CURSOR_KEYS));
    ok = m_masterField.Create(1, "Master Sync Device", 40, 140, 35, 300, COLOR_FACE, &m_panel) && ok;
    ok = m_startField.Create(1, "Start Of Day Time", 40, 140, 95, 300, COLOR_FACE, &m_panel) && ok;
    return ok;
}

void HelmAutoPage::SMPTEPage::OptionsPage::Refresh()
{
    const int32_t slot = m_root.GetAutoSyncDeviceNo();
    DeviceBaseBall* device = m_host.GetSlotDeviceBall(slot);
    if (device && IsMainframe(device->GetDeviceType()))
        m_masterField.SetText((Text("%d - ", slot + 1) + device->GetDeviceName()).c_str());
    else
        m_masterField.SetText(Text("%d - <None Selected>", slot + 1).c_str());
    m_startField.SetText((m_root.IsAutoStartOffset() ? HelmAutoTask::OFFSET_DAY_START : Timecode(0)).Format().c_str());
}

void HelmAutoPage::SMPTEPage::OptionsPage::OnPress(UiBall* sender)
{
    const int32_t id = sender ? sender->GetId() : 0;
    const int32_t slot = m_root.GetAutoSyncDeviceNo();
    if (id == ID_MASTER_DOWN && slot > 0)
        m_root.SetAutoSyncDeviceNo(slot - 1);
    else if (id == ID_MASTER_UP && slot < SLOT_COUNT - 1)
        m_root.SetAutoSyncDeviceNo(slot + 1);
    else if (id == ID_OFFSET_OFF || id == ID_OFFSET_ON)
        m_root.SetAutoStartOffset(id == ID_OFFSET_ON);
    Refresh();
}

// --- SelectPage ------------------------------------------------------------------------------

namespace {

constexpr int32_t FRAME_VERSION_TYPE = 6;     // the frame's software version: preset type 6,
constexpr int32_t FRAME_VERSION_GROUP = 127;  // group 127,
constexpr int32_t FRAME_VERSION_ID = 64;      // parameter 64
constexpr int32_t LIGHT_SHADOW_OPACITY = 32;
constexpr int32_t BLINK_FRAMES = 10;
constexpr int32_t ENGINE_STEP_X = 63;

bool IsUnitWithMeters(int32_t type)
{
    return type == DEVICE_HERON || type == DEVICE_OSPREY || type == DEVICE_PLOVER || type == DEVICE_KESTREL ||
           type == DEVICE_IBIS;
}

}  // namespace

bool HelmAutoPage::SelectPage::DeviceBox::EnginesOf(DeviceBaseBall& device, int32_t& offset, int32_t& count,
                                                     char& letter, const char*& line1, const char*& line2)
{
    static constexpr const char* UPDATE[] = {"SW update is required to support", "auto log retrieval."};
    static constexpr const char* GEN2_ONLY[] = {"Auto log retrieval is only", "available from a GEN 2 device."};
    static constexpr const char* NOT_AVAILABLE[] = {"Auto log retrieval is not", "available from this device."};
    const int32_t type = device.GetDeviceType();
    offset = 0;
    count = 0;
    letter = 'E';
    const char* const* message = UPDATE;
    auto versionAtLeast = [&](int32_t minimum) {
        const int32_t version = device.GetParamValue(FRAME_VERSION_TYPE, FRAME_VERSION_GROUP, FRAME_VERSION_ID);
        return version < 1 || version >= minimum;
    };
    switch (type) {
    case DEVICE_CONDOR_GEN2:
    case DEVICE_CONDOR_ALT_GEN2:
        count = versionAtLeast(CONDOR_GEN2_MIN_VERSION) ? 4 : 0;
        break;
    case DEVICE_KITE_GEN2:
        count = versionAtLeast(KITE_GEN2_MIN_VERSION) ? 4 : 0;
        break;
    case DEVICE_MERLIN_GEN2:
        count = versionAtLeast(KITE_GEN2_MIN_VERSION) ? 3 : 0;
        break;
    case DEVICE_EGRET:
        count = 1;
        break;
    case DEVICE_HERON:
    case DEVICE_PLOVER:
    case DEVICE_KESTREL:
    case DEVICE_IBIS:
        count = 2;
        offset = 2;
        letter = 'M';
        break;
    case DEVICE_CONDOR:
    case DEVICE_CONDORX:
    case DEVICE_KITE:
    case DEVICE_MERLIN:
    case DEVICE_CONDOR_ALT:
        message = GEN2_ONLY;
        break;
    case DEVICE_WREN:
    case DEVICE_FINCH:
    case DEVICE_GANNET:
    case DEVICE_OSPREY:
        message = NOT_AVAILABLE;
        break;
    default:
        break;
    }
    line1 = message[0];
    line2 = message[1];
    return count > 0;
}

bool HelmAutoPage::SelectPage::DeviceBox::Create(int slot, const UiRect& rect, UiBall* parent)
{
    m_slot = slot;
    UiTheme& theme = m_root.Theme();
    bool ok = PanelBall::Create(rect.left, rect.top, rect.Width(), rect.Height(), COLOR_PANEL, 0, parent);
    ok = m_header.Create(0, 0, Width(), 15, COLOR_ACCENT, this) && ok;
    ok = m_name.CreateText(6, 0, Width() - 12, 15, "", theme.GetFont(UiTheme::FONT_BOLD_11), TEXT_LEFT_LINE,
                           COLOR_ACCENT_TEXT, this) && ok;
    const char* lines[] = {"SW update is required to support", "auto log retrieval."};
    for (int i = 0; i < 2; ++i) {
        ok = m_messages[i].CreateText(10, 35 + 15 * i, Width() - 20, 15, lines[i], theme.GetFont(UiTheme::FONT_BOLD_11),
                                      TEXT_LEFT_LINE, COLOR_TEXT, this) && ok;
        m_messages[i].SetVisible(false);
    }
    for (int i = 0; i < ENGINE_COUNT; ++i) {
        ok = m_engines[i].Create(ID_ENGINE + i, nullptr, 10 + ENGINE_STEP_X * i, 28, SKIN_SMALL, COLOR_FACE, this) && ok;
        m_engines[i].SetVisible(false);
    }
    return ok;
}

void HelmAutoPage::SelectPage::DeviceBox::Refresh()
{
    DeviceBaseBall* device = m_host.GetSlotDeviceBall(m_slot);
    // A device ball bound to no service and no port yet has nothing to tell: the box stays as it was.
    if (device && !device->HasConnectionPath())
        return;
    m_name.SetText(device ? device->GetDeviceName().c_str() : "", true);
    if (!device)
        return;
    char letter = 'E';
    const char* line1 = nullptr;
    const char* line2 = nullptr;
    const bool engines = EnginesOf(*device, m_engineOffset, m_engineCount, letter, line1, line2);
    for (int i = 0; i < ENGINE_COUNT; ++i) {
        const bool shown = engines && i < m_engineCount;
        m_engines[i].SetVisible(shown);
        if (!shown)
            continue;
        char label[16];
        std::snprintf(label, sizeof label, "%c%d", letter, i + 1);
        m_engines[i].SetTexts(label, nullptr, nullptr);
        m_engines[i].SetSelected(m_root.IsAutoLogEngine(m_slot, m_engineOffset + i));
    }
    for (int i = 0; i < 2; ++i) {
        m_messages[i].SetVisible(!engines);
        if (!engines)
            m_messages[i].SetText(i == 0 ? line1 : line2, true);
    }
    Invalidate();
}

bool HelmAutoPage::SelectPage::DeviceBox::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender) {
        const int32_t i = sender->GetId() - ID_ENGINE;
        if (i >= 0 && i < ENGINE_COUNT && sender == &m_engines[i]) {
            const bool on = !m_engines[i].IsSelected();
            m_engines[i].SetSelected(on);
            if (!on)
                m_root.GetAutoLogTask().SetEngineLogState(m_slot, m_engineOffset + i, AutoLogStatus::AUTOLOG_IDLE);
            m_root.SetAutoLogEngine(m_slot, m_engineOffset + i, on);
            Invalidate();
            return true;
        }
    }
    if (code == NOTIFY_RELEASED)
        return true;
    return PanelBall::Notify(code, sender, argument);
}

bool HelmAutoPage::SelectPage::DeviceBox::Tick(uint32_t count, uint32_t now)
{
    UiTickDemand::Keep();
    bool changed = false;
    for (int i = 0; i < m_engineCount && i < ENGINE_COUNT; ++i) {
        const int32_t state = m_root.GetAutoLogTask().GetEngineLogState(m_slot, m_engineOffset + i);
        if (state != m_statesSeen[i] || state == AutoLogStatus::AUTOLOG_IN_PROGRESS)
            changed = true;
    }
    if (changed)
        Invalidate();
    return PanelBall::Tick(count, now) || changed;
}

bool HelmAutoPage::SelectPage::DeviceBox::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const bool drawn = PanelBall::Draw(x, y, canvas);
    if (canvas.IsEmpty())
        return drawn;
    DeviceBaseBall* device = m_host.GetSlotDeviceBall(m_slot);
    UiTheme& theme = m_root.Theme();
    ImageBuffer& light = theme.GetSkin(SKIN_LAMP).mask;
    for (int i = 0; i < ENGINE_COUNT; ++i) {
        if (!m_engines[i].IsVisible())
            continue;
        const int32_t engine = m_engineOffset + i;
        const int32_t state = m_root.GetAutoLogTask().GetEngineLogState(m_slot, engine);
        m_statesSeen[i] = state;
        m_blink[i] = state == AutoLogStatus::AUTOLOG_IN_PROGRESS ? m_blink[i] + 1 : 0;
        const int32_t lx = 53 + ENGINE_STEP_X * i;
        const int32_t ly = 21;
        KitDrawTinted(light, 0, x, y, canvas, lx, ly, LIGHT_SHADOW_OPACITY);
        UiColor color = NO_LOG_COLOR;
        bool lit = true;
        if (device && device->HasLoudnessLog(engine)) {
            switch (state) {
            case AutoLogStatus::AUTOLOG_DONE: color = DONE_COLOR; break;
            case AutoLogStatus::AUTOLOG_IN_PROGRESS: color = IN_PROGRESS_COLOR; break;
            case AutoLogStatus::AUTOLOG_FAILED: color = FAILED_COLOR; break;
            default: lit = false; break;
            }
        }
        if (lit && (m_blink[i] / BLINK_FRAMES) % 2 == 0)
            KitDrawLitLamp(theme, color, x, y, canvas, lx, ly);
    }
    return true;
}

HelmAutoPage::SelectPage::SelectPage(HelmBall& root, HelmPageHost& host) : m_root(root), m_host(host)
{
    for (auto& box : m_boxes)
        box = std::make_unique<DeviceBox>(root, host);
}

HelmAutoPage::SelectPage::~SelectPage() = default;

bool HelmAutoPage::SelectPage::AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent)
{
    bool ok = AddColumnPage(*this, id, "Log", "Select", tabY, page, parent);
    UiTheme& theme = m_root.Theme();
    ok = m_panel.Create(10, 10, Width() - 20, Height() - 20, COLOR_ACCENT, 0, this) && ok;
    ok = m_title.CreateText(10, 4, m_panel.Width() / 2 - 20, 24, "Auto Gauge Logging Select",
                            theme.GetFont(UiTheme::FONT_BOLD_16), TEXT_LEFT_LINE, COLOR_TEXT, &m_panel) && ok;
    const int32_t half = m_panel.Width() / 2;
    ok = m_nextLabel.CreateText(half, 4, 110, 24, "Next retrieval:", theme.GetFont(UiTheme::FONT_BOLD_12),
                                TEXT_LEFT_LINE, COLOR_TEXT, &m_panel) && ok;
    ok = m_countdown.CreateText(half + 110, 4, half - 120, 24, "--", theme.GetFont(UiTheme::FONT_BOLD_12),
                                TEXT_RIGHT_LINE, COLOR_TEXT, &m_panel) && ok;
    const int32_t quarter = m_panel.Height() / 4;
    for (int slot = 0; slot < 8; ++slot) {
        const int column = slot / 4;
        const int row = slot % 4;
        const UiRect rect(10 + column * half, 35 + row * (quarter - 10), 10 + column * half + half - 20,
                          35 + row * (quarter - 10) + quarter - 20);
        ok = m_boxes[slot]->Create(slot, rect, &m_panel) && ok;
    }
    return ok;
}

void HelmAutoPage::SelectPage::Refresh()
{
    for (int slot = 0; slot < 8; ++slot) {
        DeviceBox& box = *m_boxes[slot];
        box.SetVisible(m_host.GetSlotDeviceBall(slot) != nullptr);
        box.Refresh();
    }
    Invalidate();
}

bool HelmAutoPage::SelectPage::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    m_countdown.SetText(m_root.GetAutoLogTask().GetCountdownText().c_str(), false);
    return ControllerPage::Draw(x, y, canvas);
}

void HelmAutoPage::SelectPage::OnPress(UiBall*) {}

// --- SetupPage -------------------------------------------------------------------------------

HelmAutoPage::SetupPage::~SetupPage() = default;

bool HelmAutoPage::SetupPage::AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent)
{
    bool ok = AddColumnPage(*this, id, "Log", "Setup", tabY, page, parent);
    UiTheme& theme = m_root.Theme();
    ok = m_panel.Create(10, 10, Width() - 20, Height() - 20, COLOR_ACCENT, 0, this) && ok;
    ok = m_title.CreateText(10, 4, m_panel.Width() - 20, 24, "Gauge Log File", theme.GetFont(UiTheme::FONT_BOLD_16),
                            TEXT_LEFT_LINE, COLOR_TEXT, &m_panel) && ok;
    ok = m_folder.Create(ID_FOLDER, "Log File Folder", 250, 10, 35, m_panel.Width() - 30, COLOR_FACE, &m_panel) && ok;
    const char* labels[] = {"Interval", "Day", "Hour", "Minute"};
    for (int i = 0; i < 4; ++i) {
        const int32_t x = 10 + 110 * i;
        ok = m_fields[i].Create(1, labels[i], 20, x, 100, 100, COLOR_INSET, &m_panel) && ok;
        ok = m_steps[i].Create(ID_INTERVAL_DOWN + 2 * i, ID_INTERVAL_UP + 2 * i, nullptr, x, 155, SPLIT_WIDE_STYLE,
                               COLOR_FACE, &m_panel) && ok;
        m_steps[i].SetImage(&theme.GetImage(UiTheme::IMAGE_CURSOR_KEYS));
    }
    ok = m_next.Create(1, "Next Auto Log Retrieval", 40, 10, 220, 210, COLOR_INSET, &m_panel) && ok;
    ok = m_countdown.Create(1, "Countdown", 40, 230, 220, 210, COLOR_INSET, &m_panel) && ok;
    ok = m_auto.Create(ID_AUTO, "Auto", 10, m_panel.Height() - 100, SKIN_LARGE, COLOR_FACE, &m_panel) && ok;
    m_auto.SetTexts("Auto", "Log", nullptr);
    ok = m_retrieving.Create(1, "Retrieving Log From", 60, 120, m_panel.Height() - 100, 320, COLOR_INSET, &m_panel) && ok;
    m_retrieving.SetVisible(false);
    return ok;
}

void HelmAutoPage::SetupPage::ShowFolder()
{
    m_folder.SetText(CompactPathForDisplay(m_root.GetNetworkGaugeLogPath(), 400,
                                           m_root.Theme().GetFont(UiTheme::FONT_BOLD_16)).c_str());
}

void HelmAutoPage::SetupPage::Refresh()
{
    ShowFolder();
    const bool on = m_root.IsAutoLogEnabled();
    m_auto.SetSelected(on);
    const std::string interval = m_root.GetAutoLogTimeInterval();
    const int row = HelmAutoLogTask::IntervalIndex(interval);
    const HelmAutoLogTask::IntervalRow& r = HelmAutoLogTask::INTERVALS[row];
    m_fields[0].SetText(r.text);
    const std::string start = m_root.GetAutoLogTimeStart();
    const bool weekly = r.days != 0;
    const bool hourly = weekly || r.hours != 0;
    const int day = HelmAutoLogTask::DayIndex(start);
    m_fields[1].SetText(weekly ? HelmAutoLogTask::DAY_NAMES[day % 7] : "");
    m_steps[1].SetEnabled(weekly);
    m_fields[2].SetText(hourly && start.size() >= 6 ? start.substr(4, 2).c_str() : "");
    m_steps[2].SetEnabled(hourly);
    m_fields[3].SetText(start.size() > 7 ? start.substr(7).c_str() : "");
    m_next.SetVisible(on);
    m_countdown.SetVisible(on);
    m_retrieving.SetVisible(m_root.GetAutoLogTask().IsRunInProgress());
    Invalidate();
}

void HelmAutoPage::SetupPage::OnPress(UiBall* sender)
{
    const int32_t id = sender ? sender->GetId() : 0;
    const std::string start = m_root.GetAutoLogTimeStart();
    const int row = HelmAutoLogTask::IntervalIndex(m_root.GetAutoLogTimeInterval());
    const HelmAutoLogTask::IntervalRow& r = HelmAutoLogTask::INTERVALS[row];
    switch (id) {
    case ID_AUTO:
        m_root.SetAutoLogEnabled(!m_auto.IsSelected());
        break;
    case ID_FOLDER:
        m_folder.SetText(m_root.GetNetworkGaugeLogPath().c_str());
        m_folder.OpenQwerty(0, m_root.Height(), -1, -1);
        m_folder.SetKeypadOwner(this);
        return;
    case ID_INTERVAL_DOWN:
    case ID_INTERVAL_UP: {
        const int next = id == ID_INTERVAL_DOWN ? row - 1 : row + 1;
        if (next >= 0 && next < HelmAutoLogTask::INTERVAL_COUNT)
            m_root.SetAutoLogTimeInterval(HelmAutoLogTask::INTERVALS[next].text);
        break;
    }
    case ID_DAY_DOWN:
    case ID_DAY_UP:
        if (r.days != 0)
            m_root.SetAutoLogTimeStart(HelmAutoLogTask::StepStartDay(start, id == ID_DAY_DOWN ? -1 : 1).c_str());
        break;
    case ID_HOUR_DOWN:
    case ID_HOUR_UP:
        if (r.days != 0 || r.hours != 0)
            m_root.SetAutoLogTimeStart(HelmAutoLogTask::StepStartHour(start, id == ID_HOUR_DOWN ? -1 : 1).c_str());
        break;
    case ID_MINUTE_DOWN:
    case ID_MINUTE_UP:
        m_root.SetAutoLogTimeStart(HelmAutoLogTask::StepStartMinute(start, id == ID_MINUTE_DOWN ? -1 : 1).c_str());
        break;
    default:
        return;
    }
    Refresh();
}

bool HelmAutoPage::SetupPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_EDIT_DONE && sender == &m_folder) {
        m_root.SetNetworkGaugeLogPath(m_folder.Text().c_str());
        ShowFolder();
        return true;
    }
    if (code == NOTIFY_KEYPAD_CLOSED) {
        ShowFolder();
        return true;
    }
    return ControllerPage::Notify(code, sender, argument);
}

bool HelmAutoPage::SetupPage::Tick(uint32_t count, uint32_t now)
{
    UiTickDemand::Keep();
    if (IsEnabled()) {
        HelmAutoLogTask& task = m_root.GetAutoLogTask();
        bool fetching = false;
        int slot = 0;
        int engine = 0;
        task.GetProgress(fetching, slot, engine);
        DeviceBaseBall* device = fetching ? m_host.GetSlotDeviceBall(slot) : nullptr;
        if (device) {
            const bool meters = IsUnitWithMeters(device->GetDeviceType());
            char text[160];
            std::snprintf(text, sizeof text, meters ? "%d: %s - M%d" : "%d: %s - E%d", slot + 1,
                          device->GetDeviceName().c_str(), meters ? engine - 1 : engine + 1);
            if (m_retrieving.Text() != text)
                m_retrieving.SetText(text);
        }
        m_retrieving.SetVisible(device != nullptr);
        if (m_root.IsAutoLogEnabled()) {
            const std::string next = task.GetNextTimeText();
            const std::string countdown = task.GetCountdownText();
            if (m_next.Text() != next)
                m_next.SetText(next.c_str());
            if (m_countdown.Text() != countdown)
                m_countdown.SetText(countdown.c_str());
        }
    }
    return ControllerPage::Tick(count, now);
}

// --- FilePage --------------------------------------------------------------------------------

namespace {

constexpr int32_t DIALOG_YES = 52;
constexpr int32_t DIALOG_NO = 53;
constexpr int32_t DIALOG_OK = 50;
constexpr int32_t STORAGE_STYLE = SKIN_NORMAL;
constexpr size_t PC_NAME_MAX = 100;
constexpr size_t DISK_NAME_MAX = 8;

bool IsFirstGenerationFrame(int32_t type)
{
    return type == DEVICE_CONDOR || type == DEVICE_CONDORX || type == DEVICE_KITE || type == DEVICE_MERLIN ||
           type == DEVICE_CONDOR_ALT;
}

}  // namespace

std::string HelmAutoPage::SMPTEPage::FilePage::FileListBox::GetItemText(int32_t row)
{
    if (m_names.empty())
        return row == 0 ? EMPTY_ROW : "";
    return row >= 0 && static_cast<size_t>(row) < m_names.size() ? m_names[static_cast<size_t>(row)] : "";
}

void HelmAutoPage::SMPTEPage::FilePage::FileListBox::Recount()
{
    SetCount(m_names.empty() ? 1 : static_cast<int32_t>(m_names.size()));
    SetSelection(m_selected);
    Invalidate();
}

void HelmAutoPage::SMPTEPage::FilePage::FileListBox::Clear()
{
    m_names.clear();
    m_selected = 0;
    m_firstRow = 0;
    Recount();
}

void HelmAutoPage::SMPTEPage::FilePage::FileListBox::InsertSorted(const std::string& name)
{
    m_names.insert(std::upper_bound(m_names.begin(), m_names.end(), name), name);
    Recount();
}

std::string HelmAutoPage::SMPTEPage::FilePage::FileListBox::SelectedName() const
{
    if (m_selected < 0 || static_cast<size_t>(m_selected) >= m_names.size())
        return "";
    return m_names[static_cast<size_t>(m_selected)];
}

HelmAutoPage::SMPTEPage::FilePage::~FilePage() = default;

bool HelmAutoPage::SMPTEPage::FilePage::AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent)
{
    bool ok = AddColumnPage(*this, id, "File", nullptr, tabY, page, parent);
    UiTheme& theme = m_root.Theme();
    Font* titleFont = theme.GetFont(UiTheme::FONT_BOLD_16);
    const int32_t w = Width();
    const int32_t h = Height();
    const HardwareMode mode = m_root.HardwareMode();

    ok = m_listPanel.Create(10, 10, 110, h - 20, COLOR_ACCENT, 0, this) && ok;
    ok = m_listTitle.CreateText(5, 4, 100, 24, "Current List", titleFont, TEXT_LEFT_LINE, COLOR_TEXT, &m_listPanel) && ok;
    ok = m_keep.Create(ID_KEEP, "Keep", 5, 35, SKIN_LARGE, COLOR_FACE, &m_listPanel) && ok;
    ok = m_revert.Create(ID_REVERT, "Revert", 5, m_listPanel.Height() - 170, SKIN_LARGE, COLOR_FACE, &m_listPanel) && ok;
    ok = m_clear.Create(ID_CLEAR, "Clear", 5, m_listPanel.Height() - 90, SKIN_LARGE, COLOR_FACE, &m_listPanel) && ok;

    ok = m_storagePanel.Create(130, 10, w - 140, 155, COLOR_ACCENT, 0, this) && ok;
    const int32_t sw = m_storagePanel.Width();
    ok = m_storageTitle.CreateText(10, 4, 200, 24, "File Storage", titleFont, TEXT_LEFT_LINE, COLOR_TEXT,
                                   &m_storagePanel) && ok;
    ok = m_pc.Create(ID_PC, mode == HW_DESKTOP ? "PC" : "Shared", 10, 35, STORAGE_STYLE, COLOR_FACE, &m_storagePanel) && ok;
    ok = m_card.Create(ID_CARD, "Card", 10, 95, STORAGE_STYLE, COLOR_FACE, &m_storagePanel) && ok;
    ok = m_floppy.Create(ID_FLOPPY, "Floppy", 70, 95, STORAGE_STYLE, COLOR_FACE, &m_storagePanel) && ok;
    ok = m_deviceField.Create(1, "Device identifier", 60, 140, 95, sw - 260, COLOR_INSET, &m_storagePanel) && ok;
    ok = m_deviceButton.Create(ID_DEVICE_DOWN, ID_DEVICE_UP, nullptr, sw - 110, 95, SPLIT_WIDE_STYLE, COLOR_FACE,
                               &m_storagePanel) && ok;
    m_deviceButton.SetImage(&theme.GetImage(UiTheme::IMAGE_CURSOR_KEYS));
    m_deviceButton.SetVisible(false);
    if (mode != HW_GEN1) {
        ok = m_folderField.Create(ID_FOLDER, mode == HW_DESKTOP ? "Folder Path" : "Shared Folder On Network", 250, 70,
                                  35, mode == HW_DESKTOP ? sw - 210 : sw - 80, COLOR_FACE, &m_storagePanel) && ok;
    }
    if (mode == HW_DESKTOP)
        ok = m_default.Create(ID_DEFAULT, "Default", sw - 130, 35, STORAGE_STYLE, COLOR_FACE, &m_storagePanel) && ok;
    if (mode == HW_GEN1)
        m_pc.SetVisible(false);

    ok = m_filePanel.Create(130, 175, 90, h - 185, COLOR_ACCENT, 0, this) && ok;
    ok = m_new.Create(ID_NEW, "New...", 5, 10, STORAGE_STYLE, COLOR_FACE, &m_filePanel) && ok;
    ok = m_save.Create(ID_SAVE, "Save", 5, 66, STORAGE_STYLE, COLOR_FACE, &m_filePanel) && ok;
    ok = m_load.Create(ID_LOAD, "Load", 5, 122, STORAGE_STYLE, COLOR_FACE, &m_filePanel) && ok;
    // Below "Load" even where the page is too short for the place 70 above the panel's bottom.
    ok = m_delete.Create(ID_DELETE, "Delete", 5, std::max(178, m_filePanel.Height() - 70), STORAGE_STYLE, COLOR_FACE,
                         &m_filePanel) && ok;
    m_filePanel.SetVisible(false);

    const UiRect listRect(225, 175, w - 60, h - 10);
    for (FileListBox* list : {static_cast<FileListBox*>(&m_deviceList), static_cast<FileListBox*>(&m_pcList)}) {
        ok = list->CreateInRect(list == &m_deviceList ? 2 : 3, listRect, this) && ok;
        list->m_rowHeight = ROW_HEIGHT;
        list->SetFont(theme.GetFont(UiTheme::FONT_BOLD_12));
        list->Clear();
        list->SetVisible(false);
    }
    ok = m_list.Create(ID_LIST, "Get", w - 55, 175, STORAGE_STYLE, COLOR_FACE, this) && ok;
    m_list.SetTexts("Get", "List", nullptr);
    ok = m_scroll.Create(ID_SCROLL, w - 55, 231, 50, h - 241, COLOR_ACCENT, this) && ok;
    ok = m_nameField.Create(4, "File name", 100, 0, 0, 300, COLOR_FACE, this) && ok;
    m_nameField.SetVisible(false);

    m_storage = mode == HW_GEN1 ? ID_CARD : ID_PC;
    if (mode == HW_DESKTOP)
        HostBall::CreateFolder(StorageFolder());
    ShowFolder();
    return ok;
}

std::string HelmAutoPage::SMPTEPage::FilePage::StorageFolder() const
{
    const std::string& setting = m_root.GetNetworkAutoPath();
    if (!setting.empty())
        return HostBall::AppendSlash(setting);
    return HostBall::AppendSlash(m_root.Settings().GetDataFolder()) + FOLDER_NAME + "/";
}

void HelmAutoPage::SMPTEPage::FilePage::ShowFolder()
{
    if (m_root.HardwareMode() == HW_GEN1)
        return;
    m_folderField.SetText(CompactPathForDisplay(StorageFolder(), 400, m_root.Theme().GetFont(UiTheme::FONT_BOLD_16)).c_str());
}

bool HelmAutoPage::SMPTEPage::FilePage::CheckName(const std::string& name, bool diskMedium, std::string& checked)
{
    const char* allowed = diskMedium ? DISK_NAME_CHARACTERS : PC_NAME_CHARACTERS;
    if (name.empty() || name.size() > (diskMedium ? DISK_NAME_MAX : PC_NAME_MAX))
        return false;
    std::string result = name;
    for (char& c : result) {
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (upper == '\0' || !std::strchr(allowed, upper))
            return false;
        if (diskMedium)
            c = upper;
    }
    checked = result;
    return true;
}

ButtonBall& HelmAutoPage::SMPTEPage::FilePage::Button(int32_t id)
{
    switch (id) {
    case ID_KEEP: return m_keep;
    case ID_REVERT: return m_revert;
    case ID_CLEAR: return m_clear;
    case ID_NEW: return m_new;
    case ID_SAVE: return m_save;
    case ID_LOAD: return m_load;
    case ID_DELETE: return m_delete;
    case ID_LIST: return m_list;
    case ID_FLOPPY: return m_floppy;
    case ID_CARD: return m_card;
    case ID_DEFAULT: return m_default;
    default: return m_pc;
    }
}

int HelmAutoPage::SMPTEPage::FilePage::DiskDeviceCount()
{
    return m_root.GetDiskServiceCount();
}

bool HelmAutoPage::SMPTEPage::FilePage::FindDisk(DiskTarget& target)
{
    int n = m_deviceIndex;
    for (int i = 0; i < m_root.GetDiscoveredDeviceCount(); ++i) {
        DiscoveredDevice* device = m_root.GetDiscoveredDevice(i);
        if (!device || !device->disk || n-- != 0)
            continue;
        target.disk = device->disk.get();
        target.name = device->name;
        target.type = device->type;
        return true;
    }
    return false;
}

HelmAutoPage::SMPTEPage::FilePage::FileListBox& HelmAutoPage::SMPTEPage::FilePage::ShownList()
{
    return m_storage == ID_PC ? static_cast<FileListBox&>(m_pcList) : m_deviceList;
}

void HelmAutoPage::SMPTEPage::FilePage::ColorKeep()
{
    if (m_root.GetEventList().HasUnsavedChanges())
        m_keep.SetColor(UiTheme::NO_INDEX, EditPage::UNSAVED_COLOR, 255);
    else
        m_keep.SetColor(COLOR_ACCENT, UiTheme::NO_COLOR, 255);
    m_listCounterSeen = m_root.GetEventList().GetChangeCounter();
}

void HelmAutoPage::SMPTEPage::FilePage::Refresh()
{
    ColorKeep();
    RefreshStorage();
}

void HelmAutoPage::SMPTEPage::FilePage::RefreshStorage()
{
    const bool desktop = m_root.HardwareMode() == HW_DESKTOP;
    const int count = DiskDeviceCount();
    DiskTarget target;
    if (count == 0 || !FindDisk(target)) {
        m_deviceIndex = 0;
        m_deviceField.SetText("<No devices detected>");
        m_deviceButton.SetVisible(false);
        m_storage = ID_PC;
        const bool shown = desktop || m_root.HardwareMode() != HW_GEN1;
        m_pc.SetVisible(shown);
        m_pc.SetSelected(shown);
        m_pcList.SetVisible(shown);
        m_filePanel.SetVisible(shown);
        m_deviceList.SetVisible(false);
        m_card.SetVisible(false);
        m_floppy.SetVisible(false);
        m_card.SetSelected(false);
        m_floppy.SetSelected(false);
        if (shown)
            RefreshFileList();
    } else {
        m_deviceIndex = std::min(m_deviceIndex, count - 1);
        FindDisk(target);
        m_deviceField.SetText(target.name.c_str());
        m_deviceButton.SetVisible(count > 1);
        if (target.name != m_shownService)
            m_deviceList.Clear();
        m_card.SetVisible(true);
        const bool floppy = IsFirstGenerationFrame(target.type);
        m_floppy.SetVisible(floppy);
        if (!floppy && m_storage == ID_FLOPPY)
            m_storage = ID_CARD;
        for (ButtonBall* b : {&m_pc, &m_card, &m_floppy})
            b->SetSelected(b->GetId() == m_storage);
        m_filePanel.SetVisible(true);
        if (m_storage == ID_PC) {
            m_deviceList.SetVisible(false);
            m_pcList.SetVisible(true);
            RefreshFileList();
        } else {
            m_pcList.SetVisible(false);
            m_deviceList.SetVisible(true);
        }
    }
    DiskTarget current;
    const bool listed = m_storage == ID_PC || (FindDisk(current) && current.name == m_shownService);
    if (listed)
        m_list.SetColor(COLOR_ACCENT, UiTheme::NO_COLOR, 255);
    else
        m_list.SetColor(UiTheme::NO_INDEX, EditPage::UNSAVED_COLOR, 255);
    Invalidate();
}

void HelmAutoPage::SMPTEPage::FilePage::RefreshFileList()
{
    if (m_storage == ID_PC) {
        m_pcList.Clear();
        std::vector<FileListEntry> files;
        bool found = false;
        HostBall::ListFilesWithExtension(StorageFolder(), EXTENSION, files, found);
        for (const FileListEntry& file : files)
            m_pcList.InsertSorted(file.text);
    } else {
        DiskTarget target;
        if (!FindDisk(target))
            return;
        if (!IsDialogOpen())
            Busy("Retrieving directory...");
        std::vector<DiskFileName> names;
        if (target.disk->getDirectory(names, DiskBase())) {
            m_deviceList.Clear();
            for (const DiskFileName& entry : names) {
                const std::string raw(entry.Raw(), strnlen(entry.Raw(), DiskFileName::SIZE - 1));
                if (raw.size() == 11 && raw.compare(8, 3, "EVL") == 0)
                    m_deviceList.InsertSorted(raw.substr(0, 8));
            }
            m_shownService = target.name;
            m_dialog.Detach();
        } else if (target.disk->getDiskStatus() == HvcomDisk::DISK_NO_FILES) {
            m_deviceList.Clear();
            m_shownService = target.name;
            m_dialog.Detach();
        } else {
            m_shownService.clear();
            MediaError(*target.disk);
        }
    }
    const int32_t rows = ShownList().GetCount();
    m_scroll.SetRange(0, std::max(rows - 1, 0), ShownList().m_selected, false);
    DiskTarget current;
    const bool listed = m_storage == ID_PC || (FindDisk(current) && current.name == m_shownService);
    if (listed)
        m_list.SetColor(COLOR_ACCENT, UiTheme::NO_COLOR, 255);
    else
        m_list.SetColor(UiTheme::NO_INDEX, EditPage::UNSAVED_COLOR, 255);
    Invalidate();
}

std::string HelmAutoPage::SMPTEPage::FilePage::SelectedFileName()
{
    std::string name = ShownList().SelectedName();
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

void HelmAutoPage::SMPTEPage::FilePage::Ask(int32_t action, const std::string& text)
{
    m_pending = action;
    m_dialog.Printf("%s", text.c_str());
    m_dialog.ShowPlain(this, DIALOG_YES, DIALOG_NO);
    Invalidate();
}

void HelmAutoPage::SMPTEPage::FilePage::Message(const char* text, bool warning)
{
    m_pending = 0;
    m_dialog.Printf("%s", text);
    m_dialog.Show(this, warning, DIALOG_OK, 0);
    Invalidate();
}

void HelmAutoPage::SMPTEPage::FilePage::Busy(const std::string& text)
{
    m_dialog.Printf("%s", text.c_str());
    m_dialog.ShowPlain(this, 0, 0);
    m_dialog.SetProgress(0, true);
}

void HelmAutoPage::SMPTEPage::FilePage::MediaError(HvcomDisk& disk)
{
    m_dialog.Detach();
    m_root.ShowMediaErrorDialog(this, &m_dialog, disk.getDiskStatus());
    Invalidate();
}

bool HelmAutoPage::SMPTEPage::FilePage::Progress(uint32_t done, uint32_t total, void* user)
{
    auto* page = static_cast<FilePage*>(user);
    const int32_t percent = total == 0 || done >= total ? 100 : static_cast<int32_t>(uint64_t(done) * 100 / total);
    page->m_dialog.SetProgress(percent, true);
    return true;
}

bool HelmAutoPage::SMPTEPage::FilePage::FolderValid(const std::string& folder) const
{
    if (m_root.HardwareMode() != HW_DESKTOP && folder.rfind("//", 0) != 0)
        return false;
    return HostBall::CreateFolder(folder);
}

void HelmAutoPage::SMPTEPage::FilePage::OnPress(UiBall* sender)
{
    const int32_t id = sender ? sender->GetId() : 0;
    if (sender && sender->GetParent() == &m_dialog) {
        if (id == DIALOG_YES && m_pending != 0) {
            m_dialog.Detach();
            PerformAction();
        } else if (id == DIALOG_NO || id == DIALOG_OK) {
            m_dialog.Detach();
        }
        m_pending = 0;
        Invalidate();
        return;
    }
    if (sender == &m_scroll.Slider()) {
        ShownList().SetSelection(m_scroll.Slider().Value());
        return;
    }
    const bool disk = IsDiskStorage();
    const std::string selected = SelectedFileName();
    const std::string shownName = disk ? selected + ".EVL" : selected;
    switch (id) {
    case ID_KEEP: {
        const std::unique_ptr<EventRKey> key = ReadKey(m_root);
        if (key)
            m_host.WriteCurrentEventList(*key);
        ColorKeep();
        break;
    }
    case ID_REVERT:
        Ask(ID_REVERT, "Revert to last saved Hv Helm event list?");
        break;
    case ID_CLEAR:
        Ask(ID_CLEAR, "Clear current Hv Helm event list?");
        break;
    case ID_DEVICE_DOWN:
    case ID_DEVICE_UP:
        m_deviceIndex = id == ID_DEVICE_DOWN ? std::max(m_deviceIndex - 1, 0)
                                             : std::min(m_deviceIndex + 1, std::max(DiskDeviceCount() - 1, 0));
        RefreshStorage();
        break;
    case ID_NEW:
        m_keypadTarget = ID_NEW;
        m_nameField.SetMaxLength(disk ? static_cast<int32_t>(DISK_NAME_MAX) : static_cast<int32_t>(PC_NAME_MAX));
        m_nameField.SetText("");
        m_nameField.OpenQwerty(0, m_root.Height(), -1, -1);
        m_nameField.SetKeypadOwner(this);
        break;
    case ID_SAVE:
    case ID_LOAD:
    case ID_DELETE: {
        if (selected.empty())
            break;
        const char* format = id == ID_SAVE   ? "Overwrite '%s' file\nwith current Hv Helm event list?"
                             : id == ID_LOAD ? "Replace current Hv Helm event list\nwith '%s' file?"
                                             : "Delete '%s' file?";
        char text[400];
        std::snprintf(text, sizeof text, format, shownName.c_str());
        Ask(id, text);
        break;
    }
    case ID_LIST:
        RefreshFileList();
        break;
    case ID_FLOPPY:
    case ID_CARD:
    case ID_PC:
        m_storage = id;
        for (ButtonBall* b : {&m_pc, &m_card, &m_floppy})
            b->SetSelected(b->GetId() == id);
        m_shownService.clear();
        RefreshStorage();
        break;
    case ID_FOLDER:
        m_keypadTarget = ID_FOLDER;
        m_folderField.SetText(m_root.GetNetworkAutoPath().c_str());
        m_folderField.OpenQwerty(0, m_root.Height(), -1, -1);
        m_folderField.SetKeypadOwner(this);
        break;
    case ID_DEFAULT:
        m_root.SetNetworkAutoPath((HostBall::AppendSlash(m_root.Settings().GetDataFolder()) + FOLDER_NAME + "/").c_str());
        ShowFolder();
        RefreshStorage();
        break;
    default:
        break;
    }
}

void HelmAutoPage::SMPTEPage::FilePage::PerformAction()
{
    const int32_t action = m_pending;
    m_pending = 0;
    const bool disk = IsDiskStorage();
    const std::string dataFolder = HostBall::AppendSlash(m_root.Settings().GetDataFolder());
    const std::string current = EventListFile::CurrentPath(dataFolder);
    const std::string name = action == ID_NEW ? m_pendingName : SelectedFileName();
    switch (action) {
    case ID_REVERT:
        m_root.ReadEventList(nullptr);
        break;
    case ID_CLEAR:
        HostBall::DeleteFile(current);
        if (!m_root.ReadEventList(nullptr)) {   // no file left to read: the list is emptied here
            const std::unique_ptr<EventWKey> key = WriteKey(m_root);
            if (key)
                key->ClearEvents();
        }
        break;
    case ID_NEW:
    case ID_SAVE:
        if (name.empty())
            break;
        if (!disk) {
            const std::string folder = StorageFolder();
            if (!FolderValid(folder)) {
                Message(action == ID_SAVE || m_root.HardwareMode() != HW_DESKTOP ? "Shared folder not valid"
                                                                                  : "Folder name not valid",
                        false);
            } else {
                const std::unique_ptr<EventRKey> key = ReadKey(m_root);
                if (!key || !EventListFile::Write(*key, folder + name + EXTENSION))
                    Message("Error saving file", true);
            }
            RefreshFileList();
        } else {
            DiskTarget target;
            if (!FindDisk(target))
                break;
            if (m_root.GetEventList().HasUnsavedChanges()) {
                const std::unique_ptr<EventRKey> key = ReadKey(m_root);
                if (key)
                    m_host.WriteCurrentEventList(*key);
            }
            const std::string dotted = name + ".EVL";
            Busy("Writing '" + dotted + "'...");
            if (!target.disk->putFile(current.c_str(), dotted.c_str(), &Progress, this, DiskBase())) {
                MediaError(*target.disk);
            } else {
                RefreshFileList();
                m_dialog.Detach();
            }
        }
        break;
    case ID_LOAD:
        if (name.empty())
            break;
        if (!disk) {
            const std::unique_ptr<EventWKey> key = WriteKey(m_root);
            if (!key || !EventListFile::Read(*key, StorageFolder() + name + EXTENSION))
                Message("Error loading list", true);
        } else {
            DiskTarget target;
            if (!FindDisk(target))
                break;
            const std::string dotted = name + ".EVL";
            Busy("Reading '" + dotted + "'...");
            if (!target.disk->getFile(current.c_str(), dotted.c_str(), &Progress, this, DiskBase())) {
                MediaError(*target.disk);
            } else {
                m_root.ReadEventList(nullptr);
                m_dialog.Detach();
            }
        }
        break;
    case ID_DELETE:
        if (name.empty())
            break;
        if (!disk) {
            if (!HostBall::DeleteFile(StorageFolder() + name + EXTENSION))
                Message("Error deleting file", true);
            RefreshFileList();
        } else {
            DiskTarget target;
            if (!FindDisk(target))
                break;
            const std::string dotted = name + ".EVL";
            Busy("Deleting '" + dotted + "'...");
            if (!target.disk->deleteFile(dotted.c_str(), DiskBase())) {
                MediaError(*target.disk);
            } else {
                RefreshFileList();
                m_dialog.Detach();
            }
        }
        break;
    default:
        break;
    }
    ColorKeep();
    Invalidate();
}

bool HelmAutoPage::SMPTEPage::FilePage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_EDIT_DONE && sender == &m_folderField) {
        m_root.SetNetworkAutoPath(m_folderField.Text().c_str());
        ShowFolder();
        RefreshStorage();
        return true;
    }
    if (code == NOTIFY_EDIT_DONE && sender == &m_nameField)
        return true;
    if (code == NOTIFY_KEYPAD_CLOSED) {
        if (m_keypadTarget == ID_FOLDER && argument == 0) {
            ShowFolder();
        } else if (m_keypadTarget == ID_NEW && argument == 1) {
            std::string checked;
            if (CheckName(m_nameField.Text(), IsDiskStorage(), checked)) {
                m_pendingName = checked;
                Ask(ID_NEW, "Save '" + checked + "' file?");
            } else {
                char text[300];
                std::snprintf(text, sizeof text, "'%s' is an invalid filename.\nUse only alphanumeric and underscore characters.",
                              m_nameField.Text().c_str());
                Message(text, true);
            }
        }
        m_keypadTarget = 0;
        return true;
    }
    if (code == NOTIFY_SELECTION_CHANGED && (sender == &m_deviceList || sender == &m_pcList)) {
        m_scroll.SetValue(static_cast<FileListBox*>(sender)->m_selected);
        return true;
    }
    return ControllerPage::Notify(code, sender, argument);
}

bool HelmAutoPage::SMPTEPage::FilePage::Tick(uint32_t count, uint32_t now)
{
    UiTickDemand::Keep();
    // The hidden name field is not ticked with the page; it lets go of its closed keypad here.
    m_nameField.Tick(count, now);
    if (m_root.GetEventList().GetChangeCounter() != m_listCounterSeen)
        ColorKeep();
    return ControllerPage::Tick(count, now);
}

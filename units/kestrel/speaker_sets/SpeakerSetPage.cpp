/*
 * Builds the page of one speaker set as nested tabs and runs the page on which its speaker
 * configuration is chosen, named and marked ready. Tab presses arrive as notices, and each level
 * switches its own sub-pages. On the configuration page, picking a row only changes the text on
 * screen; the device is written when the assign dialog is answered with Default or Convert.
 * Changes to the format or name parameters come back as notices that refresh the list and texts.
 * The list is made when the page is first shown, so code that may run earlier has to test m_list.
 */
#include "units/kestrel/speaker_sets/SpeakerSetPage.h"

#include "device/DeviceBaseBall.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/ParamButton.h"
#include "platform/posix/SysLog.h"
#include "platform/posix/TickClock.h"
#include "ui/ImageBuffer.h"
#include "ui/UiNotify.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "units/kestrel/KestrelBall.h"
#include "units/kestrel/SpeakerConfigName.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int32_t CONFIG_ROW_HEIGHT = 28;
constexpr int32_t FADE_MS_PER_STEP = 2;   // the header fades in over 512 ms
constexpr int32_t HEADER_END = 35;        // the width of a header's rounded end

// The notice carries the parameter's address as its argument. The test for a bound parameter keeps
// an unbound link from matching an argument of 0.
bool IsParamNotice(UiNotify code, intptr_t argument, const ParamLink& link)
{
    return code == NOTIFY_PARAM_CHANGED && link.GetParam() && argument == reinterpret_cast<intptr_t>(link.GetParam());
}

}   // namespace

// ---- the speaker set ----

Font* SpeakerSetPage::ThemeFont(UiTheme::FontId id)
{
    UiTheme* theme = UiTheme::Current();
    return theme ? theme->GetFont(id) : nullptr;
}

Param* SpeakerSetPage::GroupParam(DeviceBaseBall* device, uint8_t type, uint8_t group, int32_t id)
{
    // A missing device, group or parameter all end in null, so callers need just one test.
    ParamGroupBase* g = device ? device->GetParamGroup(type, group) : nullptr;
    return g ? g->GetParam(id) : nullptr;
}

SpeakerSetPage::SpeakerSetPage() = default;
SpeakerSetPage::~SpeakerSetPage() = default;

bool SpeakerSetPage::CreatePage(int32_t id, int32_t set, int32_t tabX, int32_t tabY, const UiRect& rect,
                                UiBall* parent)
{
    // The clamped index is used from here on; a set of 7 becomes SETS - 1.
    m_set = std::clamp<int32_t>(set, 0, SETS - 1);
    char title[8];
    std::snprintf(title, sizeof title, "Set%d", static_cast<int>(m_set + 1));
    bool ok = CreateTabbed(id, title, tabX, tabY, LEAF_TAB_STYLE, COLOR_INSET, COLOR_BACKGROUND, COLOR_INSET, rect, parent);
    // Each sub-page is attempted even if an earlier one failed, because the call stands before "&&
    // ok".
    ok = m_setup.CreatePage(ID_SETUP, m_set, TAB_X, TabY(0), SubPageRect(), this) && ok;
    ok = m_cal.CreatePage(ID_CAL, m_set, TAB_X, TabY(1), SubPageRect(), this) && ok;
    ok = m_eq.CreatePage(ID_EQ, m_set, TAB_X, TabY(2), SubPageRect(), this) && ok;
    // Runs after all three pages have been attempted, since the switch works on the whole group
    // and leaves one of them showing.
    ShowSubPage(&m_setup);
    if (!ok)
        SysLog::Write("ERROR: SpeakerSetPage::CreatePage(): speaker set %d could not be made", static_cast<int>(m_set + 1));
    return ok;
}

void SpeakerSetPage::ShowSubPage(FlipPageBall* page)
{
    FlipPageBall* const pages[] = {&m_setup, &m_cal, &m_eq};
    AvocetTabbedPage::ShowSubPage(page, pages);
}

bool SpeakerSetPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender) {
        FlipPageBall* const pages[] = {&m_setup, &m_cal, &m_eq};
        // Compares addresses, so only the tabs of these three pages are consumed; other presses go
        // on to the base class.
        for (FlipPageBall* page : pages)
            if (sender == &page->Tab()) {
                ShowSubPage(page);
                return true;
            }
    }
    return AvocetTabbedPage::Notify(code, sender, argument);
}

// ---- "Setup" ----

SpeakerSetPage::SetupPage::SetupPage() = default;

bool SpeakerSetPage::SetupPage::CreatePage(int32_t id, int32_t set, int32_t tabX, int32_t tabY, const UiRect& rect,
                                           UiBall* parent)
{
    bool ok = CreateTabbed(id, "Setup", tabX, tabY, SKIN_NORMAL, COLOR_INSET, COLOR_BACKGROUND, COLOR_INSET, rect, parent);
    // The Config page itself gets the id ID_ASSIGN, the same id as the button inside it; its
    // Notify therefore checks the sender's address as well.
    ok = m_config.CreatePage(ConfigPage::ID_ASSIGN, set, TAB_X, TabY(0), SubPageRect(), this) && ok;
    ok = m_bass.CreatePage(ConfigPage::ID_ASSIGN + 1, set, TAB_X, TabY(1), SubPageRect(), this) && ok;
    FlipPageBall* const pages[] = {&m_config, &m_bass};
    AvocetTabbedPage::ShowSubPage(&m_config, pages);
    return ok;
}

bool SpeakerSetPage::SetupPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender && (sender == &m_config.Tab() || sender == &m_bass.Tab())) {
        FlipPageBall* const pages[] = {&m_config, &m_bass};
        // The two pages have different types, so one side is cast to give the conditional a common
        // pointer type.
        AvocetTabbedPage::ShowSubPage(sender == &m_config.Tab() ? static_cast<FlipPageBall*>(&m_config) : &m_bass,
                                      pages);
        return true;
    }
    return AvocetTabbedPage::Notify(code, sender, argument);
}

// ---- "Config" ----

int32_t SpeakerSetPage::SetupPage::ConfigPage::LastOffered(int32_t set, bool highRate)
{
    // Rows are sets, columns normal and high rate, values the last format on offer. Set index 1
    // goes up to format 6 normally but stops at 1 at the high rate. These limits belong together
    // with the notes in NoteOf.
    static constexpr int32_t kLast[SETS][2] = {{6, 5}, {6, 1}, {3, 1}};
    return kLast[std::clamp<int32_t>(set, 0, SETS - 1)][highRate ? 1 : 0];
}

SpeakerSetPage::SetupPage::ConfigPage::Note SpeakerSetPage::SetupPage::ConfigPage::NoteOf(int32_t set, bool highRate)
{
    // An empty text means no note. RebuildList reads the first character, so the text must never
    // be null.
    if (!highRate)
        return {};
    if (set == 0)
        return {" 7 Ch, 1 Sub (N/A at 96 kHz)", 5, 150};
    return {"(N/A at 96 kHz)", 5, 38};
}

SpeakerSetPage::SetupPage::ConfigPage::ListBox::~ListBox() = default;

void SpeakerSetPage::SetupPage::ConfigPage::ListBox::Add(const std::string& text)
{
    // Each string has its own allocation because the list keeps a raw pointer to it; growing
    // m_rows moves the unique_ptrs but not the strings.
    m_rows.push_back(std::make_unique<std::string>(text));
    InsertItem(static_cast<int32_t>(m_items.size()), m_rows.back().get());
}

void SpeakerSetPage::SetupPage::ConfigPage::ListBox::Clear()
{
    // The items point into m_rows, so they go before the strings are freed.
    m_items.clear();
    m_rows.clear();
    m_firstRow = 0;
    m_selected = 0;
    Invalidate();
}

std::string SpeakerSetPage::SetupPage::ConfigPage::ListBox::GetItemText(int32_t row)
{
    const auto* text = static_cast<const std::string*>(GetItem(row));
    // A row without an item gives an empty text.
    return text ? *text : std::string();
}

void SpeakerSetPage::SetupPage::ConfigPage::ListBox::DrawItem(int32_t row, const UiRect& rowRect, const UiRect& region,
                                                             int32_t x, int32_t y, ImageView& canvas)
{
    // The base draws the row first and the text goes on top. Without a theme there is no colour or
    // font, and only the base's drawing remains.
    ListBoxBall::DrawItem(row, rowRect, region, x, y, canvas);
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return;
    // Insets of 5 above and below leave 18 pixels for the text in a 28 pixel row.
    const UiRect inner(rowRect.left + 3, rowRect.top + 5, rowRect.right - 3, rowRect.bottom - 5);
    UiDrawText(x, y, canvas, GetItemText(row).c_str(), inner, TEXT_LEFT_LINE, theme->Color(COLOR_TEXT),
               RowFont(*theme), 255);
}

SpeakerSetPage::SetupPage::ConfigPage::ConfigPage() = default;

SpeakerSetPage::SetupPage::ConfigPage::~ConfigPage()
{
    // List and note are children of m_listPanel. Freeing them here, before the members are
    // destroyed, means the panel still exists when they go.
    m_list.reset();
    m_note.reset();
}

bool SpeakerSetPage::SetupPage::ConfigPage::CreatePage(int32_t id, int32_t set, int32_t tabX, int32_t tabY,
                                                       const UiRect& rect, UiBall* parent)
{
    m_set = std::clamp<int32_t>(set, 0, SETS - 1);
    m_base = SetBase(m_set);
    // Found through the parent, and may be null; the uses below allow for that.
    m_device = FindDeviceBall(parent);
    bool ok = AddPage(id, "Config", tabX, tabY, SKIN_NORMAL, COLOR_INSET, rect, parent);
    const int32_t w = Width(), h = Height();
    // The headers' rounded ends are the halves of the large button's tint mask, tinted green.
    UiTheme* theme = UiTheme::Current();
    ImageBuffer* ends = theme ? &theme->GetSkin(SKIN_LARGE).mask : nullptr;
    // Where the right-hand rounded end starts in the mask: a mask 100 wide gives 65. Without a
    // theme it is 0 and the parts get no image.
    const int32_t closing = ends ? std::max(ends->Width() - HEADER_END, 0) : 0;
    const auto headerEnd = [&](StaticBall& part, int32_t x, int32_t sourceX) {
        const bool made = part.CreateImagePart(x, 7, HEADER_END, 70, ends, sourceX, 0, COLOR_NONE, this);
        part.SetColor(GREEN);
        return made;
    };
    // The left header: the configuration and its "Assign" button.
    ok = m_headerBox.Create(42, 7, w / 2 - 77, 70, COLOR_NONE, this) && ok;
    m_headerBox.SetColor(GREEN);
    ok = headerEnd(m_headerEnd, w / 2 - HEADER_END, closing) && ok;
    ok = m_assign.Create(ID_ASSIGN, "Assign", 7, 7, SKIN_LARGE, COLOR_FACE, this) && ok;
    m_assign.SetTexts("Assign", "Config", nullptr);
    m_assign.SetColor(EXPLICIT_COLOR, GREEN, 255);
    ok = m_title.CreateLabel(87, 7, "Current Configuration", ThemeFont(UiTheme::FONT_BOLD_11), COLOR_TEXT, this) && ok;
    // The row of W's is only a filler; UpdateTexts replaces it when the page becomes active, and
    // RebuildList does the same for the text below.
    ok = m_current.CreateText(87, 23, w / 2 - 87 - 7, 16, "WWWWWWWWWWWWWWWWW", ThemeFont(UiTheme::FONT_BOLD_12),
                              TEXT_TOP_LEFT, COLOR_TEXT, this) && ok;
    ok = m_selected.CreateText(87, 42, w / 2 - 87 - 7, 20, "WWWWWWWWWWWWWWWWW", ThemeFont(UiTheme::FONT_BOLD_16),
                               TEXT_TOP_LEFT, COLOR_TEXT, this) && ok;
    // The right header: the set's name.
    ok = headerEnd(m_rightOpen, w / 2 + 42 - HEADER_END, 0) && ok;
    ok = m_rightBox.Create(w / 2 + 42, 7, 140, 70, COLOR_NONE, this) && ok;
    m_rightBox.SetColor(GREEN);
    ok = headerEnd(m_rightClose, w / 2 + 42 + 140, closing) && ok;
    ok = m_name.Create(ID_NAME, "Speaker Set Name", 20, w / 2 + 42, 7, 140, COLOR_FACE, this) && ok;
    // The list of configurations lives in its panel; the first show makes it.
    ok = m_listPanel.Create(7, 87, w / 2, h - 180, COLOR_INSET, PanelBall::BORDER_BOTTOM, this) && ok;
    // Ready and its instructions.
    m_ready = std::make_unique<ParamButton>();
    // A missing ready parameter makes the whole creation fail, unlike a missing sweet spot below,
    // which is skipped.
    if (Param* ready = GroupParam(m_device, OUT_TYPE, OUT_GROUP, m_base + P_READY))
        ok = m_ready->Create(ready, w / 2 + 77, 88, SKIN_LARGE, this) && ok;
    else
        ok = false;
    Font* label = ThemeFont(UiTheme::FONT_BOLD_11);
    ok = m_labels[0].CreateLabel(w / 2 + 45, 175, "Press Ready when a Speaker", label, COLOR_TEXT, this) && ok;
    ok = m_labels[1].CreateLabel(w / 2 + 45, 190, "Set has been calibrated", label, COLOR_TEXT, this) && ok;
    // The sweet spots' marks, only from the second table version on.
    if (m_device && m_device->GetParamValue(SYSTEM_TYPE, SYSTEM_GROUP, P_TABLE_VERSION) > 1) {
        ok = m_labels[2].CreateLabel(w / 2 + 45, 250, "Press when a sweet spot", label, COLOR_TEXT, this) && ok;
        ok = m_labels[3].CreateLabel(w / 2 + 45, 265, "has been calibrated", label, COLOR_TEXT, this) && ok;
        for (int32_t k = 0; k < 4; ++k) {
            // The ids run in steps of five per spot with the set as offset: spot index 2 of set
            // index 1 is P_SPOT_READY + 11.
            Param* spot = GroupParam(m_device, OUT_TYPE, OUT_GROUP, P_SPOT_READY + 5 * k + m_set);
            if (!spot)
                continue;
            auto button = std::make_unique<ParamButton>();
            ok = button->Create(spot, w / 2 + 14 + 52 * k, h - 60, SKIN_SMALL, this) && ok;
            char second[8];
            std::snprintf(second, sizeof second, " %i", static_cast<int>(k + 1));
            button->SetTexts("Spot", second, nullptr);
            m_spots[static_cast<size_t>(k)] = std::move(button);
        }
    }
    // The owner is set before binding. Notify compares incoming parameter notices with these
    // links, so a parameter must be bound here to refresh the page.
    m_formatLink.SetOwner(this);
    m_formatLink.Bind(GroupParam(m_device, OUT_TYPE, OUT_GROUP, m_base + P_FORMAT));
    for (int32_t i = 0; i < 4; ++i) {
        m_nameLinks[static_cast<size_t>(i)].SetOwner(this);
        // A name takes four consecutive parameters: set index 2 uses P_SET_NAME + 8 to + 11. The
        // keypad branch of Notify writes the same range.
        m_nameLinks[static_cast<size_t>(i)].Bind(GroupParam(m_device, SYSTEM_TYPE, SYSTEM_GROUP, P_SET_NAME + 4 * m_set + i));
    }
    if (!ok)
        SysLog::Write("ERROR: SpeakerSetPage::SetupPage::ConfigPage::CreatePage(): set %d not made whole",
                      static_cast<int>(m_set + 1));
    return ok;
}

StaticBall& SpeakerSetPage::SetupPage::ConfigPage::HeaderPart(int n)
{
    StaticBall* const parts[] = {&m_headerBox, &m_headerEnd, &m_rightOpen, &m_rightBox, &m_rightClose};
    // An index outside 0 to 4 gives the nearest end of the list instead of reading past it.
    return *parts[static_cast<size_t>(std::clamp(n, 0, 4))];
}

int32_t SpeakerSetPage::SetupPage::ConfigPage::FormatValue()
{
    return m_device ? m_device->GetParamValue(OUT_TYPE, OUT_GROUP, m_base + P_FORMAT) : 0;
}

void SpeakerSetPage::SetupPage::ConfigPage::SelectFormatRow(int32_t format)
{
    // Row 0 stands for FIRST_OFFERED, so rows and formats differ by that offset; Assign and Notify
    // add it back.
    if (m_list)
        m_list->SetSelection(format - FIRST_OFFERED);
}

void SpeakerSetPage::SetupPage::ConfigPage::RebuildList()
{
    auto* kestrel = dynamic_cast<KestrelBall*>(m_device);
    // A device that is not a KestrelBall, or none at all, counts as normal rate.
    const bool high = kestrel && kestrel->IsHighRate();
    // The list is kept between shows and made anew only when the rate has changed, since the rate
    // decides which formats are on offer.
    if (!m_list || high != m_listHighRate) {
        m_listHighRate = high;
        m_list.reset();
        m_list = std::make_unique<ListBox>();
        const int32_t pw = m_listPanel.Width(), ph = m_listPanel.Height();
        // Cuts off the partial row at the bottom. For a panel 200 high, 195 % 28 is 27, so bottom
        // is 173 and the 168 passed on is exactly six rows.
        const int32_t bottom = ph - ((ph - 5) % CONFIG_ROW_HEIGHT);
        m_list->CreateMember(1, 5, 5, pw - 5, bottom - 5, &m_listPanel);
        m_list->m_rowHeight = CONFIG_ROW_HEIGHT;
        m_list->m_selColor = GREEN;
        for (int32_t f = FIRST_OFFERED; f <= LastOffered(m_set, high); ++f)
            m_list->Add(SpeakerConfigName(f));
        // The old note goes in any case, so none is left over when the rate returns to normal.
        m_note.reset();
        if (const Note note = NoteOf(m_set, high); note.text[0]) {
            m_note = std::make_unique<StaticBall>();
            m_note->CreateLabel(note.x, note.y, note.text, ThemeFont(UiTheme::FONT_BUTTON), COLOR_FACE_TEXT,
                                &m_listPanel);
        }
    }
    // Runs on each show, even with a reused list, and so replaces a row that was picked but never
    // assigned by the device's format.
    SelectFormatRow(FormatValue());
    m_selected.SetText(m_list->GetItemText(m_list->m_selected).c_str(), true);
}

void SpeakerSetPage::SetupPage::ConfigPage::UpdateTexts()
{
    m_current.SetText(SpeakerConfigName(FormatValue()), true);
    // The name shown is the text of value m_set of an input parameter, not the four name
    // parameters this page writes. If the group or parameter is missing, the field keeps its text.
    ParamGroupBase* in = m_device ? m_device->GetParamGroup(IN_TYPE, IN_GROUP) : nullptr;
    Param* name = in ? in->GetParam(P_SET_NAME_TEXT) : nullptr;
    if (name)
        m_name.SetText(in->GetValueText(m_device, name, m_set).c_str());
}

void SpeakerSetPage::SetupPage::ConfigPage::Assign(bool reset)
{
    m_dialog.Detach();
    if (m_device && m_list) {
        // The format is written before the reset request, so the reset comes when the new format
        // has already been sent. Convert writes the format alone.
        m_device->ChangeParamValue(OUT_TYPE, OUT_GROUP, m_base + P_FORMAT, FIRST_OFFERED + m_list->m_selected);
        if (reset)
            m_device->ChangeParamValue(OUT_TYPE, OUT_GROUP, m_base + P_FORMAT_RESET, 1);
    }
    // Starts the fade that Tick carries on; the start time must come from the same clock that Tick
    // reads.
    m_fading = true;
    m_fadeStart = TickClock::NowMs();
}

bool SpeakerSetPage::SetupPage::ConfigPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // No return here: the base class gets the activation too, as it does every notice that no
    // branch below consumes.
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0) {
        RebuildList();
        UpdateTexts();
    } else if (code == NOTIFY_ACTIVATED && sender) {
        switch (sender->GetId()) {
        case ID_ASSIGN:
            if (sender != &m_assign)
                break;
            m_dialog.Printf("%s", "Assign Speaker Set\n\n\"Default\" resets all speaker settings to\n"
                                  "default including calibration and EQ.\n\"Convert\" preserves settings where\n"
                                  "possible.");
            m_dialog.SetButton(0, ID_DEFAULT, "Default", COLOR_FACE);
            m_dialog.SetButton(1, ID_CONVERT, "Convert", COLOR_FACE);
            m_dialog.SetButton(2, ID_CANCEL, "Cancel", COLOR_FACE);
            // The dialog's buttons report back to this page under the ids set above, and the cases
            // below answer them. Nothing is written until then.
            m_dialog.Show(this, false, 0, 0);
            return true;
        case ID_DEFAULT:
        case ID_CONVERT:
            Assign(sender->GetId() == ID_DEFAULT);
            return true;
        case ID_CANCEL:
            m_dialog.Detach();
            return true;
        case ID_NAME: {
            if (sender != &m_name)
                break;
            UiBall* root = this;
            // Climbs to the topmost ball, because the keypad is opened with that ball's height and
            // not this page's.
            while (root->GetParent())
                root = root->GetParent();
            m_name.SetLabel("Speaker Set Name");
            m_name.SetMaxLength(NAME_LENGTH);
            m_name.OpenQwerty(0, root->Height(), -1, 350);
            m_name.SetKeypadOwner(this);
            // Marks the keypad as opened by this page, so the closing branch ignores a close
            // notice when it has none open.
            m_keypadOpen = true;
            return true;
        }
        default:
            break;
        }
    } else if (code == NOTIFY_KEYPAD_CLOSED && m_keypadOpen) {
        m_keypadOpen = false;
        // An argument of 0 leaves the device's name untouched, though the notice is still
        // consumed.
        if (argument != 0 && m_device) {
            // Cut to the length the device gets, and set back into the field so that both hold the
            // same text.
            std::string text = m_name.Text().substr(0, NAME_LENGTH);
            m_device->SetParamString(SYSTEM_TYPE, SYSTEM_GROUP, P_SET_NAME + 4 * m_set, P_SET_NAME + 4 * m_set + 3,
                                     text.c_str());
            m_name.SetText(text.c_str());
        }
        return true;
    } else if (code == NOTIFY_SELECTION_CHANGED && m_list && sender == m_list.get()) {
        // A preview only: m_current goes on showing the device's format until an assignment comes
        // back as a parameter notice.
        m_selected.SetText(SpeakerConfigName(FIRST_OFFERED + m_list->m_selected), true);
    } else if (code == NOTIFY_PARAM_CHANGED && m_list) {
        // Parameter notices for other parameters are passed on without touching the page.
        bool own = IsParamNotice(code, argument, m_formatLink);
        for (const ParamLink& link : m_nameLinks)
            own = own || IsParamNotice(code, argument, link);
        if (own) {
            const int32_t format = FormatValue();
            // A name change also comes through here, so it too sets the selected row back to the
            // device's format.
            SelectFormatRow(format);
            UpdateTexts();
            m_selected.SetText(SpeakerConfigName(format), true);
        }
    }
    return FlipPageBall::Notify(code, sender, argument);
}

bool SpeakerSetPage::SetupPage::ConfigPage::Tick(uint32_t count, uint32_t now)
{
    bool changed = FlipPageBall::Tick(count, now);
    // While the keypad is open the field is not ticked from here. The call stands left of "||", so
    // it runs even if something has already changed.
    if (m_name.IsKeypadClosed())
        changed = m_name.Tick(count, now) || changed;
    if (m_fading) {
        const uint32_t elapsed = TickClock::NowMs() - m_fadeStart;
        // 200 ms give an opacity of 100. The limit of 256 keeps the value in range after a long
        // gap between ticks.
        int32_t opacity = static_cast<int32_t>(std::min<uint32_t>(elapsed / FADE_MS_PER_STEP, 256));
        // 256 is reached at 512 ms and ends the fade; 255, from 510 ms on, still counts as fading.
        if (opacity > 255) {
            opacity = 255;
            m_fading = false;
        }
        m_headerOpacity = opacity;
        // Only the left header fades; the right one with the set's name keeps its opacity.
        m_headerBox.SetOpacity(opacity);
        m_headerEnd.SetOpacity(opacity);
        changed = true;
    }
    return changed;
}

/*
 * Lays out the tabs of a system page, most of them from constexpr tables, and adds code for the
 * MIDI dumps and the program map. The frame is created first, then the six sub pages inside it,
 * then the level meters. In the map, the list, slider and buttons share m_row and m_value: a
 * notification moves the row, Refresh reads its value from the device, and Command works out a new
 * one that SetValue writes. The page keeps no copy of the whole map, only the selected row's
 * value.
 */
#include "units/wren_finch/FinchSystemPage.h"

#include "comm/sync/SyncBaseTask.h"
#include "device/pages/PageBuilder.h"
#include "platform/posix/SysLog.h"
#include "ui/ImageView.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "units/sysex_common/SysExUnitBall.h"
#include "units/sysex_common/SysExUnitTask.h"
#include "units/wren_finch/FinchFamily.h"
#include "units/wren_finch/FinchSyncTask.h"

#include <algorithm>
#include <cstdio>

namespace {

using F = FinchFamily;
using MapPage = FinchSystemPage::MapPage;
using CardPage = FinchSystemPage::CardPage;

constexpr int32_t LINE_WIDTH = 400, LINE_HEIGHT = 15;
constexpr UiTheme::FontId SMALL_FONT = UiTheme::FONT_PLAIN_11;

constexpr PagePlace Line(int32_t x, int32_t y, const char* text)
{
    return Text({x, y, LINE_WIDTH, LINE_HEIGHT}, text).Font(SMALL_FONT);
}

// For a parameter in the global group on a page whose Look names the I/O group.
constexpr PagePlace Global(PagePlace place)
{
    return place.Group(F::SYSTEM, F::GLOBAL_GROUP);
}

// ---- I/O and Levels ---------------------------------------------------------------------------

constexpr PagePlace kInputSelect[] = {
    Field({20, 35, 100}, 0),
    Field({130, 35, 100}, 1),
    Field({-120, 35, 100}, 2),
};
constexpr PagePlace kClockSelect[] = {
    Field({20, 35, 100}, 4),
    Toggle({145, 35}, 3).Skin(SKIN_TAB).Caption("Double\nRate"),
    Global(Lamp({-120, 35, 100}, F::GLOBAL_CLOCK_STATUS)).Id(SysExPanelPage::ID_LOCK_LAMP),
};
constexpr PagePlace kDigitalOutput[] = {
    Field({20, 35, 85}, 5),
    Field({115, 35, 85}, 6),
};
constexpr PagePlace kOpticalSelect[] = {
    Field({20, 35, 85}, 7),
    Field({115, 35, 85}, 8),
};
constexpr PagePanel kIoPanels[] = {
    {{10, 10, 0, 120}, "Input Select", kInputSelect},
    {{10, 130, 0, 120}, "Clock Select", kClockSelect},
    {{10, 250, 220, 0}, "Digital Output", kDigitalOutput},
    {{235, 250, 0, 0}, "Optical Select", kOpticalSelect},
};
constexpr PagePlace kBypass[] = {
    Field({20, 35, 100}, 9),
    Global(Toggle({150, 35}, 32)).Skin(SKIN_TAB),
    Toggle({250, 35}, 10).Skin(SKIN_TAB),
};
constexpr PagePlace kDigitalLevel[] = {
    Field({20, 35, 100}, 16),
};
constexpr PagePlace kAnalogLevels[] = {
    Field({20, 35, 100}, 13),
    Field({130, 35, 100}, 14),
    Field({240, 35, 100}, 15),
};
constexpr PagePanel kLevelsPanels[] = {
    {{10, 10, 0, 120}, "Bypass", kBypass},
    {{10, 130, 0, 120}, "Digital Level", kDigitalLevel},
    {{10, 250, 0, 0}, "Analog Levels", kAnalogLevels},
};
constexpr SysExPanelPage::Look kIoLook = {"I/O", F::SYSTEM, F::IO_GROUP, kIoPanels};
constexpr SysExPanelPage::Look kLevelsLook = {"Levels", F::SYSTEM, F::IO_GROUP, kLevelsPanels};

// ---- MIDI ---------------------------------------------------------------------------------------

constexpr PagePlace kMidiSetup[] = {
    Field({20, 35, 120}, 0),
    Field({150, 35, 120}, 1),
    Field({-140, 35, 120}, 9),
};
constexpr PagePlace kMidiControl[] = {
    Field({20, 35, 120}, 2),  Field({150, 35, 120}, 5),  Field({20, 95, 120}, 3),
    Field({150, 95, 120}, 6), Field({20, 155, 120}, 4), Field({150, 155, 120}, 7),
};
// Centred in the panel: its width (the sub page's 452 less 320) / 2 - 35.
constexpr int32_t DUMP_X = (SysExSystemFrame::SUB_PAGE_RIGHT - SysExSystemFrame::SUB_PAGE_LEFT - 320) / 2 - 35;
// With a sub page 452 wide, DUMP_X is 132 / 2 - 35 = 31.
constexpr PagePlace kPresetDump[] = {
    Button({DUMP_X, 35}, FinchSystemPage::MIDIPage::ID_DUMP_SYSTEM, "Dump\nSystem", SKIN_LARGE),
    Button({DUMP_X, 115}, FinchSystemPage::MIDIPage::ID_DUMP_ENGINE, "Dump\nEngine", SKIN_LARGE),
};
constexpr PagePanel kMidiPanels[] = {
    {{10, 10, 0, 130}, "Setup", kMidiSetup},
    {{10, 140, 305, 0}, "Control", kMidiControl},
    {{320, 140, 0, 0}, "Preset Dump", kPresetDump},
};
constexpr SysExPanelPage::Look kMidiLook = {"MIDI", F::SYSTEM, F::UTIL_GROUP, kMidiPanels};

// ---- Net ----------------------------------------------------------------------------------------

constexpr PagePlace kVersions[] = {
    Line(20, 10, "Hv Helm SW version:"),
    Line(20, 30, "Finch SW version:"),
    Line(20, 50, "Finch serial number:"),
};
constexpr PagePlace kIdentification[] = {
    Line(20, 120, "It can be changed to make it easier to identify the device"),
    Line(20, 135, "when connected in a network of Halvern devices."),
};
constexpr SysExNetPage::Look kNetLook = {kVersions, kIdentification, 180, 20, SMALL_FONT};

// ---- Card ---------------------------------------------------------------------------------------

constexpr PagePlace kCardFormat[] = {
    Button({20, 35}, CardPage::ID_FORMAT, "Format Card\nWith Empty\nPreset Bank", SKIN_HUGE),
};
constexpr PagePlace kCardFiles[] = {
    Button({20, 150}, CardPage::ID_DUMP, "Dump\nBinary File\nTo Card", SKIN_HUGE),
    Button({20, 250}, CardPage::ID_GRAB, "Grab\nBinary File\nFrom Card", SKIN_HUGE),
    Line(130, 172, "To dump to card, Hv Helm will look for a file called"),
    Line(130, 187, "'DumpFile.bin' in your 'My Documents' folder."),
    Line(130, 272, "Hv Helm will place the grabbed data in a file called"),
    Line(130, 287, "'DumpFile.bin' in your 'My Documents' folder."),
    Line(130, 302, "The size of the grabbed data will be 1 MB."),
};

// The card page's Look takes a plain function on the common task type, so the Finch's own method
// is reached by a cast; for another task type the cast gives null and nothing starts.
void DumpToCard(SysExUnitTask& task, const char* path)
{
    if (auto* finch = dynamic_cast<FinchSyncTask*>(&task))
        finch->StartCardDump(path);
}

void GrabFromCard(SysExUnitTask& task, const char* path)
{
    if (auto* finch = dynamic_cast<FinchSyncTask*>(&task))
        finch->StartCardGrab(path);
}

constexpr CardPage::Look kCardLook = {
    .places = kCardFormat,
    .desktopPlaces = kCardFiles,
    .formatWait = "Format card with empty preset banks",
    .fileName = "DumpFile.bin",
    .dumpQuestion = "Insert a memory card in the device.\nDump to card will overwrite any\nexisting data on the card.\n"
                    "During the dump the user interface\nwill be slow/disabled.\nThe transfer takes apr. 6 minutes.\n\n"
                    "Continue with dump?",
    .dumpAction = CardPage::ACTION_DUMP,
    .dumpWait = "Dumping binary file to card",
    .dump = &DumpToCard,
    .grabQuestion = "Insert a memory card in the device.\nDuring the dump the user interface\nwill be slow/disabled.\n"
                    "The transfer takes apr. 6 minutes.\n\nContinue with grab?",
    .grabWait = "Grabbing binary file from card",
    .grab = &GrabFromCard,
};

// A place table that fails its check stops the build. The tables are listed by hand, so a new one
// is covered only once it is added here.
static_assert(CheckPagePlaces(kInputSelect) && CheckPagePlaces(kClockSelect) && CheckPagePlaces(kDigitalOutput)
              && CheckPagePlaces(kOpticalSelect) && CheckPagePlaces(kBypass) && CheckPagePlaces(kDigitalLevel)
              && CheckPagePlaces(kAnalogLevels) && CheckPagePlaces(kMidiSetup) && CheckPagePlaces(kMidiControl)
              && CheckPagePlaces(kPresetDump) && CheckPagePlaces(kVersions) && CheckPagePlaces(kIdentification)
              && CheckPagePlaces(kCardFormat) && CheckPagePlaces(kCardFiles));

// ---- Map ----------------------------------------------------------------------------------------

constexpr int32_t MAP_ROW_HEIGHT = 20;
constexpr int32_t LIST_LEFT = 70, LIST_RIGHT = 180, LIST_TOP = 35;
constexpr int32_t SEPARATOR_X = 190;
constexpr int32_t NUMBER_X = 10, VALUE_X = 50;
constexpr uint8_t ENGINE_KIND = 1;

// Position inside a bank of 128, counted from 0: 1 gives 0, 128 gives 127 and 129 gives 0 again.
// The value 0, "None", gives -1, which is no position at all.
int32_t IndexOf(int32_t value)
{
    return value > 0 ? (value - 1) % 128 : -1;
}

}  // namespace

// ---- FinchSystemPage ----------------------------------------------------------------------------

FinchSystemPage::FinchSystemPage() : m_io(kIoLook), m_levels(kLevelsLook), m_net(kNetLook), m_card(kCardLook) {}

FinchSystemPage::~FinchSystemPage() = default;

bool FinchSystemPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                                 SysExUnitBall* device)
{
    if (!device)
        return false;
    bool ok = CreateFrame(id, tabX, tabY, tabStyle, rect, device);
    const UiRect sub = SubPageRect();
    // &= does not short-circuit, so the later sub pages are created even after one has failed, and
    // the result still tells of the failure.
    ok &= m_io.CreatePage(ID_IO, SUB_TAB_X, SubTabY(0), SKIN_NORMAL, sub, this, device);
    ok &= m_levels.CreatePage(ID_LEVELS, SUB_TAB_X, SubTabY(1), SKIN_NORMAL, sub, this, device);
    ok &= m_midi.CreatePage(ID_MIDI, SUB_TAB_X, SubTabY(2), SKIN_NORMAL, sub, this, device);
    ok &= m_map.CreatePage(ID_MAP, SUB_TAB_X, SubTabY(3), SKIN_NORMAL, sub, this, device);
    ok &= m_net.CreatePage(ID_NET, SUB_TAB_X, SubTabY(4), SKIN_NORMAL, sub, this, device);
    ok &= m_card.CreatePage(ID_CARD, SUB_TAB_X, SubTabY(5), SKIN_NORMAL, sub, this, device);
    AddSubPage(m_io, true);
    AddSubPage(m_levels, true);
    AddSubPage(m_midi, false);
    AddSubPage(m_map, false);
    AddSubPage(m_net, false);
    AddSubPage(m_card, false);
    ok &= CreateLevelMeters(device);
    return FinishFrame(ok, "FinchSystemPage");
}

// ---- MIDI ---------------------------------------------------------------------------------------

FinchSystemPage::MIDIPage::MIDIPage() : SysExPanelPage(kMidiLook) {}

void FinchSystemPage::MIDIPage::OnCommand(int32_t id)
{
    if (id != ID_DUMP_SYSTEM && id != ID_DUMP_ENGINE)
        return;
    SysExUnitBall* device = Device();
    SyncBaseTask* task = device ? device->GetSyncTask() : nullptr;
    if (!task)
        return;
    task->PresetCommand(id == ID_DUMP_SYSTEM ? 0 : 1, 0, 3, 1);
    // The notice is given a fixed time; nothing here waits for the dump to end.
    device->ShowTimedWait("Dumping to MIDI output", DUMP_WAIT_MS);
}

// ---- Map ----------------------------------------------------------------------------------------

std::string MapPage::RowText(int32_t row)
{
    char text[16];
    // Programs count from 1, so row 0 reads "001:".
    std::snprintf(text, sizeof text, "%03d:", row + 1);
    return text;
}

std::string MapPage::ValueText(int32_t value)
{
    if (!IsValid(value))
        return "None";
    // Value 131 is bank 1, index 2, and reads "103"; 4097 is bank 32 and reads "U01"; 8193 is bank
    // 64 and reads "C01". IsValid has limited the preset to 1 to 99, so two digits hold it.
    const int32_t bank = (value - 1) / 128;
    const int32_t preset = IndexOf(value) + 1;
    char text[16];
    if (bank >= 64)
        std::snprintf(text, sizeof text, "C%02d", preset);
    else if (bank >= 32)
        std::snprintf(text, sizeof text, "U%02d", preset);
    else
        std::snprintf(text, sizeof text, "%c%02d", static_cast<char>('0' + bank), preset);
    return text;
}

std::string MapPage::ListBox::GetItemText(int32_t row)
{
    return RowText(row) + " " + ValueText(m_page.RowValue(row));
}

void MapPage::ListBox::DrawItem(int32_t row, const UiRect& rowRect, const UiRect&, int32_t x, int32_t y,
                                ImageView& canvas)
{
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return;
    DrawSelection(row, rowRect, x, y, canvas);
    Font* font = RowFont(*theme);
    const UiColor color = theme->Color(COLOR_TEXT);
    const int32_t numberLeft = rowRect.left + NUMBER_X;
    // VALUE_X counts from the number column, not from the row: with the row at 0, the number fills
    // 10 to 60 and the value starts at 60.
    UiDrawText(x, y, canvas, RowText(row).c_str(), UiRect(numberLeft, rowRect.top, numberLeft + VALUE_X, rowRect.bottom),
               TEXT_LEFT_LINE, color, font, 255);
    // Read from the device at each drawing, so a changed map shows once the list is redrawn.
    UiDrawText(x, y, canvas, ValueText(m_page.RowValue(row)).c_str(),
               UiRect(numberLeft + VALUE_X, rowRect.top, rowRect.right, rowRect.bottom), TEXT_LEFT_LINE, color, font,
               255);
}

// The list only stores the reference here, which matters because the page's later members are not
// built yet.
MapPage::MapPage() : m_list(*this)
{
    m_event.m_kind = ENGINE_KIND;
}

bool MapPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect, UiBall* parent,
                         SysExUnitBall* device)
{
    m_device = device;
    if (device)
        m_event.m_slot = static_cast<uint8_t>(device->GetSlotIndex());
    bool ok = AddPage(id, "Map", tabX, tabY, tabStyle, COLOR_FACE, rect, parent);
    PanelBall* panel = nullptr;
    ok &= BuildPanel(this, nullptr, PagePanel{{10, 10, 0, 0}, "MIDI Custom Program Mapping", {}}, &panel);
    // Every control below is a child of the panel, so without it there is nothing to build on.
    if (!panel)
        return false;
    const int32_t pw = panel->Width();
    const int32_t ph = panel->Height();
    ok &= m_separator.Create(SEPARATOR_X, LIST_TOP, 2, ph - LIST_TOP, COLOR_FACE, 0, panel);
    // The list is cut to whole rows of 20 pixels.
    const int32_t bottom = ph - ((ph - 60) % MAP_ROW_HEIGHT) - 25;
    // In a panel 415 high, 355 % 20 = 15 is cut off: the bottom is 415 - 15 - 25 = 375, and from
    // 35 the height is 340, exactly 17 rows.
    ok &= m_slider.Create(ID_SLIDER, 10, LIST_TOP, 50, bottom - LIST_TOP, COLOR_FACE, panel);
    m_slider.SetRange(0, ROWS - 1, 0, true);
    ok &= m_list.Create(ID_LIST, LIST_LEFT, LIST_TOP, LIST_RIGHT - LIST_LEFT, bottom - LIST_TOP, 0, true, panel);
    m_list.m_rowHeight = MAP_ROW_HEIGHT;
    m_list.SetCount(ROWS);
    m_list.SetSelection(0);
    const int32_t x = LIST_RIGHT + 20;
    UiTheme* theme = UiTheme::Current();
    ImageBuffer* arrows = theme ? &theme->GetImage(UiTheme::IMAGE_CURSOR_KEYS) : nullptr;
    ok &= m_bankStep.Create(ID_BANK_DOWN, ID_BANK_UP, nullptr, x, 35, SKIN_WIDE, COLOR_FACE, panel);
    m_bankStep.SetImage(arrows);
    ok &= m_bank.Create(2, "Bank", 100, x, 85, pw - x, COLOR_BACKGROUND, panel);
    ok &= m_presetStep.Create(ID_PRESET_DOWN, ID_PRESET_UP, nullptr, x, 145, SKIN_WIDE, COLOR_FACE, panel);
    m_presetStep.SetImage(arrows);
    ok &= m_preset.Create(3, "Preset", 100, x, 195, pw - x, COLOR_NONE, panel);
    ok &= m_fill.Create(ID_FILL, nullptr, x + 20, ph - 100, SKIN_LARGE, COLOR_FACE, panel);
    m_fill.SetTexts("Fill", "From", "Current");
    ok &= m_reset.Create(ID_RESET, nullptr, pw - 110, ph - 100, SKIN_LARGE, COLOR_FACE, panel);
    m_reset.SetTexts("Reset", "All", nullptr);
    if (!ok)
        SysLog::Write("ERROR: FinchSystemPage::MapPage::CreatePage(): the page could not be made");
    return ok;
}

// A missing device or a row outside the map reads as 0, the same as "None", so callers need no
// check of their own.
int32_t MapPage::RowValue(int32_t row) const
{
    return m_device && row >= 0 && row < ROWS ? m_device->GetParamValue(F::SYSTEM, MAP_GROUP, row) : 0;
}

// Moves list and slider together, then reads the new row. A row out of range is clamped: 200
// selects 127.
void MapPage::Select(int32_t row)
{
    m_row = std::clamp(row, 0, ROWS - 1);
    m_list.SetSelection(m_row);
    m_slider.SetValue(m_row);
    Refresh();
}

void MapPage::Refresh()
{
    m_value = RowValue(m_row);
    // m_value keeps the raw number even when it shows as "None". Value 100 has index 99, past
    // LAST_INDEX, so both fields read "None", yet a step still starts from 100.
    if (IsValid(m_value) && m_device) {
        m_event.m_number = static_cast<uint16_t>(m_value);
        m_bank.SetText(m_device->GetEventFieldText(m_event, 2).c_str());
        m_preset.SetText(m_device->GetEventFieldText(m_event, 3).c_str());
    } else {
        m_bank.SetText("None");
        m_preset.SetText("None");
    }
}

void MapPage::SetValue(int32_t value)
{
    if (m_device)
        m_device->ChangeParamValue(F::SYSTEM, MAP_GROUP, m_row, value);
    m_value = value;
    // Refresh updates the two text fields but not the list, so the rows are redrawn separately.
    m_list.Invalidate();
    Refresh();
}

// Each step works out a candidate in c from the current value, and only a real change is written.
// Fill and reset return early, as they do not end in one new value for the selected row.
void MapPage::Command(int32_t id)
{
    const int32_t value = m_value;
    int32_t c = value;
    switch (id) {
    case ID_BANK_DOWN:
        // "None" has no bank to step down from. The floor of 1 keeps a bank step from turning a
        // preset into "None".
        if (value == 0 || !m_device)
            return;
        c = std::max(1, m_device->StepEventBank(ENGINE_KIND, value, -1));
        break;
    case ID_BANK_UP:
        if (!m_device)
            return;
        // From "None" the first step up lands on preset 1 of bank 0.
        c = value == 0 ? 1 : std::min(HIGHEST_VALUE, m_device->StepEventBank(ENGINE_KIND, value, +1));
        break;
    case ID_PRESET_DOWN:
        if (value <= 1 || !m_device) {
            c = 0;
            break;
        }
        // A step from 129 to 128 lands on index 127; the correction below then takes off 29, and
        // 99 is preset 99 of bank 0.
        c = std::max(0, m_device->StepEventNumber(ENGINE_KIND, value, -1));
        // Crossed into the bank below: its last mapped preset is 99, not 128.
        if (IndexOf(c) == 127)
            c -= 127 - LAST_INDEX;
        break;
    case ID_PRESET_UP: {
        if (!m_device)
            return;
        // From preset 99 the next step leaves the bank.
        const int32_t from = IndexOf(value) == LAST_INDEX ? value + (127 - LAST_INDEX) : value;
        // From 99 the step starts at 99 + 29 = 128 and so reaches 129, preset 1 of bank 1. "None"
        // has index -1 and steps from 0 as it is.
        c = std::min(HIGHEST_VALUE, m_device->StepEventNumber(ENGINE_KIND, from, +1));
        break;
    }
    case ID_FILL:
        Fill();
        return;
    case ID_RESET:
        // This only asks the question; the map is reset in Notify when the Yes button reports
        // back.
        m_dialog.Printf("Reset entire map with default values?");
        m_dialog.ShowPlain(this, DialogBall::ID_YES, DialogBall::ID_NO);
        return;
    default:
        return;
    }
    if (c != value)
        SetValue(c);
}

// Numbers the rows below the selected one upwards from its value, which itself stays. With 97 in
// row 10, rows 11 and 12 get 98 and 99, and row 13 and all after it get 0. If the selected row is
// "None", all rows below become "None".
void MapPage::Fill()
{
    const int32_t v = m_value;
    // Stays true once set. Without that, a later number such as 129 would have index 0 again, and
    // the filling would resume in the next bank.
    bool ended = v == 0;
    for (int32_t row = m_row + 1; row < ROWS; ++row) {
        const int32_t next = v + (row - m_row);
        // From the first row that would pass preset 99 of the bank, the rows are emptied.
        if (!ended && IndexOf(next) > LAST_INDEX)
            ended = true;
        if (m_device)
            m_device->ChangeParamValue(F::SYSTEM, MAP_GROUP, row, ended ? 0 : next);
    }
    m_list.Invalidate();
    Refresh();
}

// Row 0 gets 1 and row 98 gets 99, the last preset of bank 0; the rows after that hold numbers
// that show as "None".
void MapPage::ResetAll()
{
    for (int32_t row = 0; row < ROWS; ++row)
        if (m_device)
            m_device->ChangeParamValue(F::SYSTEM, MAP_GROUP, row, row + 1);
    m_list.Invalidate();
    Refresh();
}

bool MapPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    switch (code) {
    case NOTIFY_PAGE_ACTIVE:
        // On activation the row is read again, as the device's map may have changed while the page
        // was hidden.
        if (argument != 0)
            Refresh();
        break;
    case NOTIFY_SELECTION_CHANGED:
        if (sender == &m_list) {
            // Clamping turns a selection outside the map, such as -1, into a usable row, which
            // m_row must be when Fill counts from it.
            m_row = std::clamp(m_list.m_selected, 0, ROWS - 1);
            m_slider.SetValue(m_row);
            Refresh();
            return true;
        }
        break;
    case NOTIFY_ACTIVATED:
        if (!sender)
            return true;
        // The dialog's buttons are told by their parent and must be caught before the test of IDs,
        // which would otherwise pass them on to Command.
        if (sender->GetParent() == &m_dialog) {
            m_dialog.Detach();
            if (sender->GetId() == DialogBall::ID_YES)
                ResetAll();
            return true;
        }
        if (sender->GetId() == ID_SLIDER) {
            m_row = std::clamp(m_slider.Slider().Value(), 0, ROWS - 1);
            m_list.SetSelection(m_row);
            Refresh();
            return true;
        }
        // Command ignores an ID it does not know, but the activation still counts as handled.
        Command(sender->GetId());
        return true;
    case NOTIFY_RELEASED:
        return true;
    default:
        break;
    }
    // Whatever was not returned above, including the page's own activation, still goes to the base
    // class.
    return FlipPageBall::Notify(code, sender, argument);
}

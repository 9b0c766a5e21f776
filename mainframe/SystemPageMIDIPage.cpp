/*
 * Builds the MIDI settings page from constant place tables and sends preset dumps on request.
 * MIDIPage owns three sub-pages, creates them with consecutive ids and, when a tab is activated,
 * switches off the other two pages before switching on the chosen one. The sub-pages pass their
 * tables to the page builder, cutting or swapping table entries by device type and engine count.
 * Only the dump page issues commands itself: a button id becomes a list of preset types, one
 * command goes to the frame task for each, and a timed wait is shown.
 */
#include "mainframe/SystemPageMIDIPage.h"

#include "device/DeviceType.h"
#include "device/pages/PageBuilder.h"
#include "mainframe/CondorBall.h"
#include "mainframe/SyncTask.h"
#include "platform/posix/SysLog.h"
#include "ui/UiNotify.h"

namespace {

using MIDIPage = SystemPage::MainPage::MIDIPage;
using MIDI3Page = MIDIPage::MIDI3Page;

constexpr uint8_t SYSTEM = 6;
constexpr uint8_t MIDI = 1;
constexpr int32_t HELP_WIDTH = 440, HELP_HEIGHT = 15;
constexpr int32_t SCENE_TYPE = 0, ROUTING_TYPE = 5;
constexpr int32_t ENGINES = 4;

// Gives a place the parameter group of this page, so the tables need to state only the number of
// the field within it.
constexpr PagePlace Midi(PagePlace place)
{
    return place.Group(SYSTEM, MIDI);
}

// One line of explanation in a box of fixed size. The text is broken by hand: lines of a paragraph
// lie 15 pixels apart, the height of a box, and a new paragraph starts 20 below the last line.
constexpr PagePlace Help(int32_t x, int32_t y, const char* text)
{
    return Text({x, y, HELP_WIDTH, HELP_HEIGHT}, text).Font(UiTheme::FONT_PLAIN_11);
}

// E3 and E4 last: a Merlin has neither, a second-generation Merlin no E4.
constexpr PagePlace kChannels[] = {
    Midi(Field({10, 35, 100}, 1)),    // scene
    Midi(Field({120, 35, 100}, 6)),   // routing
    Midi(Field({10, 95, 100}, 2)),
    Midi(Field({120, 95, 100}, 3)),
    Midi(Field({10, 155, 100}, 4)),
    Midi(Field({120, 155, 100}, 5)),
};
constexpr PagePlace kBankModes[] = {
    Midi(Field({10, 35, 120}, 7)),
    Midi(Field({10, 95, 120}, 9)),
    Midi(Field({10, 155, 120}, 8)),
};
constexpr PagePlace kDevice[] = {
    Midi(Field({10, 10, 120}, 0)),
    Midi(Field({270, 10, 120}, 16)),
};

constexpr PagePlace kControl[] = {
    Help(10, 35, "These settings determine to which extent the various MIDI messages"),
    Help(10, 50, "should be transmitted and/or received by the frame on its MIDI port."),
    Help(10, 70, "Enabling control changes allows the use of specific controllers"),
    Help(10, 85, "for the parameters assigned to the user group in each engine."),
    Midi(Field({10, 115, 140}, 10)),
    Midi(Field({160, 115, 140}, 12)),
    Midi(Field({10, 175, 140}, 11)),
    Midi(Field({160, 175, 140}, 13)),
    Midi(Field({10, 235, 140}, 14)),
    Midi(Field({160, 235, 140}, 15)),
};
constexpr PagePanel kControlPanel = {{0, 0, 0, 0}, "MIDI Control", kControl};

constexpr PagePlace kDump[] = {
    Help(10, 35, "Pressing these command buttons will dump the current settings"),
    Help(10, 50, "as SysEx messages to the MIDI output port on the Condor."),
    Help(10, 70, "If connected to a MIDI sequencing application, it will be possible"),
    Help(10, 85, "to store/recall current settings as part of your sequencer project."),
    Help(10, 195, "Dump individual components of the current scene:"),
    Button({10, 110}, MIDI3Page::ID_SCENE, "Dump\nScene", SKIN_LARGE),
    Button({10, 220}, MIDI3Page::ID_ROUTING, "Dump\nRouting", SKIN_LARGE),
};
// These three tables share one id and one position, so just one of them may be placed. The label
// has to agree with the preset types Dump() sends for ID_ENGINES on the same device type.
constexpr PagePlace kDumpFour[] = {Button({90, 220}, MIDI3Page::ID_ENGINES, "Dump\nE1-4", SKIN_LARGE)};
constexpr PagePlace kDumpThree[] = {Button({90, 220}, MIDI3Page::ID_ENGINES, "Dump\nE1-3", SKIN_LARGE)};
constexpr PagePlace kDumpTwo[] = {Button({90, 220}, MIDI3Page::ID_ENGINES, "Dump\nE1-E2", SKIN_LARGE)};
// Ids rise by one in engine order, for two reasons: CreatePage() keeps the first entries up to the
// engine count, and Dump() gets the engine number back by subtraction.
constexpr PagePlace kDumpEngines[ENGINES] = {
    Button({180, 230}, MIDI3Page::ID_ENGINE_1, "Dump\nE1"),
    Button({236, 230}, MIDI3Page::ID_ENGINE_1 + 1, "Dump\nE2"),
    Button({292, 230}, MIDI3Page::ID_ENGINE_1 + 2, "Dump\nE3"),
    Button({348, 230}, MIDI3Page::ID_ENGINE_1 + 3, "Dump\nE4"),
};
// Checks the tables while compiling, so a bad entry stops the build instead of surfacing when the
// page is opened.
static_assert(CheckPagePlaces(kChannels) && CheckPagePlaces(kBankModes) && CheckPagePlaces(kDevice)
              && CheckPagePlaces(kControl) && CheckPagePlaces(kDump) && CheckPagePlaces(kDumpFour)
              && CheckPagePlaces(kDumpThree) && CheckPagePlaces(kDumpTwo) && CheckPagePlaces(kDumpEngines));

// Without a device ball the result is DEVICE_UNKNOWN. The callers compare only with the two Merlin
// types, so an unknown device gets the full four-engine layout.
int32_t TypeOf(UiBall* ball)
{
    const DeviceBaseBall* device = FindDeviceBall(ball);
    return device ? device->GetDeviceType() : DEVICE_UNKNOWN;
}

}  // namespace

// ---- MIDIPage ------------------------------------------------------------------------------------

MIDIPage::MIDIPage()
    : m_setup(std::make_unique<MIDI1Page>()), m_control(std::make_unique<MIDI2Page>()),
      m_dump(std::make_unique<MIDI3Page>())
{
}

// Defaulted here because the class body only declares the three page classes, and unique_ptr needs
// the complete type to delete its page.
MIDIPage::~MIDIPage() = default;

// Index 0 and any index out of range give the setup page, so a caller that must tell them apart
// checks the range first, as Notify() does.
FlipPageBall& MIDIPage::Page(int32_t index)
{
    if (index == 1)
        return *m_control;
    if (index == 2)
        return *m_dump;
    return *m_setup;
}

// The sub-pages start at y = 70, below the row of tabs at y = 10. Each creation call stands before
// "&& ok", so it still runs after an earlier failure and the result covers all of them. The ids
// must stay consecutive from ID_SETUP, since Notify() computes the page index from them.
bool MIDIPage::Create(int32_t id, int32_t x, int32_t y, int32_t style, const UiRect& rect, UiBall* parent)
{
    bool ok = AddPage(id, "MIDI", x, y, style, COLOR_FACE, rect, parent);
    const UiRect sub(10, 70, Width(), Height());
    ok = m_setup->CreatePage(ID_SETUP, 20, 10, TAB_STYLE, sub, this) && ok;
    ok = m_control->CreatePage(ID_CONTROL, 76, 10, TAB_STYLE, sub, this) && ok;
    ok = m_dump->CreatePage(ID_DUMP, 132, 10, TAB_STYLE, sub, this) && ok;
    m_setup->SetActive(true);
    return ok;
}

bool MIDIPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender && sender->GetParent() == this) {
        // ID_CONTROL gives 1001 - 1000 = 1, the control page. The comparison with the page's real
        // tab then rejects another child that happens to carry an id in this range.
        const int32_t index = sender->GetId() - ID_SETUP;
        if (index >= 0 && index < 3 && sender == &Page(index).Tab()) {
            // The others go inactive first, so two sub-pages are not active together during the
            // change.
            for (int32_t i = 0; i < 3; ++i)
                if (i != index)
                    Page(i).SetActive(false);
            Page(index).SetActive(true);
            return true;
        }
    }
    return FlipPageBall::Notify(code, sender, argument);
}

// ---- MIDI1Page -----------------------------------------------------------------------------------

bool MIDIPage::MIDI1Page::CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                                     UiBall* parent)
{
    bool ok = AddPage(id, "Setup", tabX, tabY, tabStyle, COLOR_FACE, rect, parent);
    const int32_t type = TypeOf(parent);
    std::span<const PagePlace> channels = kChannels;
    // The cut relies on the order of kChannels: first(4) keeps fields 1, 6, 2 and 3, and first(5)
    // adds field 4. Inserting an entry anywhere but at the end changes what a Merlin shows.
    if (type == DEVICE_MERLIN)
        channels = channels.first(4);
    else if (type == DEVICE_MERLIN_GEN2)
        channels = channels.first(5);
    // Built at run time, unlike the other tables, because the span of channels depends on the
    // device type.
    const PagePanel panels[] = {
        {{0, 0, 255, 230}, "MIDI Channels", channels},
        {{260, 0, 0, 230}, "Bank Mode", kBankModes},
        {{0, 225, 0, 0}, nullptr, kDevice},
    };
    for (const PagePanel& panel : panels)
        ok = BuildPanel(this, nullptr, panel) && ok;
    if (!ok)
        SysLog::Write("ERROR: MIDI1Page::CreatePage(): the page could not be made");
    return ok;
}

// ---- MIDI2Page -----------------------------------------------------------------------------------

bool MIDIPage::MIDI2Page::CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                                     UiBall* parent)
{
    bool ok = AddPage(id, "Control", tabX, tabY, tabStyle, COLOR_FACE, rect, parent);
    // The same table serves each device type, so nothing is selected here.
    ok = BuildPanel(this, nullptr, kControlPanel) && ok;
    if (!ok)
        SysLog::Write("ERROR: MIDI2Page::CreatePage(): the page could not be made");
    return ok;
}

// ---- MIDI3Page -----------------------------------------------------------------------------------

CondorBall* MIDI3Page::Frame()
{
    // Null when there is no device ball or when it is not a CondorBall. Both callers check for
    // that.
    return dynamic_cast<CondorBall*>(FindDeviceBall(this));
}

bool MIDI3Page::CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                           UiBall* parent)
{
    bool ok = AddPage(id, "Dump", tabX, tabY, tabStyle, COLOR_FACE, rect, parent);
    // Receives the panel BuildPanel() makes, so that the engine buttons placed afterwards land on
    // the same panel as the scene and routing buttons.
    PanelBall* panel = nullptr;
    ok = BuildPanel(this, nullptr, {{0, 0, 0, 0}, "MIDI Preset Dump", kDump}, &panel) && ok;
    const int32_t type = TypeOf(parent);
    // The device type picks the label of the button for all engines, while the engine count below
    // decides how many single-engine buttons appear.
    std::span<const PagePlace> all = kDumpFour;
    if (type == DEVICE_MERLIN)
        all = kDumpTwo;
    else if (type == DEVICE_MERLIN_GEN2)
        all = kDumpThree;
    const CondorBall* frame = Frame();
    const int32_t engines = frame ? frame->GetEngineCount() : 0;
    // Clamped to 0..4 because first() must not be asked for more entries than the table has: -1
    // becomes 0 and 6 becomes 4. Without a CondorBall no single-engine button is placed.
    const size_t count = static_cast<size_t>(engines < 0 ? 0 : engines > ENGINES ? ENGINES : engines);
    ok = BuildPlaces(panel, nullptr, all) && ok;
    ok = BuildPlaces(panel, nullptr, std::span<const PagePlace>(kDumpEngines).first(count)) && ok;
    if (!ok)
        SysLog::Write("ERROR: MIDI3Page::CreatePage(): the page could not be made");
    return ok;
}

// Collects the preset types first and sends afterwards, so an unknown id returns before anything
// goes out. The result is also false when there is no frame or the frame has no task.
bool MIDI3Page::Dump(int32_t id)
{
    int32_t types[ENGINES] = {};
    size_t count = 0;
    uint32_t wait = SHORT_WAIT_MS;
    const int32_t type = TypeOf(this);
    if (id == ID_SCENE) {
        types[count++] = SCENE_TYPE;
        wait = LONG_WAIT_MS;
    } else if (id == ID_ROUTING) {
        types[count++] = ROUTING_TYPE;
    } else if (id == ID_ENGINES) {
        types[count++] = 1;
        types[count++] = 2;
        // A Merlin sends types 1 and 2, a second-generation Merlin 1 to 3, other devices 1 to 4.
        // That is the most the types array holds.
        if (type != DEVICE_MERLIN)
            types[count++] = 3;
        if (type != DEVICE_MERLIN && type != DEVICE_MERLIN_GEN2)
            types[count++] = 4;
        wait = LONG_WAIT_MS;
    } else if (id >= ID_ENGINE_1 && id < ID_ENGINE_1 + ENGINES) {
        // ID_ENGINE_1 is 1004, so the third engine's button, 1006, gives 1006 - 1004 + 1 = 3.
        types[count++] = id - ID_ENGINE_1 + 1;
    } else {
        return false;
    }
    CondorBall* frame = Frame();
    SyncTask* task = frame ? frame->GetFrameTask() : nullptr;
    if (!task)
        return false;
    // One command per type, in the order collected; the single wait after the loop stands for the
    // whole batch.
    for (size_t i = 0; i < count; ++i)
        task->PresetCommand(types[i], 0, DUMP_COMMAND, 1);
    frame->ShowTimedWait("Dumping to MIDI output", wait);
    return true;
}

bool MIDI3Page::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED) {
        // The tab has to be left out: MIDIPage creates this page with ID_DUMP, 1002, which equals
        // ID_ROUTING, so activating the tab would otherwise dump the routing.
        if (sender && sender != &Tab())
            Dump(sender->GetId());
        return true;
    }
    // Releases end here, like activations, and do not reach the base class.
    if (code == NOTIFY_RELEASED)
        return true;
    return FlipPageBall::Notify(code, sender, argument);
}

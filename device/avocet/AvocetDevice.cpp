/*
 * Carries what the unit families share: the status bar, the fader selector, engine selection,
 * preset recall and the mapping of preset types to buttons and engines. The shared rules read
 * counts and types from the families' virtual operations at each call and keep no copy.
 * CreateStatusBar also sets the edit area height, so it has to run before pages that size
 * themselves by it. Recalls are handed to the sync task under its mutex.
 */
#include "device/avocet/AvocetDevice.h"
#include "device/avocet/SnmpView_Avocet.h"

#include "comm/sync/FaderAssignment.h"
#include "device/AlgoBall.h"
#include "device/DeviceHost.h"
#include "device/avocet/AvocetRoutingPage.h"
#include "device/avocet/AvocetSyncTask.h"
#include "device/avocet/AvocetUnitEnginePage.h"
#include "device/events/RecallEvent.h"
#include "platform/posix/Mutex.h"
#include "ui/ThemeWords.h"
#include "ui/UiTheme.h"

#include <memory>
#include <cstdio>

AvocetDevice::AvocetDevice(int32_t deviceType, int32_t slotIndex, const char* slotName, SnmpViewMaker makeView)
    : DeviceBaseBall(deviceType, slotIndex, slotName)
{
    // The family's part of the object is not constructed yet, so a maker must not count on the
    // family's overrides or members when it gets this pointer.
    SetSnmpView(makeView ? makeView(this) : std::make_unique<SnmpView_Avocet>(this));
}

AvocetDevice::~AvocetDevice() = default;

bool AvocetDevice::CreateStatusBar(int32_t width, int32_t pageAreaHeight, int32_t titleWidth)
{
    // The side columns of the engine and library pages end 2 pixels above the fader-group selector,
    // whose bottom is the page area's: the page area's bottom edge in the ball less the margin.
    m_editAreaHeight = PAGE_TOP + pageAreaHeight - EDIT_AREA_MARGIN;
    // The header is a plain panel in the face colour, as the frames' and the other units' are.
    bool ok = m_statusBar.Create(0, 0, width, STATUS_BAR_HEIGHT, COLOR_FACE, 0, this);
    UiTheme* theme = UiTheme::Current();
    // Each creation stands left of "&& ok", so an earlier failure does not skip the later ones but
    // still makes the result false.
    ok = m_title.CreateText(TITLE_X, TITLE_Y, titleWidth, TITLE_HEIGHT, "",
                            theme ? theme->GetFont(UiTheme::FONT_BOLD_16) : nullptr, TEXT_CENTRED_LINE, COLOR_TEXT,
                            &m_statusBar) &&
         ok;
    ok = m_clock.Create(CLOCK_X, CLOCK_Y, CLOCK_WIDTH, CLOCK_HEIGHT, &m_statusBar) && ok;
    m_clock.SetSource(DeviceHost::Get() ? DeviceHost::Get()->GetTimecodeSource() : nullptr);
    m_clock.SetShowFrames(false);
    return ok;
}

bool AvocetDevice::CreateFaderSelector(const UiRect& pages)
{
    return m_faderSelector.Create(0, pages.bottom - FADER_SELECTOR_HEIGHT, FADER_SELECTOR_WIDTH, FADER_SELECTOR_HEIGHT,
                                  3, PanelBall::BORDER_BOTTOM, this);
}

void AvocetDevice::ShowFittedText(const char* text)
{
    std::string shown = text ? text : "";
    // Null text is shown as an empty title, and when no font is returned the title keeps the one
    // it has.
    if (Font* font = FitTextFont(shown, m_title.GetClientRect()))
        m_title.SetFont(font);
    m_title.SetText(shown.c_str(), true);
}

const char* AvocetDevice::GetAlgorithmName(int32_t algorithm)
{
    static constexpr const char* kNames[] = {"Hematite", "Zoisite", "Hessonite", "Cobalt",
                                             "Egret",    "Snipe",   "Kyanite",   "Chert"};
    // Algorithm numbers start at 1: 1 gives "Hematite", 8 gives "Chert", while 0 and 9 give
    // "Empty".
    if (algorithm >= 1 && algorithm <= 8)
        return kNames[algorithm - 1];
    return "Empty";
}

AvocetDevice::ResetLook AvocetDevice::GetResetLook(int32_t reset, bool remoteLock, int32_t engine)
{
    const AvocetUnitEnginePage::StateLook look = AvocetUnitEnginePage::LookOf(reset, remoteLock, engine);
    ResetLook out;
    out.led = look.led;
    out.amberBoth = look.amberBoth;
    out.active = look.active;
    return out;
}

std::string AvocetDevice::FitEngineText(const std::string& text, int32_t width, const Font* font)
{
    return AvocetRouteIOBlock::FitLabel(text, width, font);
}

int32_t AvocetDevice::StepEventNumber(int32_t, int32_t number, int32_t step)
{
    // The sum is taken in 64 bits so that it cannot overflow before clamping: INT32_MAX plus 1
    // stays INT32_MAX, and 3 minus 5 becomes 1.
    const int64_t next = static_cast<int64_t>(number) + step;
    return next < 1 ? 1 : next > INT32_MAX ? INT32_MAX : static_cast<int32_t>(next);
}

void AvocetDevice::ExecuteEvent(const RecallEvent& event)
{
    // Events for another slot, events that are not recalls and the number 0 are dropped.
    if (event.m_slot != GetSlotIndex() || !event.IsRecall() || event.m_number == 0)
        return;
    AvocetSyncTask* task = GetAvocetTask();
    if (!task)
        return;
    // The key lives to the end of the function, so the command is issued with the task's mutex
    // held.
    Mutex::Key key(task->GetMutex());
    task->UIPresetCommand(event.m_kind, 1, event.m_number, 0);
}

void AvocetDevice::RedrawFaderSelector()
{
    m_faderSelector.Invalidate();
}

void AvocetDevice::GetFaderParam(int fader, FaderAssignment& assignment)
{
    // Without a selected editor the assignment is left as the caller passed it.
    if (AlgoBall* editor = GetSelectedEditor())
        editor->GetFaderParam(fader, assignment.address);
}

int32_t AvocetDevice::GetStatusParamId()
{
    AvocetSyncTask* task = GetAvocetTask();
    return task ? task->GetStatusParamId() : 0;
}

uint8_t AvocetDevice::GetLibraryButtonType(int button)
{
    switch (button) {
    case 1: return GetLibraryButtonType1();
    case 2: return GetLibraryButtonType2();
    case 3: return GetLibraryButtonType3();
    case 4: return GetLibraryButtonType4();
    case 5: return GetLibraryButtonType5();
    case 6: return GetLibraryButtonType6();
    case 7: return GetLibraryButtonType7();
    case 8: return GetLibraryButtonType8();
    default: return 0;
    }
}

int32_t AvocetDevice::GetEngineOfPresetType(int type)
{
    // Engine types are taken as one unbroken run from button 4's type. If that is 20 and the last
    // type is 23, type 22 gives engine 2 and type 24 gives -1.
    const int first = GetLibraryButtonType(4);
    return type >= first && type <= GetLastPresetType() ? type - first : -1;
}

void AvocetDevice::SelectEngine(int32_t engine)
{
    if (engine == m_selectedEngine || engine < 0 || engine >= GetEngineCount())
        return;
    // The index changes before the refresh because GetFaderParam finds its editor through it by
    // way of GetSelectedEditor.
    m_selectedEngine = engine;
    UpdateFaders(0xFF);
    RedrawFaderSelector();
}

void AvocetDevice::SetFaderSelectorEnabled(bool on)
{
    // This sets both states, whereas SetFaderSelectorVisible leaves the enabled state alone.
    m_faderSelector.SetEnabled(on);
    m_faderSelector.SetVisible(on);
}

void AvocetDevice::SetFaderSelectorVisible(bool on)
{
    m_faderSelector.SetVisible(on);
}

AvocetSyncTask* AvocetDevice::GetAvocetTask() const
{
    // Gives null both when there is no task and when the task is of another class, so callers have
    // to test the result.
    return dynamic_cast<AvocetSyncTask*>(GetSyncTask());
}

std::string AvocetDevice::FormatIpAddress(uint32_t address)
{
    // The longest result has 15 characters, which fits with its terminator.
    char text[20];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", (address >> 24) & 0xFF, (address >> 16) & 0xFF,
                  (address >> 8) & 0xFF, address & 0xFF);
    return text;
}

/*
 * Builds the System page of two unit families from constant layout tables and answers what the
 * user does on its I/O, Front and Card sub pages. WrenTexts or GannetTexts picks a record of
 * tables, the constructor hands it to the sub pages, and CreatePage then makes the frame, the sub
 * pages and the level meters in that order. Values come from the system I/O and global groups of
 * the device. Edited lock codes go back through the device's parameters, while voltage polling and
 * the clone command go through its unit task. A sub page's Notify handles its own codes first and
 * leaves the rest to FlipPageBall.
 */
#include "units/sysex_common/SysExTwinSystemPage.h"

#include "comm/sync/SyncBaseTask.h"
#include "device/DeviceHost.h"
#include "device/pages/PageBuilder.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/ParamWarnIndicator.h"
#include "platform/posix/SysLog.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "ui/widgets/ButtonBall.h"
#include "units/sysex_common/SysExUnitBall.h"
#include "units/sysex_common/SysExUnitTask.h"
#include "units/sysex_common/SysExTwinParams.h"

#include <cstdio>

namespace {

using W = SysExTwinParams;
using IOPage = SysExTwinSystemPage::IOPage;
using FrontPage = SysExTwinSystemPage::FrontPage;
using CardPage = SysExTwinSystemPage::CardPage;

// CODE_LENGTH rules both the edit fields and ParseCode. MASK in the header is a separate literal
// of four stars, so a change of the length has to be made there as well.
constexpr int32_t LINE_WIDTH = 420, LINE_HEIGHT = 15;
constexpr int32_t CODE_LENGTH = 4;

constexpr PagePlace Line(int32_t x, int32_t y, const char* text)
{
    return Text({x, y, LINE_WIDTH, LINE_HEIGHT}, text).Font(UiTheme::FONT_BOLD_12);
}

// The I/O and Front panels are built with the I/O group as their group. A place that shows a value
// of the global group has to name that group itself, which this wrapper does.
constexpr PagePlace Global(PagePlace place)
{
    return place.Group(W::SYSTEM, W::GLOBAL_GROUP);
}

// ---- I/O --------------------------------------------------------------------------------------

constexpr PagePlace kClockPrefs[] = {
    Field({20, 35, 90}, W::IO_ANALOG_CLOCK),
    Field({120, 35, 90}, W::IO_DIGITAL_CLOCK),
    Field({220, 35, 90}, W::IO_SRC_CLOCK),
    Global(Lamp({340, 35, 80}, W::GLOBAL_CLOCK_STATUS)).Id(IOPage::ID_CLOCK_STATUS),
};
constexpr PagePlace kAnalogTrim[] = {
    Field({20, 35, 85}, W::IO_INPUT_TRIM_L),
    Field({115, 35, 85}, W::IO_INPUT_TRIM_R),
    Field({240, 35, 85}, W::IO_OUTPUT_TRIM_L),
    Field({335, 35, 85}, W::IO_OUTPUT_TRIM_R),
};
constexpr PagePlace kDigitalOutput[] = {
    Field({20, 35, 85}, W::IO_DITHER),
    Field({115, 35, 85}, W::IO_STATUS_BITS),
};
// The button carries the calibration's own id, so its press reaches IOPage::Notify as
// NOTIFY_ACTIVATED and is passed on to GpiCalibration::Answer.
constexpr PagePlace kGpi[] = {
    Field({20, 35, 85}, W::IO_GPI_ASSIGN),
    Button({-90, 35}, IOPage::ID_CALIBRATE, "Calibrate", SKIN_TAB),
};
// The rows stack without a gap: the first starts at 10 with height 120, so the next is at 130 and
// the last row at 250. In that row the left panel ends at 10 + 220 = 230 and the GPI panel starts
// at 235.
constexpr PagePanel kIoPanels[] = {
    {{10, 10, 0, 120}, "Clock Preferences", kClockPrefs},
    {{10, 130, 0, 120}, "Analog Trim", kAnalogTrim},
    {{10, 250, 220, 0}, "Digital Output", kDigitalOutput},
    {{235, 250, 0, 0}, "GPI", kGpi},
};
// The same addresses serve both places tables and the Build call in IOPage::CreatePage, so the
// shown voltage and the calibrated limits belong to the same parameters.
constexpr GpiCalibration::Addresses kGpiAddresses = {W::SYSTEM, W::GLOBAL_GROUP, W::GLOBAL_GPI_VOLTAGE,
                                                     W::GLOBAL_GPI_LO, W::GLOBAL_GPI_HI};
constexpr auto kWrenCalibration = GpiCalibration::Places(
    {"This is the current voltage detected on the GPI input of the Wren.", 20, 20, 160, LINE_WIDTH,
     UiTheme::FONT_BOLD_12},
    kGpiAddresses);
constexpr auto kGannetCalibration = GpiCalibration::Places(
    {"This is the current voltage detected on the GPI input of the Gannet.", 20, 20, 160, LINE_WIDTH,
     UiTheme::FONT_BOLD_12, "To calibrate :"},
    kGpiAddresses);

// ---- Front ------------------------------------------------------------------------------------

constexpr PagePlace kFrontConfig[] = {
    Field({20, 35, 120}, W::IO_WIZARD_MODE),
    Field({20, 95, 120}, W::IO_LOCK_MODE),
    Field({20, 155, 120}, W::IO_BYPASS_MODE),
    Field({270, 35, 120}, W::IO_LOCK_ACTIVATION),
    Global(Toggle({150, 35}, W::GLOBAL_WIZARD)).Skin(SKIN_NORMAL),
    Global(Toggle({150, 95}, W::GLOBAL_LOCK)).Skin(SKIN_NORMAL),
    Global(Toggle({150, 155}, W::GLOBAL_BYPASS)).Skin(SKIN_NORMAL),
};
// Both families use this table in their second front panel, so a change here moves the fields on
// both pages.
constexpr PagePlace kLedThresholds[] = {
    Field({20, 35, 120}, W::IO_ANALOG_THRESHOLD),
    Field({150, 35, 120}, W::IO_DIGITAL_THRESHOLD),
    Field({-140, 35, 120}, W::IO_OUT_THRESHOLD),
};
// The order matters: FrontPage::CreatePage puts the two lock code fields into the first panel that
// it builds, which has to be the one with room for them.
constexpr PagePanel kWrenFront[] = {
    {{10, 10, 0, 240}, "Front Panel Configuration", kFrontConfig},
    {{10, 250, 0, 0}, "Yellow LED Threshold", kLedThresholds},
};
constexpr PagePlace kBypassConfig[] = {
    Field({20, 35, 120}, W::IO_BYPASS_MODE),
    Global(Toggle({150, 35}, W::GLOBAL_BYPASS)).Skin(SKIN_NORMAL),
};
constexpr PagePanel kGannetFront[] = {
    {{10, 10, 0, 140}, "Bypass Configuration", kBypassConfig},
    {{10, 150, 0, 140}, "Yellow LED Threshold", kLedThresholds},
};
// The code fields fill the right column of kFrontConfig below the lock activation field at (270,
// 35). They line up with the rows at 95 and 155, so moving those rows means moving these values
// too.
constexpr int32_t LOCK_X = 270, LOCK_Y = 95, UNLOCK_Y = 155, CODE_WIDTH = 120;

// ---- Net --------------------------------------------------------------------------------------

constexpr PagePlace kWrenVersions[] = {
    Line(20, 10, "Hv Helm SW version:"),
    Line(20, 30, "Wren SW version:"),
    Line(20, 50, "Wren serial number:"),
};
constexpr PagePlace kGannetVersions[] = {
    Line(20, 10, "Hv Helm SW version :"),
    Line(20, 30, "Gannet SW version :"),
    Line(20, 50, "Gannet serial number :"),
};
constexpr PagePlace kIdentification[] = {
    Line(20, 120, "It can be changed to make it easier to identify the device"),
    Line(20, 135, "when connected in a network of Halvern devices."),
};

// ---- Card -------------------------------------------------------------------------------------

#define CARD_BUTTONS \
    Button({20, 45}, CardPage::ID_CLONE, "Create\nClone Card", SKIN_HUGE), \
    Button({150, 55}, CardPage::ID_EXCLUDE, "Exclude\nSystem\nPreset", SKIN_LARGE)
// The two buttons come from a macro because the elements of one constant array cannot be spliced
// into the initialiser of another. Their ids are the ones that CardPage::Notify tests, and
// ID_EXCLUDE is also looked up after the panel is built.
constexpr PagePlace kWrenCard[] = {
    CARD_BUTTONS,
    Line(20, 160, "A clone card consists of a copy of the front panel engine bank"),
    Line(20, 175, "and optionally the first user system preset."),
    Line(20, 195, "When booting a Wren with a clone card inserted, hold the 'Lock' key"),
    Line(20, 210, "until the Wren display shows a 'C' and the Lock LED starts flashing."),
    Line(20, 225, "Pressing the Lock key again will confirm the cloning."),
    Line(20, 240, "After the cloning the Wren will recall the first system and engine presets."),
    Line(20, 260, "If you have modified the current settings remember to store"),
    Line(20, 275, "the changes to presets before creating the clone card."),
};
constexpr PagePlace kGannetCard[] = {
    CARD_BUTTONS,
    Line(20, 160, "A clone card consists of a copy of the front panel engine bank"),
    Line(20, 175, "and optionally the first user system preset."),
    Line(20, 195, "When booting a Gannet with a clone card inserted, hold the 'OK' key"),
    Line(20, 210, "Use the Utility key to step until the display shows a 'C'."),
    Line(20, 225, "Pressing the OK key will start the cloning."),
    Line(20, 240, "After the cloning the Gannet will recall the first system and engine presets."),
    Line(20, 260, "If you have modified the current settings remember to store the"),
    Line(20, 275, "changes to engine and system presets before creating the clone card."),
};
#undef CARD_BUTTONS
constexpr PlaceRect kCardRect = {10, 10, 0, 0};

// The record holds spans, not copies, so the tables it names must live as long as the pages do.
// They are constants at namespace scope and last for the whole run. The `true` asks for the lock
// code fields, which the Gannet's record below turns off.
constexpr SysExTwinSystemPage::Texts kWrenTexts = {kWrenCalibration, kWrenFront, true,
                                                   {kWrenVersions, kIdentification}, kWrenCard};
constexpr SysExTwinSystemPage::Texts kGannetTexts = {kGannetCalibration, kGannetFront, false,
                                                     {kGannetVersions, kIdentification}, kGannetCard};

// A table that fails the check stops the build instead of giving a broken page at run time. The
// list is kept by hand, so a new table of places has to be added here to be checked.
static_assert(CheckPagePlaces(kClockPrefs) && CheckPagePlaces(kAnalogTrim) && CheckPagePlaces(kDigitalOutput)
              && CheckPagePlaces(kGpi) && CheckPagePlaces(kWrenCalibration) && CheckPagePlaces(kGannetCalibration)
              && CheckPagePlaces(kFrontConfig) && CheckPagePlaces(kBypassConfig) && CheckPagePlaces(kLedThresholds)
              && CheckPagePlaces(kWrenVersions) && CheckPagePlaces(kGannetVersions) && CheckPagePlaces(kIdentification)
              && CheckPagePlaces(kWrenCard) && CheckPagePlaces(kGannetCard));

}  // namespace

// ---- SysExTwinSystemPage ---------------------------------------------------------------------------

SysExTwinSystemPage::SysExTwinSystemPage(const Texts& texts) : m_io(texts), m_front(texts), m_net(texts.net), m_card(texts) {}

// The sub pages keep a reference to the record, so it must not be a temporary. Returning the
// namespace constant meets that need.
const SysExTwinSystemPage::Texts& SysExTwinSystemPage::WrenTexts()
{
    return kWrenTexts;
}

const SysExTwinSystemPage::Texts& SysExTwinSystemPage::GannetTexts()
{
    return kGannetTexts;
}
SysExTwinSystemPage::~SysExTwinSystemPage() = default;

// A missing device is refused before anything is created. After that the steps are joined with
// `&=`, which still runs the right side when `ok` is already false: one failing sub page does not
// keep the others from being made, and FinishFrame gets the combined result.
bool SysExTwinSystemPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                                     SysExUnitBall* device)
{
    if (!device)
        return false;
    bool ok = CreateFrame(id, tabX, tabY, tabStyle, rect, device);
    // The rectangle is taken after CreateFrame and shared by the four sub pages, which lie on the
    // same area and are told apart by their tabs, at rows 0 to 3.
    const UiRect sub = SubPageRect();
    ok &= m_io.CreatePage(ID_IO, SUB_TAB_X, SubTabY(0), SKIN_NORMAL, sub, this, device);
    ok &= m_front.CreatePage(ID_FRONT, SUB_TAB_X, SubTabY(1), SKIN_NORMAL, sub, this, device);
    ok &= m_net.CreatePage(ID_NET, SUB_TAB_X, SubTabY(2), SKIN_NORMAL, sub, this, device);
    ok &= m_card.CreatePage(ID_CARD, SUB_TAB_X, SubTabY(3), SKIN_NORMAL, sub, this, device);
    AddSubPage(m_io, true);
    AddSubPage(m_front, false);
    AddSubPage(m_net, false);
    AddSubPage(m_card, false);
    ok &= CreateLevelMeters(device);
    return FinishFrame(ok, "SysExTwinSystemPage");
}

// ---- I/O --------------------------------------------------------------------------------------

IOPage::IOPage(const Texts& texts) : m_texts(texts)
{
    // The page owns the link, so a change of the bound clock status comes back to its own Notify
    // as NOTIFY_PARAM_CHANGED with the page itself as the sender.
    m_clockLink.SetOwner(this);
}

IOPage::~IOPage()
{
    // The link is undone while the page is still whole, so that the parameter has no way left to
    // notify a page that is being destroyed.
    m_clockLink.Unbind();
}

// Works without a device too: the group is then null, the clock link stays unbound and the status
// reads as -1. A failing step is remembered and logged at the end, but the remaining steps still
// run.
bool IOPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                        UiBall* parent, SysExUnitBall* device)
{
    m_device = device;
    bool ok = AddPage(id, "I/O", tabX, tabY, tabStyle, COLOR_FACE, rect, parent);
    ParamGroupBase* io = device ? device->GetParamGroup(W::SYSTEM, W::IO_GROUP) : nullptr;
    for (const PagePanel& panel : kIoPanels)
        ok &= BuildPanel(this, io, panel);
    // The lamp exists only after the panels are built, so the lookup has to follow the loop. The
    // cast gives null when the place is missing or is another kind of widget.
    m_clockStatus = dynamic_cast<ParamWarnIndicator*>(FindPlace(this, ID_CLOCK_STATUS));
    if (ParamGroupBase* global = device ? device->GetParamGroup(W::SYSTEM, W::GLOBAL_GROUP) : nullptr)
        m_clockLink.Bind(global->GetParam(W::GLOBAL_CLOCK_STATUS));
    ok &= m_calibration.Build(this, io, m_texts.calibration, kGpiAddresses);
    if (!ok)
        SysLog::Write("ERROR: IOPage::CreatePage(): the page could not be made");
    return ok;
}

void IOPage::UpdateClockStatusColor()
{
    // Without a device the status is -1, so ShowClockStatus is still called and the lamp does not
    // keep the colour of an older value.
    const int32_t status = m_device ? m_device->GetParamValue(W::SYSTEM, W::GLOBAL_GROUP, W::GLOBAL_CLOCK_STATUS) : -1;
    SysExSystemFrame::ShowClockStatus(*this, m_clockStatus, status, true);
}

bool IOPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    switch (code) {
    case NOTIFY_PAGE_ACTIVE:
        // Runs on showing and on hiding: the argument is nonzero when the page appears and zero
        // when it goes, so the unit is asked for the voltage just while somebody can see it. The
        // code then goes on to the base class as well.
        if (SysExUnitTask* task = m_device ? m_device->GetUnitTask() : nullptr)
            task->SetGpiVoltagePolling(argument != 0);
        if (argument != 0)
            UpdateClockStatusColor();
        break;
    // Activations end here whether or not the calibration knows the id. A missing sender is passed
    // as id 0.
    case NOTIFY_ACTIVATED:
        m_calibration.Answer(this, sender ? sender->GetId() : 0);
        return true;
    case NOTIFY_RELEASED:
        return true;
    case NOTIFY_PARAM_CHANGED:
        // Only the page's own clock link reports with the page as sender. Changes from other
        // senders go to the base class.
        if (sender == this) {
            UpdateClockStatusColor();
            return true;
        }
        break;
    default:
        break;
    }
    return FlipPageBall::Notify(code, sender, argument);
}

// ---- Front ------------------------------------------------------------------------------------

bool FrontPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                           UiBall* parent, SysExUnitBall* device)
{
    m_device = device;
    bool ok = AddPage(id, "Front", tabX, tabY, tabStyle, COLOR_FACE, rect, parent);
    ParamGroupBase* io = device ? device->GetParamGroup(W::SYSTEM, W::IO_GROUP) : nullptr;
    PanelBall* panel = nullptr;
    // BuildPanel gets somewhere to store the panel until one has been stored, and null from then
    // on. So `panel` ends as the first panel made, not the last.
    for (const PagePanel& front : m_texts.front)
        ok &= BuildPanel(this, io, front, panel ? nullptr : &panel);
    // Without lock codes the page is complete here. The two edit fields are then never created,
    // which is why UpdateCodeTexts tests the same flag before it touches them.
    if (!m_texts.lockCodes) {
        if (!ok)
            SysLog::Write("ERROR: FrontPage::CreatePage(): the page could not be made");
        return ok;
    }
    // The fields are children of the first panel and their positions count from it. If no panel
    // was made, the test on `panel` keeps Create from running with a null parent.
    ok &= panel && m_lock.Create(ID_LOCK_CODE, "Lock Code", CODE_LENGTH, LOCK_X, LOCK_Y, CODE_WIDTH, COLOR_FACE, panel);
    ok &= panel
          && m_unlock.Create(ID_UNLOCK_CODE, "Unlock Code", CODE_LENGTH, LOCK_X, UNLOCK_Y, CODE_WIDTH, COLOR_FACE, panel);
    if (!ok)
        SysLog::Write("ERROR: FrontPage::CreatePage(): the page could not be made");
    return ok;
}

// Builds the number digit by digit: "1234" gives 1, 12, 123, 1234. "123" fails on its length and
// "1290" on the 9. As 0 is not allowed, a valid code lies between 1111 and 8888 and has four
// digits again when turned back into text, which UpdateCodeTexts relies on.
int32_t FrontPage::ParseCode(const std::string& text)
{
    if (text.size() != static_cast<size_t>(CODE_LENGTH))
        return -1;
    int32_t code = 0;
    for (char c : text) {
        if (c < '1' || c > '8')
            return -1;
        code = code * 10 + (c - '0');
    }
    return code;
}

// The stored number passes through ParseCode as text to see whether it is a real code: 1234 shows
// the mask, while 0 becomes "0", fails on its length and leaves the field empty. No device counts
// as 0.
void FrontPage::UpdateCodeTexts()
{
    if (!m_texts.lockCodes)
        return;
    for (EditTextBall* field : {&m_lock, &m_unlock}) {
        const int32_t id = field == &m_lock ? W::IO_LOCK_CODE : W::IO_UNLOCK_CODE;
        const int32_t code = m_device ? m_device->GetParamValue(W::SYSTEM, W::IO_GROUP, id) : 0;
        field->SetText(ParseCode(std::to_string(code)) >= 0 ? MASK : "");
    }
}

bool FrontPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    const bool codeField = sender && (sender == &m_lock || sender == &m_unlock);
    switch (code) {
    case NOTIFY_PAGE_ACTIVE:
        if (argument != 0)
            UpdateCodeTexts();
        break;
    case NOTIFY_ACTIVATED:
        if (codeField) {
            // A new code is typed from empty: the mask is no part of it.
            auto* field = static_cast<EditTextBall*>(sender);
            field->SetText("");
            field->OpenNumericalDigits(0, RootHeight(this), -1, -1);
            return true;
        }
        break;
    // Only a valid code is sent to the device. In either case the typed digits are then replaced
    // by the mask or an empty field, so a rejected entry vanishes and the code does not stay
    // readable.
    case NOTIFY_EDIT_DONE:
        if (codeField) {
            const int32_t value = ParseCode(static_cast<EditTextBall*>(sender)->Text());
            if (value >= 0 && m_device)
                m_device->ChangeParamValue(W::SYSTEM, W::IO_GROUP, sender == &m_lock ? W::IO_LOCK_CODE : W::IO_UNLOCK_CODE,
                                           value);
            UpdateCodeTexts();
            return true;
        }
        break;
    case NOTIFY_RELEASED:
        return true;
    default:
        break;
    }
    return FlipPageBall::Notify(code, sender, argument);
}

// ---- Card -------------------------------------------------------------------------------------

bool CardPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                          UiBall* parent, SysExUnitBall* device)
{
    // The panel is built with a null group because its places are buttons and plain text that show
    // no parameter. If the exclude button is not found, `m_exclude` stays null and Notify treats
    // it as not selected.
    m_device = device;
    bool ok = AddPage(id, "Card", tabX, tabY, tabStyle, COLOR_FACE, rect, parent);
    ok &= BuildPanel(this, nullptr, PagePanel{kCardRect, "Memory Card Services", m_texts.card});
    m_exclude = dynamic_cast<ButtonBall*>(FindPlace(this, ID_EXCLUDE));
    if (!ok)
        SysLog::Write("ERROR: CardPage::CreatePage(): the page could not be made");
    return ok;
}

// The clone command takes two passes through here: the Clone button opens the question and fixes
// the mode, and a later Yes from the dialog sends the command. Nothing reaches the unit before
// that answer.
bool CardPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_RELEASED)
        return true;
    if (code != NOTIFY_ACTIVATED || !sender)
        return FlipPageBall::Notify(code, sender, argument);
    const int32_t id = sender->GetId();
    // The answers are told from the page's own buttons by their parent, so an id of the dialog is
    // never taken for one of the page.
    if (sender->GetParent() == &m_dialog) {
        // The mode must be 1 or 2, as set when the question was opened. The dialog is taken down
        // before the transfer wait appears. Without a device the answer just closes the question.
        if (id == DialogBall::ID_YES && (m_pendingMode == 1 || m_pendingMode == 2)) {
            m_dialog.Detach();
            SysExUnitTask* task = m_device ? m_device->GetUnitTask() : nullptr;
            // The wait takes the task's transfer count first: the unit may answer at once.
            if (m_device)
                m_device->ShowTransferWait(OPERATION);
            if (task)
                task->MediaCommand(1, 0, m_pendingMode, 1, nullptr, 0);
            return true;
        }
        // Reached by No, and by Yes when no valid mode is pending: the question closes and no
        // command is sent.
        if (id == DialogBall::ID_NO || id == DialogBall::ID_YES) {
            m_dialog.Detach();
            return true;
        }
        return FlipPageBall::Notify(code, sender, argument);
    }
    if (id == ID_CLONE) {
        const std::string type = m_device ? m_device->GetTypeName() : std::string();
        m_dialog.Printf("Insert a memory card in the %s.\nCreating the clone card will overwrite\nany existing data on the "
                        "card.\n\nContinue creating the clone card?",
                        type.c_str());
        m_dialog.Show(this, false, DialogBall::ID_YES, DialogBall::ID_NO);
        // The mode is fixed as the question is asked: 2 when the exclude button is selected,
        // otherwise 1. Each press of Clone sets it anew, so a value left from an earlier question
        // is not reused.
        m_pendingMode = m_exclude && m_exclude->IsSelected() ? 2 : 1;
        return true;
    }
    // The button is a switch kept by hand: selection, colour and redraw are set together so that
    // they agree. Its state stays on the page and takes effect with the next clone question.
    if (id == ID_EXCLUDE && m_exclude) {
        const bool on = !m_exclude->IsSelected();
        m_exclude->SetSelected(on);
        m_exclude->SetColor(COLOR_FACE, on ? EXCLUDE_COLOR : UiTheme::NO_COLOR, 255);
        m_exclude->Invalidate();
        return true;
    }
    return FlipPageBall::Notify(code, sender, argument);
}

/*
 * Builds the Net page from a version panel and an identification panel, and lets the user rename
 * the unit. CreatePage has to come first because it supplies the device that the other steps read.
 * Each time the page becomes active, Notify reloads the unit's version, serial number and name. A
 * finished edit is checked first, and only an accepted name is written to the unit's parameters
 * and to the device.
 */
#include "units/sysex_common/SysExNetPage.h"

#include "device/DeviceHost.h"
#include "device/DeviceIdentifier.h"
#include "device/pages/PageBuilder.h"
#include "platform/posix/SysLog.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "units/sysex_common/SysExSystemFrame.h"
#include "units/sysex_common/SysExTwinParams.h"
#include "units/sysex_common/SysExUnitBall.h"

#include <cstdio>

namespace {

using W = SysExTwinParams;

constexpr int32_t LINE_WIDTH = 420, LINE_HEIGHT = 15;
constexpr int32_t VALUE_WIDTH = 80, VALUE_HEIGHT = 20;
// One y per entry of m_values: program version, unit version, serial number.
constexpr int32_t VALUE_Y[] = {10, 30, 50};
constexpr int32_t IDENTIFIER_LENGTH = 32;
constexpr int32_t IDENTIFIER_Y = 35, IDENTIFIER_WIDTH = 320, TYPE_LINE_Y = 105;
constexpr PlaceRect kVersionRect = {10, 10, 0, 110};
constexpr PlaceRect kIdentificationRect = {10, 120, 0, 0};

}  // namespace

bool SysExNetPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                              UiBall* parent, SysExUnitBall* device)
{
    m_device = device;
    bool ok = AddPage(id, "Net", tabX, tabY, tabStyle, COLOR_FACE, rect, parent);
    PanelBall* versions = nullptr;
    PanelBall* identification = nullptr;
    // m_look is a reference, so the Look passed to the constructor must live as long as the page.
    // Both panels are tried even if an earlier step failed, since `&=` does not short-circuit.
    ok &= BuildPanel(this, nullptr, PagePanel{kVersionRect, nullptr, m_look.versions}, &versions);
    ok &= BuildPanel(this, nullptr, PagePanel{kIdentificationRect, "Network Identification", m_look.identification},
                     &identification);
    UiTheme* theme = UiTheme::Current();
    Font* font = theme ? theme->GetFont(m_look.font) : nullptr;
    DeviceHost* host = DeviceHost::Get();
    // Kept in a named string because `initial` holds a pointer into it until the texts are made.
    const std::string program = host ? host->GetApplicationVersion() : std::string();
    // The program version is final here; the other two are start texts that UpdateVersionTexts
    // replaces.
    const char* initial[] = {program.c_str(), "0.00", ""};
    // `versions` is tested first, so a panel that could not be made is not used as a parent and
    // the page counts as failed.
    for (size_t i = 0; i < m_values.size(); ++i)
        ok &= versions && m_values[i].CreateText(m_look.valueX, VALUE_Y[i], VALUE_WIDTH, VALUE_HEIGHT, initial[i], font,
                                                 TEXT_RIGHT_LINE, COLOR_TEXT, versions);
    ok &= identification && m_identifier.Create(ID_IDENTIFIER, "Network Identifier", IDENTIFIER_LENGTH, m_look.lineX,
                                                IDENTIFIER_Y, IDENTIFIER_WIDTH, COLOR_FACE, identification);
    const std::string typeLine =
        "This is the global Hv network name of this " + (device ? device->GetTypeName() : std::string()) + " device.";
    ok &= identification && m_typeLine.CreateText(m_look.lineX, TYPE_LINE_Y, LINE_WIDTH, LINE_HEIGHT, typeLine.c_str(),
                                                  font, TEXT_LEFT_LINE, COLOR_TEXT, identification);
    if (!ok)
        SysLog::Write("ERROR: SysExNetPage::CreatePage(): the page could not be made");
    return ok;
}

std::string SysExNetPage::VersionText(int32_t value)
{
    // 0x0102 reads "1.02" and 0x010A reads "1.10". Bits above the low 16 are ignored, so a value
    // with only those set is also "Unknown".
    const int32_t major = (value >> 8) & 0xFF;
    const int32_t minor = value & 0xFF;
    if (major == 0 && minor == 0)
        return "Unknown";
    char text[16];
    std::snprintf(text, sizeof text, "%d.%02d", major, minor);
    return text;
}

std::string SysExNetPage::SerialText(uint32_t serial)
{
    if (serial == 0)
        return "Unknown";
    char text[16];
    // Seven digits is a minimum width: 1234 becomes "0001234", while a longer number is printed
    // whole. Even ten digits fit the buffer.
    std::snprintf(text, sizeof text, "%07u", serial);
    return text;
}

void SysExNetPage::UpdateVersionTexts()
{
    // The page may have been created without a device; the start texts then stay.
    if (!m_device)
        return;
    m_values[1].SetText(VersionText(m_device->GetParamValue(W::SYSTEM, W::GLOBAL_GROUP, W::GLOBAL_VERSION)).c_str(),
                        true);
    m_values[2].SetText(SerialText(m_device->GetDeviceInfo()).c_str(), true);
}

bool SysExNetPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    switch (code) {
    case NOTIFY_PAGE_ACTIVE:
        // A zero argument means the page is being left, and nothing is reloaded.
        if (argument != 0 && m_device) {
            UpdateVersionTexts();
            m_identifier.SetText(
                m_device->GetParamString(W::SYSTEM, W::GLOBAL_GROUP, W::GLOBAL_NAME_FIRST, W::GLOBAL_NAME_LAST).c_str());
        }
        break;
    case NOTIFY_ACTIVATED:
        if (sender == &m_identifier) {
            m_identifier.OpenQwerty(0, SysExSystemFrame::RootHeight(this), -1, -1);
            return true;
        }
        // The parent test tells whether the refusal dialog is attached. An OK button pressed at
        // any other time goes on to the base class.
        if (sender && sender->GetId() == DialogBall::ID_OK && m_dialog.GetParent()) {
            m_dialog.Detach();
            return true;
        }
        break;
    case NOTIFY_EDIT_DONE:
        if (sender == &m_identifier && m_device) {
            // These units are found by their identity reply on the line, not by this name: only the
            // characters the settings file keeps count.
            const std::string problem = DeviceIdentifier::Problem(m_identifier.Text(), m_device->GetSlotName(), {});
            // A refused name reaches neither the unit nor the device: the dialog opens, the field
            // goes back to the stored name, and the event ends here.
            if (!problem.empty()) {
                DeviceIdentifier::ShowProblem(m_dialog, *this, problem);
                // The field shows the unit's name again.
                m_identifier.SetText(m_device->GetParamString(W::SYSTEM, W::GLOBAL_GROUP, W::GLOBAL_NAME_FIRST,
                                                              W::GLOBAL_NAME_LAST).c_str());
                return true;
            }
            // The name is kept in two places, the unit's string parameters and the device name, so
            // both are set from the same text.
            m_device->SetParamString(W::SYSTEM, W::GLOBAL_GROUP, W::GLOBAL_NAME_FIRST, W::GLOBAL_NAME_LAST,
                                     m_identifier.Text().c_str());
            m_device->SetDeviceName(m_identifier.Text().c_str());
            return true;
        }
        break;
    default:
        break;
    }
    return FlipPageBall::Notify(code, sender, argument);
}

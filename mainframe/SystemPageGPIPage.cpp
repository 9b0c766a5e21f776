/*
 * Shows the GPI recall settings and hands the voltage calibration to a GpiCalibration object.
 * CreatePage builds the settings panel and gives the calibration its places and parameter
 * addresses; after that Notify passes button presses to it and ties the polling of the voltage to
 * the page's visibility.
 */
#include "mainframe/SystemPageGPIPage.h"

#include "device/pages/PageBuilder.h"
#include "mainframe/CondorBall.h"
#include "mainframe/SyncTask.h"
#include "platform/posix/SysLog.h"
#include "ui/UiNotify.h"

namespace {

using GPIPage = SystemPage::MainPage::GPIPage;

constexpr uint8_t SYSTEM = 6;
constexpr uint8_t GENERAL = 0;
constexpr int32_t ENABLE_RECALL = 45, USER_SCENE_BANK = 46;
constexpr int32_t HELP_WIDTH = 440, HELP_HEIGHT = 15;

constexpr PagePlace Help(int32_t x, int32_t y, const char* text)
{
    return Text({x, y, HELP_WIDTH, HELP_HEIGHT}, text).Font(UiTheme::FONT_PLAIN_11);
}

// The two fields are bound to system parameters by their group address; the Calibrate button
// carries an id that the calibration object answers to.
constexpr PagePlace kGpi[] = {
    Field({10, 35, 100}, ENABLE_RECALL).Group(SYSTEM, GENERAL),
    Field({120, 35, 100}, USER_SCENE_BANK).Group(SYSTEM, GENERAL),
    Button({-90, 35}, GPIPage::ID_CALIBRATE, "Calibrate", SKIN_TAB),
    Help(10, 120, "If GPI is not used, make sure Enable Recall is set to Off."),
    Help(10, 135, "Changing the GPI settings may cause scene recalls."),
};
constexpr PagePanel kGpiPanel = {{10, 10, 0, 0}, "GPI", kGpi};

// One set of addresses serves both the compile-time places and Build, so the two cannot drift
// apart.
constexpr GpiCalibration::Addresses kGpiAddresses = {SYSTEM, GPIPage::GLOBAL_GROUP, GPIPage::CURRENT_VOLTAGE,
                                                     GPIPage::LO_THRESHOLD, GPIPage::HI_THRESHOLD};
constexpr auto kCalibration = GpiCalibration::Places(
    {"This is the current voltage detected on the GPI input of the frame.", 10, 10, 150, HELP_WIDTH,
     UiTheme::FONT_PLAIN_11},
    kGpiAddresses);
static_assert(CheckPagePlaces(kGpi) && CheckPagePlaces(kCalibration));

}  // namespace

GPIPage::GPIPage() = default;
GPIPage::~GPIPage() = default;

CondorBall* GPIPage::Frame()
{
    return dynamic_cast<CondorBall*>(FindDeviceBall(this));
}

bool GPIPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                         UiBall* parent)
{
    bool ok = AddPage(id, "GPI", tabX, tabY, tabStyle, COLOR_FACE, rect, parent);
    ok = BuildPanel(this, nullptr, kGpiPanel) && ok;
    // Build is called before the && so that the calibration is set up even if the panel failed.
    ok = m_calibration.Build(this, nullptr, kCalibration, kGpiAddresses) && ok;
    if (!ok)
        SysLog::Write("ERROR: GPIPage::CreatePage(): the page could not be made");
    return ok;
}

bool GPIPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    switch (code) {
    case NOTIFY_PAGE_ACTIVE:
        // The argument is non-zero on showing and zero on hiding, so the same call starts and
        // stops the polling.
        if (CondorBall* frame = Frame())
                if (SyncTask* task = frame->GetFrameTask())
                    task->RequestPolling(POLL_GROUP, argument != 0);
        break;
    case NOTIFY_ACTIVATED:
        // A missing sender is passed as id 0. The activation ends here and is not handed to the
        // base page.
        m_calibration.Answer(this, sender ? sender->GetId() : 0);
        return true;
    case NOTIFY_RELEASED:
        return true;
    default:
        break;
    }
    return FlipPageBall::Notify(code, sender, argument);
}

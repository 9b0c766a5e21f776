/*
 * Builds the Egret's System page from constant tables. The place and panel tables describe the
 * controls of the tabs, and the Look records carry them to the four sub-page members in the
 * constructor, before any window exists. CreatePage then makes the frame, the sub-pages and,
 * measured from the right edge, the limiter strips and the peak meters. The card page's dump
 * action comes back through ImageToCard, which hands the chosen path to the unit's sync task.
 */
#include "units/gannet_egret/EgretSystemPage.h"

#include "device/meters/MeterStrip.h"
#include "device/pages/PageBuilder.h"
#include "ui/ThemeWords.h"
#include "ui/UiTheme.h"
#include "units/gannet_egret/EgretFamily.h"
#include "units/gannet_egret/EgretSyncTask.h"
#include "units/sysex_common/SysExUnitBall.h"

namespace {

using E = EgretFamily;
using CardPage = EgretSystemPage::CardPage;

constexpr int32_t LINE_WIDTH = 400, LINE_HEIGHT = 15;
constexpr UiTheme::FontId SMALL_FONT = UiTheme::FONT_PLAIN_11;
constexpr UiTheme::FontId SMALLEST_FONT = UiTheme::FONT_PLAIN_9;

// Gives each caption the same box and font, so a table row needs a position and a text. It is
// constexpr because the tables that call it are themselves checked at compile time.
constexpr PagePlace Line(int32_t x, int32_t y, const char* text)
{
    return Text({x, y, LINE_WIDTH, LINE_HEIGHT}, text).Font(SMALL_FONT);
}

// ---- I/O and Levels: the engine's loudness group, and the unit's trims ------------------------

constexpr PagePlace kInputSelect[] = {
    Field({10, 35, 110}, 1),
    Field({130, 35, 110}, 4),
};
// The lamp names its own group because the clock status lives in the system's global group, while
// the field beside it uses the page's default group from kIoLook.
constexpr PagePlace kClockSelect[] = {
    Field({10, 35, 110}, 2),
    Lamp({130, 35, 110}, E::GLOBAL_CLOCK_STATUS).Group(E::SYSTEM, E::GLOBAL_GROUP).Id(SysExPanelPage::ID_LOCK_LAMP),
};
constexpr PagePlace kDigitalOutput[] = {
    Field({10, 35, 110}, 3),
    Field({130, 35, 110}, 5),
};
// Panels are stacked without gaps: the first starts at 10 and is 120 high, so the second starts at
// 130 and the third at 250. Changing one height means moving those below it.
constexpr PagePanel kIoPanels[] = {
    {{10, 10, 0, 120}, "Input Select", kInputSelect},
    {{10, 130, 0, 120}, "Clock Select", kClockSelect},
    {{10, 250, 0, 0}, "Digital Output", kDigitalOutput},
};
constexpr PagePlace kIndicators[] = {
    Field({10, 35, 120}, 31),
};
constexpr PagePlace kAnalogLevels[] = {
    Field({10, 35, 120}, 6),
    Field({140, 35, 120}, 7),
    Field({290, 35, 120}, 8),
};
// Both fields must name the utility group: ids 2 and 3 in the page's default group are the
// parameters that the Clock Select and Digital Output panels show.
constexpr PagePlace kAnalogTrim[] = {
    Field({10, 35, 120}, 2).Group(E::SYSTEM, E::UTIL_GROUP),
    Field({140, 35, 120}, 3).Group(E::SYSTEM, E::UTIL_GROUP),
    Line(140, 9, "Not included in preset"),
};
constexpr PagePanel kLevelsPanels[] = {
    {{10, 10, 0, 120}, "Front Panel Indicators", kIndicators},
    {{10, 130, 0, 120}, "Analog Levels", kAnalogLevels},
    {{10, 250, 0, 120}, "Analog Trim", kAnalogTrim},
};
constexpr SysExPanelPage::Look kIoLook = {"I/O", E::ENGINE, E::LOUDNESS_GROUP, kIoPanels};
constexpr SysExPanelPage::Look kLevelsLook = {"Levels", E::ENGINE, E::LOUDNESS_GROUP, kLevelsPanels};

// ---- Net ----------------------------------------------------------------------------------------

constexpr PagePlace kVersions[] = {
    Line(10, 10, "Hv Helm SW version:"),
    Line(10, 30, "Egret SW version:"),
    Line(10, 50, "Egret serial number:"),
};
constexpr PagePlace kIdentification[] = {
    Line(10, 120, "It can be changed to make it easier to identify the device"),
    Line(10, 135, "when connected in a network of Halvern devices."),
};
constexpr SysExNetPage::Look kNetLook = {kVersions, kIdentification, 180, 10, SMALL_FONT};

// ---- Card ---------------------------------------------------------------------------------------

constexpr PagePlace kCardFormat[] = {
    Button({10, 35}, CardPage::ID_FORMAT, "Format Card\nWith Empty\nPreset Bank", SKIN_HUGE),
};
constexpr PagePlace kCardImage[] = {
    Button({10, 150}, CardPage::ID_DUMP, "Dump\n'Egret.wiz'\nTo Card", SKIN_HUGE),
    Line(120, 172, "Hv Helm will look for a file called 'Egret.wiz'"),
    Line(120, 187, "in your 'My Documents' folder"),
    Line(120, 202, "and copy the Egret SW to the card."),
};

// The card page knows the task by its base type, so the cast finds the Egret's own transfer; a
// task of another type leaves the call without effect. Blocks are numbered from 1, and the count
// of 0 is a placeholder that StreamWizFile replaces with the one from the image header.
void ImageToCard(SysExUnitTask& task, const char* path)
{
    if (auto* egret = dynamic_cast<EgretSyncTask*>(&task))
        egret->StreamWizFile(SysExUnitRecord::RAW_KIND, path, 1, 0, true);
}

// The file name is written out here in fileName and dumpWait and again in the captions of
// kCardImage, so a new name has to be entered in all of them.
constexpr CardPage::Look kCardLook = {
    .places = kCardFormat,
    .desktopPlaces = kCardImage,
    .formatWait = "Format card with empty preset bank",
    .fileName = "Egret.wiz",
    .dumpQuestion = "Insert a memory card in the device.\nDump to card will overwrite any\nexisting data on the card.\n"
                    "During the dump the user interface\nwill be slow/disabled.\nThe transfer can take a few minutes.\n\n"
                    "Continue with dump?",
    .dumpAction = CardPage::ACTION_IMAGE,
    .dumpWait = "Dumping 'Egret.wiz' to card",
    .dump = &ImageToCard,
};

// Each place table on this page is listed here, so a malformed one stops the build; a new table is
// checked once it is added to the list.
static_assert(CheckPagePlaces(kInputSelect) && CheckPagePlaces(kClockSelect) && CheckPagePlaces(kDigitalOutput)
              && CheckPagePlaces(kIndicators) && CheckPagePlaces(kAnalogLevels) && CheckPagePlaces(kAnalogTrim)
              && CheckPagePlaces(kVersions) && CheckPagePlaces(kIdentification) && CheckPagePlaces(kCardFormat)
              && CheckPagePlaces(kCardImage));

// ---- the meters -----------------------------------------------------------------------------------

struct Label {
    // Distance from the page's right edge to the label's x, so the labels follow the edge: on a
    // page 500 wide, the value 93 gives x = 407.
    int32_t fromRight;
    int32_t y;
    const char* text;
};
constexpr Label kLimiterLabels[] = {{93, 8, "True-Peak Limit"}, {81, 22, "0 dB"}, {65, 34, "6"}, {71, 46, "12"}};
// The strip spans y 21 to 57, beside its scale labels at 22, 34 and 46 and above the meters'
// caption at 61.
constexpr int32_t LIMITER_FROM_RIGHT = 78, LIMITER_Y = 21, LIMITER_WIDTH = 70, LIMITER_HEIGHT = 36;
constexpr uint8_t LIMITER_KIND = 1;
constexpr Label kMetersLabel = {105, 61, "True-Peak Meters"};
constexpr int32_t METERS_TOP = 75;
constexpr int32_t STRIP_WIDTH = 10, STRIP_TOP = 30, STRIP_EXTRA = 5;

}  // namespace

EgretSystemPage::EgretSystemPage() : m_io(kIoLook), m_levels(kLevelsLook), m_net(kNetLook), m_card(kCardLook) {}

EgretSystemPage::~EgretSystemPage() = default;

// Without a device it returns false before creating anything. After that a failure doesn't stop
// the work: "&=" still evaluates its right side, so the remaining parts are created too and
// FinishFrame receives the combined result.
bool EgretSystemPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                                 SysExUnitBall* device)
{
    if (!device)
        return false;
    // The frame comes first because the sub-page rectangle and the page width used below are asked
    // of it.
    bool ok = CreateFrame(id, tabX, tabY, tabStyle, rect, device);
    const UiRect sub = SubPageRect();
    ok &= m_io.CreatePage(ID_IO, SUB_TAB_X, SubTabY(0), SKIN_NORMAL, sub, this, device);
    ok &= m_levels.CreatePage(ID_LEVELS, SUB_TAB_X, SubTabY(1), SKIN_NORMAL, sub, this, device);
    ok &= m_net.CreatePage(ID_NET, SUB_TAB_X, SubTabY(2), SKIN_NORMAL, sub, this, device);
    ok &= m_card.CreatePage(ID_CARD, SUB_TAB_X, SubTabY(3), SKIN_NORMAL, sub, this, device);
    AddSubPage(m_io, true);
    AddSubPage(m_levels, true);
    AddSubPage(m_net, false);
    AddSubPage(m_card, false);

    const int32_t w = Width();
    UiTheme* theme = UiTheme::Current();
    // With no current theme the font is null, and the labels are still created with that null
    // font.
    Font* smallest = theme ? theme->GetFont(SMALLEST_FONT) : nullptr;
    // The loop runs over the member array but reads kLimiterLabels by the same index, so the two
    // need equal lengths, now four; a longer member array would read past the table.
    for (size_t i = 0; i < m_limiterLabels.size(); ++i) {
        const Label& l = kLimiterLabels[i];
        ok &= m_limiterLabels[i].CreateLabel(w - l.fromRight, l.y, l.text, smallest, COLOR_TEXT, this);
    }
    ok &= m_limiter.Create(MeterStrip::TYPE_SHORT_12, LIMITER_KIND, "True-Peak Limit", w - LIMITER_FROM_RIGHT, LIMITER_Y,
                           LIMITER_WIDTH, LIMITER_HEIGHT, this);
    // The strip's own header is off because the first entry of kLimiterLabels already shows that
    // title.
    m_limiter.SetHeader(false);
    m_limiter.AddMeter("L", 1, STRIP_WIDTH, STRIP_TOP, STRIP_EXTRA);
    m_limiter.AddMeter("R", 2, STRIP_WIDTH, STRIP_TOP, STRIP_EXTRA);
    // Centring comes after both AddMeter calls, so that L and R are both there to be placed.
    m_limiter.CenterMeters();
    m_limiter.SetStripBarColor(LIMITER_COLOR);
    ok &= m_metersLabel.CreateLabel(w - kMetersLabel.fromRight, kMetersLabel.y, kMetersLabel.text, smallest,
                                    COLOR_TEXT, this);
    // The four names form two pairs, the first under "Pre" and the second under "Post" in the
    // title.
    ok &= CreateMeters(MeterStrip::TYPE_LEVEL_PLUS3, 0, "Pre      dBFS    Post", METERS_TOP, {"L", "R", "L", "R"});
    return FinishFrame(ok, "EgretSystemPage");
}

/*
 * Runs a speaker set's calibration page, with a start view that offers the wizard or manual work
 * and a manual view with fields, channel displays, a meter and a microphone panel. CreatePage
 * makes the widgets for each channel and sweet spot up front; the update methods then show, move
 * or bind those that fit the current format, channel and spot. Parameter changes and page switches
 * arrive in Notify, which calls these methods in the order their data needs. The manual view also
 * puts the selected channel's values on faders until it is left, and the Ready value locks the
 * editing fields.
 */
#include "units/kestrel/speaker_sets/SpeakerSetPage.h"

#include "device/DeviceBaseBall.h"
#include "device/meters/MeterStrip.h"
#include "device/pages/PageBuilder.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/ParamButton.h"
#include "device/widgets/ParamField.h"
#include "platform/posix/SysLog.h"
#include "ui/UiHost.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "ui/widgets/WidgetPaint.h"
#include "units/kestrel/FormatSplText.h"
#include "units/kestrel/KestrelChannels.h"
#include "units/kestrel/speaker_sets/SpeakerGrid.h"

#include <algorithm>
#include <cstdio>

namespace {

using CalPage = SpeakerSetPage::CalPage;

constexpr uint8_t OUT_TYPE = SpeakerSetPage::OUT_TYPE, OUT_GROUP = SpeakerSetPage::OUT_GROUP;
constexpr uint8_t IN_TYPE = SpeakerSetPage::IN_TYPE, IN_GROUP = SpeakerSetPage::IN_GROUP;
constexpr int32_t CHANNELS = SpeakerSetPage::CHANNELS, SPOTS = CalPage::SPOTS;
constexpr int32_t FIELD_WIDTH = 95;
constexpr UiColor PULSE_COLOR = 0x00B8E0;

// The places' widget ids, apart from the page's buttons (1000..1011) so that no press of theirs
// reads as one of the page's.
enum : int32_t {
    // Each ID_FIRST_ number heads a run: by 4 * channel + spot for invert, delay and level, by 4 *
    // row + spot for the sub phases, by channel for the sizes. With eight channels and four spots
    // the last invert id is 2100 + 31 = 2131, clear of the delays at 2200.
    ID_GEN_TITLE = 2000, ID_METHOD, ID_ON, ID_ACOUSTIC, ID_SELECT_FIELD, ID_SPOT_FIELD, ID_LOCK,
    ID_FIRST_INVERT = 2100, ID_FIRST_DELAY = 2200, ID_FIRST_LEVEL = 2300, ID_FIRST_SUB_PHASE = 2400,
    ID_FIRST_SIZE = 2500,
};

// Offsets from the set base of channel c's values at sweet spot k.
constexpr int32_t ChannelOffset(int32_t c, int32_t k, int32_t which)
{
    // Set 0's absolute id less set 0's base leaves a plain offset. It serves the other sets too as
    // long as their channel values lie at the same distances from their bases.
    return CalPage::ChannelParam(0, c, k, which) - SpeakerSetPage::SetBase(0);
}

// The generator box: the set's calibration method, generator and acoustical level.
constexpr std::array<PagePlace, 4> GeneratorPlaces(int32_t set)
{
    return {
        Text({10, 5, 200, 20}, "Calibration settings").Font(UiTheme::FONT_BOLD_16).Id(ID_GEN_TITLE),
        Field({10, 35, 120}, CalPage::P_CAL_METHOD + set).Group(CalPage::CAL_TYPE, CalPage::CAL_GROUP).Id(ID_METHOD),
        Toggle({145, 35}, CalPage::P_CAL_ON + set)
            .Group(CalPage::CAL_TYPE, CalPage::CAL_GROUP)
            .Values(0, 1)
            .Lit(ParamButton::LIT_COLOR)
            .Id(ID_ON),
        Field({210, 35, 95}, CalPage::P_CAL_LEVEL + set).Group(CalPage::CAL_TYPE, CalPage::CAL_GROUP).Id(ID_ACOUSTIC),
    };
}
// The calibration ids step by one per set instead of following the set base, so each set has a
// table of its own. The set number is the index into kGenerators.
constexpr auto kGenerator0 = GeneratorPlaces(0), kGenerator1 = GeneratorPlaces(1), kGenerator2 = GeneratorPlaces(2);
constexpr std::span<const PagePlace> kGenerators[] = {kGenerator0, kGenerator1, kGenerator2};

// The channel box, by offset from the set base: the selection, the lock text, the selected
// channel's size and, per channel and sweet spot, its phase switch, delay and level; the sub-phase
// fields of the two subs (rows) and four sweet spots, bound by the format when the page shows.
constexpr int32_t CHANNEL_PLACES = 4 + CHANNELS + 3 * CalPage::DISPLAYS + 2 * SPOTS;
// The entries must add up to CHANNEL_PLACES: 4 single places, 8 sizes, 3 * 32 invert, delay and
// level places and 2 * 4 sub phases make 116. An entry too many would write past the array, which
// the compiler rejects in a constant expression; raise the count together with the list.
constexpr auto kChannelBox = [] {
    std::array<PagePlace, CHANNEL_PLACES> p{};
    size_t n = 0;
    p[n++] = Text({10, 5, 200, 20}, "Cal Channel").Font(UiTheme::FONT_BOLD_16);
    p[n++] = Field({10, 35, FIELD_WIDTH}, SpeakerSetPage::P_CHANNEL_SELECT).Id(ID_SELECT_FIELD);
    p[n++] = Text({-260, 9, 250, 14}, "Unlock Cal parameters by setting Ready off")
                 .Font(UiTheme::FONT_BOLD_12)
                 .Id(ID_LOCK);
    for (int32_t c = 0; c < CHANNELS; ++c)
        p[n++] = Field({10, 95, FIELD_WIDTH}, ChannelOffset(c, 0, CalPage::CH_SIZE)).Id(ID_FIRST_SIZE + c);
    p[n++] = Field({245, 35, FIELD_WIDTH}, CalPage::P_SWEET_SPOT).Group(IN_TYPE, IN_GROUP).Id(ID_SPOT_FIELD);
    for (int32_t c = 0; c < CHANNELS; ++c)
        for (int32_t k = 0; k < SPOTS; ++k) {
            // Places of one kind lie on top of each other for all channels and spots.
            // UpdateSelection shows the ones at index d for the current selection and hides the
            // others.
            const int32_t d = 4 * c + k;
            p[n++] = Toggle({372, 35}, ChannelOffset(c, k, CalPage::CH_PHASE))
                         .Caption("Invert")
                         .Values(0, 1)
                         .Lit(ParamButton::LIT_COLOR)
                         .Id(ID_FIRST_INVERT + d);
            p[n++] = Field({245, 95, FIELD_WIDTH}, ChannelOffset(c, k, CalPage::CH_DELAY)).Id(ID_FIRST_DELAY + d);
            p[n++] = Field({350, 95, FIELD_WIDTH}, ChannelOffset(c, k, CalPage::CH_LEVEL)).Id(ID_FIRST_LEVEL + d);
        }
    // Channels 2 and 3 are just the first binding; BindSubPhaseFields points the rows at the
    // format's real subs. These fields share the area of the Invert switches, since a channel
    // shows one or the other.
    for (int32_t row = 0; row < 2; ++row)
        for (int32_t k = 0; k < SPOTS; ++k)
            p[n++] = Field({350, 35, FIELD_WIDTH}, ChannelOffset(2 + row, k, CalPage::CH_PHASE))
                         .Id(ID_FIRST_SUB_PHASE + 4 * row + k);
    return p;
}();

constexpr PagePlace kStartBox[] = {
    Text({7, 5, 300, 20}, "Calibration").Font(UiTheme::FONT_BOLD_16),
    Text({7, 35, 336, 16}, "Press Wizard or Manual to calibrate the speaker set.").Font(UiTheme::FONT_BOLD_12),
    Button({350 / 2 - 80, 65}, CalPage::ID_WIZARD, "Wizard", SKIN_LARGE),
    Button({350 / 2 + 10, 65}, CalPage::ID_MANUAL, "Manual", SKIN_LARGE),
};

constexpr PagePlace kExit[] = {Button({-140, -85}, CalPage::ID_EXIT, "Exit", SKIN_LARGE)};

static_assert(CheckPagePlaces(kGenerator0) && CheckPagePlaces(kGenerator1) && CheckPagePlaces(kGenerator2)
              && CheckPagePlaces(kChannelBox) && CheckPagePlaces(kStartBox) && CheckPagePlaces(kExit));

// The microphone panel: its labels, the level's text and the button, whose row the wizard's panel
// leaves out.
enum : int32_t { ID_MIC_VALUE = 2 };
// The button has to stay last: without it, Build takes just the first MIC_LABELS entries.
constexpr PagePlace kMic[] = {
    Text({-100, 7, 90, 12}, "Microphone").Font(UiTheme::FONT_BOLD_12).Align(TEXT_RIGHT_LINE),
    Text({-100, 21, 90, 12}, "SPL dB(C)").Font(UiTheme::FONT_BOLD_12).Align(TEXT_RIGHT_LINE),
    Text({-100, 35, 90, 18}, "-.-").Font(UiTheme::FONT_BOLD_18).Align(TEXT_RIGHT_LINE).Id(ID_MIC_VALUE),
    Button({7, 35}, CalPage::MicPanel::ID_RESET, "Reset\nLeq"),
};
constexpr size_t MIC_LABELS = 3;

// A channel display's labels by their LABEL_ numbers (ids one above).
using ChannelDisplay = CalPage::ChannelDisplay;
constexpr PagePlace DisplayText(PlaceRect at, const char* text, uint32_t align, int32_t label)
{
    return Text(at, text).Font(UiTheme::FONT_BOLD_12).Align(align).Id(label + 1);
}
constexpr PagePlace kDisplay[] = {
    DisplayText({3, 2, 25, 14}, "", TEXT_LEFT_LINE, ChannelDisplay::LABEL_NAME),
    DisplayText({3, 13, 25, 14}, "Inv", TEXT_LEFT_LINE, ChannelDisplay::LABEL_PHASE),
    DisplayText({20, 2, ChannelDisplay::WIDTH - 25, 14}, "", TEXT_RIGHT_LINE, ChannelDisplay::LABEL_LEVEL),
    DisplayText({20, 13, ChannelDisplay::WIDTH - 25, 14}, "", TEXT_RIGHT_LINE, ChannelDisplay::LABEL_DELAY),
};

static_assert(CheckPagePlaces(kMic) && CheckPagePlaces(kDisplay));

// The channel displays' grid on the page.
constexpr SpeakerGrid::Pitch DISPLAY_GRID{17, 280, 118, 34};
// The displays and their select buttons are created at this point, and LayoutChannelDisplays moves
// them to their grid places once it has read the format.
constexpr int32_t DISPLAY_HOME_X = 20, DISPLAY_HOME_Y = 185;

// The parameter's group makes the text from the current value. A missing parameter or group gives
// an empty string.
std::string OutValueText(DeviceBaseBall* device, int32_t id)
{
    Param* param = SpeakerSetPage::GroupParam(device, OUT_TYPE, OUT_GROUP, id);
    ParamGroupBase* g = param ? param->GetGroup() : nullptr;
    return g ? g->GetValueText(device, param, device->GetParamValue(OUT_TYPE, OUT_GROUP, id)) : std::string();
}

// The pulse of a waiting lamp: 10 per drawing between `low` and 250.
void StepPulse(int32_t& opacity, int32_t& step, int32_t low)
{
    // The step turns at both ends. From 150 with low = 150, ten drawings climb to 250, the next
    // ten fall back to 150, and the cycle starts again.
    opacity += 10 * step;
    if (opacity > 249)
        step = -1;
    else if (opacity <= low)
        step = 1;
}

void DrawPulse(int32_t x, int32_t y, ImageView& canvas, int32_t at, int32_t top, int32_t opacity)
{
    if (UiTheme* theme = UiTheme::Current())
        KitDrawTinted(theme->GetImage(UiTheme::IMAGE_STATUS_DOT), PULSE_COLOR, x, y, canvas, at, top, opacity);
}

template <typename T>
T* PlaceOf(UiBall* within, int32_t id)
{
    // The result is null without a parent, without a widget of that id, or when the widget is of
    // another type, so a stored pointer has to be tested before use.
    return within ? dynamic_cast<T*>(FindPlace(within, id)) : nullptr;
}

}   // namespace

// ---- the microphone panel ----

SpeakerSetPage::CalPage::MicPanel::MicPanel()
{
    // With the panel as owner, a changed parameter reaches Notify with the panel itself as sender,
    // which is what the test there looks for.
    for (ParamLink& link : m_links)
        link.SetOwner(this);
}

SpeakerSetPage::CalPage::MicPanel::~MicPanel() = default;

// Makes the widgets and finds the device but binds no links. Create adds the button and the links
// on top of this.
bool SpeakerSetPage::CalPage::MicPanel::Build(int32_t set, int32_t x, int32_t y, int32_t width, int32_t height,
                                              bool withButton, UiBall* parent)
{
    m_set = std::clamp<int32_t>(set, 0, SETS - 1);
    m_device = FindDeviceBall(parent);
    bool ok = PanelBall::Create(x, y, width, height, COLOR_NONE, 0, parent);
    ok = BuildPlaces(this, nullptr, std::span(kMic).first(withButton ? std::size(kMic) : MIC_LABELS)) && ok;
    // The level text is looked up once and kept. It may be null, and the methods that write to it
    // check for that.
    m_value = PlaceOf<StaticBall>(this, ID_MIC_VALUE);
    if (m_value)
        m_value->SetColor(VALUE_COLOR);
    return ok;
}

bool SpeakerSetPage::CalPage::MicPanel::Create(int32_t set, int32_t x, int32_t y, int32_t width, int32_t height,
                                               UiBall* parent)
{
    const bool ok = Build(set, x, y, width, height, true, parent);
    m_links[0].Bind(GroupParam(m_device, CAL_TYPE, CAL_GROUP, P_CAL_ON + m_set));
    m_links[1].Bind(GroupParam(m_device, OUT_TYPE, OUT_GROUP, P_MIC_RESET));
    return ok;
}

bool SpeakerSetPage::CalPage::MicPanel::IsOn()
{
    return m_device && m_device->GetParamValue(CAL_TYPE, CAL_GROUP, P_CAL_ON + m_set) > 0;
}

bool SpeakerSetPage::CalPage::MicPanel::IsLevelShown()
{
    // Without a device the answer is true, so that Tick can settle after the first drawing instead
    // of asking for another each time.
    return !m_device || m_device->GetMeterValue(MIC_MODULE, MIC_STATUS) < 1;
}

std::string SpeakerSetPage::CalPage::MicPanel::LevelText(int32_t tenths)
{
    // The meter counts in tenths of a decibel: 853 goes on as 85.3.
    return FormatSplText(tenths * 0.1, LEVEL_FLOOR_DB, 0);
}

// Clearing m_shown makes Tick ask for a drawing, and that drawing reads the true state again.
// Clearing the stamp lets the next reading through even if it was shown before, unless its own
// stamp is 0.
void SpeakerSetPage::CalPage::MicPanel::Reset()
{
    m_stamp = 0;
    m_opacity = 150;
    m_step = 1;
    m_on = false;
    m_shown = false;
}

// Acts on a change of state and writes just the two texts that stand for no level: the dashes
// while the generator is off, and nothing while the level is waited for, when Draw puts the pulse
// there. Once the level is to be shown, the next new reading from UpdateLevel fills the text.
void SpeakerSetPage::CalPage::MicPanel::UpdateState()
{
    const bool on = IsOn(), shown = IsLevelShown();
    if (on == m_on && shown == m_shown)
        return;
    m_on = on;
    m_shown = shown;
    if (!m_value)
        return;
    if (!on)
        m_value->SetText("-.-", true);
    else if (!shown)
        m_value->SetText("", true);
}

// Relies on m_on and m_shown as the last drawing left them, so readings that arrive between
// switching on and that drawing are passed over.
void SpeakerSetPage::CalPage::MicPanel::UpdateLevel()
{
    if (!m_on || !m_shown || !m_device || !m_value)
        return;
    const uint32_t stamp = m_device->GetMeterStamp(MIC_MODULE, MIC_LEVEL);
    // An unchanged stamp means the same reading as before, so the text is not built again.
    if (stamp == m_stamp)
        return;
    m_stamp = stamp;
    m_value->SetText(LevelText(m_device->GetMeterValue(MIC_MODULE, MIC_LEVEL)).c_str(), true);
}

bool SpeakerSetPage::CalPage::MicPanel::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const bool drawn = PanelBall::Draw(x, y, canvas);
    UpdateState();
    // The dot is drawn after the panel's own drawing so that it lies on top. It moves one step per
    // drawing, so its speed follows the rate of redraws that Tick asks for.
    if (m_on && !m_shown) {
        StepPulse(m_opacity, m_step, 150);
        DrawPulse(x, y, canvas, Width() - 25, 42, m_opacity);
    }
    return drawn;
}

bool SpeakerSetPage::CalPage::MicPanel::Tick(uint32_t count, uint32_t now)
{
    bool changed = PanelBall::Tick(count, now);
    // Nothing more is asked for while the on state matches the drawn one and the level is shown.
    // In the waiting state this test fails on each tick, which is what keeps the pulse moving.
    if (IsOn() == m_on && m_shown && IsLevelShown())
        return changed;
    Invalidate();
    return true;
}

// Page and device notices are acted on and then passed to the base class, while the panel's own
// button and its links end here. The button is matched by id and parent, so a widget with the same
// id elsewhere is not taken for it.
bool SpeakerSetPage::CalPage::MicPanel::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0) {
        Reset();
    } else if (code == NOTIFY_DEVICE_DATA) {
        UpdateLevel();
    } else if (code == NOTIFY_ACTIVATED && sender && sender->GetId() == ID_RESET && sender->GetParent() == this) {
        if (m_device)
            m_device->ChangeParamValue(OUT_TYPE, OUT_GROUP, P_MIC_RESET, 1);
        return true;
    } else if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        // Redrawing is enough, because Draw runs UpdateState.
        Invalidate();
        return true;
    }
    return PanelBall::Notify(code, sender, argument);
}

// ---- a channel display ----

SpeakerSetPage::CalPage::ChannelDisplay::ChannelDisplay()
{
    for (ParamLink& link : m_links)
        link.SetOwner(this);
}

SpeakerSetPage::CalPage::ChannelDisplay::~ChannelDisplay() = default;

// Works from three ids in a row: delayId is the delay, the next one the level and the one after it
// the phase. The format decides how the phase reads: a sub shows it as an angle, such as 90 with a
// degree sign, and another channel shows "Inv" when the value is above 0.
CalPage::ChannelDisplay::Texts SpeakerSetPage::CalPage::ChannelDisplay::TextsOf(DeviceBaseBall* device, int32_t format,
                                                                                int32_t channel, int32_t delayId)
{
    Texts texts;
    const int32_t phase = device ? device->GetParamValue(OUT_TYPE, OUT_GROUP, delayId + 2) : 0;
    if (kestrel::IsSubChannel(format, channel)) {
        // Sixteen bytes are enough: the longest int takes 11 characters, the degree sign two bytes
        // in UTF-8 and the end mark one, 14 in all.
        char text[16];
        std::snprintf(text, sizeof text, "%i%s", static_cast<int>(phase), "\xC2\xB0");
        texts.phase = text;
        texts.phaseShown = true;
    } else {
        texts.phase = "Inv";
        texts.phaseShown = phase > 0;
    }
    texts.level = OutValueText(device, delayId + 1);
    texts.delay = OutValueText(device, delayId);
    return texts;
}

bool SpeakerSetPage::CalPage::ChannelDisplay::Create(int32_t delayId, int32_t setBase, int32_t channel, int32_t x,
                                                     int32_t y, UiBall* parent)
{
    m_delayId = delayId;
    m_setBase = setBase;
    m_channel = channel;
    bool ok = PanelBall::Create(x, y, WIDTH, HEIGHT, COLOR_INSET, 0, parent);
    // The display is an element of the page's own array, so the parent is told that it does not
    // own it.
    SetOwned(false);
    ok = BuildPlaces(this, nullptr, kDisplay) && ok;
    for (int32_t n = 0; n < LABELS; ++n)
        m_labels[static_cast<size_t>(n)] = PlaceOf<StaticBall>(this, n + 1);
    DeviceBaseBall* device = FindDeviceBall(parent);
    // These are the values that the texts are built from, along with the format, which decides how
    // the phase reads, and the dimension unit. A change of any of them leads to Refresh through
    // Notify.
    const int32_t ids[] = {delayId + 1, delayId, delayId + 2, setBase + P_FORMAT, P_DIMENSION_UNIT};
    for (size_t i = 0; i < m_links.size(); ++i)
        m_links[i].Bind(GroupParam(device, OUT_TYPE, OUT_GROUP, ids[i]));
    return ok;
}

void SpeakerSetPage::CalPage::ChannelDisplay::SetName(const char* name)
{
    if (StaticBall* label = Label(LABEL_NAME))
        label->SetText(name, true);
}

void SpeakerSetPage::CalPage::ChannelDisplay::SetTextColor(int32_t colorIndex)
{
    UiTheme* theme = UiTheme::Current();
    // Without a theme the labels get NO_COLOR instead of keeping their former color.
    const UiColor color = theme ? theme->Color(colorIndex) : UiTheme::NO_COLOR;
    for (StaticBall* label : m_labels)
        if (label)
            label->SetColor(color);
}

void SpeakerSetPage::CalPage::ChannelDisplay::Refresh()
{
    DeviceBaseBall* device = FindDeviceBall(this);
    const int32_t format = device ? device->GetParamValue(OUT_TYPE, OUT_GROUP, m_setBase + P_FORMAT) : 0;
    const Texts texts = TextsOf(device, format, m_channel, m_delayId);
    StaticBall* phase = Label(LABEL_PHASE);
    StaticBall* level = Label(LABEL_LEVEL);
    StaticBall* delay = Label(LABEL_DELAY);
    // The three labels are written together or not at all.
    if (!phase || !level || !delay)
        return;
    phase->SetText(texts.phase.c_str(), true);
    phase->SetVisible(texts.phaseShown);
    level->SetText(texts.level.c_str(), true);
    delay->SetText(texts.delay.c_str(), true);
}

bool SpeakerSetPage::CalPage::ChannelDisplay::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // A page notice refreshes the display and still goes to the base class; a notice from the
    // display's own links ends here.
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0) {
        Refresh();
    } else if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        Refresh();
        return true;
    }
    return PanelBall::Notify(code, sender, argument);
}

// ---- the speaker picture ----

SpeakerSetPage::CalPage::SpeakerPix::SpeakerPix() = default;
SpeakerSetPage::CalPage::SpeakerPix::~SpeakerPix() = default;

// A sub has the fourth picture whatever its size value says. Other sizes are held to 0..2, so a
// value of 5 gives FIRST_IMAGE + 2 and can't run into the sub's picture.
int32_t SpeakerSetPage::CalPage::SpeakerPix::PickImage(int32_t format, int32_t channel, int32_t size)
{
    if (kestrel::IsSubChannel(format, channel))
        return FIRST_IMAGE + 3;
    return FIRST_IMAGE + std::clamp<int32_t>(size, 0, 2);
}

// The wizard flag picks the source of the size: the wizard's working values in the system group,
// or the set's own stored ones. Refresh makes the same choice, so the links and the value shown
// have to stay in agreement.
bool SpeakerSetPage::CalPage::SpeakerPix::Create(int32_t set, bool wizard, int32_t x, int32_t y, UiBall* parent)
{
    m_set = std::clamp<int32_t>(set, 0, SETS - 1);
    m_base = SetBase(m_set);
    m_wizard = wizard;
    bool ok = PanelBall::Create(x, y, SIZE, SIZE, COLOR_NONE, 0, parent);
    SetOwned(false);
    if (UiHost* ui = UiHost::Current())
        for (size_t i = 0; i < m_pictures.size(); ++i)
            ui->LoadImageFromResource(m_pictures[i], FIRST_IMAGE + static_cast<int32_t>(i));
    DeviceBaseBall* device = FindDeviceBall(parent);
    m_select.SetOwner(this);
    m_select.Bind(GroupParam(device, OUT_TYPE, OUT_GROUP, m_base + P_CHANNEL_SELECT));
    for (int32_t c = 0; c < CHANNELS; ++c) {
        StaticBall& image = m_images[static_cast<size_t>(c)];
        // There is one image per channel, started on the first picture and hidden. Refresh shows
        // the selected channel's image and gives it the right picture, taken from m_pictures by
        // pointer.
        ok = image.CreateImage(0, 0, &m_pictures[0], COLOR_NONE, this) && ok;
        image.SetVisible(false);
        ParamLink& link = m_sizes[static_cast<size_t>(c)];
        link.SetOwner(this);
        link.Bind(wizard ? GroupParam(device, SYSTEM_TYPE, SYSTEM_GROUP, CAL_CH_SIZE + c)
                         : GroupParam(device, OUT_TYPE, OUT_GROUP, ChannelParam(m_set, c, 0, CH_SIZE)));
    }
    return ok;
}

void SpeakerSetPage::CalPage::SpeakerPix::Refresh()
{
    DeviceBaseBall* device = FindDeviceBall(this);
    if (!device)
        return;
    const int32_t c = device->GetParamValue(OUT_TYPE, OUT_GROUP, m_base + P_CHANNEL_SELECT);
    // A selection outside 0..7 would index past the images, so the picture stays as it was.
    if (c < 0 || c > 7)
        return;
    const int32_t format = device->GetParamValue(OUT_TYPE, OUT_GROUP, m_base + P_FORMAT);
    const int32_t size = m_wizard ? device->GetParamValue(SYSTEM_TYPE, SYSTEM_GROUP, CAL_CH_SIZE + c)
                                  : device->GetParamValue(OUT_TYPE, OUT_GROUP, ChannelParam(m_set, c, 0, CH_SIZE));
    m_shownImage = PickImage(format, c, size);
    m_shownChannel = c;
    for (int32_t i = 0; i < CHANNELS; ++i)
        m_images[static_cast<size_t>(i)].SetVisible(i == c);
    // PickImage returns a resource number; less FIRST_IMAGE it is an index from 0 to 3 into
    // m_pictures.
    m_images[static_cast<size_t>(c)].SetImage(&m_pictures[static_cast<size_t>(m_shownImage - FIRST_IMAGE)]);
    Invalidate();
}

bool SpeakerSetPage::CalPage::SpeakerPix::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        Refresh();
        return true;
    }
    return PanelBall::Notify(code, sender, argument);
}

// ---- the page ----

SpeakerSetPage::CalPage::CalPage() = default;

SpeakerSetPage::CalPage::~CalPage()
{
    // Closes the wizard as leaving the page does in Notify, so that it is not left open when the
    // page goes away.
    CloseWizard();
}

// Without a device each value reads as 0, so callers then see format 0, channel 0 and a set that
// is not ready.
int32_t SpeakerSetPage::CalPage::Read(uint8_t type, uint8_t group, int32_t id)
{
    return m_device ? m_device->GetParamValue(type, group, id) : 0;
}

Param* SpeakerSetPage::CalPage::FindParam(uint8_t type, uint8_t group, int32_t id)
{
    return GroupParam(m_device, type, group, id);
}

Param* SpeakerSetPage::CalPage::ChannelParamAt(int32_t channel, int32_t spot, int32_t which)
{
    return FindParam(OUT_TYPE, OUT_GROUP, ChannelParam(m_set, channel, spot, which));
}

// Keeps pointers to the widgets that the update methods use, in the index order of the id runs. A
// widget that was not made leaves null, which those methods skip.
void SpeakerSetPage::CalPage::FindPlaces()
{
    m_genTitle = PlaceOf<StaticBall>(m_genBox, ID_GEN_TITLE);
    m_method = PlaceOf<ParamField>(m_genBox, ID_METHOD);
    m_on = PlaceOf<ParamButton>(m_genBox, ID_ON);
    m_acoustic = PlaceOf<ParamField>(m_genBox, ID_ACOUSTIC);
    m_select = PlaceOf<ParamField>(m_channelBox, ID_SELECT_FIELD);
    m_spot = PlaceOf<ParamField>(m_channelBox, ID_SPOT_FIELD);
    m_lock = PlaceOf<StaticBall>(m_channelBox, ID_LOCK);
    // The Exit button is looked up in the page itself because it stands outside the boxes.
    m_exit = PlaceOf<ButtonBall>(this, ID_EXIT);
    for (int32_t d = 0; d < DISPLAYS; ++d) {
        m_inverts[static_cast<size_t>(d)] = PlaceOf<ParamButton>(m_channelBox, ID_FIRST_INVERT + d);
        m_delays[static_cast<size_t>(d)] = PlaceOf<ParamField>(m_channelBox, ID_FIRST_DELAY + d);
        m_levels[static_cast<size_t>(d)] = PlaceOf<ParamField>(m_channelBox, ID_FIRST_LEVEL + d);
    }
    for (int32_t i = 0; i < 2 * SPOTS; ++i)
        m_subPhases[static_cast<size_t>(i)] = PlaceOf<ParamField>(m_channelBox, ID_FIRST_SUB_PHASE + i);
    for (int32_t c = 0; c < CHANNELS; ++c)
        m_sizes[static_cast<size_t>(c)] = PlaceOf<ParamField>(m_channelBox, ID_FIRST_SIZE + c);
}

bool SpeakerSetPage::CalPage::CreatePage(int32_t id, int32_t set, int32_t tabX, int32_t tabY, const UiRect& rect,
                                         UiBall* parent)
{
    // The set is clamped before anything else, since the base, the meter base and the index into
    // kGenerators all come from it.
    m_set = std::clamp<int32_t>(set, 0, SETS - 1);
    m_base = SetBase(m_set);
    m_meterBase = OutMeterBase(m_set);
    m_device = FindDeviceBall(parent);
    bool ok = AddPage(id, "Cal", tabX, tabY, SKIN_NORMAL, COLOR_FACE, rect, parent);
    const int32_t w = Width(), h = Height();
    ParamGroupBase* out = m_device ? m_device->GetParamGroup(OUT_TYPE, OUT_GROUP) : nullptr;
    PageSources sources;
    sources.idBase = m_base;
    ok = BuildPanel(this, out, {{7, 7, 315, 115}, nullptr, kGenerators[m_set]}, &m_genBox, sources) && ok;
    ok = m_mic.Create(m_set, 330, 7, 128, 110, this) && ok;
    m_mic.SetOwned(false);
    ok = BuildPanel(this, out, {{7, 115, w - 65, 160}, nullptr, kChannelBox}, &m_channelBox, sources) && ok;
    if (m_channelBox)
        ok = m_picture.Create(m_set, false, 130, 69, m_channelBox) && ok;
    for (int32_t c = 0; c < CHANNELS; ++c)
        for (int32_t k = 0; k < SPOTS; ++k) {
            const int32_t d = 4 * c + k;
            ok = m_displays[static_cast<size_t>(d)].Create(ChannelParam(m_set, c, k, CH_DELAY), m_base, c,
                                                           DISPLAY_HOME_X, DISPLAY_HOME_Y, this) && ok;
        }
    // Each display gets an invisible button of the same size. The buttons of one channel share the
    // id ID_SELECT + c across the sweet spots, so a press names the channel whichever spot is laid
    // out.
    for (int32_t c = 0; c < CHANNELS; ++c)
        for (int32_t k = 0; k < SPOTS; ++k)
            ok = m_selects[static_cast<size_t>(4 * c + k)].Create(ID_SELECT + c, DISPLAY_HOME_X, DISPLAY_HOME_Y,
                                                                  ChannelDisplay::WIDTH, ChannelDisplay::HEIGHT,
                                                                  this) && ok;
    for (InvisibleButtonBall& button : m_selects)
        button.SetOwned(false);
    m_formatLink.SetOwner(this);
    m_formatLink.Bind(FindParam(OUT_TYPE, OUT_GROUP, m_base + P_FORMAT));
    ok = m_meter.Create(0, OUT_METER_MODULE, "Post", w - 50, 7, 50, h - 14, this) && ok;
    m_meter.SetOwned(false);
    m_meter.AddMeter("", 0, 10, 30, 5);
    m_meter.SetUnitsPerDb(10);
    // Notify tells these four apart by comparing the changed parameter with each link's
    // GetParam(), so each needs a link of its own.
    const std::pair<ParamLink*, Param*> links[] = {
        {&m_onLink, FindParam(CAL_TYPE, CAL_GROUP, P_CAL_ON + m_set)},
        {&m_readyLink, FindParam(OUT_TYPE, OUT_GROUP, m_base + P_READY)},
        {&m_abortLink, FindParam(SYSTEM_TYPE, SYSTEM_GROUP, CAL_ABORT)},
        {&m_applyLink, FindParam(SYSTEM_TYPE, SYSTEM_GROUP, CAL_APPLY)},
    };
    for (const auto& [link, param] : links) {
        link->SetOwner(this);
        link->Bind(param);
    }
    ok = BuildPlaces(this, out, kExit, sources) && ok;
    ok = BuildPanel(this, out, {{7, 115, 350, 160}, nullptr, kStartBox}, &m_startBox, sources) && ok;
    // Has to come after the boxes and the Exit button are built and before the calls below, which
    // work on the pointers it stores.
    FindPlaces();
    for (ParamField* size : m_sizes)
        if (size)
            size->SetVisible(false);
    // Also brings the size field of the selected channel into view through UpdateSizeField, after
    // the loop above has hidden them all.
    UpdateReadyLock();
    ShowStartView(true);
    if (!ok)
        SysLog::Write("ERROR: SpeakerSetPage::CalPage::CreatePage(): set %d not made whole", static_cast<int>(m_set + 1));
    return ok;
}

// The generator box stays in both views; its title changes and its switch is hidden in the start
// view. The method and level fields can be edited just in the manual view, and there only while
// the set is not ready.
void SpeakerSetPage::CalPage::ShowStartView(bool start)
{
    m_meter.SetVisible(!start);
    m_mic.SetVisible(!start);
    if (m_channelBox)
        m_channelBox->SetVisible(!start);
    if (m_on)
        m_on->SetVisible(!start);
    if (m_exit)
        m_exit->SetVisible(!start);
    if (m_startBox)
        m_startBox->SetVisible(start);
    if (m_genTitle)
        m_genTitle->SetText(start ? "Calibration settings" : "Cal Generator", true);
    // The Ready lock wins: the generator's fields stay disabled while the set is marked ready.
    const bool locked = Read(OUT_TYPE, OUT_GROUP, m_base + P_READY) != 0;
    for (ParamField* field : {m_method, m_acoustic})
        if (field)
            field->SetDisabled(start || locked);
}

void SpeakerSetPage::CalPage::UpdateReadyLock()
{
    const int32_t ready = Read(OUT_TYPE, OUT_GROUP, m_base + P_READY);
    // Returns early when the Ready value is the one handled last, so the many fields below are set
    // once per change.
    if (ready == m_lastReady)
        return;
    m_lastReady = ready;
    const bool locked = ready != 0;
    const bool start = IsStartView();
    // The same two conditions as in ShowStartView, so the fields end up in the same state
    // whichever of the two runs last.
    for (ParamField* field : {m_method, m_acoustic})
        if (field)
            field->SetDisabled(locked || start);
    for (ParamField* field : m_sizes)
        if (field)
            field->SetDisabled(locked);
    for (int32_t d = 0; d < DISPLAYS; ++d) {
        if (ParamField* field = m_delays[static_cast<size_t>(d)])
            field->SetDisabled(locked);
        if (ParamField* field = m_levels[static_cast<size_t>(d)])
            field->SetDisabled(locked);
        if (ParamButton* button = m_inverts[static_cast<size_t>(d)])
            button->SetInactive(locked);
    }
    for (ParamField* field : m_subPhases)
        if (field)
            field->SetDisabled(locked);
    if (m_lock)
        m_lock->SetVisible(locked);
    // A sub's size field stays disabled whatever the lock says.
    m_lastChannel = -1;
    // With m_lastChannel at -1 this call can't stop at its test for an unchanged channel, so it
    // sets the shown field again after the loop above treated the size fields alike.
    UpdateSizeField();
}

void SpeakerSetPage::CalPage::UpdateMeterBar()
{
    const bool on = Read(CAL_TYPE, CAL_GROUP, P_CAL_ON + m_set) == 1;
    if (MeterStrip* strip = m_meter.Strip(0)) {
        strip->SetBarOn(on);
        strip->Invalidate();
    }
}

void SpeakerSetPage::CalPage::UpdateSizeField()
{
    const int32_t c = ReadOut(P_CHANNEL_SELECT);
    // The last channel is remembered to avoid needless work. A caller that needs the field redone
    // for the same channel, after a new format or Ready value, sets m_lastChannel to -1 first.
    if (c < 0 || c > 7 || c == m_lastChannel)
        return;
    for (ParamField* field : m_sizes)
        if (field)
            field->SetVisible(false);
    m_lastChannel = c;
    ParamField* field = m_sizes[static_cast<size_t>(c)];
    if (!field)
        return;
    // A sub's size can't be edited, so its field is disabled and loses its drag handle; another
    // channel gets the handle back and follows Ready.
    if (kestrel::IsSubChannel(ReadOut(P_FORMAT), c)) {
        field->SetDisabled(true);
        field->SetDragHandle(false);
    } else {
        field->SetDisabled(ReadOut(P_READY) != 0);
        field->SetDragHandle(true);
    }
    field->SetVisible(true);
}

// Hides the editing fields and dims the displays first, then brings up those of the selection.
// When the channel is out of range, the method ends with nothing marked.
void SpeakerSetPage::CalPage::UpdateSelection()
{
    for (int32_t d = 0; d < DISPLAYS; ++d) {
        for (UiBall* ball : std::initializer_list<UiBall*>{m_inverts[static_cast<size_t>(d)], m_delays[static_cast<size_t>(d)],
                                                           m_levels[static_cast<size_t>(d)]})
            if (ball)
                ball->SetVisible(false);
        ChannelDisplay& display = m_displays[static_cast<size_t>(d)];
        display.SetColorIndex(COLOR_INSET);
        display.SetTextColor(COLOR_FACE_TEXT);
    }
    for (ParamField* field : m_subPhases)
        if (field)
            field->SetVisible(false);
    const int32_t c = ReadOut(P_CHANNEL_SELECT);
    const int32_t k = std::clamp<int32_t>(Read(IN_TYPE, IN_GROUP, P_SWEET_SPOT), 0, SPOTS - 1);
    if (c < 0 || c > 7)
        return;
    // The index shared by displays, delays, levels and Invert switches: channel 3 at spot 2 is 4 *
    // 3 + 2 = 14.
    const int32_t d = 4 * c + k;
    if (ParamField* field = m_delays[static_cast<size_t>(d)])
        field->SetVisible(true);
    if (ParamField* field = m_levels[static_cast<size_t>(d)])
        field->SetVisible(true);
    ChannelDisplay& display = m_displays[static_cast<size_t>(d)];
    display.SetColorIndex(COLOR_FACE);
    display.SetTextColor(COLOR_TEXT);
    // The one strip is turned to the selected channel's output meter instead of the page holding a
    // strip for each.
    m_meter.SetMeterId(0, static_cast<uint8_t>(m_meterBase + c));
    const int32_t format = ReadOut(P_FORMAT);
    if (kestrel::IsSubChannel(format, c)) {
        // The second sub is channel 3 in 2.2 and channel 4 in 5.2, counted from zero, and uses row
        // 1. A sub in any other place uses row 0. This must agree with the channels in
        // BindSubPhaseFields.
        const bool second = (format == kestrel::SET_2_2 && c == 3) || (format == kestrel::SET_5_2 && c == 4);
        if (ParamField* field = SubPhaseField(second ? 1 : 0, k))
            field->SetVisible(true);
    } else if (ParamButton* button = m_inverts[static_cast<size_t>(d)]) {
        button->SetVisible(true);
    }
}

// The sub channels move with the format, so the fixed fields are pointed at new parameters here.
// It has to run after a format change and before UpdateSelection shows one of them.
void SpeakerSetPage::CalPage::BindSubPhaseFields()
{
    int32_t first = -1, second = -1;
    switch (ReadOut(P_FORMAT)) {
    case kestrel::SET_2_1: first = 2; break;
    case kestrel::SET_2_2: first = 2; second = 3; break;
    case kestrel::SET_5_1: first = 3; break;
    case kestrel::SET_5_2: first = 3; second = 4; break;
    case kestrel::SET_7_1: first = 3; break;
    // A format not listed keeps the former bindings, which stay out of sight because
    // UpdateSelection shows these fields for a sub only.
    default: return;
    }
    for (int32_t k = 0; k < SPOTS; ++k) {
        if (ParamField* field = SubPhaseField(0, k))
            field->SetParam(ChannelParamAt(first, k, CH_PHASE));
        // With a single sub, row 1 keeps its former binding; UpdateSelection picks that row just
        // for 2.2 and 5.2.
        if (second >= 0)
            if (ParamField* field = SubPhaseField(1, k))
                field->SetParam(ChannelParamAt(second, k, CH_PHASE));
    }
}

void SpeakerSetPage::CalPage::LayoutChannelDisplays()
{
    for (ChannelDisplay& display : m_displays)
        display.SetVisible(false);
    // A button shrunk to nothing can't take a press meant for the display of another spot at the
    // same place.
    for (InvisibleButtonBall& button : m_selects)
        button.Resize(0, 0);
    const int32_t k = std::clamp<int32_t>(Read(IN_TYPE, IN_GROUP, P_SWEET_SPOT), 0, SPOTS - 1);
    const int32_t f = ReadOut(P_FORMAT);
    // A format's channel count is capped at CHANNELS, since it drives the indices below. With six
    // channels at spot 1, the displays 1, 5, 9, 13, 17 and 21 are shown.
    const int32_t count = std::min(kestrel::GetFormatChannelCount(f), CHANNELS);
    for (int32_t c = 0; c < count; ++c) {
        ChannelDisplay& display = m_displays[static_cast<size_t>(4 * c + k)];
        display.SetVisible(true);
        display.SetName(kestrel::GetChannelShortName(kestrel::CHANNEL_KIND_SET, f, c));
        display.Refresh();
        m_selects[static_cast<size_t>(4 * c + k)].Resize(ChannelDisplay::WIDTH, ChannelDisplay::HEIGHT);
    }
    // Names, texts and visibility are brought up to date on each call, but moving is needed once
    // per format. The format is remembered per spot because each spot has displays of its own,
    // which may not have been moved yet.
    if (f == m_laidFormat[static_cast<size_t>(k)])
        return;
    m_laidFormat[static_cast<size_t>(k)] = f;
    for (int32_t c = 0; c < count; ++c) {
        SpeakerGrid::Point at;
        // A channel with no grid place leaves its display where it stands.
        if (!SpeakerGrid::PlaceOf(DISPLAY_GRID, f, c, at))
            continue;
        m_displays[static_cast<size_t>(4 * c + k)].Move(at.x, at.y);
        m_selects[static_cast<size_t>(4 * c + k)].Move(at.x, at.y);
    }
}

// ---- the manual view's faders ----

void SpeakerSetPage::CalPage::TakeFaders()
{
    // Fader 0 carries the channel selection for as long as the manual view is up; faders 1 to 4
    // are set by AssignChannelFaders and follow that selection.
    m_markers.Hold(m_device, 0, FindParam(OUT_TYPE, OUT_GROUP, m_base + P_CHANNEL_SELECT));
    AssignChannelFaders();
}

// Runs again after each change of channel, spot, format or Ready in the manual view, since each of
// them can change which parameters belong on the faders.
void SpeakerSetPage::CalPage::AssignChannelFaders()
{
    if (!m_device)
        return;
    // The old markers go first, so none stays behind on a parameter that its fader no longer
    // carries.
    for (int n = 1; n <= 4; ++n)
        m_markers.Remove(n);
    const int32_t c = ReadOut(P_CHANNEL_SELECT);
    const int32_t k = std::clamp<int32_t>(Read(IN_TYPE, IN_GROUP, P_SWEET_SPOT), 0, SPOTS - 1);
    const bool sub = kestrel::IsSubChannel(ReadOut(P_FORMAT), c);
    const bool channel = c >= 0 && c < CHANNELS;
    // A ready set or an invalid selection still has the four faders held, but with no parameter,
    // so they can't change a locked value.
    if (ReadOut(P_READY) != 0 || !channel) {
        for (int n = 1; n <= 4; ++n)
            m_markers.Hold(m_device, n, nullptr);
    } else {
        m_markers.Hold(m_device, 1, ChannelParamAt(c, k, CH_LEVEL));
        m_markers.Hold(m_device, 2, ChannelParamAt(c, k, CH_DELAY));
        // Fader 3 carries the phase for a sub, whose size is fixed, and the size for another
        // channel.
        m_markers.Hold(m_device, 3, sub ? ChannelParamAt(c, k, CH_PHASE) : ChannelParamAt(c, k, CH_SIZE));
        m_markers.Hold(m_device, 4, nullptr);
    }
    // The touched fader follows the selection when it carries one of this set's channel values.
    FaderAssignment held;
    if (!channel || !m_device->GetFaderOverride(DeviceBaseBall::TOUCHED_FADER, held) || !held.IsDeviceParam()
        || held.address.type != OUT_TYPE || held.address.group != OUT_GROUP)
        return;
    // The distance from the set's first channel value tells whether the held parameter is one of
    // this set's: a result below 0 or past the last channel's block belongs to something else, and
    // the fader is left alone.
    const int32_t offset = held.address.id - ChannelBase(m_set, 0);
    if (offset < 0 || offset >= CHANNELS * CHANNEL_STRIDE)
        return;
    // The remainder drops the channel and leaves the kind of value within one channel's block.
    const int32_t which = offset % CHANNEL_STRIDE;
    Param* next = nullptr;
    if (which == CH_SIZE) {
        next = sub ? nullptr : ChannelParamAt(c, k, CH_SIZE);
    } else if (which >= CH_DELAY && which < CH_DELAY + 3 * SPOTS) {
        // The spots follow each other in threes of delay, level and phase, so the remainder by 3
        // drops the spot: CH_DELAY + 7 gives 7 % 3 = 1, the level, and the fader moves to the
        // level of the new channel at the current spot.
        const int32_t kind = CH_DELAY + (which - CH_DELAY) % 3;
        if (kind == CH_PHASE)
            next = sub ? ChannelParamAt(c, k, CH_PHASE) : nullptr;
        else
            next = ChannelParamAt(c, k, kind);
    } else {
        return;
    }
    // A null target is passed on as well: it stands for a value that the new channel doesn't offer
    // on a fader, such as the size of a sub.
    m_markers.MoveTo(m_device, DeviceBaseBall::TOUCHED_FADER, next);
}

void SpeakerSetPage::CalPage::ReleaseFaders()
{
    // Lets go of every fader up to FADER_COUNT, which covers the five that TakeFaders holds.
    for (int n = 0; n < DeviceBaseBall::FADER_COUNT; ++n)
        m_markers.Release(m_device, n);
    m_manual = false;
}

// ---- the page's messages ----

bool SpeakerSetPage::CalPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Opening brings each part up to date, since values may have changed while the page was away,
    // and starts in the start view. Leaving closes the wizard and gives the faders back. Both go
    // on to the base class.
    if (code == NOTIFY_PAGE_ACTIVE) {
        if (argument != 0) {
            m_mic.Reset();
            // The sub fields are bound before UpdateSelection below can show one of them.
            BindSubPhaseFields();
            UpdateSizeField();
            LayoutChannelDisplays();
            UpdateMeterBar();
            UpdateSelection();
            ShowStartView(true);
            m_picture.Refresh();
            m_manual = false;
        } else {
            CloseWizard();
            ReleaseFaders();
            ShowStartView(true);
            m_manual = false;
        }
        return FlipPageBall::Notify(code, sender, argument);
    }
    if (code == NOTIFY_ACTIVATED && sender) {
        const int32_t id = sender->GetId();
        if (id == ID_WIZARD) {
            OpenWizard();
            m_manual = false;
            return true;
        }
        if (id == ID_MANUAL) {
            // Set before the view changes, because later notices reassign the faders only while
            // m_manual is true.
            m_manual = true;
            ShowStartView(false);
            TakeFaders();
            return true;
        }
        if (id == ID_EXIT) {
            ReleaseFaders();
            m_manual = false;
            ShowStartView(true);
            return true;
        }
        if (id >= ID_SELECT && id <= ID_SELECT + 8 && dynamic_cast<InvisibleButtonBall*>(sender)) {
            // A press counts in the manual view only and does no more than write the parameter.
            // The fields and displays follow when the change comes back as a notice from m_select.
            if (m_manual && m_device && id - ID_SELECT < CHANNELS)
                m_device->ChangeParamValue(OUT_TYPE, OUT_GROUP, m_base + P_CHANNEL_SELECT, id - ID_SELECT);
            return true;
        }
    }
    if (code == NOTIFY_PARAM_CHANGED && sender) {
        const auto* param = reinterpret_cast<const Param*>(argument);
        if (sender == m_select) {
            UpdateSizeField();
            UpdateSelection();
            if (m_manual)
                AssignChannelFaders();
        } else if (sender == m_spot) {
            // The other spot's displays are laid out before UpdateSelection colors the one that is
            // now selected.
            LayoutChannelDisplays();
            UpdateSelection();
            if (m_manual)
                AssignChannelFaders();
        } else if (sender == this && param) {
            // A new format can turn the selected channel into a sub or back: its size field again.
            if (param == m_formatLink.GetParam())
                m_lastChannel = -1;
            // Runs for each of the page's links, and stops early when the channel is the one
            // already shown.
            UpdateSizeField();
            LayoutChannelDisplays();
            if (param == m_onLink.GetParam()) {
                UpdateMeterBar();
            } else if (param == m_readyLink.GetParam()) {
                UpdateReadyLock();
                if (m_manual)
                    AssignChannelFaders();
            } else if (param == m_formatLink.GetParam()) {
                // The new format's subs are bound first, so that the faders and the selection
                // below work with matching fields.
                BindSubPhaseFields();
                if (m_manual)
                    AssignChannelFaders();
                LayoutChannelDisplays();
                UpdateSelection();
            } else if (param == m_abortLink.GetParam() || param == m_applyLink.GetParam()) {
                // The wizard is closed when the abort or apply value has gone back to 0; a change
                // to another value leaves it open.
                if (Read(SYSTEM_TYPE, SYSTEM_GROUP, param->GetId()) == 0)
                    CloseWizard();
            }
            return true;
        }
    }
    return FlipPageBall::Notify(code, sender, argument);
}

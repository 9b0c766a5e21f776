// The Edit page's "Format" sub-page: phase inversion, the multi-channel down-mix and its status,
// mono and side monitoring and the noise floor.
#include "units/kestrel/edit/DeviceEditPage.h"

#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/StaticBall.h"
#include "units/kestrel/edit/DeviceEditPageParts.h"

using namespace DeviceEditPageParts;

namespace {

using FormatPage = DeviceEditPage::FormatPage;

constexpr int32_t P_DOWNMIX_ENABLE = 541, P_DOWNMIX = 542, P_GAIN_LR = 543, P_GAIN_C = 544;
// The format of a speaker set is found by stepping from set 0: set 1 is output 695 + 302 = 997,
// set 2 is 1299.
constexpr int32_t P_SET_FORMAT = 695, SET_STEP = 302;   // output, per speaker set
// The speaker set value that stands for the phones. It has a fixed stereo format, so its output is
// not looked up.
constexpr int32_t PHONES = 3;

constexpr PagePlace kPhase[] = {
    Toggle({90, 5}, 577), Toggle({150, 5}, 578), Toggle({210, 5}, 579), Toggle({270, 5}, 580),
    Toggle({330, 5}, 581), Toggle({390, 5}, 582), Toggle({450, 5}, 583), Toggle({510, 5}, 584),
};
static_assert(CheckPagePlaces(kPhase));

// The negative x counts from the right edge: a 160-pixel text at -170 ends 10 pixels short of it.
// The ids are needed because the page finds these widgets again after the build.
constexpr PagePlace kDownmix[] = {
    Text({-170, 8, 160, 14}, "Downmix Off").Font(SMALL).Align(TEXT_RIGHT_LINE).Id(FormatPage::ID_STATUS),
    Toggle({10, 35}, P_DOWNMIX_ENABLE).Id(FormatPage::ID_ENABLE),
    Field({70, 35, 90}, P_DOWNMIX).Id(FormatPage::ID_MODE),
    Field({170, 35, 90}, P_GAIN_LR).Id(FormatPage::ID_GAIN_LR),
    Field({270, 35, 90}, P_GAIN_C).Id(FormatPage::ID_GAIN_C),
    Field({370, 35, 90}, 546),   // "Gain Back"
    Field({470, 35, 90}, 545),   // "Gain Side"
};
static_assert(CheckPagePlaces(kDownmix));

// Mono and Side are plain buttons instead of toggles because both write the same input: 1 for
// mono, 2 for side, 0 for neither.
constexpr PagePlace kMonoSide[] = {
    Button({10, 35}, FormatPage::ID_MONO, "Mono"),
    Button({70, 35}, FormatPage::ID_SIDE, "Side"),
    Display({130, 35, 120}, P_MONO_SIDE + 1),   // "Monitor M/S"
    Display({260, 35, 100}, P_MONO_SIDE + 2),   // "Mono Sum"
};
static_assert(CheckPagePlaces(kMonoSide));

constexpr PagePlace kNoiseFloor[] = {
    Field({10, 35, 110}, 540),   // "NF Zoom Level"
    Toggle({130, 35}, 539),      // noise floor "Enable"
};
static_assert(CheckPagePlaces(kNoiseFloor));

}  // namespace

// The device is searched from the parent, before the page itself is added. AddPage comes ahead of
// Width() and the panels, which need the page in place.
bool DeviceEditPage::FormatPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    m_device = FindDeviceBall(parent);
    bool ok = AddPage(id, "Format", tabX, tabY, SUB_TAB_STYLE, COLOR_FACE, rect, parent);
    ParamGroupBase* in = GroupOf(m_device, IN, 0);
    const int32_t w = Width();
    const PagePanel panels[] = {
        {{7, 7, w - 10, 75}, "Inv. Phase", kPhase},
        {{7, 82, w - 10, 105}, "Multi-channel Downmix", kDownmix},
        {{7, 187, w - 213, 105}, "Mono/Side", kMonoSide},
        {{-200, 187, 200, 105}, "Noise Floor", kNoiseFloor},
    };
    // BuildPanel stands left of `&& ok` so that it runs even after an earlier failure. The
    // remaining panels still appear, and the result is false if one of them failed.
    for (const PagePanel& panel : panels)
        ok = BuildPanel(this, in, panel) && ok;
    // A widget that is missing or of another type gives null here, which is why the update methods
    // test these pointers.
    m_status = dynamic_cast<StaticBall*>(FindPlace(this, ID_STATUS));
    m_gainLr = dynamic_cast<ParamField*>(FindPlace(this, ID_GAIN_LR));
    m_gainC = dynamic_cast<ParamField*>(FindPlace(this, ID_GAIN_C));
    m_mono = dynamic_cast<ButtonBall*>(FindPlace(this, ID_MONO));
    m_side = dynamic_cast<ButtonBall*>(FindPlace(this, ID_SIDE));
    BindAll(m_links, this, m_device,
            {{IN, 0, P_SPEAKER_SET}, {IN, 0, P_SOURCE}, {IN, 0, P_SOURCE_FORMAT}, {IN, 0, P_SOURCE_FORMAT + 2},
             {IN, 0, P_SOURCE_FORMAT + 4}, {IN, 0, P_MONO_SIDE}, {IN, 0, P_DOWNMIX}, {IN, 0, P_DOWNMIX_ENABLE}});
    return ok;
}

int32_t DeviceEditPage::FormatPage::Input(int32_t id) const
{
    return Value(m_device, IN, 0, id);
}

void DeviceEditPage::FormatPage::UpdateDownmixStatus()
{
    const int32_t set = Input(P_SPEAKER_SET);
    // The phones take format 1, stereo. For the other sets the step applies, so set 2 reads output
    // 1299.
    const int32_t setFormat = set == PHONES ? 1 : Value(m_device, OUT, 0, P_SET_FORMAT + SET_STEP * set);
    const int32_t source = Input(P_SOURCE);
    // Formats lie two ids apart with the gains between them, so source 1 reads input 556. A source
    // outside 0 to 2 counts as mono.
    const int32_t sourceFormat = source >= 0 && source < SOURCES ? Input(P_SOURCE_FORMAT + 2 * source) : 0;
    const Downmix d = DownmixOf(Input(P_DOWNMIX_ENABLE) > 0, Input(P_DOWNMIX), sourceFormat, setFormat);
    // The comparison spares the widget a new text when nothing visible changed, for instance when
    // the format of a source that is not selected is edited.
    if (d.text != m_statusText) {
        m_statusText = d.text;
        if (m_status)
            m_status->SetText(m_statusText.c_str(), true);
    }
    if (m_gainLr)
        m_gainLr->SetDisabled(!d.gains);
    if (m_gainC)
        m_gainC->SetDisabled(!d.gains);
}

// Both buttons follow one value, so at most one is selected; 0 releases both.
void DeviceEditPage::FormatPage::UpdateMonoSide()
{
    const int32_t v = Input(P_MONO_SIDE);
    if (m_mono)
        m_mono->SetSelected(v == 1);
    if (m_side)
        m_side->SetSelected(v == 2);
}

bool DeviceEditPage::FormatPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Changes are reported link by link, so the whole state is read afresh when the page becomes
    // active.
    if (code == NOTIFY_PAGE_ACTIVE && argument) {
        UpdateDownmixStatus();
        UpdateMonoSide();
        return FlipPageBall::Notify(code, sender, argument);
    }
    // The null test on `sender` matters: a button that was not found is null too, and a null
    // sender would match it.
    if (code == NOTIFY_ACTIVATED && sender && m_device && (sender == m_mono || sender == m_side)) {
        const bool mono = sender == m_mono;
        const bool latched = mono ? m_mono->IsSelected() : m_side->IsSelected();
        // Clicking the selected button writes 0. Clicking Side while Mono is selected writes 2 at
        // once, and the change notification then makes UpdateMonoSide swap the buttons.
        m_device->ChangeParamValue(IN, 0, P_MONO_SIDE, latched ? 0 : (mono ? 1 : 2));
        return true;
    }
    // The other seven links all feed the down-mix status. The message still goes on to the base
    // class afterwards.
    if (const ParamLink* link = ChangedLink(m_links, this, code, sender, argument)) {
        if (IdOf(link) == P_MONO_SIDE)
            UpdateMonoSide();
        else
            UpdateDownmixStatus();
    }
    return FlipPageBall::Notify(code, sender, argument);
}

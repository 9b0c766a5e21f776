// The Edit page's "Main" sub-page: the three sources, mute and solo per channel, the tone lamp and
// the monitor output.
#include "units/kestrel/edit/DeviceEditPage.h"

#include "device/widgets/ParamButton.h"
#include "units/kestrel/edit/DeviceEditPageParts.h"

using namespace DeviceEditPageParts;

namespace {

using MainPage = DeviceEditPage::MainPage;

// Mutes and solos are consecutive blocks of eight: channel c has mute 561 + c and solo 569 + c, so
// the last mute, 568, borders on the first solo.
constexpr int32_t P_SOLO = 560, P_MUTE_FIRST = 561, P_SOLO_FIRST = 569;
constexpr int32_t P_REF_SELECT = 589, P_DELAY = 549;
constexpr int32_t P_FRAME_RATE = 690;   // output
constexpr int CHANNELS = 8;

constexpr int32_t SRC_X0 = 75, SRC_STEP = 190;
// Left edge of the fields of source `k`, counted from 0: 75, 265 and 455. Captions and buttons are
// placed relative to it.
constexpr int32_t SrcX(int k) { return SRC_X0 + SRC_STEP * k; }

// Format and gain alternate, so source k uses inputs 554 + 2k and 555 + 2k; the third has 558 and
// 559.
constexpr PagePlace kUpper[] = {
    Text({SrcX(0) - 55, 5, 50, 20}, "Src 1").Font(TITLE),
    Text({SrcX(1) - 55, 5, 50, 20}, "Src 2").Font(TITLE),
    Text({SrcX(2) - 55, 5, 50, 20}, "Src 3").Font(TITLE),
    Button({SrcX(0) - 60, 35}, MainPage::ID_SOURCE_FIRST, "On"),
    Button({SrcX(1) - 60, 35}, MainPage::ID_SOURCE_FIRST + 1, "On"),
    Button({SrcX(2) - 60, 35}, MainPage::ID_SOURCE_FIRST + 2, "On"),
    Field({SrcX(0), 7, 100}, P_SOURCE_FORMAT), Field({SrcX(0), 67, 100}, P_SOURCE_GAIN),
    Field({SrcX(1), 7, 100}, P_SOURCE_FORMAT + 2), Field({SrcX(1), 67, 100}, P_SOURCE_GAIN + 2),
    Field({SrcX(2), 7, 100}, P_SOURCE_FORMAT + 4), Field({SrcX(2), 67, 100}, P_SOURCE_GAIN + 4),
    Toggle({15, 130}, P_SOLO).Caption("Select\nSolo "),
};
static_assert(CheckPagePlaces(kUpper));

constexpr int32_t REF_X0 = 147, REF_STEP = 110;
constexpr int32_t RefX(int k) { return REF_X0 + REF_STEP * k; }
// Ids for lookups within this source file, kept below the page's public ids from 1000. Mutes take
// 210 to 217 and solos 220 to 227, so the blocks leave room for eight channels without
// overlapping.
enum : int32_t { ID_DELAY = 200, ID_MASTER = 201, ID_MUTE_FIRST = 210, ID_SOLO_FIRST = 220 };
// The panels start 7 pixels into the page. Cut, Dim and Master Fader keep their places from the
// page's right edge, which lies 7 pixels right of the panel's.
constexpr int32_t PANEL_X = 7;
constexpr int32_t FromPageRight(int32_t x) { return x + PANEL_X; }

// Only the second and third reference have a field below them. The "0.0 dB" text has no id and
// stays as built.
constexpr PagePlace kLower[] = {
    Field({10, 35, 100}, P_DELAY).Id(ID_DELAY),
    Field({10, 95, 100}, 643),   // "Sweet Spot"
    Text({155, 9, 60, 16}, "0.0 dB").Font(SMALL),
    Field({125, 95, 100}, P_SPEAKER_SET),
    Button({RefX(0), 35}, MainPage::ID_REF_FIRST, "Ref"),
    Button({RefX(1), 35}, MainPage::ID_REF_FIRST + 1, "Ref 2"),
    Button({RefX(2), 35}, MainPage::ID_REF_FIRST + 2, "Ref 3"),
    Field({RefX(1) - 22, 95, 100}, 591),
    Field({RefX(2) - 22, 95, 100}, 592),
    Toggle({FromPageRight(-125), 35}, 586),   // "Cut"
    Toggle({FromPageRight(-65), 35}, 587),    // "Dim"
    Field({FromPageRight(-125), 95, 110}, DeviceEditPage::MASTER_FADER).Id(ID_MASTER),
};
static_assert(CheckPagePlaces(kLower));

// Called while the places are built, with the ball they are built on as `page`. The lamp keeps its
// default on value, so it lights while the tone input is 1.
UiBall* MakeToneIndicator(const PagePlace& place, UiBall* page, Param* param)
{
    auto* lamp = new DeviceEditPage::Indicator();
    lamp->Create(param, place.rect.x, place.rect.y, place.rect.width, place.rect.height, page);
    return lamp;
}

// The "Tone" caption stands on the page, its lamp in the upper panel, 7 pixels further right.
constexpr PagePlace kToneLabel[] = {
    Text({32, 102, 40, 14}, "Tone").Font(SMALL),
};
constexpr PagePlace kToneLamp[] = {
    Custom({32, 112, 15, 7}, &MakeToneIndicator).Parameter(P_TONE_ON),
};

}  // namespace

// Builds the upper panel first, because the channel buttons and the tone lamp are placed on it
// afterwards. Widgets are looked up once everything stands, and the links are bound last.
bool DeviceEditPage::MainPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    m_device = FindDeviceBall(parent);
    bool ok = AddPage(id, "Main", tabX, tabY, SUB_TAB_STYLE, COLOR_FACE, rect, parent);
    ParamGroupBase* in = GroupOf(m_device, IN, 0);
    const int32_t w = Width(), h = Height();
    PanelBall* upper = nullptr;
    // Both panels derive from half the page height. With h = 400 the upper one covers 7 to 222,
    // and the lower one starts at 224 and is 176 high, ending at 400.
    ok = BuildPanel(this, in, PagePanel{{7, 7, w - 7, h / 2 + 15}, nullptr, kUpper}, &upper) && ok;
    // The mute and solo buttons share their places: the "Select" / "Solo " switch shows one row.
    for (int c = 0; c < CHANNELS && upper; ++c) {
        const int32_t x = 80 + 60 * c;
        // Position cannot tell the two buttons apart, so each gets its own id for the lookup
        // below.
        const PagePlace pair[] = {Toggle({x, 130}, P_MUTE_FIRST + c).Id(ID_MUTE_FIRST + c),
                                  Toggle({x, 130}, P_SOLO_FIRST + c).Id(ID_SOLO_FIRST + c)};
        ok = BuildPlaces(upper, in, pair) && ok;
        m_mutes[static_cast<size_t>(c)] = dynamic_cast<ParamButton*>(FindPlace(upper, ID_MUTE_FIRST + c));
        m_solos[static_cast<size_t>(c)] = dynamic_cast<ParamButton*>(FindPlace(upper, ID_SOLO_FIRST + c));
        for (ParamButton* b : {m_mutes[static_cast<size_t>(c)], m_solos[static_cast<size_t>(c)]}) {
            Param* param = b ? b->GetParam() : nullptr;
            // The skip also keeps `in`, which is null without a device, from being used for a
            // button that has no parameter.
            if (!param)
                continue;
            const char* name = in->GetParamName(m_device, param);
            // The loop handles both buttons of the channel, and comparing with the mute pointer
            // picks the caption. A parameter without a name leaves the second text empty.
            b->SetTexts(b == m_mutes[static_cast<size_t>(c)] ? "Mute" : "Solo", name ? name : "", nullptr);
        }
    }
    if (upper)
        ok = BuildPlaces(upper, in, kToneLamp) && ok;
    ok = BuildPage(this, in, kToneLabel) && ok;
    ok = BuildPanel(this, in, PagePanel{{7, h / 2 + 24, w - 7, h / 2 - 24}, "Monitor Out", kLower}) && ok;
    // The search starts at the page although the buttons stand in panels, so these ids must be
    // unique across the whole page.
    for (int k = 0; k < SOURCES; ++k)
        m_sources[static_cast<size_t>(k)] = dynamic_cast<ButtonBall*>(FindPlace(this, ID_SOURCE_FIRST + k));
    for (int k = 0; k < 3; ++k)
        m_refs[static_cast<size_t>(k)] = dynamic_cast<ButtonBall*>(FindPlace(this, ID_REF_FIRST + k));
    m_master = dynamic_cast<ParamField*>(FindPlace(this, ID_MASTER));
    m_delay = dynamic_cast<ParamField*>(FindPlace(this, ID_DELAY));
    // The links mix input, system and output parameters. Their order is free because Notify goes
    // by id, but the list must not outgrow the nine elements of m_links.
    BindAll(m_links, this, m_device,
            {{IN, 0, P_SOURCE_FORMAT}, {IN, 0, P_SOURCE_FORMAT + 2}, {IN, 0, P_SOURCE_FORMAT + 4}, {IN, 0, P_SOURCE},
             {IN, 0, P_TONE_ON}, {IN, 0, P_SOLO}, {IN, 0, P_REF_SELECT}, {SYSTEM, SYSTEM_GROUP, REMOTE_STATE},
             {OUT, 0, P_FRAME_RATE}});
    return ok;
}

int32_t DeviceEditPage::MainPage::Input(int32_t id) const
{
    return Value(m_device, IN, 0, id);
}

void DeviceEditPage::MainPage::Change(int32_t id, int32_t value)
{
    if (m_device)
        m_device->ChangeParamValue(IN, 0, id, value);
}

// While the tone is on no source is selected, whatever the source input says. With source 1 and
// the tone off, only the second button is selected.
void DeviceEditPage::MainPage::UpdateSourceButtons()
{
    const int32_t source = Input(P_SOURCE);
    const bool tone = Input(P_TONE_ON) != 0;
    for (int k = 0; k < SOURCES; ++k)
        if (ButtonBall* b = m_sources[static_cast<size_t>(k)])
            b->SetSelected(source == k && !tone);
}

// Must run once before the page is seen, otherwise mute and solo would lie on top of each other;
// Notify does this on activation.
void DeviceEditPage::MainPage::UpdateSoloMute()
{
    const bool solo = Input(P_SOLO) != 0;
    for (int c = 0; c < CHANNELS; ++c) {
        if (ParamButton* b = m_solos[static_cast<size_t>(c)])
            b->SetVisible(solo);
        if (ParamButton* b = m_mutes[static_cast<size_t>(c)])
            b->SetVisible(!solo);
    }
}

// The input counts references from 1 while the array counts from 0, hence `k + 1`. At 0 no button
// is selected.
void DeviceEditPage::MainPage::UpdateRefButtons()
{
    const int32_t ref = Input(P_REF_SELECT);
    for (int k = 0; k < 3; ++k)
        if (ButtonBall* b = m_refs[static_cast<size_t>(k)])
            b->SetSelected(ref == k + 1);
}

void DeviceEditPage::MainPage::UpdateMasterField()
{
    if (m_master)
        m_master->SetDisabled(Value(m_device, SYSTEM, SYSTEM_GROUP, REMOTE_STATE) > 0);
}

// Selecting the current reference again switches it off: with 2 active, a call with 2 writes 0,
// while a call with 3 writes 3.
void DeviceEditPage::MainPage::SelectReference(int32_t reference)
{
    Change(P_REF_SELECT, Input(P_REF_SELECT) == reference ? 0 : reference);
    UpdateRefButtons();
}

void DeviceEditPage::MainPage::SelectSource(int32_t source)
{
    // The tone goes off before the source is written, since UpdateSourceButtons would otherwise
    // leave the newly chosen button unselected. The test avoids a write when the tone is already
    // off.
    if (Input(P_TONE_ON) != 0)
        Change(P_TONE_ON, 0);
    Change(P_SOURCE, source);
    UpdateSourceButtons();
}

bool DeviceEditPage::MainPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Reads the whole state afresh on activation, so the widgets are right even if no link has
    // reported a change yet.
    if (code == NOTIFY_PAGE_ACTIVE && argument) {
        UpdateSourceButtons();
        UpdateSoloMute();
        UpdateRefButtons();
        UpdateMasterField();
        return FlipPageBall::Notify(code, sender, argument);
    }
    // Requiring a sender keeps a null one from matching a button that was not found and is null in
    // the arrays.
    if (code == NOTIFY_ACTIVATED && sender) {
        for (int k = 0; k < 3; ++k) {
            // References are passed on counted from 1, sources from 0, as their inputs expect.
            if (sender == m_refs[static_cast<size_t>(k)]) {
                SelectReference(k + 1);
                return true;
            }
            if (sender == m_sources[static_cast<size_t>(k)]) {
                SelectSource(k);
                return true;
            }
        }
    }
    if (const ParamLink* link = ChangedLink(m_links, this, code, sender, argument)) {
        // Ids from three parameter groups meet in this switch, so they must be distinct even
        // across groups.
        switch (IdOf(link)) {
        case REMOTE_STATE: UpdateMasterField(); break;
        case P_REF_SELECT: UpdateRefButtons(); break;
        case P_SOURCE:
        case P_TONE_ON: UpdateSourceButtons(); break;
        case P_SOLO: UpdateSoloMute(); break;
        // The delay parameter itself does not change here, so its field gets no change of its own
        // and has to be told to redraw.
        case P_FRAME_RATE:
            if (m_delay)
                m_delay->Invalidate();
            break;
        // The three source formats end here: their links are bound, but no widget state on this
        // page is derived from them.
        default: break;
        }
        return FlipPageBall::Notify(code, sender, argument);
    }
    return FlipPageBall::Notify(code, sender, argument);
}

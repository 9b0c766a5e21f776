/*
 * Builds the panner's editor and keeps the visible settings sub-page, the joystick's two
 * parameters and the fader sub-page in step with the selected source. The select buttons share one
 * parameter, and a link on it, owned by the first button, brings its changes to the editor's
 * Notify, which calls FollowSelectedSource. A press therefore only sets the parameter, and the
 * rest follows from the change notice. Showing the editor runs the same refresh, while hiding it
 * takes the source off the faders and the joystick. Attach builds the pages, buttons and meters
 * before it activates the Main page as its last step.
 */
#include "algorithms/eq_fx_surround/AlgoRutileBall.h"

#include "algorithms/eq_fx_surround/ParamGroupRutile.h"
#include "comm/sync/JoystickAssign.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"
#include "device/pages/AlgoFaderMap.h"
#include "device/params/ParamGroupBase.h"
#include "ui/ThemeFont.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

#include <array>
#include <cstdio>

namespace {

using R = ParamGroupRutile;

constexpr int32_t TAB_COLUMN_WIDTH = 70;
constexpr int32_t PAGE_LEFT = 72;
constexpr int32_t PAGE_RIGHT = 422;
constexpr int32_t SELECT_PANEL_HEIGHT = 70;
constexpr int32_t LINK_PANEL_TOP = 200;   // from the editor's bottom: the tab column ends there
constexpr int32_t METER_WIDTH = 150;
constexpr UiColor SWITCHED_ON = 0x0080E0;   // Solo on, and the selected source's button

// Fader page p shows source p: In Level, Focus, Bleed, X, Y.
constexpr FaderRow SourceFaders(int32_t s)
{
    // Five faders are used and the sixth stays empty. With s = 0 the ids serve as offsets, to
    // which GetFaderParam adds whole blocks for the selected source.
    return {R::Of(s, R::IN_LEVEL), R::Of(s, R::FOCUS), R::Of(s, R::BLEED), R::Of(s, R::X), R::Of(s, R::Y),
            FADER_NONE};
}
constexpr std::array<FaderRow, R::SOURCES> kFaderPages = {
    SourceFaders(0), SourceFaders(1), SourceFaders(2), SourceFaders(3),
    SourceFaders(4), SourceFaders(5), SourceFaders(6), SourceFaders(7),
};
// Offsets in the selected source's block.
constexpr FaderRow kSourceSubPage = SourceFaders(0);
// The sub-page list is empty because the one sub-page depends on the selection at run time;
// GetFaderParam works it out from kSourceSubPage.
constexpr AlgoFaderMap kFaders{kFaderPages, {}};
static_assert(CheckFaderMap(kFaders));

// The fields of a source's sub-page, laid out like the speakers.
constexpr struct {
    int32_t offset, x, y;
} kSourceFields[] = {
    {R::IN_LEVEL, 10, 35}, {R::FOCUS, 120, 35},    {R::BLEED, 230, 35},   {R::DELAY_L, 10, 105},
    {R::DELAY_C, 120, 105}, {R::DELAY_R, 230, 105}, {R::DELAY_SL, 10, 165}, {R::DELAY_SR, 230, 165},
};

constexpr PositionSources kSources{R::SOURCES, R::BLOCK, R::IN_LEVEL, R::X, R::Y, R::SOURCE_SELECT};

// Without a host there is no grab to release, so the call then does nothing.
void ReleaseJoystickGrab()
{
    if (DeviceHost* host = DeviceHost::Get())
        host->SetJoystickSwitch(0, 0);
}

}  // namespace

// ---- Main page -----------------------------------------------------------------------------------

bool AlgoRutileBall::MainPage::SourceSubPage::Create(int32_t source, UiBall* parent)
{
    bool ok = PanelBall::Create(10, 70, parent->Width() - 10, parent->Height() - 65, COLOR_INSET, BORDER_BOTTOM,
                                parent);
    char title[32];
    // Sources count from 0 in the code and from 1 on the screen, so source 0 is titled "Source 1".
    std::snprintf(title, sizeof title, "Source %d", static_cast<int>(source + 1));
    ok = m_title.CreateLabel(10, 5, title, ThemeFont(UiTheme::FONT_BOLD_16), COLOR_TEXT, this) && ok;
    AlgoBall* editor = FindAlgoBall(parent);
    ParamGroupBase* group = editor ? editor->OwnGroup() : nullptr;
    for (size_t k = 0; k < m_fields.size(); ++k) {
        const auto& place = kSourceFields[k];
        Param* param = group ? group->GetParam(R::Of(source, place.offset)) : nullptr;
        // A field is created even when its parameter is missing, so the layout stays complete, but
        // the result then turns false. Putting Create first in the condition keeps an earlier
        // failure from skipping the later fields.
        ok = m_fields[k].Create(param, place.x, place.y, 100, this) && param && ok;
    }
    return ok;
}

bool AlgoRutileBall::MainPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                          AlgoBall* editor)
{
    AlgoPage page{"Main", nullptr, true, {}};
    page.nameWidth = 210;
    bool ok = TablePage::CreatePage(id, tabX, tabY, rect, page, editor);
    // The sub-pages lie on top of each other, so they all start hidden; ShowSelectedSource reveals
    // one once the editor becomes active.
    for (int32_t s = 0; s < SOURCES; ++s) {
        SourceSubPage& sub = m_sources[static_cast<size_t>(s)];
        ok = sub.Create(s, this) && ok;
        sub.SetVisible(false);
    }
    return ok;
}

// Touches only the sub-pages whose visibility has to change, so a repeated call with the same
// selection sends no notices. A selection outside 0 to 7, or the -1 used without an editor,
// matches no sub-page and hides them all. The raw value is returned, so the caller must check its
// range.
int32_t AlgoRutileBall::MainPage::ShowSelectedSource()
{
    AlgoBall* editor = FindAlgoBall(this);
    const int32_t sel = editor ? editor->OwnValue(R::SOURCE_SELECT) : -1;
    for (int32_t s = 0; s < SOURCES; ++s) {
        SourceSubPage& sub = m_sources[static_cast<size_t>(s)];
        if (sub.IsVisible() == (s == sel))
            continue;
        sub.SetVisible(s == sel);
        sub.SendNotify(NOTIFY_PAGE_ACTIVE, s == sel);
    }
    return sel;
}

// ---- View page -----------------------------------------------------------------------------------

bool AlgoRutileBall::ViewPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect,
                                          AlgoBall* editor)
{
    bool ok = AddPage(id, "View", tabX, tabY, SKIN_NORMAL, COLOR_FACE, rect, editor);
    ok = m_view.Create(10, 10, Width() - 10, Height() - 5, this, kSources) && ok;
    return ok;
}

// ---- Select buttons ------------------------------------------------------------------------------

bool AlgoRutileBall::SelectButton::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // The release has to come before the base class handles the press, because that may change the
    // selection and with it the parameters the joystick moves. A press on the lit button selects
    // nothing new and leaves the grab alone.
    if (code == NOTIFY_ACTIVATED && sender == this && !IsLit())
        ReleaseJoystickGrab();
    return ParamButton::Notify(code, sender, argument);
}

// ---- the editor ----------------------------------------------------------------------------------

AlgoRutileBall::AlgoRutileBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : AlgoBall(engine, presetType, algorithm)
{
    SetChannels8Sources(0);
    SetChannels50(1);
    m_FaderPageCount = kFaders.PageCount();
}

AlgoRutileBall::~AlgoRutileBall()
{
    // The link reports to a select button, so it is cut off before the members are destroyed.
    m_selection.Unbind();
}

bool AlgoRutileBall::Attach(UiBall* parent)
{
    if (!AlgoBall::Attach(parent))
        return false;
    const int32_t w = Width(), h = Height();
    bool ok = AlgoTableBall::CreateTabColumn(this, parent, m_tabColumn);
    // The shared tab column is shortened to end 200 pixels above the editor's bottom, which leaves
    // room for the Fader Link and Solo panel. That panel is 130 high and so ends where the select
    // panel begins.
    m_tabColumn.Resize(TAB_COLUMN_WIDTH, h - LINK_PANEL_TOP);
    const UiRect pages(PAGE_LEFT, 0, PAGE_RIGHT, h - SELECT_PANEL_HEIGHT);
    ok = m_main.CreatePage(TAB_MAIN, 14, 8, pages, this) && ok;
    ok = m_view.CreatePage(TAB_VIEW, 14, 64, pages, this) && ok;

    ok = m_selectPanel.Create(0, h - SELECT_PANEL_HEIGHT, PAGE_RIGHT, 130, COLOR_INSET, PanelBall::BORDER_BOTTOM, this)
         && ok;
    ok = m_linkPanel.Create(0, h - LINK_PANEL_TOP, TAB_COLUMN_WIDTH, 130, COLOR_INSET, 0, this) && ok;
    ok = m_faderLink.Create(FADER_LINK, nullptr, 10, 10, SKIN_NORMAL, COLOR_ACCENT, &m_linkPanel) && ok;
    m_faderLink.SetTexts("Fader", "Link", nullptr);

    ParamGroupBase* group = OwnGroup();
    Param* solo = group ? group->GetParam(R::SOLO) : nullptr;
    Param* select = group ? group->GetParam(R::SOURCE_SELECT) : nullptr;
    ok = m_solo.Create(solo, 10, 66, SKIN_NORMAL, &m_linkPanel) && solo && ok;
    m_solo.SetColors(UiTheme::NO_COLOR, SWITCHED_ON);
    for (int k = 0; k < SOURCES; ++k) {
        SelectButton& button = m_select[static_cast<size_t>(k)];
        ok = button.Create(select, 10 + 50 * k, 10, SKIN_SMALL, &m_selectPanel) && select && ok;
        // All the buttons are bound to the same parameter and differ only in the value they stand
        // for: button 2 is labelled S3, sits at x = 110 and selects value 2.
        button.SetOnValue(k);
        button.SetColors(UiTheme::NO_COLOR, SWITCHED_ON);
        char text[8];
        std::snprintf(text, sizeof text, "S%d", k + 1);
        button.SetTexts(text, nullptr, nullptr);
    }
    m_selection.SetNotify(false);
    // The owner is set before Bind, so changes of the selection arrive in Notify with the first
    // select button as sender, whichever button was pressed.
    m_selection.SetOwner(&m_select[0]);
    m_selection.Bind(select);

    const uint8_t module = static_cast<uint8_t>(m_LevelMeterModule);
    ok = m_input.Create(0, module, "Input", w - METER_WIDTH, 10, METER_WIDTH, 150, this) && ok;
    for (int k = 0; k < SOURCES; ++k) {
        const char label[2] = {static_cast<char>('1' + k), '\0'};
        m_input.AddMeter(label, static_cast<uint8_t>(m_InMeterBase + k), 10, 30, 5);
    }
    m_input.CenterMeters();
    ok = m_output.Create(0, module, "Output", w - METER_WIDTH, h - 200, METER_WIDTH, 195, this) && ok;
    // The strips stand in speaker order, but the meter numbers do not: C is at offset 2 and R at
    // offset 1. Offset 3 gets no strip.
    const auto output = [this](const char* label, int32_t offset) {
        m_output.AddMeter(label, static_cast<uint8_t>(m_OutMeterBase + offset), 10, 30, 5);
    };
    output("L", 0);
    output("C", 2);
    output("R", 1);
    m_output.AddSpace(5);
    output("SL", 4);
    output("SR", 5);
    m_output.CenterMeters();

    m_main.SetActive(true);
    return ok;
}

void AlgoRutileBall::UpdateFaderLinkButton()
{
    m_faderLink.SetSelected(m_FaderSubPage == 0);
}

void AlgoRutileBall::FollowSelectedSource()
{
    // The settings are switched even without a device; only the joystick assignment needs one.
    const int32_t sel = m_main.ShowSelectedSource();
    DeviceBaseBall* device = GetDevice();
    if (!device)
        return;
    if (sel < 0 || sel >= SOURCES) {
        device->SetJoystickAssign(nullptr);   // a selection the group does not have moves nothing
        return;
    }
    JoystickAssign assign;
    assign.type = m_PresetType;
    assign.group = m_ParamGroup;
    // The assignment names parameters and not values, so it has to be renewed for each selection:
    // source 2 hands over R::Of(2, R::X) and R::Of(2, R::Y).
    assign.xId = static_cast<int16_t>(R::Of(sel, R::X));
    assign.yId = static_cast<int16_t>(R::Of(sel, R::Y));
    device->SetJoystickAssign(&assign);
}

bool AlgoRutileBall::GetFaderParam(int fader, ParamAddress& address)
{
    // Ordinary fader pages come straight from the table and do not depend on the selection. Only
    // sub-page 0 exists beside them, so any other number is refused.
    if (m_FaderSubPage < 0)
        return kFaders.Lookup(m_FaderPage, -1, fader, m_PresetType, m_ParamGroup, address);
    if (m_FaderSubPage != 0 || fader < 0 || fader >= FADER_COUNT)
        return false;
    int32_t id = kSourceSubPage[static_cast<size_t>(fader)];
    // Only real offsets are moved to the selected source: with source 3 selected, an offset k
    // becomes 3 * BLOCK + k. An empty entry has to stay negative, or it would turn into some
    // source's parameter.
    if (id >= 0)
        id += R::BLOCK * OwnValue(R::SOURCE_SELECT);
    address = ParamAddress{m_PresetType, m_ParamGroup, id};
    return true;
}

bool AlgoRutileBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    switch (code) {
    case NOTIFY_PAGE_ACTIVE:
        if (argument != 0) {
            // The grab is released first, so a hold from before cannot act on the parameters
            // assigned below.
            ReleaseJoystickGrab();
            UpdateFaderLinkButton();
            FollowSelectedSource();
        } else {
            // The sub-page is left before the button is updated, because the button's latch is
            // read from m_FaderSubPage.
            SetFaderSubPage(-1);
            UpdateFaderLinkButton();
            if (DeviceBaseBall* device = GetDevice())
                device->SetJoystickAssign(nullptr);
            ReleaseJoystickGrab();
        }
        break;
    case NOTIFY_ACTIVATED:
        // The old page is deactivated before the new one is activated, so the two are not active
        // together.
        if (sender == &m_main.Tab()) {
            m_view.SetActive(false);
            m_main.SetActive(true);
            return true;
        }
        if (sender == &m_view.Tab()) {
            m_main.SetActive(false);
            m_view.SetActive(true);
            return true;
        }
        if (sender == &m_faderLink) {
            // A latched button means the sub-page is on the faders, so pressing it again returns
            // to the ordinary page with -1.
            SetFaderSubPage(m_faderLink.IsSelected() ? -1 : 0);
            UpdateFaderLinkButton();
            return true;
        }
        break;
    case NOTIFY_PARAM_CHANGED:
        if (sender == &m_select[0]) {
            ReleaseJoystickGrab();
            FollowSelectedSource();
            // Faders on an ordinary page keep their parameters when the selection changes, so only
            // the following sub-page has to be assigned again.
            if (m_FaderSubPage == 0) {
                if (DeviceBaseBall* device = GetDevice())
                    device->UpdateFaders(DeviceBaseBall::ALL_FADERS);
            }
            return true;
        }
        break;
    case NOTIFY_SUBPAGE_CHANGED:
        // The sub-page can also change by other ways than the button, so its latch is taken from
        // the editor's state here. The notice then still goes on to the base class.
        UpdateFaderLinkButton();
        break;
    default:
        break;
    }
    return AlgoBall::Notify(code, sender, argument);
}

/*
 * Builds the SDI or AES page from tables of places and keeps its buttons, lamps and tab tone in
 * step with the unit's system words. Word and Write reach those words and translate ids from the
 * four-engine numbering to the family's. The update methods read the words afresh and let
 * AvocetIoControls decide the look, so the page keeps no copy of the settings. Changes come back
 * through the page's ParamLinks as NOTIFY_PARAM_CHANGED, and Notify picks the updates they need.
 * CreatePage has to run first, as it finds the device and binds the links.
 */
#include "device/avocet/AvocetBoardPage.h"

#include "device/avocet/AvocetStatusLamps.h"
#include "device/avocet/AvocetSystemPlaces.h"
#include "device/avocet/AvocetUnitBall.h"
#include "device/avocet/AvocetUnitTask.h"
#include "device/pages/PageBuilder.h"
#include "device/params/Param.h"
#include "device/params/ParamGroupBase.h"
#include "device/widgets/ParamField.h"
#include "device/widgets/ParamWarnIndicator.h"
#include "platform/posix/SysLog.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <cstdio>

namespace P = avocet_places;
using Controls = AvocetIoControls;
using P::SYSTEM_TYPE;
using P::SYSTEM_GROUP;
using P::P_BOARD;
using P::P_BYPASS;
using P::P_BYPASS_OPTION;
using P::P_CLOCK_MASTER;
using P::P_WORD58;

namespace {

// What ids 64 and 65 mean depends on the board: the SDI page shows both as plain advanced fields,
// while on the AES page 65 is the advanced switch and 64 the clock fallback.
constexpr int32_t P_SDI_ADVANCED = 67;
constexpr int32_t P_AES_ADVANCED = 65;
constexpr int32_t P_CLOCK_FALLBACK = 64;
constexpr int32_t P_FIRST_INPUT_STATE = 2081;
constexpr uint8_t IO_METER_MODULE = 1;
constexpr int32_t LAMP_WIDTH = 20, LAMP_HEIGHT = 10;
constexpr int32_t SDI_GROUPS = 4;
constexpr int32_t BUTTON_ROW = 95;

const char* const kAdvancedOffQuestion =
    "Turning advanced off will reset\nthe parameters to default values.\n\nDo you wish to turn advanced off?";

// The "SDI" and "AES" panels (the lamps and their labels are made beside them).
constexpr PagePlace kSdiInput[] = {
    Lamp({10, 35, 105}, P::P_LOCK).Id(P::ID_INPUT_LAMP),
    Display({125, 35, 175}, 2081),
    Field({10, 95, 105}, 63),
    Text({130, 101, 120, 14}, "Available Groups").Font(UiTheme::FONT_BOLD_10),
};
static_assert(CheckPagePlaces(kSdiInput));
constexpr PagePlace kAesInput[] = {
    Lamp({10, 35, 105}, P::P_LOCK).Id(P::ID_INPUT_LAMP),
    Display({135, 35, 105}, P::P_SAMPLE_RATE),
    Field({10, 95, 105}, 63),
    Text({138, 101, 120, 14}, "AES Input State").Font(UiTheme::FONT_BOLD_10),
};
static_assert(CheckPagePlaces(kAesInput));

// The advanced fields, whose order the ids follow.
constexpr PagePlace kSdiAdvanced[] = {
    Field({10, 35, 105}, 62).Id(P::ID_ADVANCED_FIELD_FIRST),
    Field({125, 35, 105}, 64).Id(P::ID_ADVANCED_FIELD_FIRST + 1),
    Field({240, 35, 105}, 66).Id(P::ID_ADVANCED_FIELD_FIRST + 2),
    Field({10, 95, 105}, 65).Id(P::ID_ADVANCED_FIELD_FIRST + 3),
};
static_assert(CheckPagePlaces(kSdiAdvanced));
constexpr PagePlace kAesAdvanced[] = {
    Field({10, 35, 110}, P::P_CLOCK_MASTER).Id(P::ID_ADVANCED_FIELD_FIRST),
    Field({130, 35, 110}, P_CLOCK_FALLBACK).Id(P::ID_ADVANCED_FIELD_FIRST + 1),
};
static_assert(CheckPagePlaces(kAesAdvanced));
constexpr PagePlace kSdiOption[] = {Field({125, 95, 105}, 60).Id(P::ID_BYPASS_OPTION)};
constexpr PagePlace kAesOption[] = {Field({10, 95, 110}, 60).Id(P::ID_BYPASS_OPTION)};
static_assert(CheckPagePlaces(kSdiOption) && CheckPagePlaces(kAesOption));


// What differs between the two boards. The bypass button stands at bypassX beside the option
// field, or at bypassXWithoutOption, the field's own place, when there is none: x 255 or 125 for
// SDI, 150 or 10 for AES.
struct BoardLayout {
    const char* inputTitle;
    const char* advancedTitle;
    std::span<const PagePlace> input;
    std::span<const PagePlace> advanced;
    std::span<const PagePlace> option;
    int32_t bypassX, bypassXWithoutOption;
    int32_t advancedX, advancedY;
    int32_t advancedId;
};
// CreatePage indexes this by board, SDI at 0 and AES at 1, so the order must stay.
const BoardLayout kLayouts[] = {
    {"SDI", "Advanced SDI Mode", kSdiInput, kSdiAdvanced, kSdiOption, 255, 125, 355, BUTTON_ROW,
     AvocetBoardPage::ID_SDI_ADVANCED},
    {"AES", "Advanced Mode", kAesInput, kAesAdvanced, kAesOption, 150, 10, 355, 35,
     AvocetBoardPage::ID_AES_ADVANCED},
};

}  // namespace

// ---- the board pages ----------------------------------------------------------------------------

AvocetBoardPage::~AvocetBoardPage()
{
    // The dialog and the links refer back to this page, so they are let go before its members are
    // destroyed.
    m_dialog.Detach();
    for (ParamLink& link : m_links)
        link.Unbind();
    m_optionLink.Unbind();
    m_bypassLink.Unbind();
    m_advancedLink.Unbind();
}

int32_t AvocetBoardPage::AdvancedParam() const
{
    // This is the translated id, fit for binding a link or comparing with Param::GetId; handing it
    // to Word or Write would translate it twice.
    return m_io.Of(AdvancedWord());
}

int32_t AvocetBoardPage::AdvancedWord() const
{
    return m_board == Controls::BOARD_AES ? P_AES_ADVANCED : P_SDI_ADVANCED;
}

int32_t AvocetBoardPage::Word(int32_t id)
{
    return m_device ? m_device->GetParamValue(SYSTEM_TYPE, SYSTEM_GROUP, m_io.Of(id)) : 0;
}

void AvocetBoardPage::Write(int32_t id, int32_t value)
{
    if (m_device)
        m_device->ChangeParamValue(SYSTEM_TYPE, SYSTEM_GROUP, m_io.Of(id), value);
}

AvocetIoControls::Words AvocetBoardPage::ReadWords()
{
    Controls::Words words;
    words.advanced = Word(AdvancedWord());
    words.option = Word(P_BYPASS_OPTION);
    words.bypass = Word(P_BYPASS);
    words.word58 = Word(P_WORD58);
    return words;
}

bool AvocetBoardPage::CreatePage(int32_t id, const char* tabText, int32_t tabX, int32_t tabY,
                                            const UiRect& rect, UiBall* parent)
{
    m_device = dynamic_cast<AvocetUnitBall*>(FindDeviceBall(parent));
    const bool aes = m_board == Controls::BOARD_AES;
    const BoardLayout& layout = kLayouts[aes ? 1 : 0];
    bool ok = AddPage(id, tabText, tabX, tabY, AvocetTabbedPage::LEAF_TAB_STYLE, COLOR_BACKGROUND, rect, parent);
    ParamGroupBase* system = m_device ? m_device->GetParamGroup(SYSTEM_TYPE, SYSTEM_GROUP) : nullptr;
    const std::vector<PagePlace> inputPlaces = P::Numbered(layout.input, m_io);
    const std::vector<PagePlace> advancedPlaces = P::Numbered(layout.advanced, m_io);
    const PagePanel input = {{10, 10, 0, 175}, layout.inputTitle, inputPlaces};
    const PagePanel advanced = {{10, 180, 0, 0}, layout.advancedTitle, advancedPlaces};
    PanelBall* inputPanel = nullptr;
    PanelBall* advancedPanel = nullptr;
    // Each step is called before ok is tested, so one failure does not stop the rest of the page
    // from being built, yet the result still reports it.
    ok = BuildPanel(this, system, input, &inputPanel) && ok;
    ok = BuildPanel(this, system, advanced, &advancedPanel) && ok;
    // Whether the option exists is read once here and settles the field, its link and the bypass
    // button's place; UpdateAdvancedControls later only shows or hides the field.
    const bool option = m_optionField && Controls::OptionExists(Word(P_WORD58));
    if (option && advancedPanel)
        ok = BuildPlaces(advancedPanel, system, P::Numbered(layout.option, m_io)) && ok;
    m_lock = dynamic_cast<ParamWarnIndicator*>(FindPlace(this, P::ID_INPUT_LAMP));
    m_option = dynamic_cast<ParamField*>(FindPlace(this, P::ID_BYPASS_OPTION));
    for (size_t k = 0; k < layout.advanced.size(); ++k)
        if (auto* field = dynamic_cast<ParamField*>(FindPlace(this, P::ID_ADVANCED_FIELD_FIRST + static_cast<int32_t>(k))))
            m_fields.push_back(field);

    // The group (SDI) or pair (AES) lamps, each with its number and the page's link on its word.
    const int32_t lamps = aes ? (m_device && m_device->GetChannelCount() == 16 ? 8 : 4) : SDI_GROUPS;
    // AES has eight pairs on a unit of sixteen channels and four otherwise. The count also fixes
    // where the lock and clock links sit in m_links.
    m_lampCount = lamps;
    UiTheme* theme = UiTheme::Current();
    Font* small = theme ? theme->GetFont(UiTheme::FONT_BOLD_10) : nullptr;
    for (int32_t i = 0; i < lamps && inputPanel; ++i) {
        char text[16];
        auto label = std::make_unique<StaticBall>();
        int32_t lampX = 0, lampY = 0;
        if (aes) {
            // Pair i covers channels 2i+1 and 2i+2: the fourth lamp, i = 3, reads 7/8 and stands
            // at x 144 + 38 * 3 = 258.
            std::snprintf(text, sizeof text, "%d/%d", 2 * i + 1, 2 * i + 2);
            lampX = 144 + 38 * i;
            lampY = 144;
            ok = label->CreateText(lampX - 24, 118, 50, 20, text, small, TEXT_CENTRED_LINE,
                                   COLOR_TEXT, inputPanel) && ok;
        } else {
            std::snprintf(text, sizeof text, "%d", i + 1);
            lampX = 150 + 45 * i;
            lampY = 136;
            ok = label->CreateText(lampX - 20, 125, 60, 12, text, small, TEXT_CENTRED_LINE, COLOR_TEXT, inputPanel) && ok;
        }
        label->SetOwned(true);
        // The unique_ptr gives the label up, as it would otherwise delete it at the end of this
        // pass while the panel still shows it.
        label.release();
        MeterStrip& lamp = m_groupLamps[static_cast<size_t>(i)];
        ok = lamp.Create(m_device, aes ? MeterStrip::TYPE_LED_STATES : MeterStrip::TYPE_LED_GREEN, IO_METER_MODULE,
                         static_cast<uint8_t>(i + (aes ? 7 : 8)), nullptr, lampX, lampY, LAMP_WIDTH, LAMP_HEIGHT,
                         inputPanel) && ok;
        // This link brings a change of the lamp's state word to Notify. Before translation SDI
        // lamp 0 follows 2082, since 2081 is the text display there, while AES lamp 0 follows 2081
        // itself.
        ParamLink& link = m_links[static_cast<size_t>(i)];
        link.SetOwner(this);
        if (system)
            link.Bind(system->GetParam(m_io.Of(P_FIRST_INPUT_STATE + i + (aes ? 0 : 1))));
    }
    // The lock and clock links take the two slots after the lamps: 4 and 5 with four lamps, 8 and
    // 9 with eight, which just fills the LAMPS_MAX + 2 entries.
    ParamLink& lockLink = m_links[static_cast<size_t>(lamps)];
    ParamLink& clockLink = m_links[static_cast<size_t>(lamps) + 1];
    lockLink.SetOwner(this);
    clockLink.SetOwner(this);
    m_optionLink.SetOwner(this);
    m_bypassLink.SetOwner(this);
    m_advancedLink.SetOwner(this);
    if (system) {
        lockLink.Bind(system->GetParam(m_io.Of(P::P_LOCK)));
        // Only the AES page follows the clock master; on SDI this link stays unbound.
        if (aes)
            clockLink.Bind(system->GetParam(m_io.Of(P_CLOCK_MASTER)));
        if (option)
            m_optionLink.Bind(system->GetParam(m_io.Of(P_BYPASS_OPTION)));
        m_bypassLink.Bind(system->GetParam(m_io.Of(P_BYPASS)));
        m_advancedLink.Bind(system->GetParam(AdvancedParam()));
    }
    if (advancedPanel) {
        ok = m_bypass.Create(ID_BYPASS, "Bypass", option ? layout.bypassX : layout.bypassXWithoutOption, BUTTON_ROW,
                             SKIN_NORMAL, COLOR_FACE, advancedPanel) && ok;
        ok = m_advanced.Create(layout.advancedId, "Advanced", layout.advancedX, layout.advancedY, SKIN_NORMAL, COLOR_FACE,
                               advancedPanel) && ok;
    }
    if (!ok)
        SysLog::Write("ERROR: AvocetBoardPage::CreatePage(): the page could not be made");
    return ok;
}

void AvocetBoardPage::UpdateAdvancedControls()
{
    // The selected state set here is also what Notify judges the next press by, so it has to be
    // refreshed after the switch changes.
    const Controls::Look look = Controls::Evaluate(ReadWords());
    m_advanced.SetSelected(look.advancedSelected);
    if (look.advancedSelected)
        m_advanced.SetColor(AvocetTabbedPage::EXPLICIT_COLOR, AvocetStatusLamps::AMBER, 255);
    else
        m_advanced.SetColor(COLOR_FACE, UiTheme::NO_COLOR, 255);
    for (ParamField* field : m_fields)
        field->SetDisabled(!look.fieldsEnabled);
    if (m_option)
        m_option->SetVisible(look.optionVisible);
    m_bypass.SetVisible(look.bypassVisible);
    Invalidate();
}

void AvocetBoardPage::UpdateControls()
{
    const Controls::Look look = Controls::Evaluate(ReadWords());
    m_bypass.SetSelected(look.bypassSelected);
    m_bypass.SetVisible(look.bypassVisible);
    // Amber needs the button visible as well as selected, so a bypass left set behind a hidden
    // button keeps the plain face.
    if (look.bypassVisible && look.bypassSelected)
        m_bypass.SetColor(AvocetTabbedPage::EXPLICIT_COLOR, AvocetStatusLamps::AMBER, 255);
    else
        m_bypass.SetColor(COLOR_FACE, UiTheme::NO_COLOR, 255);
    AvocetTabbedPage::SetTone(*this, look.tab);
}

void AvocetBoardPage::UpdateInputIndicator()
{
    UiTheme* theme = UiTheme::Current();
    const UiColor idle = theme ? theme->Color(COLOR_INSET) : 0;
    const auto* task = m_device ? dynamic_cast<AvocetUnitTask*>(m_device->GetSyncTask()) : nullptr;
    // A missing device or task counts as blocked traffic.
    const bool blocked = !task || task->BlocksAllTraffic();
    if (m_lock) {
        // The colour is worked out from the bypass and clock master words besides the lock, which
        // is why Notify comes here after a change to any of the three.
        m_lock->SetIndicatorColor(
            Controls::InputLamp(m_board, Word(P::P_LOCK), Word(P_BYPASS), Word(P_CLOCK_MASTER), blocked, idle));
        m_lock->Invalidate();
    }
    for (int32_t i = 0; i < m_lampCount; ++i)
        m_groupLamps[static_cast<size_t>(i)].Invalidate();
}

bool AvocetBoardPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    const bool aes = m_board == Controls::BOARD_AES;
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0) {
        UpdateAdvancedControls();
        UpdateInputIndicator();
        UpdateControls();
    } else if (code == NOTIFY_ACTIVATED && sender) {
        const int32_t id = sender->GetId();
        if (sender == &m_advanced) {
            // Turning the switch on is written at once. Turning it off resets other words, so it
            // is written only after a Yes in the dialog, and until then the button keeps its
            // selected look.
            if (m_advanced.IsSelected()) {
                m_dialog.Printf("%s", kAdvancedOffQuestion);
                m_dialog.Show(this, false, DialogBall::ID_YES, DialogBall::ID_NO);
                // Yes and No are accepted only while this is set; at other times activations with
                // the same ids go on to the base class.
                m_asking = true;
            } else {
                Write(AdvancedWord(), 1);
                UpdateAdvancedControls();
                UpdateControls();
            }
            return true;
        }
        if (sender == &m_bypass) {
            // The new value is the opposite of the look UpdateControls last set, not of a fresh
            // read of the word.
            Write(P_BYPASS, m_bypass.IsSelected() ? 0 : 1);
            UpdateControls();
            UpdateInputIndicator();
            return true;
        }
        if (m_asking && (id == DialogBall::ID_YES || id == DialogBall::ID_NO)) {
            m_asking = false;
            m_dialog.Detach();
            if (id == DialogBall::ID_YES) {
                Write(AdvancedWord(), 0);
                // Advanced off takes the relay bypass with it.
                Write(P_BYPASS, 0);
                // The AES page also puts the clock fallback to 1; on SDI the same id is an
                // ordinary field and is left alone here.
                if (aes)
                    Write(P_CLOCK_FALLBACK, 1);
                UpdateAdvancedControls();
                UpdateControls();
                UpdateInputIndicator();
            }
            return true;
        }
    } else if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        // The links name this page as their owner, so their reports arrive with the page as sender
        // and the changed Param as argument. Its id is in the family's numbering, hence the
        // translation of the ids it is compared with.
        const auto* param = reinterpret_cast<const Param*>(argument);
        const int32_t id = param ? param->GetId() : -1;
        if (id == m_io.Of(P_BYPASS)) {
            UpdateControls();
            UpdateInputIndicator();
        } else if (id == m_io.Of(P_BYPASS_OPTION)) {
            // This write follows a report, not a press: when the option word turns 0 with the
            // bypass still on, the bypass is switched off as well. Testing P_BYPASS first keeps a
            // word that is already clear from being written again.
            if (Word(P_BYPASS_OPTION) == 0 && Word(P_BYPASS) != 0)
                Write(P_BYPASS, 0);
            UpdateControls();
        } else if (id == AdvancedParam()) {
            if (!aes) {
                UpdateAdvancedControls();
                UpdateControls();
            }
        } else {
            // What remains are the lock, clock master and input state words, which touch only the
            // lamps.
            UpdateInputIndicator();
        }
        return true;
    }
    return FlipPageBall::Notify(code, sender, argument);
}

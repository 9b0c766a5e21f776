/*
 * Fits the shared preset page to the Kestrel: WORDS says where the name and comment of each preset
 * type lie, and COLUMN which type buttons appear. One class serves Recall, Store and Delete, told
 * apart by GetKind: the help page is created only on Recall, and the studio lock acts only on the
 * other two. The chosen type is kept in the device rather than in the page. The lock is read on
 * activation and when the library page calls UpdateStudioLock.
 */
#include "units/kestrel/library/KestrelLibraryBasePage.h"

#include "device/avocet/AvocetDevice.h"
#include "device/avocet/AvocetPresetTypeNames.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "units/kestrel/KestrelSyncTask.h"
#include "units/kestrel/SpeakerConfigName.h"

#include <array>

namespace {

using Task = KestrelSyncTask;
using Range = AvocetPresetWords::TextRange;
using Names = AvocetPresetTypeNames;
// A comment follows its name directly in the parameter numbers: the studio name takes 96 to 103
// and its comment starts at 104. A change of NAME_PARAMS therefore also affects the start numbers
// in WORDS.
constexpr int32_t NAME_PARAMS = 8, COMMENT_PARAMS = 16;
constexpr uint8_t GROUP_0 = 0, METER_GENERAL = Task::GAUGE_GENERAL;
// The Kestrel's rows in the shared name table follow one another: titles, the row used for both
// words and questions, and the button captions.
constexpr int TITLES = Names::KESTREL_FIRST_ROW, LOWER = Names::KESTREL_FIRST_ROW + 1, CAPTIONS = Names::KESTREL_FIRST_ROW + 2;
constexpr int32_t HELP_TAB_X = 119, HELP_TAB_Y = 20;

// The result is indexed by preset type, in the same order as the ranges in WORDS.
std::array<const char*, AvocetPresetWords::KINDS> Row(int row)
{
    std::array<const char*, AvocetPresetWords::KINDS> names{};
    for (int k = 0; k < AvocetPresetWords::KINDS; ++k)
        names[static_cast<size_t>(k)] = Names::Get(row, k);
    return names;
}

const char* SetName(int32_t configuration)
{
    return SpeakerConfigName(configuration);
}

}  // namespace

// By preset type: studio, project, routing, engine (its texts in the main page's input copy),
// none for 4 and 5, M2.
const AvocetPresetWords KestrelLibraryBasePage::WORDS = {
    .logName = "KestrelLibraryBasePage",
    .titles = Row(TITLES),
    .words = Row(LOWER),
    .questions = Row(LOWER),
    .names = {Range{GROUP_0, 96, NAME_PARAMS}, Range{GROUP_0, 59, NAME_PARAMS}, Range{GROUP_0, 221, NAME_PARAMS},
              Range{GROUP_0, 133, NAME_PARAMS, Task::PRESET_IN_M1}, Range{}, Range{},
              Range{METER_GENERAL, 433, NAME_PARAMS}},
    .comments = {Range{GROUP_0, 104, COMMENT_PARAMS}, Range{GROUP_0, 67, COMMENT_PARAMS},
                 Range{GROUP_0, 229, COMMENT_PARAMS}, Range{GROUP_0, 141, COMMENT_PARAMS, Task::PRESET_IN_M1}, Range{},
                 Range{}, Range{METER_GENERAL, 441, COMMENT_PARAMS}},
    .currentTexts = true,
    .warnsTypeName = true,
    // A loaded project or engine preset re-evaluates every fader; a studio preset refused at 96 kHz
    // names the speaker sets it does not fit.
    .loadMovesFaders = 1u << Task::PRESET_SCENE | 1u << Task::PRESET_IN,
    .rateRefusal = {STUDIO_TYPE, "Studio preset was not loaded.\n\nThe preset cannot be loaded at 96kHz rate.", SetName},
};

// Studio is library button 1, Project 2, Routing 3, Engine 4 and M2 7.
const AvocetLibraryBasePage::TypeColumn KestrelLibraryBasePage::COLUMN = {
    7, 7, 60, 7, 13, 80, 5,
    {{{1, 1006, Names::Get(CAPTIONS, 0)}, {2, 1007, Names::Get(CAPTIONS, 1)}, {3, 1008, Names::Get(CAPTIONS, 2)},
      {4, 1016, Names::Get(CAPTIONS, 3)}, {7, 1012, Names::Get(CAPTIONS, 6)}, {}}},
};

KestrelLibraryBasePage::KestrelLibraryBasePage() : AvocetPresetPage(WORDS)
{
    SetTypeColumn(COLUMN);
}

// The shared layout has to exist first, because the rectangle of its list area places the help
// page.
bool KestrelLibraryBasePage::CreateLayout()
{
    bool ok = AvocetPresetPage::CreateLayout();
    GetAlgorithmField().SetVisible(false);   // the unit's presets name no algorithm
    if (GetKind() == Kind::RECALL) {
        const UiRect& list = GetListArea().GetRect();
        ok = m_help.Create(ID_HELP, list.left + HELP_TAB_X, HELP_TAB_Y, list, this) && ok;
        // The help page starts hidden, so Recall opens with its lists.
        m_help.SetActive(false);
    }
    return ok;
}

void KestrelLibraryBasePage::ShowHelp(bool on)
{
    // The help page's own visibility is the only state kept, so asking for what is already shown
    // changes nothing.
    if (on == m_help.IsVisible())
        return;
    if (on) {
        // Neither list is on show while the help is, so neither list button may stay selected.
        GetFactoryButton().SetSelected(false);
        GetUserButton().SetSelected(false);
    }
    GetListArea().SetVisible(!on);
    m_help.SetActive(on);
}

// Does nothing before there is a device. The type is stored before UpdateButtons runs, so the
// buttons can follow the new one.
void KestrelLibraryBasePage::SetPresetType(int type)
{
    if (!GetDevice())
        return;
    GetDevice()->SetLibraryPresetType(static_cast<uint8_t>(type));
    UpdateButtons();
}

void KestrelLibraryBasePage::UpdateStudioLock(bool force)
{
    AvocetDevice* device = GetDevice();
    // Recall is exempt from the lock: a Studio preset can still be chosen there while the set-up
    // is switched off.
    if (GetKind() == Kind::RECALL || !device)
        return;
    const bool locked = device->GetParamValue(Task::PRESET_SYSTEM, Task::SYSTEM_GROUP, STUDIO_ENABLE) <= 0;
    if (force || !m_lockSeen || locked != m_studioLocked) {
        m_lockSeen = true;
        m_studioLocked = locked;
        ButtonBall& studio = GetTypeButton(0);
        studio.SetColor(3, locked ? UiTheme::NO_COLOR : PageColor(), 255);
        studio.SetInactive(locked);
    }
    // Checked on each call, since the type held in the device can become Studio without the lock
    // changing.
    if (locked && device->GetLibraryPresetType() == STUDIO_TYPE)
        SetPresetType(PROJECT_TYPE);
}

bool KestrelLibraryBasePage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender && GetKind() == Kind::RECALL) {
        if (sender == &m_help.Tab()) {
            ShowHelp(true);
            // The "?" tab is dealt with here and does not reach the shared page.
            return true;
        }
        // There is no return here: the lists come back and the shared page then still handles the
        // press of the Factory or User button.
        if (sender == &GetFactoryButton() || sender == &GetUserButton())
            ShowHelp(false);
    }
    // Forced, so the button's colour and state are set again even if the lock is unchanged. This
    // runs before the base class, which then already finds Project if a locked Studio was
    // replaced.
    if (code == NOTIFY_PAGE_ACTIVE && sender == this && argument == 1)
        UpdateStudioLock(true);
    return AvocetPresetPage::Notify(code, sender, argument);
}

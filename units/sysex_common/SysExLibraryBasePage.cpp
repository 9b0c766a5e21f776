/*
 * Builds and runs one preset page of a unit: Create lays out the controls, and Notify turns
 * presses, edits and selections into list refills, parameter writes and commands to the unit's
 * task. A refill runs one way, from RefreshBankList through FillPresetList to UpdateInfo, and
 * writes the resulting bank and preset numbers back to the unit ball, which also holds the chosen
 * preset type. Recall and store are sent first and finished later: the task's reply count is noted
 * before sending, and Tick polls it until the answer or a timeout. Overwriting and deleting pass
 * through a dialog, with the command parked in the pending fields until Answer. Tick also compares
 * the task's change counters with the last ones seen and refills what has changed.
 */
#include "units/sysex_common/SysExLibraryBasePage.h"

#include "device/DeviceHost.h"
#include "device/params/ParamGroupBase.h"
#include "platform/posix/SysLog.h"
#include "platform/posix/TickClock.h"
#include "ui/ThemeColors.h"
#include "ui/ThemeWords.h"
#include "ui/UiTheme.h"
#include "ui/UiTickDemand.h"
#include "units/sysex_common/SysExLibraryAddOn.h"
#include "units/sysex_common/SysExUnitBall.h"
#include "units/sysex_common/SysExUnitTask.h"

#include <algorithm>
#include <cstdio>

namespace {

// Pixel columns of the page, with the WHOLE_ set for the whole-bank design, which has no selector
// strip at its left. The action button starts where the preset pane does: 85 + 215 = 300 here and
// 10 + 245 = 255 in the other set, so a change to a list position or a bank pane width needs the
// matching action column changed too.
constexpr int32_t LIST_X = 85;
constexpr int32_t LIST_Y = 90;
constexpr int32_t BANK_PANE_WIDTH = 215;
constexpr int32_t INFO_X = 335;
constexpr int32_t TEXT_X = 380;
constexpr int32_t BAND_OPACITY = 64;
constexpr int32_t ACTION_X = 300;
constexpr int32_t WHOLE_LIST_X = 10;
constexpr int32_t WHOLE_BANK_PANE_WIDTH = 245;
constexpr int32_t WHOLE_INFO_X = 290;
constexpr int32_t WHOLE_TEXT_X = 335;
constexpr int32_t WHOLE_ACTION_X = 255;
constexpr uint8_t SYSTEM_TYPE = 0;
constexpr int32_t AUTO_INFO_FROM_BOTTOM = 90;
constexpr UiColor BUTTON_ON_COLOR = THEME_AMBER;   // the "Auto"/"Info" button's top above the bank pane's bottom

// Rounds a height down to a multiple of the row height, so that a list never ends in a cut row.
// With rows of 20 pixels, 95 would give 80. A negative height counts as 0.
int32_t WholeRows(int32_t height)
{
    return std::max<int32_t>(0, height) / SysExBankListBoxBall::ROW_HEIGHT * SysExBankListBoxBall::ROW_HEIGHT;
}

// Takes `by` off each of the three 8-bit channels, stopping at 0 so that a channel cannot borrow
// from its neighbour: 0x14 less 30 gives 0, not a wrapped value. Bits above the lowest 24 are
// dropped.
UiColor Darker(UiColor color, int by)
{
    auto part = [&](int shift) { return static_cast<UiColor>(std::max(0, static_cast<int>((color >> shift) & 0xFF) - by)) << shift; };
    return part(0) | part(8) | part(16);
}

// The counterpart of Darker, with each channel stopped at 255 so that no carry reaches the next
// one: 0xF0 plus 60 gives 0xFF.
UiColor Lighter(UiColor color, int by)
{
    auto part = [&](int shift) { return static_cast<UiColor>(std::min(255, static_cast<int>((color >> shift) & 0xFF) + by)) << shift; };
    return part(0) | part(8) | part(16);
}

const char* TypeWord(int type)
{
    return type == 0 ? "System" : "Engine";
}

}  // namespace

SysExLibraryBasePage::SysExLibraryBasePage(Mode mode, int shownSlots, const WholeBank* wholeBank)
    : m_mode(mode), m_shownSlots(shownSlots), m_wholeBank(wholeBank)
{
    m_autoInfoLink.SetOwner(this);
}

// Unbinds the link while the page that it has as owner still exists.
SysExLibraryBasePage::~SysExLibraryBasePage()
{
    m_autoInfoLink.Unbind();
}

UiColor SysExLibraryBasePage::ModeColor() const
{
    return m_mode == Mode::RECALL ? RECALL_COLOR : m_mode == Mode::STORE ? STORE_COLOR : DELETE_COLOR;
}

// The type is read from the unit ball on each call, so the page keeps no copy that could go stale.
// Without a ball it is 1, the engine type.
int SysExLibraryBasePage::Type() const
{
    return m_ball ? m_ball->m_selectedPresetType : 1;
}

// Null until Create has found the unit ball, and whenever the ball has no task; callers have to
// test it.
SysExUnitTask* SysExLibraryBasePage::Task() const
{
    return m_ball ? m_ball->GetUnitTask() : nullptr;
}

bool SysExLibraryBasePage::Create(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& page,
                                  UiBall* parent)
{
    // Climbs from the parent and stops at the nearest ancestor that is a unit ball. If there is
    // none, m_ball stays null and the list, information and action methods return early.
    for (UiBall* b = parent; b && !m_ball; b = b->GetParent())
        m_ball = dynamic_cast<SysExUnitBall*>(b);
    const char* tab = m_mode == Mode::RECALL ? "Recall" : m_mode == Mode::STORE ? "Store" : "Delete";
    if (!AddPage(id, tab, tabX, tabY, tabStyle, COLOR_BACKGROUND, page, parent))
        return false;
    const int32_t w = GetClientRect().Width();
    const int32_t h = GetClientRect().Height();
    const UiColor color = ModeColor();
    UiTheme* theme = UiTheme::Current();
    Font* small = theme ? theme->GetFont(UiTheme::FONT_BOLD_11) : nullptr;
    Font* large = theme ? theme->GetFont(UiTheme::FONT_BOLD_16) : nullptr;

    // The list frame with the bank pane and the preset pane (whole banks: with the slider).
    const WholeBank* whole = m_wholeBank;
    const int32_t listX = whole ? WHOLE_LIST_X : LIST_X;
    const int32_t bankW = whole ? WHOLE_BANK_PANE_WIDTH : BANK_PANE_WIDTH;
    const int32_t infoX = whole ? WHOLE_INFO_X : INFO_X;
    const int32_t textX = whole ? WHOLE_TEXT_X : TEXT_X;
    const int32_t actionX = whole ? WHOLE_ACTION_X : ACTION_X;
    const int32_t listW = w - listX;
    const int32_t listH = h - LIST_Y;
    const int32_t presetW = listW - bankW;
    // From here the creation call stands before `&& ok`, so each control is still created after an
    // earlier one has failed, while the failure is kept for the return value.
    bool ok = m_listFrame.Create(ID_LIST_FRAME, listX, LIST_Y, listW, listH, 0, true, this);
    ok = m_bankPane.Create(0, 0, bankW, listH, COLOR_INSET, PanelBall::BORDER_BOTTOM, &m_listFrame) && ok;
    ok = m_bankList.Create(2, 5, 5, bankW - 10, WholeRows(listH - 10), 0, true, &m_bankPane) && ok;
    ok = m_presetPane.Create(bankW, 0, presetW, listH, COLOR_INSET, PanelBall::BORDER_BOTTOM, &m_listFrame) && ok;
    // The right edge of the preset list inside its pane. With the slider, the list ends at presetW
    // - 60 and the slider runs from presetW - 55 to presetW - 5, which leaves 5 pixels between
    // them and 5 at the border.
    const int32_t listRight = whole ? presetW - SLIDER_WIDTH - 10 : presetW - 5;
    ok = m_presetList.Create(3, 5, 5, listRight - 5, WholeRows(listH - 10), 0, true, &m_presetPane) && ok;
    m_presetList.m_selColor = color;
    m_presetList.SetBankLabels(whole != nullptr);
    if (whole) {
        ok = m_slider.Create(whole->sliderId, presetW - SLIDER_WIDTH - 5, 5, SLIDER_WIDTH, listH - 10, COLOR_FACE,
                             &m_presetPane) && ok;
        // An empty range for now; FollowSlider sets the real one whenever the preset list is
        // filled.
        m_slider.SetRange(0, 0, 0, true);
    } else {
        // The element selector.
        ok = m_selector.Create(12, 0, 60, h, COLOR_INSET, PanelBall::BORDER_TOP | PanelBall::BORDER_BOTTOM, this) && ok;
        ok = m_system.Create(ID_SYSTEM, "System", 4, 22, 4, COLOR_FACE, &m_selector) && ok;
        ok = m_engine.Create(ID_ENGINE, "Engine", 4, 98, 4, COLOR_FACE, &m_selector) && ok;
        m_system.SetColor(COLOR_FACE, color, 255);
        m_engine.SetColor(COLOR_FACE, color, 255);
    }

    // The information box, the band and the texts.
    ok = m_infoBox.Create(infoX, 10, w - 40 - infoX - 35, 70, COLOR_NONE, this) && ok;
    m_infoBox.SetColor(color);
    ok = m_infoImage.Create(w - 40 - 35, 10, 35, 70, COLOR_NONE, this) && ok;
    m_infoImage.SetColor(Darker(color, 30));
    ok = m_band.Create(infoX, 10, w - 40 - infoX, 30, COLOR_NONE, this) && ok;
    m_band.SetColor(0xFFFFFF);
    m_band.SetOpacity(BAND_OPACITY);
    // The result is deliberately left out of `ok`. The position is the middle of the image's
    // width: 35 / 2 is 17 in whole numbers, so x is w - 57.
    if (m_mode != Mode::DELETE)   // a missing picture leaves the box plain
        m_emblem.Create(m_mode == Mode::RECALL ? PageEmblemBall::RECALL_IMAGE : PageEmblemBall::STORE_IMAGE,
                        w - 40 - 35 / 2, 10 + 25, this);
    ok = m_currentLabel.CreateText(textX, 10, w - 40 - textX - 35, 14, "Current:", small, TEXT_LEFT_LINE,
                                   COLOR_TEXT, this) && ok;
    ok = m_currentName.CreateText(textX, 24, w - 40 - textX - 35, 15, "", small, TEXT_LEFT_LINE, COLOR_TEXT, this)
         && ok;
    ok = m_selectedName.CreateText(textX, 43, w - 40 - textX - 35, 20, "", large, TEXT_LEFT_LINE, COLOR_TEXT, this)
         && ok;
    ok = m_fourthLine.CreateText(textX, 63, w - 40 - textX - 35, 14, "", small, TEXT_LEFT_LINE, COLOR_TEXT, this)
         && ok;

    switch (m_mode) {
    case Mode::RECALL:
        if (whole) {
            ok = m_factoryButton.Create(whole->bankTabId, "Bank", listX + 10, 20, 4, COLOR_FACE, this) && ok;
        } else {
            ok = m_factoryButton.Create(ID_FACTORY, "Factory", listX + 10, 20, 4, COLOR_FACE, this) && ok;
            ok = m_userButton.Create(ID_USER, "User", listX + 66, 20, 4, COLOR_FACE, this) && ok;
        }
        ok = m_infoBadge.Create(w - 70, 65, 30, 11, COLOR_NONE, this) && ok;
        m_infoBadge.SetColor(Lighter(color, 60));
        ok = m_infoText.CreateText(w - 70, 65, 30, 11, "Info", small, TEXT_CENTRED_LINE, COLOR_TEXT, this) && ok;
        ok = m_action.Create(whole ? whole->recallId : ID_RECALL, "Recall", actionX, 10, 5, COLOR_FACE, this) && ok;
        break;
    case Mode::STORE:
        if (whole) {
            ok = m_nameField.Create(ID_NAME, "Preset Name", NAME_IDS, 10, 20, whole->nameWidth, COLOR_FACE, this) && ok;
            // With a nameWidth of 150 the name field spans 10 to 160 and the comment field starts
            // at 162, unless the design gives its own position.
            const int32_t commentX = whole->commentX ? whole->commentX : 12 + whole->nameWidth;
            ok = m_commentField.Create(ID_COMMENT, "Info", COMMENT_IDS, commentX, 20, 73, COLOR_FACE, this) && ok;
            // The setting is looked up through the unit ball, so without a ball or its group there
            // is no parameter to bind and `setting` is null.
            ParamGroupBase* group = m_ball ? m_ball->GetParamGroup(SYSTEM_TYPE, whole->autoInfoGroup) : nullptr;
            Param* setting = group ? group->GetParam(whole->autoInfoId) : nullptr;
            m_autoInfoLink.Bind(setting);
            if (whole->autoInfoButton) {
                ok = m_autoInfoButton.Create(setting, 10, listH - AUTO_INFO_FROM_BOTTOM, SKIN_NORMAL, &m_bankPane) && ok;
                m_autoInfoButton.SetOffOnValues(0, 1);
                m_autoInfoButton.SetColors(UiTheme::NO_COLOR, BUTTON_ON_COLOR);
                m_autoInfoButton.SetTexts("Auto", "Info", nullptr);
            }
        } else {
            ok = m_nameField.Create(ID_NAME, "", NAME_IDS, 85, 20, 130, COLOR_FACE, this) && ok;
            ok = m_commentField.Create(ID_COMMENT, "Comment", COMMENT_IDS, 220, 20, 70, COLOR_FACE, this) && ok;
        }
        m_nameField.SetColor(Lighter(STORE_COLOR, 20));
        m_commentField.SetColor(Lighter(STORE_COLOR, 20));
        ok = m_action.Create(whole ? whole->storeId : ID_STORE, "Store", actionX, 10, 5, COLOR_FACE, this) && ok;
        break;
    case Mode::DELETE:
        // A delete page has no current preset to show, and UpdateInfo accordingly skips the
        // reading of the current name in this mode.
        m_currentLabel.SetVisible(false);
        m_currentName.SetVisible(false);
        ok = m_action.Create(whole ? whole->deleteId : ID_DELETE, "Delete", actionX, 10, 5, COLOR_FACE, this) && ok;
        break;
    }
    m_action.SetColor(COLOR_FACE, color, 255);
    if (theme)
        m_action.SetFont(theme->GetFont(UiTheme::FONT_BUTTON));
    // Hidden until UpdateInfo finds a selected row that has an information text.
    m_infoBadge.SetVisible(false);
    m_infoText.SetVisible(false);
    // The whole-bank design starts with its single Bank tab lit, the other design with the User
    // tab. The lists stay unfilled here; they are filled when the page becomes active or on a
    // tick.
    SetFactoryTab(whole != nullptr);
    return ok;
}

void SysExLibraryBasePage::SetFactoryTab(bool on)
{
    m_factoryTab = on;
    m_factoryButton.SetSelected(on);
    m_userButton.SetSelected(!on);
}

// Any type other than 0 is stored as 1, which keeps the value usable as an index into m_stamps.
// UpdateButtons then refills the lists, since the directory is read by type.
void SysExLibraryBasePage::SetPresetType(int type)
{
    if (m_ball)
        m_ball->m_selectedPresetType = static_cast<uint8_t>(type == 0 ? 0 : 1);
    UpdateButtons();
}

void SysExLibraryBasePage::UpdateButtons()
{
    const int type = Type();
    m_system.SetSelected(type == 0);
    m_engine.SetSelected(type == 1);
    // The name field edits the name of the chosen type, so its label changes with the type, for
    // example to "Current Engine Name". The whole-bank design keeps its fixed label.
    if (m_mode == Mode::STORE && !m_wholeBank) {
        const std::string label = std::string("Current ") + TypeWord(type) + " Name";
        m_nameField.SetLabel(label.c_str());
    }
    const char* action = m_mode == Mode::RECALL ? "Recall" : m_mode == Mode::STORE ? "Store" : "Delete";
    if (m_wholeBank)
        m_action.SetTexts(action, "Preset", nullptr);
    else
        m_action.SetTexts(action, TypeWord(type), "Preset");
    RefreshLists();
}

void SysExLibraryBasePage::RefreshLists()
{
    // The add-on is asked first; a true result means that it has refreshed its own list and the
    // page's lists are left as they are.
    if (!m_addOn || !m_addOn->RefreshLists())
        RefreshBankList();
}

const PresetHeader* SysExLibraryBasePage::ActedRow() const
{
    // An add-on that shows its list decides the row even if that row is null, in which case there
    // is no fallback to the preset list. Callers therefore have to test the result.
    const PresetHeader* row = nullptr;
    return m_addOn && m_addOn->ShownRow(row) ? row : m_presetList.GetSelectedRow();
}

void SysExLibraryBasePage::RefreshBankList()
{
    SysExUnitTask* task = Task();
    if (!m_ball || !task)
        return;
    // The whole-bank Recall page's Bank tab lists factory and every user bank.
    const auto take = m_wholeBank && m_mode == Mode::RECALL ? SysExLibraryLists::Take{true, true, true}
                                                            : SysExLibraryLists::TakeFor(m_mode, m_factoryTab);
    // The bank number held by the unit ball tells FillBanks what to select. The list may have no
    // such bank any more, so the number of the row really selected is written back below, or 0
    // when there is none.
    auto fill = SysExLibraryLists::FillBanks(*task, Type(), take, m_ball->GetSelectedBank());
    m_bankList.SetRows(std::move(fill.rows), fill.selection);
    const BankInfo* bank = m_bankList.GetSelectedRow();
    m_ball->SetSelectedBank(bank ? bank->GetNumber() : 0);
    FillPresetList();
}

void SysExLibraryBasePage::FillPresetList()
{
    SysExUnitTask* task = Task();
    if (!m_ball || !task)
        return;
    auto fill = SysExLibraryLists::FillPresets(m_mode, *task, Type(), m_bankList.GetSelectedRow(),
                                               m_ball->GetSelectedPreset(), m_shownSlots);
    // Read before the rows are replaced, so that a refill in the whole-bank design can return to
    // the same scroll position.
    const int32_t first = m_presetList.m_firstRow;
    if (m_mode == Mode::STORE && fill.rows.empty()) {
        m_presetList.SetRows({}, -1);
        m_presetList.SetCount(0);   // a store list without slots holds no row at all
    } else {
        m_presetList.SetRows(std::move(fill.rows), fill.selection);
    }
    if (m_wholeBank) {
        // The scroll position is restored before the slider is given the new row count and
        // selection.
        m_presetList.KeepFirstRow(first);
        FollowSlider();
    }
    UpdateInfo();
}

void SysExLibraryBasePage::UpdateInfo()
{
    if (!m_ball)
        return;
    // While the add-on shows its own row, the ball's selected preset is left alone. Otherwise it
    // follows the list, and becomes 0 without a row, which PressAction refuses to store into.
    const PresetHeader* row = nullptr;
    if (!m_addOn || !m_addOn->ShownRow(row)) {
        row = m_presetList.GetSelectedRow();
        m_ball->SetSelectedPreset(row ? row->GetNumber() : 0);
    }
    const uint8_t type = static_cast<uint8_t>(Type());
    if (m_mode != Mode::DELETE) {
        // The current name comes from the unit's parameters, group 0 of the type with ids 0 to 31,
        // and the comment from group 1 with ids 0 to 63. Notify writes edits back to the same
        // ranges, so both places must agree.
        const std::string name = m_ball->GetParamString(type, 0, 0, NAME_IDS - 1);
        if (m_mode == Mode::STORE) {
            m_nameField.SetText(name.c_str());
            const std::string comment = m_ball->GetParamString(type, 1, 0, COMMENT_IDS - 1);
            m_commentField.SetText(comment.c_str());
            ApplyAutoInfo();
        }
        m_currentName.SetText(name.c_str(), true);
    }
    // The selected text comes from the directory row, unlike the current name above, which comes
    // from the parameters.
    m_selectedName.SetText(row ? row->GetName().c_str() : SysExLibraryLists::EMPTY_ROW, true);
    if (m_wholeBank) {
        const char* algorithm = row && row->GetUsed() ? m_ball->GetAlgorithmName(row->GetCategory()) : nullptr;
        m_fourthLine.SetText(algorithm ? algorithm : "", true);
    }
    // The visibility set here also serves as the permission for PressInfo, which opens nothing
    // while the text is hidden.
    const bool info = m_mode == Mode::RECALL && row && !row->GetInfo().empty();
    m_infoBadge.SetVisible(info);
    m_infoText.SetVisible(info);
}

void SysExLibraryBasePage::ApplyAutoInfo()
{
    if (!m_wholeBank || m_mode != Mode::STORE || !m_ball)
        return;
    // Any value other than 0 counts as on: the comment field disappears and the name field takes
    // the wide width in its place.
    const bool automatic = m_ball->GetParamValue(SYSTEM_TYPE, m_wholeBank->autoInfoGroup, m_wholeBank->autoInfoId) != 0;
    m_commentField.SetVisible(!automatic);
    m_nameField.Resize(automatic ? m_wholeBank->wideNameWidth : m_wholeBank->nameWidth, m_nameField.Height());
}

void SysExLibraryBasePage::FollowSlider()
{
    // The slider's values are row indexes: 32 rows give 0 to 31. An empty list gives 0 to 0
    // instead of an upper end of -1.
    m_slider.SetRange(0, std::max<int32_t>(0, static_cast<int32_t>(m_presetList.RowCount()) - 1),
                      m_presetList.m_selected, true);
}

void SysExLibraryBasePage::Ask(const std::string& text)
{
    m_lastMessage = text;
    m_dialog.Ask(this, text);
}

void SysExLibraryBasePage::Warn(const std::string& text)
{
    m_lastMessage = text;
    m_dialog.Warn(this, text);
}

void SysExLibraryBasePage::StartFade()
{
    // Only sets the starting point, with both parts of the box at opacity 0; Tick raises them by
    // the clock.
    m_fading = true;
    m_fadeStart = TickClock::NowMs();
    m_infoBox.SetOpacity(0);
    m_infoImage.SetOpacity(0);
}

// The format has to fit the design, because the arguments differ: the whole-bank one takes just
// the slot number, the other one the type word and then the number. Slot 7 of an engine preset
// gives "Store engine preset overwriting old user preset:", then "07" on the next line, followed
// by the name.
std::string SysExLibraryBasePage::Question(const char* format, const PresetHeader& header) const
{
    char head[96];
    if (m_wholeBank)
        std::snprintf(head, sizeof head, format, SysExLibraryLists::SlotOf(header.GetNumber()));
    else
        std::snprintf(head, sizeof head, format, Type() == 0 ? "system" : "engine",
                      SysExLibraryLists::SlotOf(header.GetNumber()));
    // The name is added outside snprintf, so its length is not bound by the 96 byte buffer and a
    // percent sign in it is not read as a format.
    return std::string(head) + header.GetName() + "\n\nAre you sure?";
}

void SysExLibraryBasePage::PressAction()
{
    SysExUnitTask* task = Task();
    // A press is dropped while an earlier recall or store is unanswered, since each wait compares
    // against one noted reply count.
    if (!m_ball || !task || m_recallWait.IsWaiting() || m_storeWait.IsWaiting())
        return;
    const PresetHeader* row = ActedRow();
    const int type = Type();
    // A recall takes the number from the acted row, because an add-on's row is not written to the
    // ball's selected preset.
    const int number = m_mode == Mode::RECALL && row ? row->GetNumber() : m_ball->GetSelectedPreset();
    switch (m_mode) {
    case Mode::RECALL: {
        if (!row || row->GetUsed() == 0)
            return;
        // Must be read before the command goes out. Read afterwards, the count could already
        // include a quick answer, and the wait would then run into its timeout.
        const uint32_t replies = task->GetPresetCommandReplyCount();
        task->PresetCommand(type, number, COMMAND_RECALL, 1);
        if (DeviceHost* host = DeviceHost::Get())
            host->RecordRecallEvent(m_ball->GetSlotIndex(), static_cast<uint8_t>(type), static_cast<uint16_t>(number));
        m_recallWait.Start(replies);
        return;
    }
    case Mode::STORE:
        // Preset 0 is the unit's edit preset: without a slot there is nothing to store into.
        if (!row || number == 0)
            return;
        // An unused slot loses nothing, so the store goes out without a question.
        if (row->GetUsed() == 0) {
            SendStore(*task, type, number);
            return;
        }
        // The dialog answers later through Notify, so the type and number are fixed now; Answer
        // uses these and not whatever is selected by then.
        m_pendingCommand = COMMAND_STORE;
        m_pendingType = static_cast<uint8_t>(type);
        m_pendingNumber = static_cast<uint16_t>(number);
        Ask(Question(m_wholeBank ? "Store preset overwriting old user preset:\n%02d   "
                                 : "Store %s preset overwriting old user preset:\n%02d   ",
                     *row));
        return;
    case Mode::DELETE:
        if (!row || row->GetUsed() == 0)
            return;
        m_pendingCommand = COMMAND_DELETE;
        m_pendingType = static_cast<uint8_t>(type);
        m_pendingNumber = static_cast<uint16_t>(number);
        Ask(Question(m_wholeBank ? "Delete user preset:\n%02d   " : "Delete %s user preset:\n%02d   ", *row));
        return;
    }
}

// Runs once from Tick when the wait ends. The fade starts after a timeout too, in addition to the
// warning.
void SysExLibraryBasePage::FinishRecall(FrameRecallWait::State state)
{
    if (state == FrameRecallWait::TIMED_OUT && m_ball) {
        const std::string text = "The " + m_ball->GetTypeName() + " did not respond to the recall command.";
        SysLog::Write("SysExLibraryBasePage: %s", text.c_str());
        Warn(text);
    }
    StartFade();
}

void SysExLibraryBasePage::SendStore(SysExUnitTask& task, int type, int number)
{
    // Same order as for a recall: note the reply count, send, then start the wait.
    const uint32_t replies = task.GetStoreReplyCount();
    task.PresetCommand(type, number, COMMAND_STORE, 1);
    m_storeWait.Start(replies);
    // Kept for the log line in FinishStore, as the selection may have moved on by then.
    m_storeNumber = static_cast<uint16_t>(number);
    m_dialog.Wait(this, std::string("Storing ") + (type == 0 ? "system" : "engine") + " preset");
    StartFade();
}

void SysExLibraryBasePage::FinishStore(FrameRecallWait::State state)
{
    // The waiting dialog goes first, whatever the outcome, so that a timeout warning can take its
    // place.
    m_dialog.Detach();
    Invalidate();
    SysExUnitTask* task = Task();
    if (state != FrameRecallWait::TIMED_OUT || !task)
        return;
    // The unit's record may bring its own wording for the timeout; the general text stands in when
    // it has none.
    const char* text = task->GetRecord().transferTimeoutText ? task->GetRecord().transferTimeoutText
                                                              : "Preset transmission timed out";
    SysLog::Write("ERROR: SysExLibraryBasePage::Tick(): no answer to the store of preset %d: %s",
                  static_cast<int>(m_storeNumber), text);
    Warn(text);
}

// Handles the buttons of questions, warnings and the information dialog alike. Anything but Yes
// just closes the dialog, and the pending fields then stay unused until the next question
// overwrites them.
void SysExLibraryBasePage::Answer(int32_t button)
{
    m_dialog.Detach();
    Invalidate();
    if (button != DialogBall::ID_YES)
        return;
    SysExUnitTask* task = Task();
    // A store goes through SendStore so that its answer is waited for. A deletion is sent without
    // a wait; its effect shows when Tick sees the preset headers change.
    if (task && m_pendingCommand == COMMAND_STORE) {
        SendStore(*task, m_pendingType, m_pendingNumber);
        return;
    }
    if (task)
        task->PresetCommand(m_pendingType, m_pendingNumber, m_pendingCommand, 1);
    StartFade();
}

void SysExLibraryBasePage::PressInfo()
{
    const PresetHeader* row = ActedRow();
    if (!m_infoText.IsVisible() || !row)
        return;
    m_lastMessage = "Preset: " + row->GetName() + "\n\n" + row->GetInfo();
    // The name and information are passed as arguments and not as the format, so percent signs in
    // them are printed as they are. The same text is kept in m_lastMessage.
    m_dialog.PrintfWrap(GetClientRect().Width() - 120, "Preset: %s\n\n%s", row->GetName().c_str(),
                        row->GetInfo().c_str());
    m_dialog.Show(this, false, DialogBall::ID_OK, 0);
}

void SysExLibraryBasePage::OpenKeyboard(EditTextBall& field, int32_t width)
{
    DeviceHost* host = DeviceHost::Get();
    const int32_t rootHeight = host ? host->GetRootHeight() : field.FindRoot()->Height();
    field.OpenQwerty(0, rootHeight, -1, width);
}

bool SysExLibraryBasePage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // The add-on sees each notification before the page and can consume it by returning true, so
    // it can replace any of the behaviour below.
    if (m_addOn && m_addOn->OnPageNotify(code, sender, argument))
        return true;
    // Activation refreshes the buttons and lists, then still goes on to the base class. A
    // notification with argument 0 skips this.
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0 && sender == this) {
        UpdateButtons();
        return FlipPageBall::Notify(code, sender, argument);
    }
    if (code == NOTIFY_EDIT_DONE && m_ball && m_mode == Mode::STORE) {
        const uint8_t type = static_cast<uint8_t>(Type());
        if (sender == &m_nameField) {
            m_ball->SetParamString(type, 0, 0, NAME_IDS - 1, m_nameField.Text().c_str());
            return true;
        }
        if (sender == &m_commentField) {
            m_ball->SetParamString(type, 1, 0, COMMENT_IDS - 1, m_commentField.Text().c_str());
            return true;
        }
    }
    if (code == NOTIFY_SELECTION_CHANGED) {
        if (sender == &m_bankList) {
            // The bank number is stored before the refill. FillPresetList takes the bank from the
            // list itself, while the next RefreshBankList relies on the stored number.
            if (const BankInfo* bank = m_bankList.GetSelectedRow(); bank && m_ball)
                m_ball->SetSelectedBank(bank->GetNumber());
            FillPresetList();
            return true;
        }
        if (sender == &m_presetList) {
            // Keeps the slider level with a selection made in the list; the opposite direction is
            // handled further down, under the slider's own activation.
            if (m_wholeBank)
                m_slider.SetValue(m_presetList.m_selected);
            UpdateInfo();
            return true;
        }
    }
    if (code == NOTIFY_PARAM_CHANGED && sender == this && m_wholeBank) {
        ApplyAutoInfo();
        return true;
    }
    // Past this point the code is an activation and the sender is not null, which the
    // sender->GetId() call near the end relies on.
    if (code != NOTIFY_ACTIVATED || !sender)
        return FlipPageBall::Notify(code, sender, argument);
    if (sender == &m_autoInfoButton)
        return true;   // the button switched and sent the setting itself
    if (m_wholeBank && (sender == &m_slider || sender == &m_slider.Slider())) {
        // The slider's value is a row index, as set by FollowSlider. UpdateInfo is called
        // directly, so the texts do not depend on the list sending a notification of its own.
        m_presetList.SetSelection(m_slider.Slider().Value());
        UpdateInfo();
        return true;
    }
    if (sender == &m_nameField && m_mode == Mode::STORE) {
        OpenKeyboard(m_nameField, 300);
        return true;
    }
    if (sender == &m_commentField && m_mode == Mode::STORE) {
        OpenKeyboard(m_commentField, 500);
        return true;
    }
    if (sender == &m_action) {
        PressAction();
        return true;
    }
    if (sender == &m_system || sender == &m_engine) {
        SetPresetType(sender == &m_system ? 0 : 1);
        return true;
    }
    if (m_wholeBank && sender == &m_factoryButton) {
        RefreshBankList();   // the only tab of the design without the search
        return true;
    }
    if ((sender == &m_factoryButton || sender == &m_userButton) && m_mode == Mode::RECALL) {
        const bool factory = sender == &m_factoryButton;
        // A press on the tab already shown changes nothing but is still consumed.
        if (factory != m_factoryTab) {
            SetFactoryTab(factory);
            RefreshBankList();
        }
        return true;
    }
    const int32_t id = sender->GetId();
    // Comes after the page's own controls, so what is left is matched by parent or by the dialog's
    // button ids. A child of the dialog with any other id also reaches Answer, where it closes the
    // dialog.
    if (sender->GetParent() == &m_dialog || id == DialogBall::ID_YES || id == DialogBall::ID_NO
        || id == DialogBall::ID_OK) {
        Answer(id);
        return true;
    }
    return FlipPageBall::Notify(code, sender, argument);
}

bool SysExLibraryBasePage::Tick(uint32_t count, uint32_t now)
{
    UiTickDemand::Keep();
    bool changed = FlipPageBall::Tick(count, now);
    SysExUnitTask* task = Task();
    if (!task || !m_ball)
        return changed;
    // Both waits are polled before the visibility test, so a recall or store still finishes or
    // times out after the user has turned to another page.
    if (m_recallWait.IsWaiting()) {
        const FrameRecallWait::State state = m_recallWait.Poll(task->GetPresetCommandReplyCount());
        if (state != FrameRecallWait::WAITING)
            FinishRecall(state);
        changed = true;
    }
    if (m_storeWait.IsWaiting()) {
        const FrameRecallWait::State state = m_storeWait.Poll(task->GetStoreReplyCount());
        if (state != FrameRecallWait::WAITING)
            FinishStore(state);
        changed = true;
    }
    if (!IsVisible())
        return changed;
    // Changes made while the page is hidden or the task is not synchronized are not lost: the
    // counters are compared with the last ones stored, so the difference is still there on a later
    // tick.
    if (task->IsSynchronized()) {
        const uint32_t banks = task->GetBankDirChangeCount();
        const uint32_t headers = task->GetPresetHeaderChangeCount();
        // m_seen forces the first fill even if the counter is still 0 and so equals the initial
        // m_bankChanges.
        if (!m_seen || banks != m_bankChanges) {
            m_seen = true;
            m_bankChanges = banks;
            // A full refresh covers the headers as well; storing their count here spares a second
            // refill on the next tick.
            m_headerChanges = headers;
            RefreshLists();
            changed = true;
        } else if (headers != m_headerChanges) {
            m_headerChanges = headers;
            if (m_mode == Mode::DELETE)
                RefreshBankList();   // a bank emptied by a deletion leaves the list
            else if (!m_addOn || !m_addOn->RefreshLists())
                FillPresetList();
            changed = true;
        }
        const size_t type = static_cast<size_t>(Type());
        // One stamp is kept for each type, 0 and 1, so switching types does not compare one type's
        // stamp with the other's.
        const uint32_t stamp = m_ball->GetEngineChangeStamp(static_cast<uint8_t>(type));
        if (stamp != m_stamps[type]) {
            m_stamps[type] = stamp;
            UpdateInfo();
            changed = true;
        }
    }
    if (m_fading) {
        // Unsigned subtraction keeps the elapsed time right when the millisecond count wraps
        // around.
        const uint32_t spent = TickClock::NowMs() - m_fadeStart;
        // Half a step per millisecond: 200 ms gives 100, and 510 ms reaches 255, where the fade
        // ends. As it follows the clock and not the number of ticks, a page shown again after a
        // pause goes straight to the value due by then.
        const int32_t opacity = static_cast<int32_t>(std::min<uint32_t>(spent / 2, 255));
        if (opacity >= 255)
            m_fading = false;
        m_infoBox.SetOpacity(opacity);
        m_infoImage.SetOpacity(opacity);
        changed = true;
    }
    return changed;
}

bool SysExLibraryBasePage::OnLButtonDown(uint32_t flags, int32_t x, int32_t y)
{
    // The base class gets the press first, and one that it takes never opens the information.
    if (FlipPageBall::OnLButtonDown(flags, x, y))
        return true;
    UiRect box = m_infoBox.GetRect();
    const UiRect image = m_infoImage.GetRect();
    // Joins the box and the image into one rectangle, so that a press on either part opens the
    // information. A press outside it is consumed as well.
    box = UiRect(std::min(box.left, image.left), std::min(box.top, image.top), std::max(box.right, image.right),
                 std::max(box.bottom, image.bottom));
    if (box.Contains(x, y))
        PressInfo();
    return true;
}

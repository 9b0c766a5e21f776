/*
 * Builds and runs one library page that recalls, stores or deletes presets, with the mode fixed
 * when the page is created. A choice flows down a chain: the preset type fills the bank list, the
 * bank fills the decade list, the decade fills the preset list, and the chosen preset fills the
 * header texts. The type, bank, preset number and search settings live in the frame's library
 * selection, not in the page. Presses, edits and selection changes come in through Notify, while
 * Tick polls for recall answers and directory changes and runs the header's fade.
 */
#include "mainframe/LibraryBasePage.h"

#include "device/DeviceHost.h"
#include "mainframe/CondorBall.h"
#include "mainframe/LibraryBasePageSearchPage.h"
#include "mainframe/LibraryRows.h"
#include "mainframe/LibrarySearch.h"
#include "mainframe/SyncTask.h"
#include "mainframe/WizardFilter.h"
#include "platform/posix/SysLog.h"
#include "platform/posix/TickClock.h"
#include "ui/ColorHls.h"
#include "ui/ThemeFont.h"
#include "ui/ThemeWords.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "ui/UiTickDemand.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A preset type is the index into these three tables: 0 is the scene, 1 to 4 the engines, then
// routing and system. The tables must keep the same order, because one type value is used to look
// up all of them.
constexpr int TYPES = 7;
constexpr const char* kButtonNames[TYPES] = {"Scene", "Engine", "Engine", "Engine", "Engine", "Routing", "System"};
constexpr const char* kMessageNames[TYPES] = {"scene", "engine", "engine", "engine", "engine", "routing", "system"};
constexpr const char* kActionNames[TYPES] = {"Scene", "E1", "E2", "E3", "E4", "Routing", "System"};

// Layout of the page (w and h are the page's size).
constexpr int32_t SELECTOR_X = 12, SELECTOR_W = 60;
constexpr uint32_t SELECTOR_BORDERS = PanelBall::BORDER_TOP | PanelBall::BORDER_BOTTOM;
// Row 0 is Scene, row 1 Routing, and the engine buttons start at row 2, so the rows on screen do
// not follow the order of the type values.
constexpr int32_t TYPE_BUTTON_Y[] = {22, 78, 134, 190, 246, 302};
constexpr int32_t HEADER_X = 335, HEADER_Y = 10, HEADER_H = 70, HEADER_RIGHT_GAP = 375;
constexpr int32_t END_CAP_INSET = 40, END_CAP_W = 35;
constexpr int32_t HIGHLIGHT_H = 30, HIGHLIGHT_OPACITY = 64;
constexpr int32_t TEXT_X = 380;
constexpr int32_t ACTION_X = 300, ACTION_Y = 10;
constexpr int32_t LIST_X = 85, LIST_Y = 90;
constexpr int32_t BANK_W = 210, DECADE_X = 215, DECADE_W = 60, PRESET_X = 275;
constexpr int32_t LIST_INSET = 5, UNDER_LINE_TOP = 30, LINE_Y = 23;
constexpr int32_t TAB_Y = 20, TAB_STEP_USER = 66, TAB_STEP_SEARCH = 122, TAB_INSET = 10;
constexpr int32_t CATEGORY_Y = 73, CATEGORY_W = 50, CATEGORY_H = 12;
constexpr int32_t NAME_FIELD_X = 85, NAME_FIELD_Y = 20, NAME_FIELD_W = 145, NAME_FIELD_W_KITE = 200;
constexpr int32_t NAME_CHARACTERS = 32;
constexpr int32_t WIZARD_X = 235, WIZARD_Y = 20;
constexpr int32_t LABEL_DARKEN = -50, FIELD_LIGHTEN = 20;
constexpr int32_t INFO_WRAP_MARGIN = 120;
// Parameter ids 0 to 31 hold one name, which matches the NAME_CHARACTERS limit of 32 on the edit
// field.
constexpr int32_t NAME_FIRST_ID = 0, NAME_LAST_ID = 31;
constexpr int FIRST_ENGINE_TYPE = 1, LAST_ENGINE_TYPE = 4;
// AnswerYes reads command 0 as "nothing pending". That works because a recall is sent directly by
// StartRecall and does not go through m_pending.
constexpr int RECALL_COMMAND = 0, STORE_COMMAND = 1, DELETE_COMMAND = 2;

// Taking the table by reference to an array of exactly TYPES entries lets the compiler reject a
// table of another length. A type outside the range gives an empty string instead of a read past
// the end.
const char* TypeText(const char* const (&names)[TYPES], int type)
{
    return type >= 0 && type < TYPES ? names[type] : "";
}

// A list's height cut to whole rows below `top` within `available`.
int32_t WholeRows(int32_t available, int32_t top)
{
    // The room is at least one row high, so a very low page still gets a list of one row. With 400
    // available, a top of 5 and rows of 24, the room is 390 and the result 384, which is 16 full
    // rows.
    const int32_t room = std::max(available - top - LIST_INSET, LibraryBasePage::ROW_HEIGHT);
    return room - room % LibraryBasePage::ROW_HEIGHT;
}

// C's truncating arithmetic on purpose: preset 0 ("none remembered") lands in row 0.
int DecadeOf(int number)
{
    // Numbers count from 1, so in the first bank preset 10 gives 9 / 10 = row 0 and preset 11
    // gives 10 / 10 = row 1. For preset 0 the remainder is -1, and -1 / 10 truncates to 0.
    return ((number - 1) % BankInfo::PRESETS_PER_BANK) / 10;
}

}  // namespace

const char* LibraryBasePage::TypeButtonName(int type) { return TypeText(kButtonNames, type); }
const char* LibraryBasePage::TypeMessageName(int type) { return TypeText(kMessageNames, type); }
const char* LibraryBasePage::TypeActionName(int type) { return TypeText(kActionNames, type); }

LibraryBasePage::LibraryBasePage()
{
    // With -1 as the stamp last seen, even a stamp of 0 counts as new, so the first synchronized
    // Tick for a type refreshes the header texts.
    m_stampSeen.fill(-1);
}

LibraryBasePage::~LibraryBasePage()
{
    // The sheets were set up with a pointer to this page, so they are closed while the page and
    // its members still exist.
    m_wizardSheet.Close();
    m_algoSheet.Close();
}

bool LibraryBasePage::CreateRecallPage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                                       UiBall* parent)
{
    return Create(RECALL, id, "Recall", tabX, tabY, tabStyle, rect, parent);
}

bool LibraryBasePage::CreateStorePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                                      UiBall* parent)
{
    return Create(STORE, id, "Store", tabX, tabY, tabStyle, rect, parent);
}

bool LibraryBasePage::CreateDeletePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                                       UiBall* parent)
{
    return Create(DELETE, id, "Delete", tabX, tabY, tabStyle, rect, parent);
}

// The page keeps the bare pointer and does not own the source, so the caller must keep it alive as
// long as it is set. Null goes back to the page's own task source. Resetting both counters makes
// the next synchronized Tick refill the lists from the new source.
void LibraryBasePage::SetSource(FrameLibrarySource* source)
{
    m_source = source;
    m_bankDirSeen = m_presetDirSeen = -1;
}

// The fallback is made in Create, so before that call this may be used only if SetSource has
// supplied a source.
FrameLibrarySource& LibraryBasePage::Source()
{
    return m_source ? *m_source : *m_taskSource;
}

UiColor LibraryBasePage::PageColor() const
{
    return m_mode == RECALL ? RECALL_COLOR : m_mode == STORE ? STORE_COLOR : DELETE_COLOR;
}

// Without a frame the type reads as 0, the scene.
int LibraryBasePage::Type() const
{
    return m_frame ? m_frame->GetLibrarySelection().GetKind() : 0;
}

bool LibraryBasePage::IsKiteOrMerlin() const
{
    return m_frame && m_frame->IsKiteOrMerlin();
}

bool LibraryBasePage::HasCategories()
{
    return !IsKiteOrMerlin() && Source().HasBankCategories();
}

// This decides which list the rest of the page works on: the search results or the bank, decade
// and preset lists. It is false for Store and Delete and wherever no search page was made.
bool LibraryBasePage::IsSearchActive() const
{
    return m_mode == RECALL && m_search && m_search->IsVisible();
}

// Each result is gathered with &=, which still makes the call after an earlier failure, so one
// widget that cannot be made does not stop the others. The mode and the frame are set first
// because PageColor, IsKiteOrMerlin and CreateListArea read them. The lists stay empty here;
// ShowPresetType fills them once the page becomes active, or Tick does.
bool LibraryBasePage::Create(Mode mode, int32_t id, const char* tabText, int32_t tabX, int32_t tabY, int32_t tabStyle,
                             const UiRect& rect, UiBall* parent)
{
    m_mode = mode;
    // The cast gives null when the device ball found is not a CondorBall. The page is then still
    // built, and the methods that need a frame test the pointer.
    m_frame = dynamic_cast<CondorBall*>(FindDeviceBall(parent));
    m_taskSource = std::make_unique<FrameLibraryTaskSource>(m_frame);
    bool ok = AddPage(id, tabText, tabX, tabY, tabStyle, COLOR_FACE, rect, parent);
    const int32_t w = Width();
    const int32_t h = Height();
    const UiColor color = PageColor();
    const bool kite = IsKiteOrMerlin();
    const int32_t deviceType = m_frame ? m_frame->GetDeviceType() : 0;

    ok &= m_selector.Create(SELECTOR_X, 0, SELECTOR_W, h, COLOR_INSET, SELECTOR_BORDERS, this);
    ok &= m_selector.CreateButton(0, ID_SCENE, "Scene", TYPE_BUTTON_Y[0], color);
    ok &= m_selector.CreateButton(1, ID_ROUTING, "Routing", TYPE_BUTTON_Y[1], color);
    // Delete has a single Engine button in place of one for each engine. Pressing it selects type
    // 1, and ShowPresetType latches it for types 1 to 4.
    if (mode == DELETE) {
        ok &= m_selector.CreateButton(2, ID_E1, "Engine", TYPE_BUTTON_Y[2], color);
    } else {
        // Device type 7 gets two engine buttons and type 8 gets three. Other types get four,
        // including the 0 used when there is no frame.
        const int engines = deviceType == 7 ? 2 : deviceType == 8 ? 3 : 4;
        for (int e = 0; e < engines; ++e)
            ok &= m_selector.CreateButton(2 + e, ID_E1 + e, kActionNames[1 + e], TYPE_BUTTON_Y[2 + e], color);
    }

    // The info dialog's press area: the header box and its end cap.
    m_headerRect.Union(UiRect(HEADER_X, HEADER_Y, w - END_CAP_INSET, HEADER_Y + HEADER_H),
                       UiRect(w - END_CAP_INSET, HEADER_Y, w - END_CAP_INSET + END_CAP_W, HEADER_Y + HEADER_H));
    // The width makes the box end where the cap begins: 335 + (w - 375) is w - 40, the cap's left
    // edge. A change to HEADER_X or END_CAP_INSET therefore needs a matching change to
    // HEADER_RIGHT_GAP.
    ok &= m_header.Create(HEADER_X, HEADER_Y, w - HEADER_RIGHT_GAP, HEADER_H, COLOR_NONE, this);
    m_header.SetColor(color);
    ok &= m_endCap.Create(w - END_CAP_INSET, HEADER_Y, END_CAP_W, HEADER_H, COLOR_NONE, this);
    m_endCap.SetColor(color);
    ok &= m_highlight.Create(HEADER_X, HEADER_Y, w - HEADER_X, HIGHLIGHT_H, COLOR_NONE, this);
    m_highlight.SetColor(0xFFFFFF);
    m_highlight.SetOpacity(HIGHLIGHT_OPACITY);
    if (mode != DELETE)   // a missing picture leaves the header plain
        m_emblem.Create(mode == RECALL ? PageEmblemBall::RECALL_IMAGE : PageEmblemBall::STORE_IMAGE,
                        w - END_CAP_INSET + END_CAP_W / 2, HEADER_Y + HEADER_H / 2 - 10, this);

    Font* small = ThemeFont(UiTheme::FONT_BOLD_11);
    ok &= m_currentLabel.CreateText(TEXT_X, 10, w - 390, 14, "Current:", small, TEXT_LEFT_LINE, COLOR_NONE, this);
    m_currentLabel.SetColor(AdjustLuminance(mode == RECALL ? RECALL_COLOR : STORE_COLOR, LABEL_DARKEN));
    ok &= m_currentName.CreateText(TEXT_X, 24, w - 398, 15, "", ThemeFont(UiTheme::FONT_BOLD_12), TEXT_LEFT_LINE,
                                   COLOR_TEXT, this);
    ok &= m_presetName.CreateText(TEXT_X, 43, w - 390, 20, "", ThemeFont(UiTheme::FONT_BOLD_16), TEXT_LEFT_LINE,
                                  COLOR_TEXT, this);
    ok &= m_algoName.CreateText(TEXT_X, 63, w - 390, 15, "", small, TEXT_LEFT_LINE, COLOR_TEXT, this);
    if (mode == RECALL) {
        ok &= m_infoTag.CreateText(w - 70, 65, 30, 11, "Info", ThemeFont(UiTheme::FONT_BOLD_9), TEXT_CENTRED_LINE,
                                   COLOR_TEXT, this);
        // It stays hidden until UpdateSelectionInfo finds a preset with info text. OnLButtonDown
        // also reads this visibility to decide whether a press on the header opens the info
        // dialog.
        m_infoTag.SetVisible(false);
    }
    if (mode == DELETE) {
        m_currentLabel.SetVisible(false);
        m_currentName.SetVisible(false);
    }
    const int32_t actionId = mode == RECALL ? ID_RECALL : mode == STORE ? ID_STORE : ID_DELETE;
    // The button starts without text because its words depend on the preset type; ShowPresetType
    // sets them.
    ok &= m_action.Create(actionId, "", ACTION_X, ACTION_Y, SKIN_LARGE, COLOR_FACE, this);
    m_action.SetColor(COLOR_FACE, color, 255);

    const UiRect area(LIST_X, LIST_Y, w, h);
    // In Recall the lists sit inside a tab page that already covers this area, so their origin is
    // 0, 0. Store and Delete have no tabs, so the lists are placed on the page itself at LIST_X,
    // LIST_Y.
    if (mode == RECALL) {
        ok &= CreateRecallTabs(area, kite);
        ok &= m_listArea.CreateMember(1, 0, 0, area.Width(), area.Height(), &m_factoryTab);
    } else {
        ok &= m_listArea.CreateMember(1, LIST_X, LIST_Y, area.Width(), area.Height(), this);
    }
    ok &= CreateListArea(area.Width(), area.Height());

    if (mode == STORE) {
        // The label is a first value; ShowPresetType replaces it with the name of the current
        // type.
        ok &= m_nameField.Create(ID_NAME, "Current Scene Name", NAME_CHARACTERS, NAME_FIELD_X, NAME_FIELD_Y,
                                 kite ? NAME_FIELD_W_KITE : NAME_FIELD_W, COLOR_FACE, this);
        m_nameField.SetColor(AdjustLuminance(STORE_COLOR, FIELD_LIGHTEN));
        // On these devices the wizard button is not created and so has no parent, which is how
        // ShowPresetType knows to leave it alone.
        if (!kite) {
            ok &= m_wizard.Create(ID_WIZARD, "Wizard", WIZARD_X, WIZARD_Y, SKIN_NORMAL, COLOR_FACE, this);
            m_wizard.SetColor(COLOR_FACE, STORE_COLOR, 255);
            ok &= m_wizardSheet.Setup(WizardFilterSheet::ENGINE_SETTINGS, this);
        }
    }
    if (!ok)
        SysLog::Write("ERROR: LibraryBasePage::Create(): a widget could not be made");
    return ok;
}

// Factory and User are two tabs over one shared list area, while the search page has its own
// result list. On Kite or Merlin m_search stays null, so code that uses it must test the pointer
// first.
bool LibraryBasePage::CreateRecallTabs(const UiRect& area, bool kiteOrMerlin)
{
    const int32_t x = area.left + TAB_INSET;
    bool ok = m_factoryTab.AddPage(ID_FACTORY, "Factory", x, TAB_Y, SKIN_SMALL, COLOR_INSET, area, this);
    ok &= m_userTab.AddPage(ID_USER, "User", area.left + TAB_STEP_USER, TAB_Y, SKIN_SMALL, COLOR_INSET, area, this);
    if (!kiteOrMerlin) {
        m_search = std::make_unique<SearchPage>();
        ok &= m_search->Create(ID_SEARCH, area.left + TAB_STEP_SEARCH, TAB_Y, SKIN_SMALL, area, this);
        ok &= m_categoryText.CreateText(x, CATEGORY_Y, CATEGORY_W, CATEGORY_H, "", ThemeFont(UiTheme::FONT_BOLD_9),
                                        TEXT_CENTRED_LINE, COLOR_TEXT, this);
        m_categoryText.SetVisible(false);
        ok &= m_wizardSheet.Setup(WizardFilterSheet::FILTER, this);
        // The sheet asks for names through this function, which captures the page. An algorithm
        // without a name becomes an empty string, since a std::string must not be built from null.
        ok &= m_algoSheet.Setup(this, [this](int algorithm) {
            const char* name = m_frame ? m_frame->GetAlgorithmName(algorithm) : nullptr;
            return std::string(name ? name : "");
        });
    }
    // The active tab and m_sourceTab must agree, because FillBankList chooses the banks by
    // m_sourceTab. Create then puts the list area on this same tab.
    m_factoryTab.SetActive(true);
    m_sourceTab = 0;
    // The category last chosen is read back from the section named after the frame's slot, where
    // FlipBankCategory writes it. The default is 0.
    if (m_frame && DeviceHost::Get()) {
        const std::string section = m_frame->GetSlotName();
        m_bankCategory = DeviceHost::Get()->ReadDeviceSettingShort(section.c_str(), BANK_CATEGORY_KEY, 0);
    }
    return ok;
}

// Three panels stand side by side: banks from 0 to 210, decades from 215 to 275, and presets from
// 275 to the right edge. Each list is cut to whole rows so that no half row shows at the bottom.
bool LibraryBasePage::CreateListArea(int32_t width, int32_t height)
{
    UiTheme* theme = UiTheme::Current();
    Font* listFont = theme ? theme->GetBoldFont(16) : nullptr;
    bool ok = m_bankPanel.Create(0, 0, BANK_W, height, COLOR_INSET, 0, &m_listArea);
    ok &= m_bankList.CreateMember(1, LIST_INSET, LIST_INSET, BANK_W - 2 * LIST_INSET, WholeRows(height, LIST_INSET),
                                  &m_bankPanel);
    ok &= m_decadePanel.Create(DECADE_X, 0, DECADE_W, height, COLOR_INSET, 0, &m_listArea);
    ok &= m_decadeLabel.CreateText(0, 0, DECADE_W, LINE_Y, "Decade:", ThemeFont(UiTheme::FONT_BOLD_12),
                                   TEXT_CENTRED_LINE, COLOR_TEXT, &m_decadePanel);
    ok &= m_decadeLine.Create(0, LINE_Y, DECADE_W, 2, COLOR_TEXT, &m_decadePanel);
    ok &= m_decadeList.CreateMember(1, LIST_INSET, UNDER_LINE_TOP, DECADE_W - 2 * LIST_INSET,
                                    WholeRows(height, UNDER_LINE_TOP), &m_decadePanel);
    const int32_t presetW = width - PRESET_X;
    ok &= m_presetPanel.Create(PRESET_X, 0, presetW, height, COLOR_FACE, 0, &m_listArea);
    // Store and Delete draw a line at the top of the preset panel, at 23 and 2 high, so their list
    // starts below it at 30. Recall has no line and starts at 5. The height is worked out from the
    // same top, so the two must change together.
    const int32_t presetTop = m_mode == RECALL ? LIST_INSET : UNDER_LINE_TOP;
    if (m_mode != RECALL)
        ok &= m_presetLine.Create(0, LINE_Y, presetW, 2, COLOR_TEXT, &m_presetPanel);
    ok &= m_presetList.CreateMember(1, LIST_INSET, presetTop, presetW - 2 * LIST_INSET, WholeRows(height, presetTop),
                                    &m_presetPanel);
    // The lists have different classes, and a braced list in a loop needs one element type, hence
    // the casts to the common base.
    for (ListBoxBall* list : {static_cast<ListBoxBall*>(&m_bankList), static_cast<ListBoxBall*>(&m_decadeList),
                              static_cast<ListBoxBall*>(&m_presetList)}) {
        list->m_rowHeight = ROW_HEIGHT;
        list->m_indicatorWidth = 0;
        list->m_font = listFont;
    }
    m_presetList.m_selColor = PageColor();
    m_presetList.SetColumns(&LibraryRows::PresetNumberText, 28, 28, nullptr);
    return ok;
}

// Factory and User share one set of lists, which is moved to whichever tab is shown. The early
// return avoids detaching and adding the area again when it is already there.
void LibraryBasePage::MoveListArea(FlipPageBall& tab)
{
    if (m_listArea.GetParent() == &tab)
        return;
    m_listArea.Detach();
    tab.AddChild(&m_listArea);
    m_listArea.Move(0, 0);
    tab.Invalidate();
}

// ---- type and lists ------------------------------------------------------------------------------

void LibraryBasePage::SetPresetType(int type)
{
    if (!m_frame || type < 0 || type > ROUTING)
        return;
    // The kind is written first because ShowPresetType reads it back through Type.
    m_frame->GetLibrarySelection().SetKind(static_cast<uint8_t>(type));
    ShowPresetType();
    // Engines count from 0 and types from 1, so type 3 selects engine 2. Delete leaves the
    // selected engine alone because its one button stands for all four. Notify makes the opposite
    // conversion when the page becomes active.
    if (m_mode != DELETE && type >= FIRST_ENGINE_TYPE && type <= LAST_ENGINE_TYPE)
        m_frame->SetSelectedEngine(type - 1);
}

// Brings the buttons, tabs, labels and sheets into line with the type held in the selection, then
// refills the lists or reruns the search. It does not change the type, so it can also be called
// when the type was set elsewhere.
void LibraryBasePage::ShowPresetType()
{
    const int type = Type();
    const bool engine = IsEngineType();
    if (type == 0)
        m_selector.Latch(ID_SCENE);
    else if (type == ROUTING)
        m_selector.Latch(ID_ROUTING);
    else if (m_mode == DELETE)
        m_selector.Latch(ID_E1);
    else
        m_selector.Latch(ID_E1 + type - 1);

    if (m_mode == RECALL) {
        // Search works on engine presets alone, so a change to scene or routing ends it. The
        // sheets close, and the lists return to the tab that m_sourceTab remembers from before the
        // search.
        if (!engine) {
            CloseSheets();
            if (IsSearchActive()) {
                m_search->SetActive(false);
                FlipPageBall& back = m_sourceTab == 0 ? m_factoryTab : m_userTab;
                back.SetActive(true);
                MoveListArea(back);
            }
        }
        if (m_search)
            m_search->ShowTab(engine);
        if (!IsKiteOrMerlin()) {
            FlipPageBall::FlipButtonBall& tab = m_factoryTab.Tab();
            // The coloured tab marks that categories can be switched: a press on Factory while it
            // is already shown flips the category.
            if (engine && HasCategories()) {
                tab.m_keepFace = 1;
                tab.SetTabColor(999, RECALL_COLOR);
            } else {
                tab.m_keepFace = 0;
                tab.SetTabColor(COLOR_INSET, UiTheme::NO_COLOR);
            }
            tab.Invalidate();
            UpdateCategoryText();
        }
    }
    if (m_mode == STORE) {
        char label[48];
        std::snprintf(label, sizeof label, "Current %s Name", TypeActionName(type));
        m_nameField.SetLabel(label);
        if (m_wizard.GetParent())
            m_wizard.SetVisible(engine);
        // SheetOk writes to the engine the sheet was opened for. Closing the sheet on a change of
        // type keeps OK from altering an engine other than the one this page now shows.
        if (m_wizardSheet.IsOpen() && m_wizardSheet.GetEngine() != type)
            m_wizardSheet.Close();
    }
    if (m_mode == DELETE)
        m_action.SetTexts("Delete", TypeButtonName(type), "Preset");
    else
        m_action.SetTexts(m_mode == RECALL ? "Recall" : "Store", TypeActionName(type), "Preset");
    m_action.Invalidate();

    // This comes last because both paths depend on the tab state settled above.
    if (IsSearchActive())
        RunSearch();
    else
        FillBankList();
}

// First link of the chain: each fill method ends by calling the next, down to UpdateSelectionInfo.
// Calling a later link directly refreshes just the part below it.
void LibraryBasePage::FillBankList()
{
    if (!m_frame)
        return;
    FrameLibrarySelection& selection = m_frame->GetLibrarySelection();
    // Recall passes its tab as two opposite flags along with the category. Store and Delete pass
    // the flags of the User tab with category 0, and the last argument is true for Store alone.
    if (m_mode == RECALL)
        m_bankList.FillBanks(Source(), Type(), selection.GetBank(), m_sourceTab == 0, m_bankCategory, m_sourceTab == 1,
                             false);
    else
        m_bankList.FillBanks(Source(), Type(), selection.GetBank(), false, 0, true, m_mode == STORE);
    // Writing back the row the list really selected keeps the shared selection in step with the
    // screen when the remembered bank is not in the list. An empty list leaves 0.
    const BankInfo* bank = m_bankList.GetSelectedRow();
    selection.SetBank(bank ? bank->GetNumber() : 0);
    FillDecadeList();
}

// Makes one row per ten presets, each holding a flag that is false when the source has filtered
// out that whole range. Without a selected bank the list ends up empty, and FillPresetList then
// shows no presets either.
void LibraryBasePage::FillDecadeList()
{
    std::vector<bool> rows;
    const BankInfo* bank = m_bankList.GetSelectedRow();
    if (bank) {
        // Preset numbers run on across banks and count from 1, so the first decade of a bank
        // starts at base + 1 and the third at base + 21. A bank of 25 presets gives i from 0 to 24
        // / 10 = 2, three rows; one of 30 gives 29 / 10 = 2, also three.
        const int base = bank->GetNumber() * BankInfo::PRESETS_PER_BANK;
        for (int i = 0; i <= (bank->GetPresetCount() - 1) / 10; ++i)
            rows.push_back(!Source().IsRangeFilteredOut(Type(), base + i * 10 + 1, 10));
    }
    m_decadeList.SetRows(rows);
    // The rows must be set before a decade can be selected. The decade comes from the remembered
    // preset, so a refill returns to the same place.
    if (!rows.empty() && m_frame)
        m_decadeList.SetSelection(DecadeOf(m_frame->GetLibrarySelection().GetPreset()));
    FillPresetList();
}

// Collects the bank's headers and lets LibraryRows cut them down to the rows of the selected
// decade for this mode. If there is no bank, frame or decade, the list is set empty, and the
// header texts are still refreshed.
void LibraryBasePage::FillPresetList()
{
    std::vector<PresetHeader> rows;
    int selected = 0;
    const BankInfo* row = m_bankList.GetSelectedRow();
    if (row && m_frame && m_decadeList.GetCount() > 0) {
        const int type = Type();
        // The headers go into a copy, so the row kept by the bank list is not altered.
        BankInfo bank = *row;
        PresetHeader header;
        // The headers are asked for by position, and the first position the source cannot supply
        // ends the loop.
        for (int k = 0; Source().GetPresetHeader(type, bank.GetNumber(), k, header); ++k)
            bank.PutHeader(header);
        PresetHeader one;
        BankInfo oneBank;
        // Recall also hands over preset number 1, whichever bank is selected. The number is
        // checked as well as the result, so a different header is not passed in its place.
        const bool hasOne = m_mode == RECALL && Source().GetPresetHeaderByNumber(type, 1, oneBank, one)
                            && one.GetNumber() == 1;
        const LibraryRows::Mode mode =
            m_mode == RECALL ? LibraryRows::RECALL : m_mode == STORE ? LibraryRows::STORE : LibraryRows::DELETE;
        LibraryRows::PresetFill fill = LibraryRows::FillPresets(mode, bank, m_decadeList.m_selected,
                                                                m_frame->GetLibrarySelection().GetPreset(),
                                                                hasOne ? &one : nullptr);
        const int count = static_cast<int>(fill.rows.size());
        // A negative selection means no row was picked, and the last row is taken: with 10 rows,
        // row 9. The max keeps an empty list at 0 instead of -1.
        selected = fill.selected >= 0 ? fill.selected : std::max(count - 1, 0);
        rows = std::move(fill.rows);
    }
    m_presetList.SetRows(std::move(rows));
    m_presetList.SetSelection(selected);
    UpdateSelectionInfo();
}

// The result is null when the list in use has no selected row, so callers test it before reading.
const PresetHeader* LibraryBasePage::SelectedHeader() const
{
    if (IsSearchActive())
        return m_search->GetResults().GetSelectedRow();
    return m_presetList.GetSelectedRow();
}

void LibraryBasePage::UpdateSelectionInfo()
{
    if (!m_frame)
        return;
    const int type = Type();
    const PresetHeader* header = SelectedHeader();
    // A search result does not overwrite the remembered preset number. When the user goes back to
    // Factory or User, the lists can still open at the earlier preset.
    if (!IsSearchActive())
        m_frame->GetLibrarySelection().SetPreset(header ? header->GetNumber() : 0);
    if (m_mode != DELETE) {
        // This is the name of what is loaded now, read from the frame's parameters, and not the
        // name of the preset selected in the list.
        const std::string name = m_frame->GetParamString(static_cast<uint8_t>(type), 0, NAME_FIRST_ID, NAME_LAST_ID);
        m_currentName.SetText(name.c_str(), true);
        if (m_mode == STORE)
            m_nameField.SetText(name.c_str());
        m_nameField.Invalidate();
    }
    m_presetName.SetText(header ? header->GetName().c_str() : LibraryRows::EMPTY_ROW, true);
    const char* algorithm = nullptr;
    // For engine presets the header's category is used as the algorithm index. Other types, and an
    // algorithm without a name, show an empty line.
    if (header && IsEngineType())
        algorithm = m_frame->GetAlgorithmName(header->GetCategory());
    m_algoName.SetText(algorithm ? algorithm : "", true);
    if (m_mode == RECALL)
        m_infoTag.SetVisible(header && !header->GetInfo().empty());
}

// Reads whether the Factory tab is visible, so callers must switch the tabs before calling it.
void LibraryBasePage::UpdateCategoryText()
{
    if (IsKiteOrMerlin() || !HasCategories() || !m_categoryText.GetParent())
        return;
    m_categoryText.SetText(m_bankCategory != 0 ? "Master" : "Reverb", true);
    m_categoryText.SetVisible(IsEngineType() && m_factoryTab.IsVisible());
    Invalidate();
}

// ---- search --------------------------------------------------------------------------------------

void LibraryBasePage::RunSearch()
{
    if (!m_search || !m_frame)
        return;
    const LibrarySearch::Settings& settings = m_frame->GetLibrarySelection().GetSearch();
    PresetListBoxBall& results = m_search->GetResults();
    // The scroll position and the selected number are copied before the results are cleared,
    // because the header pointer belongs to the old rows. The -1 for "nothing selected" matches no
    // preset number.
    const int32_t top = results.m_firstRow;
    const PresetHeader* was = results.GetSelectedRow();
    const int remembered = was ? was->GetNumber() : -1;
    m_search->ClearResults();
    std::vector<PresetHeader> rows;
    // Other types skip the search, so their result list is set empty.
    if (IsEngineType()) {
        std::vector<BankInfo> banks;
        BankInfo bank;
        for (int i = 0; Source().LoadBank(Type(), i, bank); ++i)
            banks.push_back(std::move(bank));
        rows = LibrarySearch::Run(banks, settings);
    }
    // The earlier preset is found again by number, since its row may have moved. If it no longer
    // matches the search, row 0 is selected.
    int32_t selected = 0;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].GetNumber() == remembered) {
            selected = static_cast<int32_t>(i);
            break;
        }
    // The count is taken before the rows are moved into the search page, because the vector's
    // contents cannot be relied on after that.
    const int found = static_cast<int>(rows.size());
    m_search->SetResults(std::move(rows), top, selected);
    m_search->UpdateSummary(LibrarySearch::Summarise(settings, found), settings.text);
    UpdateSelectionInfo();
}

void LibraryBasePage::ResetSearch()
{
    if (!m_frame)
        return;
    // This is a reference into the shared selection, so the assignment below resets the stored
    // settings themselves.
    LibrarySearch::Settings& settings = m_frame->GetLibrarySelection().GetSearch();
    settings = LibrarySearch::Settings();
    RunSearch();
}

void LibraryBasePage::CloseSheets()
{
    m_wizardSheet.Close();
    m_algoSheet.Close();
}

// Both sheets report the same OK id, so the open one decides what happens. The engine sheet writes
// parameters to the frame, while the other two cases change the search settings and run the search
// again.
void LibraryBasePage::SheetOk()
{
    if (!m_frame)
        return;
    LibrarySearch::Settings& settings = m_frame->GetLibrarySelection().GetSearch();
    if (m_wizardSheet.IsOpen()) {
        // The mode, engine, word and flags are read after Close, so closing the sheet must leave
        // them intact.
        m_wizardSheet.Close();
        if (m_wizardSheet.GetMode() == WizardFilterSheet::ENGINE_SETTINGS) {
            const uint8_t engine = static_cast<uint8_t>(m_wizardSheet.GetEngine());
            // The word is split into four bytes that go to four parameters in a row from
            // FIRST_PARAM. The ID_WIZARD case in Notify reads the same four and packs them again.
            for (int i = 0; i < 4; ++i)
                m_frame->ChangeParamValue(engine, 0, WizardFilter::FIRST_PARAM + i,
                                          WizardFilter::ParamByte(m_wizardSheet.GetWord(), i));
            return;
        }
        settings.wizard = m_wizardSheet.GetWord();
        settings.showFactory = m_wizardSheet.GetShowFactory();
        settings.showUser = m_wizardSheet.GetShowUser();
        RunSearch();
        return;
    }
    if (m_algoSheet.IsOpen()) {
        settings.algorithms = m_algoSheet.GetFlags();
        m_algoSheet.Close();
        RunSearch();
    }
}

// Nothing is copied out of the sheet, so the engine and the search settings stay as they were.
void LibraryBasePage::SheetCancel()
{
    if (m_wizardSheet.IsOpen())
        m_wizardSheet.Close();
    else
        m_algoSheet.Close();
}

// ---- commands ------------------------------------------------------------------------------------

void LibraryBasePage::ShowMessage(const std::string& text, bool warning, int32_t first, int32_t second)
{
    // The text is passed as an argument and not as the format, because it can contain a preset
    // name, and a percent sign in it would otherwise be taken as a format code.
    m_dialog.Printf("%s", text.c_str());
    m_dialog.Show(this, warning, first, second);
}

void LibraryBasePage::CloseDialog()
{
    m_dialog.Detach();
    Invalidate();
}

// Sends the command and returns at once; Tick polls for the answer and calls FinishRecall. An
// empty preset, a missing frame or a recall still waiting makes the call do nothing.
void LibraryBasePage::StartRecall()
{
    const PresetHeader* header = SelectedHeader();
    if (!header || header->GetUsed() == 0 || !m_frame || m_recallWait.IsWaiting())
        return;
    const int type = Type();
    const uint16_t number = header->GetNumber();
    // Kept for FinishRecall, which runs later and needs the type that was asked for, whatever the
    // selection holds by then.
    m_recallType = static_cast<uint8_t>(type);
    // Taken before the command: the scene may arrive before this page sees the acknowledgement.
    SyncTask* task = m_frame->GetFrameTask();
    m_sceneMark = task ? task->GetSceneRecallCount() : 0;
    // Read before the command is sent, so an answer that arrives straight away still differs from
    // the count given to m_recallWait.
    const uint32_t acks = Source().GetRecallAckCount();
    Source().PresetCommand(type, number, RECALL_COMMAND);
    if (DeviceHost* host = DeviceHost::Get())
        host->RecordRecallEvent(m_frame->GetSlotIndex(), static_cast<uint8_t>(type), number);
    m_recallWait.Start(acks);
    // The frame answers on the task's thread; the window keeps running under this dialog meanwhile.
    m_busy.Printf("Recalling %s preset.\nPlease wait...", TypeMessageName(type));
    m_busy.Show(m_frame, false, 0, 0);
}

// Takes down the wait dialog, then shows the answer if it has a text. An empty text for a scene
// hands over to the frame's scene dialog instead. The header flashes in every case, a timeout
// included.
void LibraryBasePage::FinishRecall(FrameRecallWait::State state)
{
    // The parent is fetched before Detach, since it is needed afterwards to redraw the area the
    // dialog covered.
    UiBall* cover = m_busy.GetParent();
    m_busy.Detach();
    if (cover)
        cover->Invalidate();
    std::string text = FrameRecallWait::NO_ANSWER;
    int result = -1;
    if (state != FrameRecallWait::TIMED_OUT) {
        result = Source().GetLastRecallResult();
        text = FrameRecallWait::ResultText(static_cast<uint8_t>(result), m_recallType);
    }
    DeviceHost* host = DeviceHost::Get();
    if (host && host->IsDevelopMode()) {
        // Just the first line is logged. Without a line break find returns npos, and substr then
        // takes the whole text.
        const std::string line = text.substr(0, text.find('\n'));
        SysLog::Write("LibraryBasePage: recall answer %d: %s", result, line.c_str());
    }
    if (!text.empty())
        ShowMessage(text, true, DialogBall::ID_OK, 0);
    else if (m_recallType == 0 && m_frame)
        m_frame->GetMessageDialog().ShowRecallingScene(m_sceneMark);
    StartFlash();
}

void LibraryBasePage::Store()
{
    const PresetHeader* header = m_presetList.GetSelectedRow();
    if (!header || !m_frame)
        return;
    const int type = Type();
    // UpdateSelectionInfo keeps this number equal to that of the selected row, as Store has no
    // search that could make them differ.
    const uint16_t remembered = m_frame->GetLibrarySelection().GetPreset();
    // An unused place is written at once; one that holds a preset is overwritten after a Yes.
    if (header->GetUsed() == 0) {
        Source().PresetCommand(type, remembered, STORE_COMMAND);
        StartFlash();
        return;
    }
    // The buffer takes just the fixed words and the two digits. The name is added as a
    // std::string, so its length does not matter here. The number shown is the place within the
    // bank counted from 0: preset 1 appears as 00 and preset 8 as 07.
    char text[160];
    std::snprintf(text, sizeof text, "Store %s preset overwriting old user preset:\n%02d   ", TypeMessageName(type),
                  (header->GetNumber() - 1) % BankInfo::PRESETS_PER_BANK);
    ShowMessage(std::string(text) + header->GetName() + "\n\nAre you sure?", false, DialogBall::ID_YES,
                DialogBall::ID_NO);
    // Show does not wait for the answer, so the command is parked here until Notify reports Yes.
    // No leaves it set, and the next question overwrites it.
    m_pending = {static_cast<uint8_t>(type), remembered, STORE_COMMAND};
}

// Works like Store but refuses an unused place and asks before every deletion. AnswerYes sends the
// command.
void LibraryBasePage::Delete()
{
    const PresetHeader* header = m_presetList.GetSelectedRow();
    if (!header || header->GetUsed() == 0 || !m_frame)
        return;
    const int type = Type();
    char text[160];
    std::snprintf(text, sizeof text, "Delete %s user preset:\n%02d   ", TypeMessageName(type),
                  (header->GetNumber() - 1) % BankInfo::PRESETS_PER_BANK);
    ShowMessage(std::string(text) + header->GetName() + "\n\nAre you sure?", false, DialogBall::ID_YES,
                DialogBall::ID_NO);
    m_pending = {static_cast<uint8_t>(type), m_frame->GetLibrarySelection().GetPreset(), DELETE_COMMAND};
}

void LibraryBasePage::AnswerYes()
{
    CloseDialog();
    if (m_pending.command == 0)
        return;
    Source().PresetCommand(m_pending.type, m_pending.number, m_pending.command);
    // Clearing the pending command makes a second Yes do nothing.
    m_pending = {};
    StartFlash();
}

// Reached by pressing the Factory tab while it is already shown. The choice is saved under the
// slot's name so that the next page created for this slot starts with it.
void LibraryBasePage::FlipBankCategory()
{
    if (IsKiteOrMerlin() || !IsEngineType() || !HasCategories())
        return;
    m_bankCategory = m_bankCategory == 0 ? 1 : 0;
    if (m_frame && DeviceHost::Get()) {
        const std::string section = m_frame->GetSlotName();
        DeviceHost::Get()->WriteDeviceSettingShort(section.c_str(), BANK_CATEGORY_KEY,
                                                   static_cast<int16_t>(m_bankCategory));
    }
    UpdateCategoryText();
    FillBankList();
}

// Makes the header box and its cap fully transparent and notes the time. Tick then brings them
// back to full opacity, which signals that a command was carried through.
void LibraryBasePage::StartFlash()
{
    m_flash = true;
    m_flashStart = TickClock::NowMs();
    m_headerOpacity = 0;
    m_header.SetOpacity(0);
    m_endCap.SetOpacity(0);
}

void LibraryBasePage::ShowInfoDialog()
{
    const PresetHeader* header = SelectedHeader();
    if (!header)
        return;
    m_dialog.PrintfWrap(Width() - INFO_WRAP_MARGIN, "Preset: %s\n\n%s", header->GetName().c_str(),
                        header->GetInfo().c_str());
    m_dialog.Show(this, false, DialogBall::ID_OK, 0);
}

// The order matters. The lists move before the page is shown, UpdateCategoryText needs the tab
// already visible, and FillBankList needs the new m_sourceTab.
void LibraryBasePage::SelectSourceTab(int tab)
{
    FlipPageBall& page = tab == 0 ? m_factoryTab : m_userTab;
    FlipPageBall& other = tab == 0 ? m_userTab : m_factoryTab;
    other.SetActive(false);
    if (m_search)
        m_search->SetActive(false);
    MoveListArea(page);
    page.SetActive(true);
    m_sourceTab = tab;
    UpdateCategoryText();
    FillBankList();
}

// m_sourceTab is left as it is, so ShowPresetType knows which tab to go back to when search ends.
// The search page is made active before RunSearch so that the header texts are taken from the
// results.
void LibraryBasePage::SelectSearchTab()
{
    if (!m_search || m_search->IsVisible())
        return;
    m_factoryTab.SetActive(false);
    m_userTab.SetActive(false);
    m_search->SetActive(true);
    UpdateCategoryText();
    RunSearch();
}

void LibraryBasePage::OpenKeyboard(EditTextBall& field)
{
    DeviceHost* host = DeviceHost::Get();
    // Without a device host the height comes from the root of the field's own window tree.
    const int32_t rootHeight = host ? host->GetRootHeight() : field.FindRoot()->Height();
    field.OpenQwerty(0, rootHeight, -1, -1);
}

// ---- the toolkit's calls -------------------------------------------------------------------------

bool LibraryBasePage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // The notice counts when it comes from this page or its parent and the argument is not 0. An
    // engine type then follows the engine selected elsewhere in the meantime, so engine 2 becomes
    // type 3. Delete keeps its type, and the base class is told in either case.
    if (code == NOTIFY_PAGE_ACTIVE) {
        if (argument != 0 && (sender == this || (sender && sender == GetParent()))) {
            const int type = Type();
            if (m_frame && type >= FIRST_ENGINE_TYPE && type <= LAST_ENGINE_TYPE && m_mode != DELETE)
                m_frame->GetLibrarySelection().SetKind(static_cast<uint8_t>(m_frame->GetSelectedEngine() + 1));
            ShowPresetType();
        }
        return FlipPageBall::Notify(code, sender, argument);
    }
    // A finished scene or engine name goes to the frame's parameters; a finished search text goes
    // to the settings and starts a new search. Edits in other fields are left to the base class.
    if (code == NOTIFY_EDIT_DONE) {
        if (sender == &m_nameField && m_frame) {
            m_frame->SetParamString(static_cast<uint8_t>(Type()), 0, NAME_FIRST_ID, NAME_LAST_ID,
                                    m_nameField.Text().c_str());
            return true;
        }
        if (m_search && sender == &m_search->GetNameField() && m_frame) {
            m_frame->GetLibrarySelection().GetSearch().text = m_search->GetNameField().Text();
            RunSearch();
            return true;
        }
        return FlipPageBall::Notify(code, sender, argument);
    }
    // Each list restarts the fill chain one step below itself, so a new decade refills the presets
    // but leaves the banks alone.
    if (code == NOTIFY_SELECTION_CHANGED) {
        if (sender == &m_bankList) {
            const BankInfo* bank = m_bankList.GetSelectedRow();
            if (m_frame)
                m_frame->GetLibrarySelection().SetBank(bank ? bank->GetNumber() : 0);
            FillDecadeList();
        } else if (sender == &m_decadeList) {
            FillPresetList();
        } else if (sender == &m_presetList) {
            UpdateSelectionInfo();
        } else if (m_search && sender == &m_search->GetResults()) {
            m_search->FollowList();
            UpdateSelectionInfo();
        } else {
            return FlipPageBall::Notify(code, sender, argument);
        }
        return true;
    }
    if (code == NOTIFY_RELEASED)
        return true;
    if (code != NOTIFY_ACTIVATED || !sender)
        return FlipPageBall::Notify(code, sender, argument);

    // Many cases compare the sender as well as its id, and on a mismatch break out to the base
    // class. The action button's three ids are consumed either way.
    switch (sender->GetId()) {
    case ID_SCENE:
        SetPresetType(0);
        return true;
    case ID_ROUTING:
        SetPresetType(ROUTING);
        return true;
    case ID_E1:
    case ID_E1 + 1:
    case ID_E1 + 2:
    case ID_E1 + 3:
        if (m_selector.Find(sender->GetId()) == sender) {
            SetPresetType(sender->GetId() - ID_E1 + 1);
            return true;
        }
        break;
    case ID_FACTORY:
        if (sender == &m_factoryTab.Tab()) {
            if (!m_factoryTab.IsVisible())
                SelectSourceTab(0);
            else
                FlipBankCategory();
            return true;
        }
        break;
    case ID_USER:
        if (sender == &m_userTab.Tab()) {
            if (!m_userTab.IsVisible())
                SelectSourceTab(1);
            return true;
        }
        break;
    case ID_SEARCH:
        if (m_search && sender == &m_search->Tab()) {
            SelectSearchTab();
            return true;
        }
        break;
    case ID_RECALL:
        if (sender == &m_action)
            StartRecall();
        return true;
    case ID_STORE:
        if (sender == &m_action)
            Store();
        return true;
    case ID_DELETE:
        if (sender == &m_action)
            Delete();
        return true;
    case ID_NAME:
        if (sender == &m_nameField) {
            OpenKeyboard(m_nameField);
            return true;
        }
        break;
    case ID_SEARCH_NAME:
        if (m_search && sender == &m_search->GetNameField()) {
            OpenKeyboard(m_search->GetNameField());
            return true;
        }
        break;
    case ID_WIZARD:
        if (IsEngineType() && m_frame && !IsKiteOrMerlin()) {
            const int engine = Type();
            // Store opens the sheet on the engine's present parameters, while Recall opens it on
            // the saved search filter. SheetOk tells the two apart by the sheet's mode.
            if (m_mode == STORE) {
                uint8_t bytes[4];
                for (int i = 0; i < 4; ++i)
                    bytes[i] = static_cast<uint8_t>(
                        m_frame->GetParamValue(static_cast<uint8_t>(engine), 0, WizardFilter::FIRST_PARAM + i));
                m_wizardSheet.Open(engine, this, WizardFilter::FromParamBytes(bytes), true, true);
            } else {
                const LibrarySearch::Settings& s = m_frame->GetLibrarySelection().GetSearch();
                m_wizardSheet.Open(engine, this, s.wizard, s.showFactory, s.showUser);
            }
        }
        return true;
    case ID_ALGO:
        if (m_mode == RECALL && m_frame && !IsKiteOrMerlin())
            m_algoSheet.Open(this, m_frame->GetLibrarySelection().GetSearch().algorithms);
        return true;
    case ID_RESET:
        ResetSearch();
        return true;
    // The slider drives the result list here; in the selection change above, FollowList does the
    // reverse.
    case ID_RESULT_SLIDER:
        if (m_search) {
            m_search->FollowSlider();
            UpdateSelectionInfo();
        }
        return true;
    case ID_SHEET_OK:
        SheetOk();
        return true;
    case ID_SHEET_CANCEL:
        SheetCancel();
        return true;
    case DialogBall::ID_YES:
        AnswerYes();
        return true;
    case DialogBall::ID_NO:
    case DialogBall::ID_OK:
        CloseDialog();
        return true;
    default:
        break;
    }
    return FlipPageBall::Notify(code, sender, argument);
}

// Returns true when something on the page changed. Answers and directory changes are noticed here
// by comparing counters with the values last seen.
bool LibraryBasePage::Tick(uint32_t count, uint32_t now)
{
    UiTickDemand::Keep();
    bool changed = FlipPageBall::Tick(count, now);
    if (m_recallWait.IsWaiting()) {
        const FrameRecallWait::State state = m_recallWait.Poll(Source().GetRecallAckCount());
        if (state != FrameRecallWait::WAITING)
            FinishRecall(state);
        changed = true;
    }
    // While the source is not synchronized the counters are not looked at. A change made in that
    // time still differs from the value last seen and is picked up by the first Tick afterwards.
    if (Source().IsSynchronized()) {
        const int64_t banks = Source().GetBankDirChangeCount();
        const int64_t presets = Source().GetPresetDirChangeCount();
        if (banks != m_bankDirSeen) {
            m_bankDirSeen = banks;
            // A refill from the banks down covers the presets too, so their counter is marked as
            // seen; otherwise the next Tick would refill the lists again.
            m_presetDirSeen = presets;
            if (IsSearchActive())
                RunSearch();
            else
                FillBankList();
            changed = true;
        } else if (presets != m_presetDirSeen) {
            // Store and Recall start at the decades when just presets changed, while Delete starts
            // again at the banks.
            m_presetDirSeen = presets;
            if (IsSearchActive())
                RunSearch();
            else if (m_mode == DELETE)
                FillBankList();
            else
                FillDecadeList();
            changed = true;
        }
        // Each type has its own stamp, and just the one shown is compared. A change to another
        // engine is noticed once that type is selected.
        const int type = Type();
        if (m_frame && type >= 0 && type < static_cast<int>(m_stampSeen.size())) {
            const int64_t stamp = m_frame->GetEngineChangeStamp(static_cast<uint8_t>(type));
            if (stamp != m_stampSeen[static_cast<size_t>(type)]) {
                m_stampSeen[static_cast<size_t>(type)] = stamp;
                UpdateSelectionInfo();
                changed = true;
            }
        }
    }
    if (m_flash) {
        // Unsigned subtraction gives the right span even if the millisecond clock wraps round
        // during the flash.
        const uint32_t spent = TickClock::NowMs() - m_flashStart;
        // Opacity rises by one every 2 ms: 100 ms gives 50, and 510 ms would reach 255. Once
        // FLASH_MS has passed it is set to 255, so the fade ends fully opaque however late the
        // last Tick comes.
        m_headerOpacity = spent >= FLASH_MS ? 255 : static_cast<int32_t>(std::min<uint32_t>(spent / 2, 255));
        if (spent >= FLASH_MS)
            m_flash = false;
        m_header.SetOpacity(m_headerOpacity);
        m_endCap.SetOpacity(m_headerOpacity);
        changed = true;
    }
    return changed;
}

// The base class has first claim on the press. What it leaves opens the info dialog if it falls on
// the header or its cap, and then just in Recall while the Info tag is shown.
bool LibraryBasePage::OnLButtonDown(uint32_t flags, int32_t x, int32_t y)
{
    if (FlipPageBall::OnLButtonDown(flags, x, y))
        return true;
    if (m_mode != RECALL || !m_infoTag.IsVisible())
        return false;
    if (m_headerRect.Contains(x, y)) {
        ShowInfoDialog();
        return true;
    }
    return false;
}

#pragma once
#include "comm/sync/BankInfo.h"
#include "device/widgets/GroupListBoxBall.h"
#include "device/widgets/PageEmblemBall.h"
#include "device/widgets/PresetListBoxBall.h"
#include "mainframe/AlgoFilterSheet.h"
#include "mainframe/BankListBoxBall.h"
#include "mainframe/FrameLibraryTaskSource.h"
#include "mainframe/FrameRecallWait.h"
#include "mainframe/SceneElementSelector.h"
#include "mainframe/WizardFilterSheet.h"
#include "ui/ThemeColors.h"
#include "ui/UiColor.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/DialogBall.h"
#include "ui/widgets/EditTextBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CondorBall;

// One page of a frame's preset library, in one of three modes: Recall (with the Factory, User and
// Search tabs), Store (with the name field and the engine's wizard settings) and Delete. It lists
// the selected preset type's banks, decades and presets from the frame's directory, remembers the
// selection in the frame's device ball and sends preset commands through the frame's task. A recall
// waits for the frame's acknowledgement (at most 10 s) behind a modal busy dialog while the window
// keeps running. UI thread only.
class LibraryBasePage : public FlipPageBall {
public:
    enum Mode { RECALL, STORE, DELETE };
    enum : int32_t {
        ID_NAME = 1000, ID_RECALL = 1001, ID_STORE = 1002, ID_DELETE = 1003, ID_SCENE = 1004, ID_ROUTING = 1005,
        ID_E1 = 1006, ID_RESULT_SLIDER = 1010, ID_WIZARD = 1011, ID_ALGO = 1012, ID_SEARCH_NAME = 1013,
        ID_RESET = 1014, ID_FACTORY = 1015, ID_USER = 1016, ID_SEARCH = 1017, ID_SHEET_OK = 1101,
        ID_SHEET_CANCEL = 1102,
    };
    static constexpr UiColor RECALL_COLOR = THEME_GREEN;
    static constexpr UiColor STORE_COLOR = THEME_RED;
    static constexpr UiColor DELETE_COLOR = THEME_AMBER;
    static constexpr int32_t ROW_HEIGHT = 25;
    static constexpr uint32_t FLASH_MS = 512;
    static constexpr uint8_t ROUTING = 5;
    static constexpr const char* BANK_CATEGORY_KEY = "BankCategory";

    class SearchPage;

    LibraryBasePage();
    ~LibraryBasePage() override;

    // Each under `parent` (the library shell), its tab at (tabX, tabY); the frame is the device ball above.
    bool CreateRecallPage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect, UiBall* parent);
    bool CreateStorePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect, UiBall* parent);
    bool CreateDeletePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect, UiBall* parent);
    // Tests read another directory; null goes back to the frame's task.
    void SetSource(FrameLibrarySource* source);

    void SetPresetType(int type);
    void ShowPresetType();
    void FillBankList();
    void FillDecadeList();
    void FillPresetList();
    void UpdateSelectionInfo();
    void UpdateCategoryText();
    void RunSearch();

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;
    bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y) override;

    // The type's texts: for type buttons, inside messages, and on the action button and name label.
    static const char* TypeButtonName(int type);
    static const char* TypeMessageName(int type);
    static const char* TypeActionName(int type);

    Mode GetMode() const { return m_mode; }
    int GetBankCategory() const { return m_bankCategory; }
    int GetSourceTab() const { return m_sourceTab; }
    bool IsSearchActive() const;
    bool IsRecallWaiting() const { return m_recallWait.IsWaiting(); }
    bool IsFlashing() const { return m_flash; }
    int32_t GetHeaderOpacity() const { return m_headerOpacity; }
    const PageEmblemBall& GetEmblem() const { return m_emblem; }
    SceneElementSelector& GetSelector() { return m_selector; }
    BankListBoxBall& GetBankList() { return m_bankList; }
    GroupListBoxBall& GetDecadeList() { return m_decadeList; }
    PresetListBoxBall& GetPresetList() { return m_presetList; }
    ButtonBall& GetActionButton() { return m_action; }
    ButtonBall& GetWizardButton() { return m_wizard; }
    EditTextBall& GetNameField() { return m_nameField; }
    const StaticBall& GetCurrentName() const { return m_currentName; }
    const StaticBall& GetPresetName() const { return m_presetName; }
    const StaticBall& GetAlgoName() const { return m_algoName; }
    const StaticBall& GetInfoTag() const { return m_infoTag; }
    const StaticBall& GetCategoryText() const { return m_categoryText; }
    FlipPageBall& GetFactoryTab() { return m_factoryTab; }
    FlipPageBall& GetUserTab() { return m_userTab; }
    SearchPage* GetSearchPage() { return m_search.get(); }
    WizardFilterSheet& GetWizardSheet() { return m_wizardSheet; }
    AlgoFilterSheet& GetAlgoSheet() { return m_algoSheet; }
    DialogBall& GetDialog() { return m_dialog; }
    DialogBall& GetBusyDialog() { return m_busy; }
    const UiRect& GetHeaderRect() const { return m_headerRect; }

private:
    bool Create(Mode mode, int32_t id, const char* tabText, int32_t tabX, int32_t tabY, int32_t tabStyle,
                const UiRect& rect, UiBall* parent);
    bool CreateListArea(int32_t width, int32_t height);
    bool CreateRecallTabs(const UiRect& area, bool kiteOrMerlin);
    UiColor PageColor() const;
    FrameLibrarySource& Source();
    int Type() const;
    bool IsEngineType() const { int t = Type(); return t >= 1 && t <= 4; }
    bool IsKiteOrMerlin() const;
    bool HasCategories();
    void MoveListArea(FlipPageBall& tab);
    void SelectSourceTab(int tab);
    void SelectSearchTab();
    void CloseSheets();
    const PresetHeader* SelectedHeader() const;
    void ShowMessage(const std::string& text, bool warning, int32_t first, int32_t second);
    void CloseDialog();
    void StartRecall();
    void FinishRecall(FrameRecallWait::State state);
    void Store();
    void Delete();
    void AnswerYes();
    void FlipBankCategory();
    void StartFlash();
    void ShowInfoDialog();
    void SheetOk();
    void SheetCancel();
    void ResetSearch();
    void OpenKeyboard(EditTextBall& field);

    Mode m_mode = RECALL;
    CondorBall* m_frame = nullptr;   // the device ball above; it outlives its pages
    std::unique_ptr<FrameLibraryTaskSource> m_taskSource;
    FrameLibrarySource* m_source = nullptr;   // not owned; null: the task source
    int m_sourceTab = 0;
    int m_bankCategory = 0;
    struct Pending {
        uint8_t type = 0;
        uint16_t number = 0;
        int command = 0;
    } m_pending;
    bool m_flash = false;
    uint32_t m_flashStart = 0;
    int32_t m_headerOpacity = 255;
    int64_t m_bankDirSeen = -1;
    int64_t m_presetDirSeen = -1;
    std::array<int64_t, 7> m_stampSeen;
    FrameRecallWait m_recallWait;
    uint8_t m_recallType = 0;
    uint32_t m_sceneMark = 0;   // the task's scene-recall count before the last recall went out

    SceneElementSelector m_selector;
    StaticBall m_header, m_endCap, m_highlight;
    PageEmblemBall m_emblem;   // recall and store pages only
    UiRect m_headerRect;
    StaticBall m_currentLabel, m_currentName, m_presetName, m_algoName, m_infoTag;
    ButtonBall m_action;
    ButtonBall m_wizard;
    EditTextBall m_nameField;
    StaticBall m_categoryText;
    FlipPageBall m_factoryTab, m_userTab;
    UiBall m_listArea;
    PanelBall m_bankPanel, m_decadePanel, m_presetPanel;
    StaticBall m_decadeLabel, m_decadeLine, m_presetLine;
    BankListBoxBall m_bankList;
    GroupListBoxBall m_decadeList;
    PresetListBoxBall m_presetList;
    std::unique_ptr<SearchPage> m_search;
    WizardFilterSheet m_wizardSheet;
    AlgoFilterSheet m_algoSheet;
    DialogBall m_dialog;
    DialogBall m_busy;
};

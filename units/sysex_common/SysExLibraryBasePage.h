#pragma once
#include "device/widgets/PageDialog.h"
#include "device/widgets/PageEmblemBall.h"
#include "mainframe/FrameRecallWait.h"
#include "device/params/ParamLink.h"
#include "device/widgets/ParamButton.h"
#include "ui/ThemeColors.h"
#include "ui/widgets/ArrowSliderBall.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/DialogBall.h"
#include "ui/widgets/EditTextBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"
#include "units/sysex_common/SysExBankListBoxBall.h"
#include "units/sysex_common/SysExLibraryLists.h"
#include "units/sysex_common/SysExPresetListBoxBall.h"

#include <array>
#include <cstdint>
#include <string>

class SysExLibraryAddOn;
class SysExUnitBall;
class SysExUnitTask;

// One of a System-Exclusive unit library's preset pages, in recall, store or delete mode: the
// System and Engine buttons, the bank and preset lists read from the task's directory, the current
// and selected preset texts with the information box, and the action. A recall waits for the
// unit's answer on the page's tick, so the window keeps drawing. UI thread only.
class SysExLibraryBasePage : public FlipPageBall {
public:
    using Mode = SysExLibraryLists::Mode;
    enum : int32_t {
        ID_NAME = 1000, ID_COMMENT = 1001, ID_RECALL = 1002, ID_STORE = 1003, ID_DELETE = 1004, ID_SYSTEM = 1005,
        ID_ENGINE = 1006, ID_FACTORY = 1009, ID_USER = 1010, ID_LIST_FRAME = 1,
    };
    enum : uint8_t { COMMAND_RECALL = 0, COMMAND_STORE = 1, COMMAND_DELETE = 2 };
    static constexpr UiColor RECALL_COLOR = THEME_GREEN;
    static constexpr UiColor STORE_COLOR = THEME_RED;
    static constexpr UiColor DELETE_COLOR = THEME_AMBER;
    static constexpr uint32_t FADE_MS = 510;
    static constexpr int32_t NAME_IDS = 32;
    static constexpr int32_t COMMENT_IDS = 64;

    // The Finch and Egret design: Engine presets only (no System/Engine strip), every slot of a
    // bank with a slider, labels with the bank, the algorithm's name, and the unit's automatic-info
    // setting, which hides the Info field and widens the name field.
    struct WholeBank {
        int32_t recallId, storeId, deleteId, sliderId, bankTabId;
        int32_t nameWidth, wideNameWidth;   // automatic info off, on
        uint8_t autoInfoGroup;              // a system parameter
        int32_t autoInfoId;
        bool autoInfoButton = false;        // the setting's "Auto"/"Info" button in the store page's bank pane
        int32_t commentX = 0;               // 0: 12 pixels past the name field
    };
    static constexpr int32_t SLIDER_WIDTH = 50;

    // `shownSlots`: the slots a bank shows at most (0: every slot of its count); `wholeBank` (null:
    // the Wren design) outlives the page.
    SysExLibraryBasePage(Mode mode, int shownSlots, const WholeBank* wholeBank = nullptr);
    ~SysExLibraryBasePage() override;

    bool Create(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& page, UiBall* parent);

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;
    bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y) override;

    void SetPresetType(int type);
    void UpdateButtons();
    void RefreshBankList();
    void FillPresetList();
    void UpdateInfo();
    void SetFactoryTab(bool on);
    // The family's additions to this page (null: none); not owned.
    void SetAddOn(SysExLibraryAddOn* addOn) { m_addOn = addOn; }

    // The action button and the dialog's answers, also for tests.
    void PressAction();
    void Answer(int32_t button);
    void PressInfo();
    // The keyboard at the foot of the window, editing `field` on a line `width` wide.
    static void OpenKeyboard(EditTextBall& field, int32_t width);

    Mode GetMode() const { return m_mode; }
    const PageEmblemBall& GetEmblem() const { return m_emblem; }
    SysExBankListBoxBall& GetBankList() { return m_bankList; }
    SysExPresetListBoxBall& GetPresetList() { return m_presetList; }
    UiBall& GetListFrame() { return m_listFrame; }
    ButtonBall& GetActionButton() { return m_action; }
    ButtonBall& GetTypeButton(int type) { return type == 0 ? m_system : m_engine; }
    EditTextBall& GetNameField() { return m_nameField; }
    EditTextBall& GetCommentField() { return m_commentField; }
    DialogBall& GetDialog() { return m_dialog; }
    StaticBall& GetInfoText() { return m_infoText; }
    StaticBall& GetInfoBox() { return m_infoBox; }
    StaticBall& GetCurrentName() { return m_currentName; }
    StaticBall& GetSelectedName() { return m_selectedName; }
    StaticBall& GetAlgorithmText() { return m_fourthLine; }
    ArrowSliderBall& GetSlider() { return m_slider; }
    ButtonBall& GetBankTab() { return m_factoryButton; }
    ParamButton& GetAutoInfoButton() { return m_autoInfoButton; }
    const std::string& GetLastMessage() const { return m_lastMessage; }
    bool IsRecallWaiting() const { return m_recallWait.IsWaiting(); }
    bool IsStoreWaiting() const { return m_storeWait.IsWaiting(); }
    bool IsFading() const { return m_fading; }
    bool IsFactoryTab() const { return m_factoryTab; }

private:
    UiColor ModeColor() const;
    int Type() const;
    SysExUnitTask* Task() const;
    void Ask(const std::string& text);
    void Warn(const std::string& text);
    void StartFade();
    void FinishRecall(FrameRecallWait::State state);
    // Sends the store and waits on the tick for the unit's answer, as long as a transfer waits for
    // its acknowledgement; the page is covered meanwhile, so that no second store goes out.
    void SendStore(SysExUnitTask& task, int type, int number);
    void FinishStore(FrameRecallWait::State state);
    // Info field and name width by the automatic-info setting (whole-bank design).
    void ApplyAutoInfo();
    void FollowSlider();
    // The row the page acts on: the add-on's while it shows its list, else the preset list's.
    const PresetHeader* ActedRow() const;
    // RefreshBankList unless the add-on refreshes its own list.
    void RefreshLists();
    // "Store %s preset ..." and "Delete %s user preset ..." with the slot and the stored name.
    std::string Question(const char* format, const PresetHeader& header) const;

    const Mode m_mode;
    const int m_shownSlots;
    const WholeBank* const m_wholeBank;
    SysExLibraryAddOn* m_addOn = nullptr;
    SysExUnitBall* m_ball = nullptr;   // not owned; the page's ancestor
    EditTextBall m_nameField;
    EditTextBall m_commentField;
    StaticBall m_infoBox;
    StaticBall m_infoImage;
    ButtonBall m_action;
    StaticBall m_band;
    PageEmblemBall m_emblem;   // recall and store pages only
    StaticBall m_currentLabel;
    StaticBall m_currentName;
    StaticBall m_selectedName;
    StaticBall m_fourthLine;
    StaticBall m_infoBadge;
    StaticBall m_infoText;
    PanelBall m_selector;
    ButtonBall m_system;
    ButtonBall m_engine;
    ButtonBall m_factoryButton;
    ButtonBall m_userButton;
    UiBall m_listFrame;
    PanelBall m_bankPane;
    SysExBankListBoxBall m_bankList;
    PanelBall m_presetPane;
    SysExPresetListBoxBall m_presetList;
    ArrowSliderBall m_slider;   // whole-bank design
    ParamLink m_autoInfoLink;   // whole-bank design, store mode
    ParamButton m_autoInfoButton;   // store mode of a design with the button
    bool m_factoryTab = false;
    uint32_t m_bankChanges = 0;
    uint32_t m_headerChanges = 0;
    bool m_seen = false;
    std::array<uint32_t, 2> m_stamps{};
    bool m_fading = false;
    uint32_t m_fadeStart = 0;
    FrameRecallWait m_recallWait;
    FrameRecallWait m_storeWait;   // on the task's store-answer count
    uint16_t m_storeNumber = 0;
    PageDialog m_dialog;
    std::string m_lastMessage;
    uint8_t m_pendingType = 0;
    uint16_t m_pendingNumber = 0;
    uint8_t m_pendingCommand = 0;
};

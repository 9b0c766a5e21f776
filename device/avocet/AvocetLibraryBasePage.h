#pragma once
#include "device/widgets/PageDialog.h"
#include "device/avocet/AvocetListBoxBall.h"
#include "device/avocet/AvocetLibraryLists.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/DialogBall.h"
#include "ui/widgets/EditTextBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>
#include <string>

class AvocetDevice;

// One of the library's preset pages (Recall, Store or Delete): the preset-type buttons, the group
// and preset lists filled from the task's directory, the current-preset texts and the action
// button, the Store page's name-entry buttons, and the page's message dialog. The actions
// themselves are the family's (OnAction, OnEditButton, OnNameEntered, OnAnswer). UI thread only.
class AvocetLibraryBasePage : public FlipPageBall {
public:
    using Kind = AvocetLibraryLists::PageKind;
    enum : int32_t {
        ID_LIST_AREA = 1, ID_NAME = 1000, ID_INFO = 1001, ID_GROUP = 1002, ID_RECALL = 1003, ID_STORE = 1004, ID_DELETE = 1005, ID_FIRST_TYPE = 1007,
        ID_FACTORY_TAB = 1013, ID_USER_TAB = 1014, ID_NAME_FIELD = 1015,
    };
    static constexpr int TYPE_BUTTONS = 6;   // at most six preset-type buttons in a column

    // One preset-type button: the device's library button (1 to 8) whose type it selects, its id
    // and its caption.
    struct TypeButton {
        int libraryButton;
        int32_t id;
        const char* text;
    };
    // Where a family's preset-type buttons and lists lie: the button column's panel at (x, y),
    // `width` wide and as high as the page less `heightLess`, its buttons at x 4 from `firstButtonY`
    // 56 pixels apart, the list area from `listX`. `count` 0: the first four buttons, all six with
    // the device's meter buttons.
    struct TypeColumn {
        int32_t x, y, width, heightLess;
        int32_t firstButtonY;
        int32_t listX;
        int count;
        std::array<TypeButton, TYPE_BUTTONS> buttons;
    };
    static const TypeColumn FOUR_ENGINE_COLUMN;

    AvocetLibraryBasePage() = default;
    // The family's column, given before the page is created; kept by reference.
    void SetTypeColumn(const TypeColumn& column) { m_column = &column; }
    int TypeButtonCount() const { return m_typeButtonCount; }

    bool CreateRecallPage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& page, UiBall* parent);
    bool CreateStorePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& page, UiBall* parent);
    bool CreateDeletePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& page, UiBall* parent);

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;

    virtual bool CreateLayout();
    // The family's refresh of the current texts and the selected preset's fields, after every
    // refill of the preset list and whenever the device's change stamp of the shown type moves.
    virtual void ShowPresetInfo() {}
    // Stores the device's library preset type, marks the buttons, refreshes; on Recall and Store
    // selects the engine the type belongs to.
    virtual void SetPresetType(int type);
    // The family's action on the selected preset (recall, store, delete).
    virtual void OnAction(const AvocetPresetHeader&) {}
    // The family's answer to "Name", "Info" or "Group" on the Store page.
    virtual void OnEditButton(int32_t id) { (void)id; }
    // The text typed on the keyboard that OpenNameEntry opened for `user`, closed with Enter.
    virtual void OnNameEntered(int32_t user, const std::string& text) { (void)user; (void)text; }
    // The button that closed the page's question or warning (DialogBall::ID_OK, ID_YES, ID_NO).
    virtual void OnAnswer(int32_t button) { (void)button; }

    // Opens the letter keyboard over the page for a text of at most `maxLength` characters.
    void OpenNameEntry(int32_t user, const char* label, const std::string& text, int32_t maxLength);
    // The page's dialog: a question with Yes and No, a warning with OK. The text is shown as it is.
    void Ask(const std::string& text);
    void Warn(const std::string& text);

    void RefreshList();
    void FillPresetList();
    void UpdateButtons();

    Kind GetKind() const { return m_kind; }
    AvocetDevice* GetDevice() const { return m_device; }
    ButtonBall& GetActionButton() { return m_action; }
    ButtonBall& GetEditButton(int n) { return m_editButtons[static_cast<size_t>(n)]; }
    EditTextBall& GetNameField() { return m_nameField; }
    StaticBall& GetCurrentNameField() { return m_currentName; }
    StaticBall& GetPresetNameField() { return m_secondLine; }
    StaticBall& GetAlgorithmField() { return m_algorithmField; }
    StaticBall& GetInfoMark() { return m_infoMark; }
    DialogBall& GetDialog() { return m_dialog; }
    const std::string& GetLastMessage() const { return m_lastMessage; }
    ButtonBall& GetTypeButton(int n) { return m_typeButtons[static_cast<size_t>(n)]; }
    UiBall& GetListArea() { return m_listArea; }
    AvocetGroupListBoxBall& GetGroupList() { return m_groupList; }
    AvocetPresetListBoxBall& GetPresetList() { return m_presetList; }
    bool IsFactoryTab() const { return m_factoryTab; }
    ButtonBall& GetFactoryButton() { return m_factoryButton; }
    ButtonBall& GetUserButton() { return m_userButton; }
    // The page kind's colour: Recall green, Store dark red, Delete amber.
    UiColor PageColor() const;
    void SetFactoryTab(bool on);

private:
    bool CreateKind(Kind kind, const char* tabText, int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle,
                    const UiRect& page, UiBall* parent);
    // Latches the button of the device's library preset type. Needs the device.
    void MarkTypeButtons();

    Kind m_kind = Kind::RECALL;
    AvocetDevice* m_device = nullptr;   // not owned; the page's ancestor
    UiBall m_listArea;
    PanelBall m_groupPanel;
    AvocetBankListBoxBall m_bankList;   // hidden; keeps the bank rows
    AvocetGroupListBoxBall m_groupList;
    PanelBall m_presetPanel;
    AvocetPresetListBoxBall m_presetList;
    PanelBall m_typePanel;
    std::array<ButtonBall, TYPE_BUTTONS> m_typeButtons;
    const TypeColumn* m_column = &FOUR_ENGINE_COLUMN;
    int m_typeButtonCount = 0;
    ButtonBall m_action;
    std::array<ButtonBall, 3> m_editButtons;   // Store page: Name, Info, Group
    EditTextBall m_nameField;                  // hidden; carries the keyboard's text
    int32_t m_nameUser = 0;
    PageDialog m_dialog;
    std::string m_lastMessage;
    ButtonBall m_factoryButton;
    ButtonBall m_userButton;
    StaticBall m_currentLabel;
    StaticBall m_currentName;
    StaticBall m_secondLine;
    StaticBall m_algorithmField;
    StaticBall m_infoMark;   // Recall page: the selected preset has a comment
    bool m_factoryTab = false;
    uint32_t m_bankChanges = 0;     // the task's counts last seen
    uint32_t m_headerChanges = 0;
    bool m_seen = false;
    std::array<uint32_t, 7> m_typeStamps{};   // the device's change stamps of preset types 0..6 last seen
};

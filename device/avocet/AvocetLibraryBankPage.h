#pragma once
#include "device/widgets/PageDialog.h"
#include "device/avocet/AvocetListBoxBall.h"
#include "device/avocet/AvocetBankSequence.h"
#include "device/avocet/AvocetBankTaskLink.h"
#include "device/avocet/AvocetLibraryBasePage.h"
#include "device/pages/BankFilePane.h"
#include "device/pages/BankListPane.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/DialogBall.h"
#include "ui/widgets/EditTextBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class AvocetPresetDirectory;

class AvocetDevice;

// The library's Bank page: copies a preset type's user bank between the unit and a bank file in
// the family's preset folder, and deletes a user bank or a bank file. The bank operations run as
// an AvocetBankSequence advanced by the page's tick, so the window never waits on the unit. The
// family supplies the folder name, the file suffix and the unit's bank-file name. UI thread only.
class AvocetLibraryBankPage : public FlipPageBall {
public:
    enum : int32_t {
        ID_FROM_BANK = 1007, ID_FROM_FILE = 1008, ID_TO_BANK = 1009, ID_TO_FILE = 1010, ID_COPY = 1011,
        ID_DELETE = 1012, ID_FOLDER = 1013, ID_FILE_NAME = 1016,
    };
    static constexpr int32_t KEYPAD_FILE_NAME = 1011;   // the keypad user while a new file name is typed
    static constexpr int32_t FILE_NAME_LINE_WIDTH = 350;
    enum Pending : uint8_t { PENDING_NONE = 0, PENDING_TO_FILE = 4, PENDING_FROM_FILE = 5, PENDING_DELETE = 7 };

    using FileListBox = BankFileListBox;
    using TypeColumn = AvocetLibraryBasePage::TypeColumn;
    // "Scene" and "Routing" in a column at (12, 0); the panes from x 85.
    static const TypeColumn SCENE_ROUTING_COLUMN;

    AvocetLibraryBankPage();
    ~AvocetLibraryBankPage() override;

    // The family's type buttons and where the panes start (the column's list x), given before the
    // page is created; kept by reference.
    void SetTypeColumn(const TypeColumn& column) { m_column = &column; }

    bool Create(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& page, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;

    // The family's texts.
    virtual const char* GetFolderName() { return nullptr; }
    virtual const char* GetFileSuffix(int type) { (void)type; return nullptr; }
    virtual const char* GetUnitFileName(int type) { (void)type; return nullptr; }

    // The preset folder: the set folder, else the data folder joined with the family's folder name.
    std::string GetPresetFolder();
    void SetPresetFolder(const std::string& folder) { m_folder = folder; }
    void RefreshLists();
    void UpdateTypeButtons();
    // Stores `type` as the device's library preset type and marks the buttons.
    void SetPresetType(int type);
    void SetFileToBankMode(bool on);
    bool IsFileToBankMode() const { return m_fileToBank; }

    // The page's buttons, also for tests: ask (or warn); the answer runs the pending command.
    void PressCopy();
    void PressDelete();
    void Answer(int32_t button);
    // A new bank file name typed for the pending bank-to-file copy (the keyboard's Enter).
    void EnterNewFileName(const std::string& name);

    AvocetBankListBoxBall& GetFromBankList() { return m_fromBank.List(); }
    AvocetBankListBoxBall& GetToBankList() { return m_toBank.List(); }
    FileListBox& GetFromFileList() { return m_fromFile.List(); }
    FileListBox& GetToFileList() { return m_toFile.List(); }
    bool FromShowsFiles() const { return m_fromFile.IsVisible(); }
    DialogBall& GetDialog() { return m_dialog; }
    EditTextBall& GetFileNameField() { return m_fileName; }
    int32_t GetKeypadUser() const { return m_keypadUser; }
    const std::string& GetLastMessage() const { return m_lastMessage; }
    bool IsBusy() const { return m_sequence.IsRunning(); }
    ButtonBall& GetTypeButton(int n) { return m_typeButtons[static_cast<size_t>(n)]; }
    AvocetDevice* GetDevice() const { return m_device; }
    uint8_t GetPending() const { return m_pending; }

private:
    void Warn(const std::string& text);
    void Ask(const std::string& text);
    void OpenFileNameKeyboard();
    // The unit's directory; answers the list that holds the library preset type's banks.
    int CopyDirectory(AvocetPresetDirectory& directory);
    void FillBankLists();
    void RunPending();
    bool PrepareFiles(const std::string& fileName);

    AvocetDevice* m_device = nullptr;   // not owned
    AvocetBankTaskLink m_link;
    AvocetBankSequence m_sequence;
    PanelBall m_typePanel;
    std::array<ButtonBall, AvocetLibraryBasePage::TYPE_BUTTONS> m_typeButtons;
    const TypeColumn* m_column = &SCENE_ROUTING_COLUMN;
    StaticBall m_folderText;
    BankListPane<AvocetBankListBoxBall> m_fromBank;
    BankFilePane m_fromFile;
    BankListPane<AvocetBankListBoxBall> m_toBank;
    BankFilePane m_toFile;
    ButtonBall m_copy;
    ButtonBall m_delete;
    PageDialog m_dialog;
    EditTextBall m_fileName;   // hidden; carries the keyboard's text
    int32_t m_keypadUser = 0;
    std::string m_folder;
    std::string m_localName;
    std::string m_lastMessage;
    bool m_fileToBank = false;
    bool m_listsDirty = true;
    uint8_t m_pending = PENDING_NONE;
    uint8_t m_pendingType = 0;
    int32_t m_pendingBank = 0;
    uint32_t m_bankChanges = 0;
};

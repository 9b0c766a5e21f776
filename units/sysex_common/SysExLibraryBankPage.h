#pragma once
#include "device/pages/BankFilePane.h"
#include "device/pages/BankListPane.h"
#include "device/widgets/PageDialog.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/DialogBall.h"
#include "ui/widgets/EditTextBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "units/sysex_common/SysExBankListBoxBall.h"

#include <cstdint>
#include <string>
#include <vector>

class SysExUnitBall;
class SysExUnitTask;

// What a System-Exclusive family's bank page names: its folder under the data folder, the file
// suffix per preset type and the texts of its two file transfers.
struct SysExBankFileRecord {
    const char* folder = nullptr;        // "Wren Presets"
    const char* suffixes[2] = {};        // system, engine
    const char* bankToFile = nullptr;    // "Wren bank to file copy"
    const char* fileToBank = nullptr;    // "File to Wren bank copy"
    // Engine presets only (Finch, Egret): no System/Engine buttons and no bank renaming.
    bool engineOnly = false;
};

// The "Bank" page of a System-Exclusive unit's library: user banks copied, renamed and cleared by
// the unit's media commands, and copied to and from bank files in the family's folder, whose files
// of the preset type are listed in byte order. At most one side shows files. UI thread only.
class SysExLibraryBankPage : public FlipPageBall {
public:
    enum : int32_t {
        ID_SYSTEM = 1000, ID_ENGINE = 1001, ID_FROM_BANK = 1002, ID_FROM_FILE = 1003, ID_TO_BANK = 1004,
        ID_TO_FILE = 1005, ID_COPY = 1006, ID_RENAME = 1007, ID_DELETE = 1008, ID_SLIDER = 1000, ID_NAME = 1010,
    };
    // The engine-only page's ids: tabs 1000..1003, Copy 1004, Delete 1006.
    static constexpr int32_t ENGINE_ONLY_FIRST_TAB = 1000, ENGINE_ONLY_COPY = 1004, ENGINE_ONLY_DELETE = 1006;
    enum Pending : uint8_t { PENDING_NONE = 0, PENDING_COPY = 6, PENDING_TO_FILE = 7, PENDING_FROM_FILE = 8,
                             PENDING_RENAME = 9, PENDING_DELETE = 10 };
    static constexpr int32_t NAME_LINE_WIDTH = 350;
    static constexpr int32_t FILE_NAME_MAX = 24;
    static constexpr int32_t BANK_NAME_MAX = 32;
    static constexpr int FIRST_USER_BANK = 32;
    using FileListBox = BankFileListBox;

    using BankSubPage = BankListPane<SysExBankListBoxBall>;
    using FileSubPage = BankFilePane;

    explicit SysExLibraryBankPage(const SysExBankFileRecord& record);
    ~SysExLibraryBankPage() override;

    // Adds the page under `parent` (the library page) and lays it out.
    bool Create(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& page, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;

    void SetPresetType(int type);
    bool OffersRename() const { return !m_record.engineOnly; }
    void RefreshLists();
    void RefreshFileList();
    // The tabs and buttons, also for tests.
    void PressTab(int32_t id);
    void PressCopy();
    void PressRename();
    void PressDelete();
    void Answer(int32_t button);
    // The keyboard closed with Enter on `text`.
    void EnterName(const std::string& text);

    std::string GetFolder() const;
    bool FromShowsFiles() const { return m_fromFile.IsVisible(); }
    bool ToShowsFiles() const { return m_toFile.IsVisible(); }
    SysExBankListBoxBall& GetFromBankList() { return m_fromBank.List(); }
    SysExBankListBoxBall& GetToBankList() { return m_toBank.List(); }
    FileListBox& GetFromFileList() { return m_fromFile.List(); }
    FileListBox& GetToFileList() { return m_toFile.List(); }
    ButtonBall& GetRenameButton() { return m_rename; }
    EditTextBall& GetNameField() { return m_name; }
    const std::string& GetLastMessage() const { return m_lastMessage; }
    uint8_t GetPending() const { return m_pending; }
    bool IsFileListStale() const { return m_fileListStale; }

private:
    int Type() const;
    SysExUnitTask* Task() const;
    void FillBankLists();
    void Ask(const std::string& text);
    void Warn(const std::string& text);
    void OpenKeyboard(const char* label, const std::string& text, int32_t maxLength);
    bool PathOf(const std::string& name, std::string& path) const;

    const SysExBankFileRecord& m_record;
    SysExUnitBall* m_ball = nullptr;   // not owned; an ancestor
    PanelBall m_selector;
    ButtonBall m_system;
    ButtonBall m_engine;
    ButtonBall m_copy;
    PanelBall m_column;
    ButtonBall m_rename;
    ButtonBall m_delete;
    BankSubPage m_fromBank;
    FileSubPage m_fromFile;
    BankSubPage m_toBank;
    FileSubPage m_toFile;
    PageDialog m_dialog;
    EditTextBall m_name;   // hidden; carries the keyboard's text
    bool m_keyboardOpen = false;
    std::vector<std::string> m_files;
    bool m_fileListStale = true;
    bool m_refreshAfterTransfer = false;
    bool m_folderNotMade = true;
    uint8_t m_pending = PENDING_NONE;
    uint8_t m_source = 0;
    uint8_t m_destination = 0;
    std::string m_pendingFile;
    bool m_toNewFile = false;
    uint32_t m_bankChanges = 0;
    std::string m_lastMessage;
};

#pragma once
#include "comm/sync/BankInfo.h"
#include "mainframe/FrameBankPlan.h"
#include "ui/ThemeColors.h"
#include "ui/widgets/ArrowSliderBall.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/DialogBall.h"
#include "ui/widgets/EditTextBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/ListBoxBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/QwertyBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CondorBall;
class SyncTask;

// The library's bank page of a frame: whole banks of one preset category copied from bank to
// bank, to and from the frame's floppy and to and from ".syx" files of the bank folder; banks
// renamed and cleared, files deleted. Bank operations are media commands of the frame's task,
// file operations its bank transfers. UI thread only; the task's operations lock for themselves.
class LibraryBankPage : public FlipPageBall {
public:
    enum : int32_t {
        ID_SCENE = 1000, ID_ROUTING = 1001, ID_ENGINE = 1002,
        ID_FROM_BANK = 1003, ID_FROM_FLOPPY = 1004, ID_FROM_FILE = 1005,
        ID_TO_BANK = 1006, ID_TO_FLOPPY = 1007, ID_TO_FILE = 1008,
        ID_COPY = 1009, ID_RENAME = 1010, ID_DELETE = 1011, ID_FOLDER = 1013, ID_DEFAULT = 1014,
        ID_GET_LIST = 1100, ID_SLIDER = 1000,
    };
    static constexpr int32_t ROW_HEIGHT = 25;
    static constexpr int32_t FOLDER_SHOWN_WIDTH = 400;
    static constexpr size_t FOLDER_MAX = 200;
    static constexpr int32_t COPY_COLOR = THEME_RED;
    static constexpr int32_t PURPOSE_FOLDER = 1013;
    static constexpr int FLOPPY_BASE = 0;   // the disk service's command base of the floppy

    // One row of a floppy or file list: the new-file marker, a file, or the null row of an empty list.
    struct FileRow {
        FrameBankPlan::File::Kind kind = FrameBankPlan::File::NONE;
        std::string name;      // the file name, or the floppy entry's 11 characters
        std::string display;
    };
    class FileListBox : public ListBoxBall {
    public:
        std::string GetItemText(int32_t row) override;
        std::vector<FileRow> m_rows;
    };
    class BankListBox : public ListBoxBall {
    public:
        std::string GetItemText(int32_t row) override;
        std::vector<BankInfo> m_rows;   // empty: one null row
    };

    // A bank list filling the sub-page.
    class BankSubPage : public FlipPageBall {
    public:
        bool Create(int32_t id, const char* tabText, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        BankListBox& List() { return m_list; }
        // The selected row's bank; null for the null row.
        const BankInfo* Selected() const;

    private:
        PanelBall m_panel;
        BankListBox m_list;
    };
    // A floppy or file list with its slider; the floppy page also has "Get" "List".
    class FileSubPage : public FlipPageBall {
    public:
        bool Create(int32_t id, const char* tabText, int32_t tabX, int32_t tabY, const UiRect& rect, bool floppy,
                    UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        // Replaces the rows: the destination's marker first when `marker`, one null row for no rows.
        void SetRows(const std::vector<FileRow>& files, bool marker);
        FileRow Selected() const;
        FileListBox& List() { return m_list; }
        ArrowSliderBall& Slider() { return m_slider; }

    private:
        PanelBall m_panel;
        ButtonBall m_getList;
        ArrowSliderBall m_slider;
        FileListBox m_list;
    };

    explicit LibraryBankPage(CondorBall& device);
    ~LibraryBankPage() override;

    bool Create(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;

    void SetPresetType(int type);
    void RefreshAll();
    // False on a media error (shown).
    bool ReadDiskDirectory();
    void RefreshFileLists();
    // The bank folder setting; on a PC an empty one becomes the edition's default folder.
    std::string GetBankFolder();
    bool CheckBankFolder(const std::string& path);
    void DeactivateSourcePages();
    void DeactivateDestinationPages();

    // Yes (52) of the page's question: the kept operation.
    void Execute();

    BankSubPage& SourceBanks() { return m_banks[0]; }
    BankSubPage& DestinationBanks() { return m_banks[1]; }
    FileSubPage& SourceFloppy() { return m_floppy[0]; }
    FileSubPage& DestinationFloppy() { return m_floppy[1]; }
    FileSubPage& SourceFiles() { return m_files[0]; }
    FileSubPage& DestinationFiles() { return m_files[1]; }
    ButtonBall& CopyButton() { return m_copy; }
    ButtonBall& RenameButton() { return m_rename; }
    ButtonBall& DeleteButton() { return m_delete; }
    EditTextBall& FolderField() { return m_folder; }
    DialogBall& GetPageDialog() { return m_dialog; }
    QwertyBall* Keyboard() const { return m_keyboard.get(); }
    const FrameBankPlan::Pending& GetPending() const { return m_pending; }
    bool HasFloppy() const { return m_hasFloppy; }
    bool HasFiles() const { return m_hasFiles; }

private:
    SyncTask* Task();
    int SelectedType();
    bool IsDialogOpen() const;
    FrameBankPlan::Selection MakeSelection();
    void Answer(const FrameBankPlan::Outcome& outcome);
    void ShowPageMessage(const std::string& text, bool warning, int32_t first, int32_t second);
    void OpenKeyboard(int32_t purpose, const char* label, int32_t maxLength, int32_t lineWidth, const std::string& text);
    void KeyboardClosed(bool enter);
    void SendMedia(int medium, int command, const std::vector<uint8_t>& data, const char* waitText);
    void FillBankLists();
    void ShowFolder();
    void StoreFolder(const std::string& folder);
    std::string DefaultFolder();
    void ShowEditButtons(bool rename, bool remove);
    bool FloppyActive() const;
    bool FilesActive() const;
    void ActivateSource(int index);
    void ActivateDestination(int index);

    CondorBall& m_device;
    PanelBall m_typePanel;
    std::array<ButtonBall, 3> m_typeButtons;
    EditTextBall m_folder;
    ButtonBall m_default;
    std::array<BankSubPage, 2> m_banks;    // source, destination
    std::array<FileSubPage, 2> m_floppy;
    std::array<FileSubPage, 2> m_files;
    ButtonBall m_copy;
    PanelBall m_sidePanel;
    ButtonBall m_rename;
    ButtonBall m_delete;
    DialogBall m_dialog;
    std::unique_ptr<QwertyBall> m_keyboard;
    int32_t m_purpose = 0;

    std::vector<FileRow> m_floppyRows;   // the directory read last, in list order
    std::vector<FileRow> m_fileRows;
    bool m_floppyStale = true;
    bool m_filesStale = true;
    bool m_downloading = false;
    uint32_t m_bankDirCount = 0;
    FrameBankPlan::Pending m_pending;
    bool m_hasFloppy = true;
    bool m_hasFiles = true;
    int32_t m_hardwareMode = 0;
};

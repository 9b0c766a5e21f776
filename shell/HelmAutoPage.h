#pragma once
#include "comm/net/HvcomDisk.h"
#include "device/widgets/ClockDisplay.h"
#include "shell/ControllerPage.h"
#include "device/events/RecallEvent.h"
#include "device/events/Timecode.h"
#include "ui/ThemeColors.h"
#include "ui/ThemeWords.h"
#include "ui/UiRect.h"
#include "ui/widgets/ArrowSliderBall.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/DialogBall.h"
#include "ui/widgets/EditTextBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/ListBoxBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/SplitButtonBall.h"
#include "ui/widgets/StaticBall.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DeviceBaseBall;
class HelmBall;
class HelmPageHost;

// The "Auto" page of the controller's own pages: the time-code automation. Its SMPTE sub-page
// edits the event list that the automation task plays (Edit), switches playing and recording, and
// sets the master sync device and the start of day (Options). The event list is read and changed
// only through the root's keys; the task's flags and counters are read without a lock. On a
// desktop PC two more sub-page tabs lead to the automatic log-retrieval pages. UI thread.
class HelmAutoPage : public FlipPageBall {
public:
    static constexpr int32_t COLUMN_WIDTH = 60;
    static constexpr int32_t TAB_STYLE = SKIN_NORMAL;
    enum : int32_t { ID_SMPTE = 1000, ID_LOG_SELECT = 1001, ID_LOG_SETUP = 1002 };

    class SMPTEPage : public FlipPageBall {
    public:
        enum : int32_t { ID_EDIT = 1000, ID_FILE = 1001, ID_OPTIONS = 1002, ID_WRITE = 1003, ID_READ = 1004 };
        static constexpr UiColor WRITE_COLOR = 0xB8E0;
        static constexpr UiColor READ_COLOR = THEME_GREEN;

        class EditPage : public ControllerPage {
        public:
            enum : int32_t {
                ID_MODIFY = 1000, ID_COPY = 1001, ID_INSERT = 1002, ID_DELETE = 1003, ID_FOLLOW = 1004,
                ID_SCROLL = 1005, ID_KEEP = 1006, ID_OK = 1100, ID_CANCEL = 1101,
            };
            static constexpr int32_t ROW_HEIGHT = 25;
            static constexpr int32_t LIST_TOP = 85;    // the list's top before the rows fill the page
            static constexpr int32_t LIST_LEFT = 80;
            static constexpr UiColor UNSAVED_COLOR = THEME_RED;
            static constexpr const char* NO_DEVICE_TEXT =
                "You need to select a device on the select page,\nbefore you can insert an event.";
            static constexpr const char* DELETE_QUESTION = "Delete selected event from event list?";

            // The events of the list, one row each: time, slot and what the event does.
            class EventListBoxBall : public ListBoxBall {
            public:
                EventListBoxBall(HelmBall& root, HelmPageHost& host) : m_root(root), m_host(host) {}
                void DrawItem(int32_t row, const UiRect& rowRect, const UiRect& region, int32_t x, int32_t y,
                              ImageView& canvas) override;
                std::string GetItemText(int32_t row) override;   // the event column

                struct RowTexts {
                    std::string time;
                    std::string slot;
                    std::string event;
                };
                RowTexts GetRowTexts(int32_t row);

            private:
                HelmBall& m_root;
                HelmPageHost& m_host;
            };

            // "Event Settings": the working copy of one event with its time, device and preset,
            // shown over the lower part of the edit page while the event is edited. OK and
            // Cancel travel up to the edit page.
            class EventSheet : public UiBall {
            public:
                enum : int32_t {
                    ID_STEP_UP = 1000, ID_STEP_DOWN = 1001, ID_ADJUST_UP = 1002, ID_ADJUST_DOWN = 1003,
                    ID_REALIGN = 1004, ID_DEVICE_DOWN = 1005, ID_DEVICE_UP = 1006, ID_KIND_DOWN = 1007,
                    ID_KIND_UP = 1008, ID_BANK_DOWN = 1009, ID_BANK_UP = 1010, ID_PRESET_DOWN = 1011,
                    ID_PRESET_UP = 1012,
                };
                static constexpr int STEP_COUNT = 6;
                static constexpr int32_t HEIGHT = 322;
                static constexpr int32_t MAX_KIND = 127;
                static constexpr int32_t MIN_NUMBER = 1;
                static constexpr int32_t MAX_NUMBER = 16383;

                EventSheet(HelmBall& root, HelmPageHost& host) : m_root(root), m_host(host) {}
                ~EventSheet() override;

                bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
                bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

                bool Create(int32_t x, int32_t y, int32_t width, UiBall* parent);
                // Shows the sheet on a copy of `event`.
                void Open(const RecallEvent& event);
                void Close();
                void Refresh();

                // The time moved one step of `step` (0 frame .. 5 hour) up or down at `fps` frames
                // per second: frames run 0..fps-1 and carry into the seconds; the time stays
                // within 0 and 23:59:59 of the last frame.
                static Timecode AdjustTime(Timecode time, int step, int direction, int fps);

                const RecallEvent& WorkingEvent() const { return m_event; }
                int32_t StepIndex() const { return m_step; }
                bool IsRealign() const { return m_realign.IsSelected(); }
                EditTextBall& Field(int n) { return n == 0 ? m_timeField : m_fields[n < 1 || n > 4 ? 0 : n - 1]; }
                SplitButtonBall& StepButton() { return m_stepButton; }
                SplitButtonBall& AdjustButton() { return m_adjustButton; }
                SplitButtonBall& FieldButton(int n) { return m_fieldButtons[n < 0 || n > 3 ? 0 : n]; }
                ButtonBall& RealignButton() { return m_realign; }
                ButtonBall& OkButton() { return m_ok; }
                ButtonBall& CancelButton() { return m_cancel; }

            private:
                // Applies one control; false when the event did not change.
                bool Apply(int32_t id);
                bool StepSlot(int direction);
                static int32_t Limit(int32_t value, int32_t low, int32_t high);

                HelmBall& m_root;
                HelmPageHost& m_host;
                StaticBall m_title;
                PanelBall m_timePanel;
                EditTextBall m_timeField;
                StaticBall m_stepLabel;
                SplitButtonBall m_stepButton;
                StaticBall m_adjustLabel;
                SplitButtonBall m_adjustButton;
                ButtonBall m_realign;
                PanelBall m_recallPanel;
                EditTextBall m_fields[4];          // device, preset type, bank, preset
                SplitButtonBall m_fieldButtons[4];
                ButtonBall m_ok;
                ButtonBall m_cancel;
                RecallEvent m_event;
                int32_t m_step = 0;
            };

            EditPage(HelmBall& root, HelmPageHost& host);
            ~EditPage() override;

            bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
            bool Tick(uint32_t count, uint32_t now) override;
            bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

            using FlipPageBall::AddPage;
            bool AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent);
            // The clock display and the list.
            void Refresh() override;
            // Row count, selection, scroll bar and "Keep" from the list; then the follow mark.
            void RefreshList();

            EventListBoxBall& List() { return m_list; }
            ArrowSliderBall& ScrollBar() { return m_scroll; }
            EventSheet& Sheet() { return m_sheet; }
            DialogBall& Dialog() { return m_dialog; }
            ButtonBall& Button(int32_t id);
            ClockDisplay& Clock() { return m_clock; }
            bool IsFollowing() const { return m_follow.IsSelected(); }
            bool IsDialogOpen() const { return m_dialog.GetParent() == this; }
            const UiRect& FollowMark() const { return m_markRect; }

        protected:
            void OnPress(UiBall* sender) override;

        private:
            void Modify();
            void Copy();
            void Insert();
            void AskDelete();
            void Delete();
            void Keep();
            void FinishEdit();
            void OpenSheet(const RecallEvent& event);
            void CloseSheet();
            void SetFollow(bool on);
            void SelectRow(int32_t row);
            void ColorKeep();
            void PlaceFollowMark();
            void ShowMessage(const char* text, int32_t firstId, int32_t secondId);
            int RowCount();

            HelmBall& m_root;
            HelmPageHost& m_host;
            PanelBall m_header;
            StaticBall m_titles[3];
            PanelBall m_column;
            StaticBall m_separator;
            ButtonBall m_modify;
            ButtonBall m_copy;
            ButtonBall m_insert;
            ButtonBall m_delete;
            ButtonBall m_follow;
            EventListBoxBall m_list;
            ArrowSliderBall m_scroll;
            ButtonBall m_keep;
            ClockDisplay m_clock;
            EventSheet m_sheet;
            DialogBall m_dialog;
            int32_t m_listCounterSeen = 0;
            int32_t m_positionSeen = 0;
            int32_t m_firstRowSeen = 0;
            UiRect m_markRect;
            int32_t m_pendingAction = 0;
            int32_t m_pendingId = 0;
            Timecode m_timeBefore;
        };

        class OptionsPage : public ControllerPage {
        public:
            enum : int32_t { ID_MASTER_DOWN = 1000, ID_MASTER_UP = 1001, ID_OFFSET_OFF = 1002, ID_OFFSET_ON = 1003 };

            OptionsPage(HelmBall& root, HelmPageHost& host) : m_root(root), m_host(host) {}
            ~OptionsPage() override;

            using FlipPageBall::AddPage;
            bool AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent);
            void Refresh() override;

            EditTextBall& MasterField() { return m_masterField; }
            EditTextBall& StartField() { return m_startField; }
            SplitButtonBall& MasterButton() { return m_masterButton; }
            SplitButtonBall& StartButton() { return m_startButton; }

        protected:
            void OnPress(UiBall* sender) override;

        private:
            HelmBall& m_root;
            HelmPageHost& m_host;
            PanelBall m_panel;
            StaticBall m_title;
            SplitButtonBall m_masterButton;
            SplitButtonBall m_startButton;
            EditTextBall m_masterField;
            EditTextBall m_startField;
        };

        // "File": keeps the working list and stores and loads named lists in a folder or on a
        // frame's card or floppy. Disk transfers block the UI thread under a busy dialog.
        class FilePage : public ControllerPage {
        public:
            enum : int32_t {
                ID_KEEP = 1000, ID_REVERT = 1001, ID_CLEAR = 1002, ID_DEVICE_DOWN = 1003, ID_DEVICE_UP = 1004,
                ID_NEW = 1006, ID_SAVE = 1007, ID_LOAD = 1008, ID_DELETE = 1009, ID_LIST = 1010, ID_SCROLL = 1011,
                ID_FLOPPY = 1012, ID_CARD = 1013, ID_PC = 1014, ID_FOLDER = 1015, ID_DEFAULT = 1016,
            };
            static constexpr int32_t FLOPPY_BASE = 0;
            static constexpr int32_t CARD_BASE = 50;
            static constexpr int32_t ROW_HEIGHT = 27;
            static constexpr const char* EMPTY_ROW = "<No eventlist files found>";
            static constexpr const char* FOLDER_NAME = "Event Lists";
            static constexpr const char* EXTENSION = ".evl";
            static constexpr const char* PC_NAME_CHARACTERS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_- ";
            static constexpr const char* DISK_NAME_CHARACTERS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_";

            // A sorted list of names; an empty one shows one "<No eventlist files found>" row.
            class FileListBox : public ListBoxBall {
            public:
                std::string GetItemText(int32_t row) override;
                void Clear();
                void InsertSorted(const std::string& name);
                bool IsEmpty() const { return m_names.empty(); }
                // The selected name; empty when the list is empty.
                std::string SelectedName() const;
                const std::vector<std::string>& Names() const { return m_names; }

            private:
                void Recount();
                std::vector<std::string> m_names;
            };
            // The folder's list; the same rows as the device list.
            class FileListBox2 : public FileListBox {};

            FilePage(HelmBall& root, HelmPageHost& host) : m_root(root), m_host(host) {}
            ~FilePage() override;

            bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
            bool Tick(uint32_t count, uint32_t now) override;
            using FlipPageBall::AddPage;
            bool AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent);
            void Refresh() override;
            void RefreshStorage();
            void RefreshFileList();
            // Carries out the confirmed action of `m_pending`.
            void PerformAction();

            // A new name for the storage, upper case on a frame's medium; false when it has other
            // characters than the storage allows or is empty.
            static bool CheckName(const std::string& name, bool diskMedium, std::string& checked);
            // The PC or shared folder in use: the setting, or the data folder's "Event Lists/".
            std::string StorageFolder() const;

            int32_t Storage() const { return m_storage; }
            ButtonBall& Button(int32_t id);
            FileListBox& DeviceList() { return m_deviceList; }
            FileListBox2& PcList() { return m_pcList; }
            EditTextBall& DeviceField() { return m_deviceField; }
            EditTextBall& FolderField() { return m_folderField; }
            EditTextBall& NameField() { return m_nameField; }
            SplitButtonBall& DeviceButton() { return m_deviceButton; }
            DialogBall& Dialog() { return m_dialog; }
            bool IsDialogOpen() const { return m_dialog.GetParent() == this; }
            PanelBall& FilePanel() { return m_filePanel; }

        protected:
            void OnPress(UiBall* sender) override;

        private:
            struct DiskTarget {
                HvcomDisk* disk = nullptr;
                std::string name;      // the device's service name
                int32_t type = 0;
            };
            bool FindDisk(DiskTarget& target);
            int DiskDeviceCount();
            FileListBox& ShownList();
            bool FolderValid(const std::string& folder) const;
            void Ask(int32_t action, const std::string& text);
            void Message(const char* text, bool warning);
            void Busy(const std::string& text);
            void MediaError(HvcomDisk& disk);
            void ColorKeep();
            void ShowFolder();
            bool IsDiskStorage() const { return m_storage != ID_PC; }
            int32_t DiskBase() const { return m_storage == ID_FLOPPY ? FLOPPY_BASE : CARD_BASE; }
            std::string SelectedFileName();
            static bool Progress(uint32_t done, uint32_t total, void* user);

            HelmBall& m_root;
            HelmPageHost& m_host;
            PanelBall m_listPanel;
            StaticBall m_listTitle;
            ButtonBall m_keep;
            ButtonBall m_revert;
            ButtonBall m_clear;
            PanelBall m_storagePanel;
            StaticBall m_storageTitle;
            EditTextBall m_deviceField;
            SplitButtonBall m_deviceButton;
            ButtonBall m_floppy;
            ButtonBall m_card;
            ButtonBall m_pc;
            EditTextBall m_folderField;
            ButtonBall m_default;
            PanelBall m_filePanel;
            ButtonBall m_new;
            ButtonBall m_save;
            ButtonBall m_load;
            ButtonBall m_delete;
            ButtonBall m_list;
            FileListBox m_deviceList;
            ArrowSliderBall m_scroll;
            FileListBox2 m_pcList;
            EditTextBall m_nameField;   // never shown: the keypad for new names edits it
            DialogBall m_dialog;
            int32_t m_storage = ID_PC;
            int32_t m_deviceIndex = 0;
            int32_t m_listCounterSeen = -1;
            int32_t m_pending = 0;
            int32_t m_keypadTarget = 0;
            std::string m_pendingName;
            std::string m_shownService;
        };

        SMPTEPage(HelmBall& root, HelmPageHost& host);
        ~SMPTEPage() override;

        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

        using FlipPageBall::AddPage;
        bool AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent);
        // "Write" latched while recording, "Read" while the automation is enabled.
        void RefreshSwitches();

        EditPage& Edit() { return m_edit; }
        FilePage& File() { return m_file; }
        OptionsPage& Options() { return m_options; }
        ButtonBall& WriteButton() { return m_write; }
        ButtonBall& ReadButton() { return m_read; }

    private:
        HelmPageHost& m_host;
        PanelBall m_column;
        EditPage m_edit;
        FilePage m_file;
        OptionsPage m_options;
        ButtonBall m_write;
        ButtonBall m_read;
    };

    // "Log" / "Select": per slot the engines whose logs are fetched and the last results.
    class SelectPage : public ControllerPage {
    public:
        static constexpr UiColor DONE_COLOR = THEME_BRIGHT_GREEN;
        static constexpr UiColor IN_PROGRESS_COLOR = THEME_BLUE;
        static constexpr UiColor FAILED_COLOR = THEME_BRIGHT_RED;
        static constexpr UiColor NO_LOG_COLOR = 0xB8E0;
        // Frame software versions from which the second-generation frames log automatically.
        static constexpr int32_t CONDOR_GEN2_MIN_VERSION = 1331;
        static constexpr int32_t KITE_GEN2_MIN_VERSION = 818;

        // One device slot: its engine buttons with their state lights, or why there are none.
        class DeviceBox : public PanelBall {
        public:
            enum : int32_t { ID_ENGINE = 1000 };   // 1000..1003
            static constexpr int ENGINE_COUNT = 4;

            DeviceBox(HelmBall& root, HelmPageHost& host) : m_root(root), m_host(host) {}
            bool Create(int slot, const UiRect& rect, UiBall* parent);
            bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
            bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
            bool Tick(uint32_t count, uint32_t now) override;
            void Refresh();

            ButtonBall& Engine(int i) { return m_engines[i < 0 || i >= ENGINE_COUNT ? 0 : i]; }
            StaticBall& Message(int line) { return m_messages[line ? 1 : 0]; }
            StaticBall& Name() { return m_name; }
            int32_t EngineOffset() const { return m_engineOffset; }
            int32_t EngineCount() const { return m_engineCount; }
            // Which engines a device ball offers and under what labels; false with the two message
            // lines when it has none. Null `device`: leave the box as it is.
            static bool EnginesOf(DeviceBaseBall& device, int32_t& offset, int32_t& count, char& letter,
                                  const char*& line1, const char*& line2);

        private:
            HelmBall& m_root;
            HelmPageHost& m_host;
            int m_slot = 0;
            int32_t m_engineOffset = 0;
            int32_t m_engineCount = 0;
            StaticBall m_name;
            StaticBall m_header;
            StaticBall m_messages[2];
            ButtonBall m_engines[ENGINE_COUNT];
            int32_t m_statesSeen[ENGINE_COUNT] = {-1, -1, -1, -1};
            int32_t m_blink[ENGINE_COUNT] = {};
        };

        SelectPage(HelmBall& root, HelmPageHost& host);
        ~SelectPage() override;

        using FlipPageBall::AddPage;
        bool AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent);
        void Refresh() override;
        bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

        DeviceBox& Box(int slot) { return *m_boxes[slot < 0 || slot > 7 ? 0 : slot]; }
        StaticBall& Countdown() { return m_countdown; }

    protected:
        void OnPress(UiBall* sender) override;

    private:
        HelmBall& m_root;
        HelmPageHost& m_host;
        PanelBall m_panel;
        StaticBall m_title;
        StaticBall m_nextLabel;
        StaticBall m_countdown;
        std::unique_ptr<DeviceBox> m_boxes[8];
    };

    // "Log" / "Setup": the log folder, the interval, the start time and the switch.
    class SetupPage : public ControllerPage {
    public:
        enum : int32_t {
            ID_AUTO = 1000, ID_FOLDER = 1001, ID_INTERVAL_DOWN = 1002, ID_INTERVAL_UP = 1003, ID_DAY_DOWN = 1004,
            ID_DAY_UP = 1005, ID_HOUR_DOWN = 1006, ID_HOUR_UP = 1007, ID_MINUTE_DOWN = 1008, ID_MINUTE_UP = 1009,
        };

        SetupPage(HelmBall& root, HelmPageHost& host) : m_root(root), m_host(host) {}
        ~SetupPage() override;

        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        bool Tick(uint32_t count, uint32_t now) override;
        using FlipPageBall::AddPage;
        bool AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent);
        void Refresh() override;

        EditTextBall& Folder() { return m_folder; }
        EditTextBall& Interval() { return m_fields[0]; }
        EditTextBall& Day() { return m_fields[1]; }
        EditTextBall& Hour() { return m_fields[2]; }
        EditTextBall& Minute() { return m_fields[3]; }
        SplitButtonBall& Step(int n) { return m_steps[n < 0 || n > 3 ? 0 : n]; }
        EditTextBall& NextTime() { return m_next; }
        EditTextBall& Countdown() { return m_countdown; }
        EditTextBall& Retrieving() { return m_retrieving; }
        ButtonBall& AutoButton() { return m_auto; }

    protected:
        void OnPress(UiBall* sender) override;

    private:
        void ShowFolder();

        HelmBall& m_root;
        HelmPageHost& m_host;
        PanelBall m_panel;
        StaticBall m_title;
        EditTextBall m_folder;
        EditTextBall m_fields[4];         // interval, day, hour, minute
        SplitButtonBall m_steps[4];
        EditTextBall m_next;
        EditTextBall m_countdown;
        ButtonBall m_auto;
        EditTextBall m_retrieving;
    };

    HelmAutoPage(HelmBall& root, HelmPageHost& host);
    ~HelmAutoPage() override;

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    using FlipPageBall::AddPage;
    bool AddPage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& page, UiBall* parent);

    SMPTEPage& Smpte() { return m_smpte; }
    SelectPage& LogSelect() { return m_logSelect; }
    SetupPage& LogSetup() { return m_logSetup; }

private:
    HelmBall& m_root;
    PanelBall m_column;
    SMPTEPage m_smpte;
    SelectPage m_logSelect;
    SetupPage m_logSetup;
};

#pragma once
#include "shell/ControllerPage.h"
#include "shell/SetupHost.h"
#include "ui/ColorSchemes.h"
#include "ui/ThemeColors.h"
#include "ui/ThemeWords.h"
#include "ui/widgets/ArrowSliderBall.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/DialogBall.h"
#include "ui/widgets/EditTextBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/ListBoxBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/SliderBall.h"
#include "ui/widgets/SplitButtonBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ControllerUpdate;
class HelmBall;
class HVH_UpdateBall;
class HelmPageHost;
class SnmpAgent;

// The "Setup" page of the controller's own pages: sub-pages behind a column of tabs on its left
// edge, a different set on a PC and on the controller. Every change is written to the settings at
// once; a change that could not be written says so on the page. Lives with the page container.
// UI thread.
class HelmSetupPage : public FlipPageBall {
public:
    enum : int32_t {
        ID_INFO = 1000, ID_UPDATE = 1001, ID_DEVICES = 1002, ID_SECURITY = 1003, ID_JOYSTICK = 1004,
        ID_UI = 1005, ID_COLOR = 1006, ID_NET = 1007,
    };
    static constexpr int32_t COLUMN_WIDTH = 60;
    static constexpr const char* SAVE_FAILED_TEXT =
        "The change could not be saved.\n\nThe settings file cannot be written.";

    // A sub-page: its own tab in the column, the shared links and the dialog that reports a change
    // that could not be saved.
    class SubPage : public ControllerPage {
    public:
        SubPage(HelmBall& root, SetupHost& host) : m_root(root), m_host(host) {}
        // Tab at (tabX, tabY) with skin style `tabStyle`, the page in `page`.
        bool AddSubPage(int32_t id, const char* caption, int32_t tabX, int32_t tabY, int32_t tabStyle,
                        int32_t tabColorIndex, const UiRect& page, UiBall* parent);
        DialogBall& Dialog() { return m_dialog; }
        bool IsDialogOpen() const { return m_dialog.GetParent() == this; }
        void Refresh() override {}

    protected:
        void OnPress(UiBall*) override {}
        // Shows the failure dialog when `written` is false; answers `written`.
        bool Saved(bool written);
        void ShowMessage(const char* text, bool warning);
        // Closes the dialog on its OK; true when the press was that.
        bool DialogAnswered(UiBall* sender);
        using UiBall::GetFont;
        Font* GetFont(int id);
        bool Label(StaticBall& ball, int32_t x, int32_t y, const char* text, int font, UiBall* parent,
                   int32_t colorIndex = COLOR_TEXT);
        bool Heading(StaticBall& ball, const char* text, UiBall* parent);

        HelmBall& m_root;
        SetupHost& m_host;
        DialogBall m_dialog;
    };

    // "Info": the program version, the system log in "DEVELOP" on a PC, and the reset of the whole
    // setup after a confirmation.
    class InfoPage : public SubPage {
    public:
        enum : int32_t { ID_SYSLOG = 1000, ID_SYSLOG_FILE = 1001, ID_RESET = 1002 };
        static constexpr const char* RESET_QUESTION =
            "Reset the whole setup to its defaults?\n\nEvery setting and slot assignment is lost.";
        using SubPage::SubPage;
        using FlipPageBall::AddPage;
        bool AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void Refresh() override;
        ButtonBall& ResetButton() { return m_reset; }
        ButtonBall& SysLogButton() { return m_sysLog; }
        EditTextBall& SysLogField() { return m_sysLogFile; }
        bool HasDevelopControls() const { return m_develop; }

    protected:
        void OnPress(UiBall* sender) override;

    private:
        StaticBall m_heading, m_version, m_sysLogHeading;
        ButtonBall m_sysLog;
        EditTextBall m_sysLogFile;
        ButtonBall m_reset;
        bool m_develop = false;
    };

    // The controller's "Update": new software from a frame's disk, a shared folder or the web, the
    // reset of the setup, and in "DEVELOP" the panel computer's shell and quit. Fetching and
    // unpacking run on a worker thread while a dialog without buttons covers the root page; Tick
    // takes up the end: a failure's message, or the hand-over to the update program and the quit.
    class UpdatePage : public SubPage {
    public:
        enum : int32_t {
            ID_DEVICE = 1000, ID_PREVIOUS = 1001, ID_NEXT = 1002, ID_DETECT = 1003, ID_FOLDER = 1004,
            ID_RESET = 1005, ID_QUIT = 1006, ID_SHELL_HELM = 1007, ID_SHELL_EXPLORER = 1008, ID_EXPLORE = 1009,
            ID_PATH = 1010, ID_WEB = 1011,
        };
        static constexpr const char* NO_DEVICES_TEXT = "<No devices detected>";
        static constexpr const char* NO_PATH_TEXT = "<No network path available>";
        static constexpr const char* RESET_FAILED_TEXT =
            "The setup could not be reset.\n\nThe settings file cannot be deleted.";
        static constexpr int32_t PATH_WIDTH = 400;

        UpdatePage(HelmBall& root, SetupHost& host, HelmPageHost& pages);
        ~UpdatePage() override;
        using FlipPageBall::AddPage;
        bool AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        bool Tick(uint32_t count, uint32_t now) override;
        void Refresh() override;

        // An update's fetching or unpacking is under way (its end not yet taken up by Tick).
        bool IsUpdating() const { return m_worker != nullptr; }
        // Blocks until the worker has finished; Tick then takes up its end. For tests.
        void WaitForWorker();
        int32_t Pending() const { return m_pending; }
        int32_t SelectedDevice() const { return m_selected; }
        StaticBall& VersionText() { return m_version; }
        StaticBall& DeviceLabel() { return m_deviceLabel; }
        SplitButtonBall& DeviceStep() { return m_deviceStep; }
        EditTextBall& PathField() { return m_path; }
        ButtonBall& Button(int32_t id);
        // The display shown while a package is unpacked; null when none is shown.
        UiBall* UnpackDisplay() const;

    protected:
        void OnPress(UiBall* sender) override;

    private:
        class Worker;

        void Ask(int32_t action, const std::string& question);
        void RunPending(int32_t action);
        // Shows the waiting text over the root page and starts `work` on the worker thread.
        void Start(const char* waitText, bool progress, std::function<bool(ControllerUpdate&, Worker&, std::string&)> work);
        void Finish();
        void CloseDisplay();
        bool IsGen2() const;

        HelmPageHost& m_pages;
        StaticBall m_versionCaption, m_version;
        StaticBall m_deviceLeft, m_deviceBox, m_deviceRight, m_deviceCaption, m_deviceLabel;
        SplitButtonBall m_deviceStep;
        ButtonBall m_detect, m_device;
        StaticBall m_folderLeft, m_folderBox, m_folderRight, m_folderCaption;
        EditTextBall m_path;
        ButtonBall m_folder, m_web, m_reset, m_quit, m_shellHelm, m_shellExplorer, m_explore;
        int32_t m_selected = 0;
        int32_t m_pending = 0;
        bool m_develop = false;
        std::unique_ptr<Worker> m_worker;
        std::unique_ptr<HVH_UpdateBall> m_display;   // a child of the widget tree's top while shown
        int32_t m_shownPercent = -1;
    };

    // "Devices": assigning discovered devices to slots ("Select"), the serial ports discovery
    // probes ("Ports") and the remote device addresses ("Rem. IP").
    class DevicePage : public FlipPageBall {
    public:
        enum : int32_t { ID_SELECT = 1003, ID_PORTS = 1012, ID_REMOTE = 1013 };

        class DeviceListBox : public ListBoxBall {
        public:
            explicit DeviceListBox(HelmBall& root) : m_root(root) {}
            std::string GetItemText(int32_t row) override;
            // The discovered-device index of a row; -1 for none.
            int32_t RowValue(int32_t row) const;
            std::vector<int32_t> m_values;

        private:
            HelmBall& m_root;
        };

        class SelectPage : public SubPage {
        public:
            enum : int32_t { ID_DETECT = 1000, ID_UP = 1001, ID_DOWN = 1002, ID_FIRST_SLOT = 1004 };
            static constexpr int SLOT_COUNT = 8;
            SelectPage(HelmBall& root, SetupHost& host, HelmPageHost& pages);
            using FlipPageBall::AddPage;
            bool AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent);
            bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
            bool Tick(uint32_t count, uint32_t now) override;
            void Refresh() override { RebuildList(); }
            void RebuildList();
            void UpdateStatus();
            void UpdateSlotButtons();
            DeviceListBox& List() { return m_list; }
            ButtonBall& SlotButton(int slot) { return m_slots[static_cast<size_t>(slot & 7)]; }
            StaticBall& OccupiedImage(int slot) { return m_occupied[static_cast<size_t>(slot & 7)]; }
            StaticBall& Status() { return m_status; }
            PanelBall& Inner() { return m_inner; }
            ButtonBall& DetectButton() { return m_detect; }
            ButtonBall& UpButton() { return m_up; }
            ButtonBall& DownButton() { return m_down; }

        protected:
            void OnPress(UiBall* sender) override;

        private:
            // The discovered device the selected row names, or -1.
            int32_t SelectedDevice() const;

            HelmPageHost& m_pages;
            PanelBall m_top, m_bottom;
            StaticBall m_status;
            ButtonBall m_detect, m_up, m_down;
            DeviceListBox m_list;
            PanelBall m_right, m_inner;
            StaticBall m_texts[4];
            std::array<ButtonBall, SLOT_COUNT> m_slots;
            std::array<StaticBall, SLOT_COUNT> m_occupied;
            std::array<StaticBall, SLOT_COUNT> m_occupiedText;
            int32_t m_configSeen = 0;
        };

        class PortsPage : public SubPage {
        public:
            enum : int32_t { ID_REFRESH = 1014, ID_FIRST_PORT = 1015 };
            static constexpr int PORT_COUNT = 24;
            using SubPage::SubPage;
            ~PortsPage() override;
            using FlipPageBall::AddPage;
            bool AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent);
            // Rescans the ports and rearranges the buttons of those present.
            void Refresh() override;
            ButtonBall& PortButton(int index) { return m_ports[static_cast<size_t>(index % PORT_COUNT)]; }
            bool IsAttached(int index) { return PortButton(index).GetParent() == &m_panel; }

        protected:
            void OnPress(UiBall* sender) override;

        private:
            PanelBall m_panel;
            StaticBall m_texts[6];
            std::array<ButtonBall, PORT_COUNT> m_ports;
            ButtonBall m_refresh;
        };

        class RemoteIPPage : public SubPage {
        public:
            enum : int32_t { ID_FIRST_FIELD = 1039 };
            static constexpr int FIELD_COUNT = 10;
            static constexpr const char* INVALID_TEXT = "Invalid IP address";
            using SubPage::SubPage;
            using FlipPageBall::AddPage;
            bool AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent);
            bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
            void Refresh() override { LoadAddresses(); }
            void LoadAddresses();
            // Checks and stores field `index`'s address; false when refused or not written.
            bool StoreAddress(int index, const std::string& text);
            EditTextBall& Field(int index) { return m_fields[static_cast<size_t>(index % FIELD_COUNT)]; }

        protected:
            void OnPress(UiBall* sender) override;

        private:
            PanelBall m_panel;
            StaticBall m_texts[5];
            std::array<EditTextBall, FIELD_COUNT> m_fields;
            std::array<std::string, FIELD_COUNT> m_stored;
        };

        DevicePage(HelmBall& root, SetupHost& host, HelmPageHost& pages);
        using FlipPageBall::AddPage;
        bool AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        SelectPage& Select() { return m_select; }
        PortsPage& Ports() { return m_ports; }
        RemoteIPPage& Remote() { return m_remote; }
        bool HasPorts() const { return m_hasPorts; }
        bool HasRemote() const { return m_hasRemote; }

    private:
        HelmBall& m_root;
        PanelBall m_column;
        SelectPage m_select;
        PortsPage m_ports;
        RemoteIPPage m_remote;
        bool m_hasPorts = false;
        bool m_hasRemote = false;
    };

    // "Security": sticky clip indicators, the device-UI lock and, on a PC, the SNMP agent's state.
    class SecurityPage : public SubPage {
    public:
        enum : int32_t { ID_STICKY = 1000, ID_LOCK = 1001 };
        static constexpr const char* AGENT_NOT_LOADED = "N/A";   // version and first status line
        using SubPage::SubPage;
        using FlipPageBall::AddPage;
        static constexpr uint32_t STATUS_REFRESH_MS = 10000;
        bool AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent);
        void Refresh() override;
        // A loaded agent's status lines are fetched again every STATUS_REFRESH_MS while shown.
        bool Tick(uint32_t count, uint32_t now) override;
        ButtonBall& StickyButton() { return m_sticky; }
        ButtonBall& LockButton() { return m_lock; }
        PanelBall& AgentPanel() { return m_agentPanel; }
        PanelBall& OptionsPanel() { return m_options; }
        StaticBall& AgentVersion() { return m_agentTexts[2]; }
        StaticBall& AgentStatus(int line) { return m_statusLines[static_cast<size_t>(line % 3)]; }

    protected:
        void OnPress(UiBall* sender) override;

    private:
        void UpdateAgentStatus(const SnmpAgent& agent);

        PanelBall m_options;
        StaticBall m_heading;
        ButtonBall m_sticky, m_lock;
        StaticBall m_notes[4];
        PanelBall m_agentPanel;
        StaticBall m_agentTexts[4];
        std::array<StaticBall, 3> m_statusLines;
        bool m_statusTimed = false;   // the next refresh time below is set
        uint32_t m_nextStatus = 0;
    };

    // "Joystick": the MIDI joystick's slot, channel and controller numbers.
    class JoystickPage : public SubPage {
    public:
        enum : int32_t { ID_ENABLE = 1000, ID_FIRST_STEP = 1001 };
        static constexpr int ROW_COUNT = 5;
        using SubPage::SubPage;
        using FlipPageBall::AddPage;
        bool AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent);
        void Refresh() override;
        ButtonBall& EnableButton() { return m_enable; }
        SplitButtonBall& StepButton(int row) { return m_steps[static_cast<size_t>(row % ROW_COUNT)]; }
        EditTextBall& Field(int row) { return m_fields[static_cast<size_t>(row % ROW_COUNT)]; }

    protected:
        void OnPress(UiBall* sender) override;

    private:
        PanelBall m_panel;
        StaticBall m_heading;
        ButtonBall m_enable;
        std::array<SplitButtonBall, ROW_COUNT> m_steps;
        std::array<EditTextBall, ROW_COUNT> m_fields;
    };

    // The controller's "UI": brightness, cursor, touch calibration and the fader-touch thresholds.
    class HardUIPage : public SubPage {
    public:
        enum : int32_t {
            ID_CALIBRATE = 1000, ID_CURSOR = 1001, ID_BRIGHT_DOWN = 1002, ID_BRIGHT_UP = 1003, ID_BRIGHTNESS = 1004,
            ID_FADER_TOUCH = 1005, ID_AC_DOWN = 1006, ID_AC_UP = 1007, ID_AC = 1008, ID_DC_DOWN = 1009,
            ID_DC_UP = 1010, ID_DC = 1011,
        };
        static constexpr int FADER_COUNT = 6;
        using SubPage::SubPage;
        using FlipPageBall::AddPage;
        bool AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent);
        bool Tick(uint32_t count, uint32_t now) override;
        void Refresh() override;
        void UpdateTouchIndicators();
        SliderBall& Brightness() { return m_brightness; }
        SplitButtonBall& BrightnessStep() { return m_brightStep; }
        SliderBall& AcSlider() { return m_acSlider; }
        SliderBall& DcSlider() { return m_dcSlider; }
        SplitButtonBall& AcStep() { return m_acStep; }
        SplitButtonBall& DcStep() { return m_dcStep; }
        ButtonBall& CursorButton() { return m_cursor; }
        ButtonBall& FaderTouchButton() { return m_faderTouch; }
        ButtonBall& CalibrateButton() { return m_calibrate; }
        PanelBall& Indicator(int fader) { return m_indicators[static_cast<size_t>(fader % FADER_COUNT)]; }
        // The AC (0..2) and DC (3..5) rows' caption, "Min" and "Max".
        StaticBall& RowText(int n) { return m_rowTexts[n % 6]; }

    protected:
        void OnPress(UiBall* sender) override;

    private:
        PanelBall m_display;
        StaticBall m_displayHeading;
        SplitButtonBall m_brightStep;
        SliderBall m_brightness;
        ButtonBall m_cursor, m_calibrate;
        PanelBall m_faders;
        StaticBall m_fadersHeading;
        ButtonBall m_faderTouch;
        StaticBall m_rowTexts[6];
        SplitButtonBall m_acStep, m_dcStep;
        SliderBall m_acSlider, m_dcSlider;
        std::array<PanelBall, FADER_COUNT> m_indicators;
    };

    // The PC's "UI": the window size and always-on-top for the next start, anti-aliasing in "DEVELOP".
    class SoftUIPage : public SubPage {
    public:
        enum : int32_t { ID_BOTTOM = 1000, ID_RIGHT = 1001, ID_NONE = 1002, ID_ANTI_ALIAS = 1003, ID_ON_TOP = 1004 };
        static constexpr const char* WINDOW_SIZE_KEY = "WindowSize";
        static constexpr const char* ALWAYS_ON_TOP_KEY = "AlwaysOnTop";
        using SubPage::SubPage;
        using FlipPageBall::AddPage;
        bool AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent);
        void Refresh() override;
        ButtonBall& Button(int32_t id);
        bool HasAntiAlias() const { return m_antiAlias.GetParent() != nullptr; }
        StaticBall& Note(int n) { return m_notes[n & 1]; }

    protected:
        void OnPress(UiBall* sender) override;

    private:
        PanelBall m_window;
        StaticBall m_heading;
        ButtonBall m_bottom, m_right, m_none, m_onTop;
        StaticBall m_notes[2];
        PanelBall m_developer;
        StaticBall m_developerHeading;
        ButtonBall m_antiAlias;
    };

    // "Color": the scheme of the whole interface and the six colours of a user scheme.
    class ColorPage : public SubPage {
    public:
        enum : int32_t {
            ID_SCHEMES = 1000, ID_ELEMENTS = 1001, ID_RED = 1002, ID_GREEN = 1003, ID_BLUE = 1004, ID_APPLY = 1005,
        };
        static constexpr int ELEMENT_COUNT = 6;
        static constexpr const char* REFUSED_TEXT =
            "The edited colors could not be applied.\n\nText color intensity is too close\nto the other background colors.";

        class SchemeListBox : public ListBoxBall {
        public:
            explicit SchemeListBox(HelmBall& root) : m_root(root) {}
            std::string GetItemText(int32_t row) override;
            // The scheme number of a row: 0..7, then 1000..1005.
            static int32_t RowNumber(int32_t row);
            static int32_t NumberRow(int32_t number);

        private:
            HelmBall& m_root;
        };
        class ElementListBox : public ListBoxBall {
        public:
            explicit ElementListBox(ColorPage& page) : m_page(page) {}
            std::string GetItemText(int32_t row) override;
            void DrawItem(int32_t row, const UiRect& rowRect, const UiRect& region, int32_t x, int32_t y,
                          ImageView& canvas) override;

        private:
            ColorPage& m_page;
        };

        ColorPage(HelmBall& root, SetupHost& host);
        using FlipPageBall::AddPage;
        bool AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void Refresh() override;
        void LoadScheme();
        void ShowElement();
        void ShowValues();
        SchemeListBox& Schemes() { return m_schemes; }
        ElementListBox& Elements() { return m_elements; }
        ArrowSliderBall& Slider(int n) { return m_sliders[static_cast<size_t>(n % 3)]; }
        StaticBall& Value(int n) { return m_values[static_cast<size_t>(n % 3)]; }
        ButtonBall& ApplyButton() { return m_apply; }
        const SchemeBase& Edited() const { return m_edited; }

    protected:
        void OnPress(UiBall* sender) override;

    private:
        PanelBall m_schemePanel, m_elementPanel;
        StaticBall m_schemeHeading, m_elementHeading, m_schemeDivider, m_elementDivider;
        SchemeListBox m_schemes;
        ElementListBox m_elements;
        std::array<StaticBall, 3> m_captions;
        std::array<StaticBall, 3> m_values;
        ButtonBall m_apply;
        std::array<ArrowSliderBall, 3> m_sliders;
        SchemeBase m_edited{};
    };

    // The controller's "Net": LAN 1's address and mask, the computer name, and LAN 2's state.
    class NetworkPage : public SubPage {
    public:
        enum : int32_t {
            ID_ADDRESS = 1000, ID_MASK = 1001, ID_DEFAULT = 1002, ID_NAME = 1003, ID_RESTART = 1004,
            ID_ADAPTER = 1005, ID_DETECT = 1006,
        };
        static constexpr UiColor WHITE = 0xFFFFFF;
        static constexpr UiColor AMBER = THEME_AMBER;
        static constexpr const char* INVALID_TEXT = "The value was not stored: it is not valid.";
        using SubPage::SubPage;
        using FlipPageBall::AddPage;
        bool AddPage(int32_t id, int32_t tabY, const UiRect& page, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        bool Tick(uint32_t count, uint32_t now) override;
        void Refresh() override;
        bool StoreIPAddress();
        bool StoreSubnetMask();
        bool StoreComputerName();
        void ShowLan2Values(bool show);
        EditTextBall& AddressField() { return m_address; }
        EditTextBall& MaskField() { return m_mask; }
        EditTextBall& NameField() { return m_name; }
        StaticBall& StatusLine() { return m_status; }
        StaticBall& Lan2Value(int n) { return m_values[static_cast<size_t>(n % 3)]; }
        StaticBall& Note(int n) { return m_notes[n & 1]; }
        PanelBall& Lan2Panel() { return m_lan2; }
        ButtonBall& DefaultButton() { return m_default; }
        ButtonBall& DetectButton() { return m_detect; }
        ButtonBall& RestartButton() { return m_restart; }

    protected:
        void OnPress(UiBall* sender) override;

    private:
        bool IsGen2() const;
        void ShowStored();
        void ShowWebState();

        PanelBall m_lan1, m_lan2;
        StaticBall m_lan1Heading, m_lan2Heading;
        EditTextBall m_address, m_mask, m_name;
        ButtonBall m_default, m_restart, m_adapter, m_detect;
        StaticBall m_notes[2];
        StaticBall m_warning;
        StaticBall m_status;
        std::array<StaticBall, 3> m_captions;
        std::array<StaticBall, 3> m_values;
        bool m_nameValid = false, m_addressValid = false, m_maskValid = false;
        bool m_connected = false;
        SetupHost::WebState m_webShown = SetupHost::WEB_UNKNOWN;
    };

    // `root`, `pages` and `host` (null: the link to the host ball) must outlive the page.
    HelmSetupPage(HelmBall& root, HelmPageHost& pages, SetupHost* host = nullptr);
    ~HelmSetupPage() override;

    using FlipPageBall::AddPage;
    bool AddPage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& page, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    // The sub-pages laid out in this hardware mode, in tab order.
    const std::vector<FlipPageBall*>& SubPages() const { return m_laidOut; }
    void ShowSubPage(FlipPageBall& page);

    InfoPage& Info() { return m_info; }
    UpdatePage& Update() { return m_update; }
    DevicePage& Devices() { return m_devices; }
    SecurityPage& Security() { return m_security; }
    JoystickPage& Joystick() { return m_joystick; }
    HardUIPage& HardUI() { return m_hardUI; }
    SoftUIPage& SoftUI() { return m_softUI; }
    ColorPage& Color() { return m_color; }
    NetworkPage& Network() { return m_network; }

private:
    HelmBall& m_root;
    std::unique_ptr<SetupHost> m_ownHost;
    SetupHost& m_host;
    PanelBall m_column;
    InfoPage m_info;
    UpdatePage m_update;
    DevicePage m_devices;
    SecurityPage m_security;
    JoystickPage m_joystick;
    HardUIPage m_hardUI;
    SoftUIPage m_softUI;
    ColorPage m_color;
    NetworkPage m_network;
    std::vector<FlipPageBall*> m_laidOut;
};

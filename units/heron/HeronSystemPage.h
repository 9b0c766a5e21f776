#pragma once
#include "device/avocet/AvocetIoControls.h"
#include "device/avocet/AvocetTabbedPage.h"
#include "device/avocet/AvocetSetupPage.h"
#include "device/avocet/AvocetUpdatePage.h"
#include "device/avocet/AvocetVersionPage.h"
#include "device/avocet/AvocetUnitFramePage.h"
#include "units/heron/HeronRoutingPage.h"
#include "device/avocet/AvocetUnitStatusPage.h"
#include "device/meters/MeterStrip.h"
#include "device/pages/ChannelLabelGrid.h"
#include "device/params/ParamLink.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/DialogBall.h"
#include "ui/widgets/EditTextBall.h"
#include "ui/widgets/SplitButtonBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class HeronBall;
class ParamField;
class ParamWarnIndicator;
class ParamWarn2Indicators;

// The "Frame" page of a Heron unit: the routing page (made at the first show) and the "System"
// page with the status and I/O pages. A tab's warning or error colour travels up to the "System"
// tab. The routing and I/O pages are made again when the unit's channel count or board changes
// (the link's configuration count moves). UI thread only.
class HeronSystemPage : public AvocetUnitFramePage {
public:
    static constexpr uint8_t SYSTEM_TYPE = 0;
    static constexpr uint8_t SYSTEM_GROUP = 1;
    static constexpr int32_t P_BYPASS = 59;
    static constexpr int32_t P_BYPASS_OPTION = 60;
    static constexpr int32_t P_CLOCK_MASTER = 61;
    static constexpr int32_t P_BOARD = 2012;
    static constexpr int32_t P_FEATURES = 2023;   // the frame identification exists above 3
    static constexpr int32_t P_WORD58 = 58;

    using StatusPage = AvocetUnitStatusPage;
    class IOPage;
    class RemotePage;
    class SetupPage;

    // The system page: status (1000), I/O (1001, made at its first show), remote (1002, made at its
    // first show).
    class SystemPage : public AvocetTabbedPage {
    public:
        enum : int32_t { ID_STATUS = 1000, ID_IO = 1001, ID_REMOTE = 1002, ID_SETUP = 1003 };
        SystemPage();
        ~SystemPage() override;
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void ShowSubPage(FlipPageBall* page);
        // The I/O page made again for the device's channel count and board.
        bool RebuildIOPage();
        // The remote page made again when it was made for another board.
        bool RebuildRemotePage(int32_t board);
        // Red when the status or setup page is red; amber when any of the three is amber; else plain.
        static Tone ToneOf(Tone status, Tone io, Tone setup = TONE_PLAIN);

        StatusPage& Status() { return *m_status; }
        IOPage* IO() const { return m_io.get(); }
        RemotePage* Remote() const { return m_remote.get(); }
        SetupPage& Setup() { return *m_setup; }

    private:
        bool MakeIOPage();
        bool MakeRemotePage();
        std::unique_ptr<StatusPage> m_status;
        std::unique_ptr<IOPage> m_io;
        std::unique_ptr<RemotePage> m_remote;
        std::unique_ptr<SetupPage> m_setup;
    };

    // The software versions against the version-info file's, the conflict notes and "Reset to Defaults".
    using VersionPage = AvocetVersionPage;

    // The unit's network identifier and IPv4 settings; an accepted address asks for the reboot that
    // makes it active, and the link follows the unit to its new address.
    class NetPage : public FlipPageBall {
    public:
        enum : int32_t { ID_NAME = 1000, ID_ADDRESS = 1001, ID_MASK = 1002, ID_GATEWAY = 1003, ID_REBOOT = 1005 };
        ~NetPage() override;
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void UpdateTexts();

        EditTextBall& Name() { return m_name; }
        EditTextBall& Address() { return m_address; }
        EditTextBall& Mask() { return m_mask; }
        EditTextBall& Gateway() { return m_gateway; }
        ButtonBall& RebootButton() { return m_reboot; }
        StaticBall& RebootNote() { return m_note; }
        DialogBall& Dialog() { return m_dialog; }
        int32_t Pending() const { return m_pending; }
        bool SettingsChanged() const { return m_changed; }

    private:
        int32_t Word(int32_t id);
        void Ask(const char* text, bool warning, int32_t first, int32_t second);
        // A finished address edit: checked, then asked about.
        void EditDone(int32_t field, const char* text);
        void Answer(int32_t button);

        PanelBall m_panel;
        StaticBall m_title;
        EditTextBall m_name, m_address, m_mask, m_gateway;
        ButtonBall m_reboot;
        StaticBall m_note, m_warning;
        DialogBall m_dialog;
        std::array<ParamLink, 3> m_links;   // 595, 596, 597
        ParamLink m_rebootLink;
        int32_t m_pending = 0;
        std::array<int32_t, 4> m_octets{};   // of the last accepted address
        bool m_changed = false;              // a mask or gateway changed since the last reboot
    };

    // The names of the unit's input and output channels: two columns of rows and the "I/O Name"
    // field that edits the selected channel's label.
    class LabelsPage : public FlipPageBall {
    public:
        enum : int32_t { ID_UP = 1000, ID_DOWN = 1001, ID_FIELD = 1002 };
        static constexpr int32_t LABEL_CHARS = 15;
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y) override;
        bool Tick(uint32_t count, uint32_t now) override;
        bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

        // The lists laid out again for the device's channel count, input 1 selected.
        void Relayout();
        void UpdateLabelText();
        // The first of the four label ids of `channel` (from 0) of column 0 (inputs) or 1 (outputs).
        static int32_t AdjustLabelParamId(int32_t column, int32_t channel);
        // The channel's label, else the label the device keeps for it.
        std::string RowText(int32_t column, int32_t row);

        int32_t SelectedColumn() const { return m_grid.Column(); }
        int32_t SelectedRow() const { return m_grid.Row(); }
        int32_t RowHeight() const { return m_grid.RowHeight(); }
        int32_t Channels() const { return m_channels; }
        EditTextBall& Field() { return m_field; }
        SplitButtonBall& UpDown() { return m_updown; }
        PanelBall& List(int32_t column) { return m_lists[column == 1 ? 1 : 0]; }

    private:
        ChannelLabelGrid m_grid;
        int32_t m_channels = 0;
        uint32_t m_labelStamp = 0;
        std::array<PanelBall, 2> m_headers;
        std::array<StaticBall, 2> m_headerTexts;
        std::array<PanelBall, 2> m_lists;
        EditTextBall m_field;
        SplitButtonBall m_updown;
    };

    // The setup page: version (1000), network (1001), update (1002) and labels (1003).
    class SetupPage : public AvocetSetupPage {
    public:
        enum : int32_t { ID_VERSION = 1000, ID_NET = 1001, ID_UPDATE = 1002, ID_LABELS = 1003 };
        SetupPage();
        ~SetupPage() override;
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        VersionPage& Version() { return *m_version; }
        NetPage& Net() { return *m_net; }
        AvocetUpdatePage& Update() { return *m_update; }
        LabelsPage& Labels() { return *m_labels; }

    private:
        std::unique_ptr<VersionPage> m_version;
        std::unique_ptr<NetPage> m_net;
        std::unique_ptr<AvocetUpdatePage> m_update;
        std::unique_ptr<LabelsPage> m_labels;
    };

    // How the unit is remote-controlled: its GPI inputs, their calibration, its GPO outputs and,
    // on an SDI board, the SMPTE 2020 metadata. Every field is a unit parameter.
    class RemotePage : public AvocetTabbedPage {
    public:
        enum : int32_t { ID_MASTER = 1000, ID_GPI = 1001, ID_CAL = 1002, ID_GPO = 1003, ID_SDI = 1004 };
        // Widget ids of the places the pages show, hide or disable.
        enum : int32_t {
            ID_SCENE_ENABLE = 100, ID_PROCESSING_ENABLE, ID_RESET_ENABLE, ID_SDI_ENABLE, ID_PROCESSING, ID_SDI_PROCESSING,
            ID_GPI1_FUNCTION, ID_SCENE_BANK, ID_GPI2_FUNCTION, ID_GPI2_ENGINE, ID_GPI3_FUNCTION, ID_GPI3_ENGINE,
        };

        // The enable switches, processing states and functions on the Master page.
        class MainPage : public FlipPageBall {
        public:
            ~MainPage() override;
            bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
            bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
            void UpdateControls();

        private:
            std::array<ParamLink, 4> m_links;   // 12, 32, 37 and the board word
        };

        // The four GPI functions with their engines and enable switches.
        class GPIPage : public FlipPageBall {
        public:
            ~GPIPage() override;
            bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
            bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
            void UpdateControls();

        private:
            std::array<ParamLink, 4> m_links;   // 12, 13, 14, 32
        };

        // The GPI voltages and thresholds; "Calibrate" lays a cover over the page whose "Set Hi" and
        // "Set Lo" copy the chosen GPI's voltage into its threshold.
        class CalPage : public FlipPageBall {
        public:
            enum : int32_t { ID_CALIBRATE = 1000, ID_SET_LO = 1004, ID_SET_HI = 1005, ID_OK = 50 };
            enum : int32_t { ID_COVER_VOLTAGE = 200, ID_COVER_HI = 210, ID_COVER_LO = 220 };
            static constexpr int32_t GPIS = 4;
            ~CalPage() override;
            bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
            bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
            bool IsCovered() const { return m_cover.GetParent() == this; }
            int32_t GetGpi() const { return m_gpi; }
            StaticBall& Cover() { return m_cover; }

        private:
            void Calibrate(int32_t gpi);
            StaticBall m_cover;
            int32_t m_gpi = 0;
        };

        RemotePage();
        ~RemotePage() override;
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void ShowSubPage(FlipPageBall* page);

        MainPage& Master() { return *m_master; }
        GPIPage& Gpi() { return *m_gpi; }
        CalPage& Cal() { return *m_cal; }
        FlipPageBall& Gpo() { return *m_gpo; }
        FlipPageBall& Sdi() { return *m_sdi; }
        int32_t GetBuiltBoard() const { return m_board; }

    private:
        int32_t m_board = 0;
        std::unique_ptr<MainPage> m_master;
        std::unique_ptr<GPIPage> m_gpi;
        std::unique_ptr<CalPage> m_cal;
        std::unique_ptr<FlipPageBall> m_gpo;
        std::unique_ptr<FlipPageBall> m_sdi;
    };

    // The unit's clock, power, sync, alert and signal state as lamps.
    // One board page (SDI or AES): lock lamp, format or rate, the group or pair lamps and the
    // advanced panel with the relay bypass.
    class BoardPage : public FlipPageBall {
    public:
        enum : int32_t { ID_AES_ADVANCED = 1000, ID_SDI_ADVANCED = 1001, ID_BYPASS = 1002 };
        explicit BoardPage(int32_t board) : m_board(board) {}
        ~BoardPage() override;
        bool CreatePage(int32_t id, const char* tabText, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void UpdateAdvancedControls();
        // Shows the bypass controls as the unit's words stand; writes nothing.
        void UpdateControls();
        void UpdateInputIndicator();

        int32_t GetBoard() const { return m_board; }
        int32_t AdvancedParam() const;
        ButtonBall& AdvancedButton() { return m_advanced; }
        ButtonBall& BypassButton() { return m_bypass; }
        ParamField* OptionField() const { return m_option; }
        ParamWarnIndicator* InputLamp() const { return m_lock; }
        const std::vector<ParamField*>& AdvancedFields() const { return m_fields; }
        int32_t GroupLampCount() const { return m_lampCount; }
        MeterStrip& GroupLamp(int32_t i) { return m_groupLamps[static_cast<size_t>(i) % m_groupLamps.size()]; }
        DialogBall& Dialog() { return m_dialog; }

    private:
        int32_t Word(int32_t id);
        void Write(int32_t id, int32_t value);
        AvocetIoControls::Words ReadWords();

        const int32_t m_board;
        HeronBall* m_device = nullptr;   // not owned
        ParamWarnIndicator* m_lock = nullptr;   // owned by the panel
        ParamField* m_option = nullptr;         // owned by the panel; null without the option
        std::vector<ParamField*> m_fields;      // owned by the panel
        static constexpr size_t LAMPS_MAX = 8;
        std::array<MeterStrip, LAMPS_MAX> m_groupLamps;
        int32_t m_lampCount = 0;
        std::array<ParamLink, LAMPS_MAX + 2> m_links;   // the page's own: groups or pairs, lock, clock master
        ParamLink m_optionLink;
        ParamLink m_bypassLink;
        ParamLink m_advancedLink;
        ButtonBall m_advanced;
        ButtonBall m_bypass;
        DialogBall m_dialog;
        bool m_asking = false;
    };

    // The I/O page: the board page and its dither page, made for the board the unit reported.
    class IOPage : public AvocetTabbedPage {
    public:
        enum : int32_t { ID_SDI = 1000, ID_AES = 1001, ID_SDI_DITHER = 1002, ID_AES_DITHER = 1003 };
        IOPage();
        ~IOPage() override;
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

        int32_t GetBuiltChannels() const { return m_channels; }
        int32_t GetBuiltBoard() const { return m_board; }
        BoardPage* Board() const { return m_boardPage.get(); }
        FlipPageBall* Dither() const { return m_dither.get(); }

    private:
        std::unique_ptr<BoardPage> m_boardPage;
        std::unique_ptr<FlipPageBall> m_dither;
        int32_t m_channels = 0;
        int32_t m_board = 0;
    };

    HeronSystemPage();
    ~HeronSystemPage() override;

    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect, UiBall* parent);
    SystemPage& GetSystemPage() { return m_system; }
    // Null until the page was first shown; always the Heron's page (MakeRouting's).
    HeronRoutingPage* GetRoutingPage() const
    {
        return static_cast<HeronRoutingPage*>(AvocetUnitFramePage::GetRoutingPage());
    }

protected:
    FlipPageBall& SystemContainer() override { return m_system; }
    std::unique_ptr<AvocetUnitRoutingPage> MakeRouting() override;
    // The link's configuration count: the board or the software changed.
    uint32_t ConfigurationWord() override;
    // The I/O page made again for another channel count or board, the remote page for another board.
    void OnConfiguration(int32_t channels) override;

private:
    HeronBall* m_device = nullptr;   // not owned
    SystemPage m_system;
};

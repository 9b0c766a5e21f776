#pragma once
#include "device/avocet/AvocetClockStatusPage.h"
#include "device/avocet/AvocetNetPage.h"
#include "device/avocet/AvocetSetupPage.h"
#include "device/avocet/AvocetTabbedPage.h"
#include "device/avocet/AvocetUnitFramePage.h"
#include "device/avocet/AvocetUpdatePage.h"
#include "device/avocet/AvocetVersionPage.h"
#include "device/meters/MeterStrip.h"
#include "device/params/ParamLink.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/DialogBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/InvisibleButtonBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"
#include "units/kestrel/frame/KestrelRoutingPage.h"
#include "units/kestrel/frame/PhonesPage.h"
#include "units/kestrel/speaker_sets/SpeakerSetPage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class AvocetUnitBall;
class DeviceBaseBall;
class ParamField;
class ParamWarnIndicator;

// The "Frame" page of a Kestrel unit: routing, "System" (status, I/O, setup, preferences), phones
// and the three speaker-set pages, with the unit's error and warning lamps on its own tab. Routing
// and the speaker sets are made at the first show, the I/O page at the first show of "System" after
// the unit was read; nothing is made twice. The speaker-set tabs follow the studio set-up switch
// (system 1). UI thread only.
class KestrelSystemPage : public AvocetTabbedPage {
public:
    enum : int32_t { ID_ROUTING = 1000, ID_SYSTEM = 1001, ID_SET_FIRST = 1002, ID_PHONES = 1005 };
    static constexpr int SETS = 3;
    static constexpr AvocetUnitFramePage::TabLampWords LAMPS = {14, 2, 13, 1};
    static constexpr int32_t P_STUDIO_SETUP = 1;   // system: the unit's set-up access
    static constexpr int32_t P_MIC_CAL = 3;

    // The system group holds the rows of the board the unit reported (it takes them once the
    // unit was read): the pages made of them may be made.
    static bool IsBoardKnown(DeviceBaseBall* device);

    // The clock, the unit's running, network, remote, sync and lock states and the temperature;
    // every lamp amber while the unit is bypassed (191).
    using StatusPage = AvocetClockStatusPage;
    static const AvocetClockStatusPage::Words kStatusWords;

    class IOPage : public AvocetTabbedPage {
    public:
        // The "Clock" page of the AES board: lock, rate, the input pairs' lamps, the clock set-up
        // and the sample-rate domain buttons.
        class AESPage : public FlipPageBall {
        public:
            enum : int32_t { ID_LOW_RATES = 1001, ID_HIGH_RATES = 1002 };
            AESPage();
            ~AESPage() override;
            bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
            bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
            void UpdateLockIndicator();
            void UpdateRateButtons();
            // Why the 96 kHz domain cannot be taken with the three sets' formats; empty when it can.
            static std::string HighRateRefusal(int32_t set1, int32_t set2, int32_t set3);

            ParamWarnIndicator* LockIndicator() const { return m_lock; }
            const StaticBall& MadiText() const { return m_madiText; }
            // "44.1-48" (0) and "44.1-96" (1); null when they could not be made.
            ButtonBall* RateButton(int n) const { return n == 0 ? m_low : m_high; }
            DialogBall& Dialog() { return m_dialog; }

        private:
            AvocetUnitBall* m_device = nullptr;   // not owned
            ParamWarnIndicator* m_lock = nullptr;   // owned by the panel
            static constexpr int PAIRS = 8;
            std::array<StaticBall, PAIRS> m_pairTexts;
            std::array<MeterStrip, PAIRS + 2> m_lights;   // the AES pairs, TOS, MADI
            StaticBall m_tosText;
            StaticBall m_madiText;
            ButtonBall* m_low = nullptr;    // owned by the panel
            ButtonBall* m_high = nullptr;
            DialogBall m_dialog;
            std::array<ParamLink, PAIRS + 7> m_links;   // the pairs, TOS, MADI, its counts, lock, master, domain
        };

        // The SDI board: lock, format, the audio groups and the advanced mode with the bypass.
        class SDIPage : public FlipPageBall {
        public:
            enum : int32_t { ID_ADVANCED = 1001, ID_BYPASS = 1006 };
            static constexpr int GROUPS = 4;
            SDIPage();
            ~SDIPage() override;
            bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
            bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
            void UpdateAdvanced();
            void UpdateBypass();
            void UpdateInputIndicator();

            ParamWarnIndicator* LockIndicator() const { return m_lock; }
            ButtonBall& AdvancedButton() { return m_advanced; }
            ButtonBall& BypassButton() { return m_bypass; }
            ParamField* AdvancedField(int n) const { return m_fields[static_cast<size_t>(n % 4)]; }
            DialogBall& Dialog() { return m_dialog; }

        private:
            int32_t Word(int32_t id) const;
            void Write(int32_t id, int32_t value);

            AvocetUnitBall* m_device = nullptr;   // not owned
            ParamWarnIndicator* m_lock = nullptr;   // owned by the panel
            std::array<ParamField*, 4> m_fields{};   // the advanced fields; owned by the panel
            std::array<StaticBall, GROUPS> m_groupTexts;
            std::array<MeterStrip, GROUPS> m_groupLights;
            ButtonBall m_bypass;
            ButtonBall m_advanced;
            DialogBall m_dialog;
            std::array<ParamLink, GROUPS + 2> m_links;   // the groups, the lock and the bypass option
            ParamLink m_bypassLink;
            ParamLink m_advancedLink;
        };

        // Which MADI input channel each of the 24 MADI routing channels carries: the grid, the
        // selected channel's field and faders 0 and 1 while shown.
        class MADIPage : public FlipPageBall {
        public:
            static constexpr int32_t CELLS = 24;
            static constexpr int32_t ID_CELL_FIRST = 1000;
            MADIPage();
            ~MADIPage() override;
            bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
            bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
            bool Tick(uint32_t count, uint32_t now) override;
            void UpdateSelection();
            void UpdateStatusLight();

            int32_t GetSelected() const { return m_selected; }
            bool IsShown() const { return m_shown; }
            ParamField* InputField(int k) const { return m_inputs[static_cast<size_t>(k % CELLS)]; }
            PanelBall& Cell(int k) { return m_cells[static_cast<size_t>(k % CELLS)]; }
            const StaticBall& CellName(int k) const { return m_names[static_cast<size_t>(k % CELLS)]; }
            const StaticBall& CellValue(int k) const { return m_values[static_cast<size_t>(k % CELLS)]; }
            InvisibleButtonBall& CellButton(int k) { return m_presses[static_cast<size_t>(k % CELLS)]; }
            MeterStrip& Light() { return m_light; }
            // The light's colour by the MADI input state (0 idle, 1 red, 2 green, 3 yellow).
            static UiColor StateColor(int32_t state, bool blocked, UiColor idle);

        private:
            void AssignFader(int fader, int32_t id);
            int32_t RouterWord(int32_t id) const;

            AvocetUnitBall* m_device = nullptr;   // not owned
            std::array<ParamField*, CELLS> m_inputs{};   // owned by the panel
            ParamField* m_available = nullptr;           // owned by the panel
            MeterStrip m_light;
            PanelBall m_grid;
            PanelBall m_gridInner;
            std::array<PanelBall, CELLS> m_cells;
            std::array<StaticBall, CELLS> m_names;
            std::array<StaticBall, CELLS> m_values;
            std::array<InvisibleButtonBall, CELLS> m_presses;
            std::array<ParamLink, 5> m_links;   // the routing channel, MADI state and counts, the channel's input
            int32_t m_selected = -1;
            uint32_t m_routingCount = 0;
            bool m_shown = false;
        };

        enum : int32_t { ID_SDI = 1000, ID_AES = 1001, ID_MADI = 1004 };
        IOPage();
        ~IOPage() override;
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void ShowSubPage(FlipPageBall* page);
        // One of the two exists, by the board the unit reported when the page was made.
        AESPage* AES() const { return m_aes.get(); }
        SDIPage* SDI() const { return m_sdi.get(); }
        MADIPage& MADI() { return m_madi; }

    private:
        std::unique_ptr<AESPage> m_aes;
        std::unique_ptr<SDIPage> m_sdi;
        MADIPage m_madi;
    };

    // The unit-wide preferences: units, exposure and dose, master fader, microphone, studio set-up.
    class PrefsPage : public FlipPageBall {
    public:
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        // The microphone's calibration level field may be edited.
        void EnableMicCalField(bool enabled);
        ParamField* MicCalField() const { return m_micCal; }

    private:
        ParamField* m_micCal = nullptr;   // owned by its panel
    };

    // The version page (1000) with the Kestrel's status words (the four-engine units' plus 8000)
    // and reset texts; the network page (1001) on the words 1733..1735, 1750..1757 and 10002, whose
    // "No" unlatches the reboot button; the software update with the log fetch (1002), which asks
    // for a power cycle only after 30 s of reconnecting and reconnects without a new discovery.
    class SetupPage : public AvocetSetupPage {
    public:
        enum : int32_t { ID_VERSION = 1000, ID_NET = 1001, ID_UPDATE = 1002 };
        static constexpr int32_t STATUS_IDS = 8000;   // 10000.. for the four-engine units' 2000..
        static constexpr uint32_t POWER_CYCLE_MS = 30000;
        static constexpr int32_t P_ADDRESS = 1733;   // the unit's own address
        static const AvocetVersionPage::Words kVersionWords;
        static const AvocetNetPage::Rules kNetRules;
        static const AvocetUpdatePage::Rules kUpdateRules;

        SetupPage();
        ~SetupPage() override;
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        AvocetVersionPage& Version() { return m_version; }
        AvocetNetPage& Net() { return m_net; }
        AvocetUpdatePage& Update() { return m_update; }

    private:
        AvocetVersionPage m_version;
        AvocetNetPage m_net;
        AvocetUpdatePage m_update;
    };

    class SystemPage : public AvocetTabbedPage {
    public:
        enum : int32_t { ID_STATUS = 1000, ID_IO = 1001, ID_SETUP = 1003, ID_PREFS = 1005 };
        SystemPage();
        ~SystemPage() override;
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        bool Tick(uint32_t count, uint32_t now) override;
        // Shows one of the four; the I/O page only once made.
        void ShowSubPage(FlipPageBall* page);

        StatusPage& Status() { return m_status; }
        IOPage* IO() const { return m_io.get(); }
        SetupPage& Setup() { return m_setup; }
        PrefsPage& Prefs() { return m_prefs; }

    private:
        // The I/O page once the unit was read; true when it exists.
        bool MakeIOPage();

        AvocetUnitBall* m_device = nullptr;   // not owned
        StatusPage m_status;
        std::unique_ptr<IOPage> m_io;
        SetupPage m_setup;
        PrefsPage m_prefs;
    };

    KestrelSystemPage();
    ~KestrelSystemPage() override;

    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    void ShowSubPage(FlipPageBall* page);
    // The speaker-set tabs and the microphone field follow system 1; a hidden set shown gives way
    // to routing.
    void UpdateSpeakerSetTabs();

    KestrelRoutingPage* GetRoutingPage() const { return m_routing.get(); }
    SpeakerSetPage* GetSpeakerSetPage(int set) const { return m_sets[static_cast<size_t>(set % SETS)].get(); }
    SystemPage& GetSystemPage() { return m_system; }
    PhonesPage& GetPhonesPage() { return m_phones; }
    FlipPageBall* GetShownPage() const { return m_shown; }
    MeterStrip& GetTabLamp(int n) { return m_lamps[static_cast<size_t>(n & 1)]; }

private:
    AvocetUnitBall* m_device = nullptr;   // not owned
    std::unique_ptr<KestrelRoutingPage> m_routing;
    SystemPage m_system;
    PhonesPage m_phones;
    std::array<std::unique_ptr<SpeakerSetPage>, SETS> m_sets;
    std::array<MeterStrip, 2> m_lamps;
    ParamLink m_studioLink;
    FlipPageBall* m_shown = nullptr;
    bool m_studio = false;
};

#pragma once
#include "device/avocet/AvocetIoControls.h"
#include "device/avocet/AvocetTabbedPage.h"
#include "device/meters/MeterStrip.h"
#include "device/params/ParamLink.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/DialogBall.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class HeronBall;
class HeronRoutingPage;
class ParamField;
class ParamWarnIndicator;
class ParamWarn2Indicators;

// The "Frame" page of a Heron unit: the routing page (made at the first show) and the "System"
// page with the status and I/O pages. A tab's warning or error colour travels up to the "System"
// tab. The routing and I/O pages are made again when the unit's channel count or board changes
// (the link's configuration count moves). UI thread only.
class HeronSystemPage : public AvocetTabbedPage {
public:
    enum : int32_t { ID_ROUTING = 1000, ID_SYSTEM = 1001 };
    static constexpr uint8_t SYSTEM_TYPE = 0;
    static constexpr uint8_t SYSTEM_GROUP = 1;
    static constexpr int32_t P_BYPASS = 59;
    static constexpr int32_t P_BYPASS_OPTION = 60;
    static constexpr int32_t P_CLOCK_MASTER = 61;
    static constexpr int32_t P_BOARD = 2012;
    static constexpr int32_t P_FEATURES = 2023;   // the frame identification exists above 3
    static constexpr int32_t P_WORD58 = 58;

    class StatusPage;
    class IOPage;

    // The system page: status (1000), I/O (1001, made at its first show).
    class SystemPage : public AvocetTabbedPage {
    public:
        enum : int32_t { ID_STATUS = 1000, ID_IO = 1001 };
        SystemPage();
        ~SystemPage() override;
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void ShowSubPage(FlipPageBall* page);
        // The I/O page made again for the device's channel count and board.
        bool RebuildIOPage();
        // Red when the status page is red; amber when it or the I/O page is amber; else plain.
        static Tone ToneOf(Tone status, Tone io);

        StatusPage& Status() { return *m_status; }
        IOPage* IO() const { return m_io.get(); }

    private:
        bool MakeIOPage();
        std::unique_ptr<StatusPage> m_status;
        std::unique_ptr<IOPage> m_io;
    };

    // The unit's clock, power, sync, alert and signal state as lamps.
    class StatusPage : public FlipPageBall {
    public:
        StatusPage();
        ~StatusPage() override;
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void UpdateIndicators();
        int32_t GetBoard() const { return m_board; }

    private:
        void FirstShow();

        HeronBall* m_device = nullptr;   // not owned
        ParamLink m_bypassLink;
        ParamLink m_clockLink;
        bool m_shown = false;
        int32_t m_board = 0;
        int32_t m_lastTone = -1;
        PanelBall* m_statusPanel = nullptr;        // owned by the page
        ParamWarn2Indicators* m_power = nullptr;   // owned by the page's panels
        std::array<ParamWarnIndicator*, 4> m_lamps{};   // lock, sync, alert, signal
    };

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
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;

    // The unit's channels again, and the routing and I/O pages made again where they were made for
    // another channel count or board. Tick runs it when the link's configuration count moves.
    void ApplyConfiguration();
    // Null until the page was first shown.
    HeronRoutingPage* GetRoutingPage() const { return m_routing.get(); }
    SystemPage& GetSystemPage() { return m_system; }

private:
    bool MakeRoutingPage();
    void ShowSubPage(FlipPageBall* page);

    HeronBall* m_device = nullptr;   // not owned
    SystemPage m_system;
    std::unique_ptr<HeronRoutingPage> m_routing;
    std::array<MeterStrip, 2> m_tabLamps;
    uint32_t m_configCount = 0;
};

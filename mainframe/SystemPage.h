#pragma once
#include "ui/ThemeColors.h"
#include "ui/ThemeWords.h"
#include "ui/UiColor.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"

#include <array>
#include <cstdint>
#include <memory>

// The "System" page of a frame: a column of tabs over the pages that concern the frame as a whole
// ("Main", "I/O", "Version", and on second-generation frames "Update" and "Service"), each of the
// first two again a column of tabs over its leaf pages. Leaf pages colour their own tab for a
// warning or an error and send NOTIFY_TAB_COLOR up; each container derives its own tab's colour
// from its children's, so the state shows up to the "System" tab. UI thread only.
class SystemPage : public FlipPageBall {
public:
    static constexpr int32_t COLUMN_WIDTH = 70;
    static constexpr int32_t TAB_X = 14;
    static constexpr int32_t TAB_Y = 8;
    static constexpr int32_t TAB_STEP = 56;
    static constexpr int32_t TAB_STYLE = SKIN_NORMAL;
    // Tab states as colour words; the explicit colour is drawn when the index is COLOR_EXPLICIT.
    static constexpr UiColor WARNING_COLOR = THEME_AMBER;   // TabTone's amber
    static constexpr UiColor ERROR_COLOR = THEME_RED;     // TabTone's red
    static constexpr int32_t COLOR_EXPLICIT = 999;
    enum : int32_t { ID_MAIN = 1000, ID_IO = 1001, ID_VERSION = 1002, ID_UPDATE = 1003, ID_SERVICE = 1004 };

    // A tab's state as its colour shows it.
    enum TabState : int32_t { TAB_NORMAL = 0, TAB_WARNING = 1, TAB_ERROR = 2 };

    class SWUpdateBase;
    class SWUpdatePage;
    class ServicePage;
    class VersionPage;

    class MainPage : public FlipPageBall {
    public:
        enum : int32_t { ID_CLOCK = 1000, ID_GPI = 1001, ID_SMPTE = 1002, ID_MIDI = 1003, ID_NET = 1004, ID_CARD = 1005 };

        class ClockPage;
        class GPIPage;
        class SmptePage;
        class MIDIPage;
        class NetPage;
        class CardPage;

        MainPage();
        ~MainPage() override;

        // The leaf pages read the frame's edition from the device ball above `parent`.
        bool Create(int32_t id, int32_t x, int32_t y, int32_t style, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void SelectPage(FlipPageBall* page);

        FlipPageBall& Clock();
        ClockPage& ClockEditor() { return *m_clock; }
        FlipPageBall& Gpi();
        GPIPage& GpiEditor() { return *m_gpi; }
        FlipPageBall& Smpte();
        SmptePage& SmpteEditor() { return *m_smpte; }
        MIDIPage& Midi() { return *m_midi; }
        FlipPageBall& Net();
        NetPage& NetEditor() { return *m_net; }
        FlipPageBall& Card();
        CardPage& CardEditor() { return *m_card; }

    private:
        FlipPageBall* PageOf(int32_t id);

        PanelBall m_column;
        std::unique_ptr<ClockPage> m_clock;
        std::unique_ptr<GPIPage> m_gpi;
        std::unique_ptr<SmptePage> m_smpte;
        std::unique_ptr<MIDIPage> m_midi;
        std::unique_ptr<NetPage> m_net;
        std::unique_ptr<CardPage> m_card;
    };

    class IOPage : public FlipPageBall {
    public:
        enum : int32_t { ID_SETUP = 1000, ID_SLOT_0 = 1001, ID_LABELS = 1005 };
        static constexpr int SLOTS = 4;

        class LabelsPage;
        class SetupPage;
        class SlotPage;

        IOPage();
        ~IOPage() override;

        bool Create(int32_t id, int32_t x, int32_t y, int32_t style, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void SelectPage(FlipPageBall* page);

        FlipPageBall& Setup();
        FlipPageBall& Slot(int32_t slot);
        SetupPage& SetupEditor() { return *m_setup; }
        SlotPage& SlotEditor(int32_t slot) { return *m_slots[static_cast<size_t>(slot < 0 || slot >= SLOTS ? 0 : slot)]; }
        FlipPageBall& Labels();
        LabelsPage& LabelsEditor() { return *m_labels; }

    private:
        FlipPageBall* PageOf(int32_t id);

        PanelBall m_column;
        std::unique_ptr<SetupPage> m_setup;
        std::array<std::unique_ptr<SlotPage>, SLOTS> m_slots;
        std::unique_ptr<LabelsPage> m_labels;
    };

    SystemPage();
    ~SystemPage() override;

    // Under the frame page; the device ball above `parent` gives the edition, the device host the
    // hardware and utility modes that decide the "Update" and "Service" pages.
    bool Create(int32_t id, int32_t x, int32_t y, int32_t style, const UiRect& rect, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    void SelectPage(FlipPageBall* page);
    // Before the frame's task goes: waits for the update pages' running steps, ends their uploads.
    void StopWork();

    MainPage& Main() { return m_main; }
    IOPage& IO() { return m_io; }
    FlipPageBall& Version();
    VersionPage& VersionEditor() { return *m_version; }
    // Null where the edition or the modes leave the page out.
    SWUpdatePage* Update() { return m_update.get(); }
    ServicePage* Service() { return m_service.get(); }

    // The leaf pages' side: colours `page`'s tab for the state and sends NOTIFY_TAB_COLOR up.
    static void SetTabState(FlipPageBall& page, TabState state);
    static TabState GetTabState(FlipPageBall& page);
    // The worst state of the pages, error before warning.
    static TabState WorstOf(std::initializer_list<FlipPageBall*> pages);

private:
    static void ShowTabState(FlipPageBall& page, TabState state);
    FlipPageBall* PageOf(int32_t id);

    PanelBall m_column;
    MainPage m_main;
    IOPage m_io;
    std::unique_ptr<VersionPage> m_version;
    std::unique_ptr<SWUpdatePage> m_update;
    std::unique_ptr<ServicePage> m_service;
};

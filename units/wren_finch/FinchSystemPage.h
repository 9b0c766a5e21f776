#pragma once
#include "device/events/RecallEvent.h"
#include "ui/widgets/ArrowSliderBall.h"
#include "ui/widgets/DialogBall.h"
#include "ui/widgets/EditTextBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/ListBoxBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/SplitButtonBall.h"
#include "units/sysex_common/SysExCardServicesPage.h"
#include "units/sysex_common/SysExNetPage.h"
#include "units/sysex_common/SysExPanelPage.h"
#include "units/sysex_common/SysExSystemFrame.h"

#include <cstdint>
#include <string>

class SysExUnitBall;

// The System page of the Finch: I/O with the clock lock, levels and bypass, MIDI with the preset
// dumps, the custom program map, the network name and the memory-card services behind the tabs
// of its left column, and the input and output meters at its right. UI thread only.
class FinchSystemPage : public SysExSystemFrame {
public:
    enum : int32_t { ID_IO = 1000, ID_LEVELS = 1001, ID_MIDI = 1002, ID_MAP = 1003, ID_NET = 1004, ID_CARD = 1005 };

    using IOPage = SysExPanelPage;
    using LevelsPage = SysExPanelPage;
    using NetPage = SysExNetPage;
    using CardPage = SysExCardServicesPage;

    // Setup and control of the MIDI port, and the dumps of the edit presets to the MIDI output.
    class MIDIPage : public SysExPanelPage {
    public:
        enum : int32_t { ID_DUMP_SYSTEM = 1000, ID_DUMP_ENGINE = 1001 };
        static constexpr uint32_t DUMP_WAIT_MS = 1000;
        MIDIPage();

    protected:
        void OnCommand(int32_t id) override;
    };

    // The custom program map: MIDI program change 1..128 (rows 0..127) to a preset, the unit's
    // system values (0, 4, row). A value v is a preset: 0 none, else bank (v - 1) / 128 and index
    // (v - 1) % 128, valid below index 99.
    class MapPage : public FlipPageBall {
    public:
        enum : int32_t {
            ID_LIST = 1, ID_SLIDER = 1000, ID_BANK_DOWN = 1001, ID_BANK_UP = 1002, ID_PRESET_DOWN = 1003,
            ID_PRESET_UP = 1004, ID_FILL = 1005, ID_RESET = 1006,
        };
        static constexpr int32_t ROWS = 128;
        static constexpr uint8_t MAP_GROUP = 4;
        static constexpr int32_t HIGHEST_VALUE = 16383;
        static constexpr int32_t LAST_INDEX = 98;   // presets 1..99 of a bank

        // The rows: the program number and the preset of the row's value.
        class ListBox : public ListBoxBall {
        public:
            explicit ListBox(MapPage& page) : m_page(page) {}
            void DrawItem(int32_t row, const UiRect& rowRect, const UiRect& region, int32_t x, int32_t y,
                          ImageView& canvas) override;
            std::string GetItemText(int32_t row) override;

        private:
            MapPage& m_page;
        };

        MapPage();
        bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect, UiBall* parent,
                        SysExUnitBall* device);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

        // "%03d:" of the program number of `row`.
        static std::string RowText(int32_t row);
        // The preset of `value`: "None", "C%02d" (card banks), "U%02d" (user banks) or the bank's
        // character and "%02d" (factory banks).
        static std::string ValueText(int32_t value);
        static bool IsValid(int32_t value) { return value > 0 && (value - 1) % 128 <= LAST_INDEX; }

        void Select(int32_t row);
        int32_t GetSelectedRow() const { return m_row; }
        int32_t GetValue() const { return m_value; }
        // The selected row's value from the unit, and the bank and preset texts.
        void Refresh();
        // The step, fill and reset buttons' work.
        void Command(int32_t id);
        // "Reset" answered Yes: row i holds i + 1.
        void ResetAll();
        int32_t RowValue(int32_t row) const;
        const EditTextBall& GetBankField() const { return m_bank; }
        const EditTextBall& GetPresetField() const { return m_preset; }
        DialogBall& GetDialog() { return m_dialog; }

    private:
        void SetValue(int32_t value);
        void Fill();

        SysExUnitBall* m_device = nullptr;
        PanelBall m_separator;
        ArrowSliderBall m_slider;
        ListBox m_list;
        SplitButtonBall m_bankStep;
        EditTextBall m_bank;
        SplitButtonBall m_presetStep;
        EditTextBall m_preset;
        ButtonBall m_fill;
        ButtonBall m_reset;
        DialogBall m_dialog;
        int32_t m_row = 0;
        int32_t m_value = 0;
        RecallEvent m_event;
    };

    FinchSystemPage();
    ~FinchSystemPage() override;

    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& rect,
                    SysExUnitBall* device);

    IOPage& IO() { return m_io; }
    LevelsPage& Levels() { return m_levels; }
    MIDIPage& MIDI() { return m_midi; }
    MapPage& Map() { return m_map; }
    NetPage& Net() { return m_net; }
    CardPage& Card() { return m_card; }

private:
    IOPage m_io;
    LevelsPage m_levels;
    MIDIPage m_midi;
    MapPage m_map;
    NetPage m_net;
    CardPage m_card;
};

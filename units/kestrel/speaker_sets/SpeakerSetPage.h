#pragma once
#include "comm/sync/FaderAssignment.h"
#include "device/avocet/AvocetTabbedPage.h"
#include "device/eq/EqCurve.h"
#include "device/meters/MeterSection.h"
#include "device/pages/PagePlace.h"
#include "device/params/ParamLink.h"
#include "ui/ImageBuffer.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/DialogBall.h"
#include "ui/widgets/EditTextBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/InvisibleButtonBall.h"
#include "ui/widgets/ListBoxBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"
#include "units/kestrel/speaker_sets/FaderMarkers.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DeviceBaseBall;
class Font;
class Param;
class ParamButton;
class ParamField;

// One of the Kestrel's three speaker sets under the Frame tab: "Setup" (the speaker configuration
// and the bass management), "Cal" and "Eq" (the room EQ of the set's channels). Set s owns 302
// output parameters from its base 695 + 302 s: a 30-id header, then eight channel blocks of 34.
// UI thread only.
class SpeakerSetPage : public AvocetTabbedPage {
public:
    enum : int32_t { ID_SETUP = 1000, ID_CAL = 1001, ID_EQ = 1003 };
    static constexpr uint8_t OUT_TYPE = 4, OUT_GROUP = 0;
    static constexpr uint8_t IN_TYPE = 3, IN_GROUP = 0;
    static constexpr uint8_t SYSTEM_TYPE = 0, SYSTEM_GROUP = 1;
    static constexpr int32_t SETS = 3;
    static constexpr int32_t CHANNELS = 8;
    // Offsets from the set base.
    enum : int32_t { P_FORMAT = 0, P_FORMAT_RESET = 1, P_READY = 2, P_CHANNEL_SELECT = 3, P_FIRST_CHANNEL = 30 };
    static constexpr int32_t CHANNEL_STRIDE = 34;
    static constexpr int32_t P_BANDS = 14;   // in a channel block: the 20 band parameters
    static constexpr int32_t P_SET_NAME = 1898;   // system: four ids per set
    static constexpr int32_t P_SET_NAME_TEXT = 597;   // input: the set's name as a value text
    static constexpr int32_t P_TABLE_VERSION = 0;   // system
    static constexpr int32_t P_SPOT_READY = 1601;   // output: + 5 spot + set

    static constexpr int32_t SetBase(int32_t set) { return 695 + 302 * set; }
    // The sub-pages' look-ups: the theme's font (null without a theme) and a parameter of a group of
    // the device (null when there is none).
    static Font* ThemeFont(UiTheme::FontId id);
    static Param* GroupParam(DeviceBaseBall* device, uint8_t type, uint8_t group, int32_t id);
    static constexpr int32_t ChannelBase(int32_t set, int32_t channel)
    {
        return SetBase(set) + P_FIRST_CHANNEL + CHANNEL_STRIDE * channel;
    }

    // "Bass": extraction to the subwoofers or distribution of the LFE channel, the crossovers of
    // each direction and the per-channel levels; what shows and where follows the set's format and
    // the mode.
    class BassPage : public FlipPageBall {
    public:
        // Offsets from the set base.
        enum : int32_t {
            P_MODE = 5, P_LO_CUT = 6, P_LO_ORDER = 7, P_HI_CUT = 8, P_HI_ORDER = 9, P_LO_CUT_MAIN = 10,
            P_LO_ORDER_MAIN = 11, P_HI_CUT_SUB = 12, P_HI_ORDER_SUB = 13, P_EXTRACT = 14, P_DISTRIBUTE = 22,
        };
        enum : int32_t { MODE_INACTIVE = 0, MODE_EXTRACT = 1, MODE_DISTRIBUTE = 2 };
        static constexpr int32_t LEVELS = 16;   // E[0..7] then D[0..7]
        static constexpr int32_t FILTERS = 8;   // offsets 6..13 in order
        // The widget id of the field of an offset.
        static constexpr int32_t FieldId(int32_t offset) { return 100 + offset; }

        struct Point {
            int32_t x = 0;
            int32_t y = 0;
            bool operator==(const Point&) const = default;
        };
        // What the page shows for a format, a mode and the four order values.
        struct Layout {
            const char* caption = "";                 // of the levels panel
            std::array<bool, LEVELS> shown{};
            std::array<Point, LEVELS> at{};           // where a level field stands (hidden ones too)
            bool modeEnabled = false;
            bool mainPanel = false;                   // panel B (Inactive, Extract)
            bool splitPanels = false;                 // panels C and D (Distribute)
            std::array<bool, FILTERS> filterEnabled{};
        };
        struct Orders {
            int32_t lo = 0, hi = 0, loMain = 0, hiSub = 0;
        };
        static Layout Plan(int32_t format, int32_t mode, const Orders& orders);

        bool CreatePage(int32_t id, int32_t set, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        // Lays the levels out again when the format or the mode changed (or when forced), then
        // the enable pass.
        void Update(bool force);

        ParamField* Field(int32_t offset) const;
        PanelBall* Panel(int n) const { return m_panels[static_cast<size_t>(n % 5)]; }
        const StaticBall& LevelsCaption() const { return m_caption; }

    private:
        int32_t m_base = 0;
        std::array<PanelBall*, 5> m_panels{};   // A..E, owned by the page
        StaticBall m_caption;
        ParamLink m_formatLink;
        ParamLink m_modeLink;
        std::array<ParamLink, 4> m_orderLinks;
        int32_t m_laidFormat = -1;
        int32_t m_laidMode = -1;
    };

    // "Setup": the configuration page and the bass page.
    class SetupPage : public AvocetTabbedPage {
    public:
        // "Config": the set's speaker configuration, its name and its calibrated marks.
        class ConfigPage : public FlipPageBall {
        public:
            enum : int32_t {
                ID_ASSIGN = 1000, ID_DEFAULT = 1001, ID_CONVERT = 1002, ID_CANCEL = 1003, ID_NAME = 1004,
            };
            static constexpr int32_t FIRST_OFFERED = 1;   // "Stereo, No Sub"; "Mono" is never offered
            static constexpr int32_t NAME_LENGTH = 15;
            static constexpr UiColor GREEN = 0x2B8A5C;

            // The last format offered for a set at the rate; its note ("" for none) and where it stands.
            static int32_t LastOffered(int32_t set, bool highRate);
            struct Note {
                const char* text = "";
                int32_t x = 0, y = 0;
            };
            static Note NoteOf(int32_t set, bool highRate);

            class ListBox : public ListBoxBall {
            public:
                ~ListBox() override;
                void DrawItem(int32_t row, const UiRect& rowRect, const UiRect& region, int32_t x, int32_t y,
                              ImageView& canvas) override;
                std::string GetItemText(int32_t row) override;
                void Add(const std::string& text);
                void Clear();

            private:
                std::vector<std::unique_ptr<std::string>> m_rows;
            };

            ConfigPage();
            ~ConfigPage() override;
            bool CreatePage(int32_t id, int32_t set, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
            bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
            bool Tick(uint32_t count, uint32_t now) override;
            void RebuildList();
            void UpdateTexts();

            ListBox* List() const { return m_list.get(); }
            const StaticBall* NoteLabel() const { return m_note.get(); }
            const StaticBall& CurrentName() const { return m_current; }
            const StaticBall& SelectedName() const { return m_selected; }
            EditTextBall& NameField() { return m_name; }
            ButtonBall& AssignButton() { return m_assign; }
            DialogBall& AssignDialog() { return m_dialog; }
            bool HasSpotButtons() const { return m_spots[0] != nullptr; }
            int32_t HeaderOpacity() const { return m_headerOpacity; }
            // The green headers: the left one's box and rounded end, the right one's opening end,
            // box and closing end.
            StaticBall& HeaderPart(int n);

        private:
            int32_t FormatValue();
            void Assign(bool reset);
            void SelectFormatRow(int32_t format);

            DeviceBaseBall* m_device = nullptr;   // not owned
            int32_t m_set = 0;
            int32_t m_base = 0;
            StaticBall m_headerBox;
            StaticBall m_headerEnd;   // the left header's rounded end
            StaticBall m_rightOpen;   // the right header's rounded ends around its box
            StaticBall m_rightBox;
            StaticBall m_rightClose;
            ButtonBall m_assign;
            StaticBall m_title;
            StaticBall m_current;
            StaticBall m_selected;
            EditTextBall m_name;
            PanelBall m_listPanel;
            std::unique_ptr<ListBox> m_list;
            std::unique_ptr<StaticBall> m_note;
            std::unique_ptr<ParamButton> m_ready;
            std::array<StaticBall, 4> m_labels;
            std::array<std::unique_ptr<ParamButton>, 4> m_spots;
            ParamLink m_formatLink;
            std::array<ParamLink, 4> m_nameLinks;
            bool m_listHighRate = false;
            bool m_fading = false;
            uint32_t m_fadeStart = 0;
            int32_t m_headerOpacity = 255;
            bool m_keypadOpen = false;
            DialogBall m_dialog;
        };

        SetupPage();
        bool CreatePage(int32_t id, int32_t set, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        ConfigPage& Config() { return m_config; }
        BassPage& Bass() { return m_bass; }

    private:
        ConfigPage m_config;
        BassPage m_bass;
    };

    // "Cal": the set's calibration. The start view offers the wizard and the manual view; in the
    // manual view the operator runs the unit's calibration generator, reads the microphone and sets
    // each channel's delay, level, phase and size per sweet spot, the channel on fader 0 and its
    // values on faders 1 to 3. While the set is marked "Ready" its calibration values are locked.
    class CalPage : public FlipPageBall {
    public:
        enum : int32_t { ID_SELECT = 1000, ID_WIZARD = 1009, ID_MANUAL = 1010, ID_EXIT = 1011 };
        static constexpr int32_t SPOTS = 4;
        static constexpr int32_t DISPLAYS = CHANNELS * SPOTS;   // index 4 c + k
        // In a channel block: sweet spot k's delay, level and phase at + 3 k, and the speaker size.
        enum : int32_t { CH_DELAY = 1, CH_LEVEL = 2, CH_PHASE = 3, CH_SIZE = 13 };
        static constexpr uint8_t CAL_TYPE = 7, CAL_GROUP = 0;
        static constexpr int32_t P_CAL_ON = 1665, P_CAL_METHOD = 1669, P_CAL_LEVEL = 1673;   // + set
        static constexpr int32_t P_SWEET_SPOT = 643;       // input
        static constexpr int32_t P_MIC_RESET = 687;        // output: "Reset"
        static constexpr int32_t P_DIMENSION_UNIT = 688;   // output: 0 metres, 1 feet
        static constexpr int32_t CAL_ABORT = 11141, CAL_APPLY = 11142;   // system
        static constexpr int32_t MIC_MODULE = 4, MIC_LEVEL = 2, MIC_STATUS = 8;   // meters
        static constexpr int32_t OUT_METER_MODULE = 2;
        static constexpr int32_t OutMeterBase(int32_t set) { return 112 + 8 * set; }
        static constexpr int32_t ChannelParam(int32_t set, int32_t channel, int32_t spot, int32_t which)
        {
            return ChannelBase(set, channel) + which + (which == CH_SIZE ? 0 : 3 * spot);
        }

        class AutoCalPanel;   // the wizard over the page

        // The microphone's sound pressure level while the generator runs: "-.-" while it is off or
        // at 48.0 dB and below, nothing and a pulsing lamp while the unit's microphone status is 1
        // or more; its button ("Reset" / "Leq") writes the output "Reset".
        class MicPanel : public PanelBall {
        public:
            enum : int32_t { ID_RESET = 1000 };
            static constexpr double LEVEL_FLOOR_DB = 48.0;
            static constexpr UiColor VALUE_COLOR = 0x00B8E0;

            MicPanel();
            ~MicPanel() override;
            bool Create(int32_t set, int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent);
            bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
            bool Tick(uint32_t count, uint32_t now) override;
            bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
            void Reset();
            void UpdateState();
            void UpdateLevel();
            // The level's text for a meter value in tenths of a dB.
            static std::string LevelText(int32_t tenths);

            // The level's text; null until made.
            StaticBall* Value() const { return m_value; }
            int32_t PulseOpacity() const { return m_opacity; }
            bool IsPulsing() const { return m_on && !m_shown; }

        protected:
            // The labels, the value and, when asked, the button; the caller binds the two links.
            bool Build(int32_t set, int32_t x, int32_t y, int32_t width, int32_t height, bool withButton,
                       UiBall* parent);
            // Whether what the microphone measures is running: the set's generator.
            virtual bool IsOn();
            bool IsLevelShown();

            DeviceBaseBall* m_device = nullptr;   // not owned
            int32_t m_set = 0;
            std::array<ParamLink, 2> m_links;

        private:
            StaticBall* m_value = nullptr;   // a place of the panel's, owned by it
            uint32_t m_stamp = 0;
            int32_t m_opacity = 150;
            int32_t m_step = 1;
            bool m_on = false;
            bool m_shown = false;
        };

        // One channel at one sweet spot: its name, its phase ("Inv" or the sub's angle), level and
        // delay.
        class ChannelDisplay : public PanelBall {
        public:
            static constexpr int32_t WIDTH = 95, HEIGHT = 30;
            struct Texts {
                std::string phase;
                bool phaseShown = false;
                std::string level;
                std::string delay;
                bool operator==(const Texts&) const = default;
            };
            // What the display shows of these values.
            static Texts TextsOf(DeviceBaseBall* device, int32_t format, int32_t channel, int32_t delayId);

            ChannelDisplay();
            ~ChannelDisplay() override;
            // `delayId` is the channel's "Delay" at the display's sweet spot; level and phase follow it.
            bool Create(int32_t delayId, int32_t setBase, int32_t channel, int32_t x, int32_t y, UiBall* parent);
            bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
            void SetName(const char* name);
            void SetTextColor(int32_t colorIndex);
            void Refresh();
            enum : int32_t { LABEL_NAME, LABEL_PHASE, LABEL_LEVEL, LABEL_DELAY, LABELS };
            // A label by its LABEL_ number; null until made.
            StaticBall* Label(int32_t n) const { return n >= 0 && n < LABELS ? m_labels[static_cast<size_t>(n)] : nullptr; }

        private:
            int32_t m_channel = 0;
            int32_t m_delayId = 0;
            int32_t m_setBase = 0;
            std::array<StaticBall*, LABELS> m_labels{};   // places of the display's, owned by it
            std::array<ParamLink, 5> m_links;     // level, delay, phase, "Set Format", "Dimension Unit"
        };

        // The selected channel's speaker: small, medium, large, or the sub. In wizard mode it shows
        // the sizes the wizard measures, else the set's "Speaker Size".
        class SpeakerPix : public PanelBall {
        public:
            static constexpr int32_t SIZE = 90;
            static constexpr int32_t FIRST_IMAGE = 232;   // small, medium, large, sub
            static constexpr int32_t CAL_CH_SIZE = 11224;   // system: + channel

            SpeakerPix();
            ~SpeakerPix() override;
            bool Create(int32_t set, bool wizard, int32_t x, int32_t y, UiBall* parent);
            bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
            void Refresh();
            // The image number (232..235) for a channel of a format at a size.
            static int32_t PickImage(int32_t format, int32_t channel, int32_t size);
            // The channel shown; -1 when none.
            int32_t ShownChannel() const { return m_shownChannel; }
            int32_t ShownImage() const { return m_shownImage; }

        private:
            int32_t m_set = 0;
            int32_t m_base = 0;
            bool m_wizard = false;
            int32_t m_shownChannel = -1;
            int32_t m_shownImage = -1;
            ParamLink m_select;
            std::array<StaticBall, CHANNELS> m_images;
            std::array<ImageBuffer, 4> m_pictures;
            std::array<ParamLink, CHANNELS> m_sizes;
        };

        CalPage();
        ~CalPage() override;
        bool CreatePage(int32_t id, int32_t set, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void ShowStartView(bool start);
        void UpdateReadyLock();
        void UpdateMeterBar();
        void UpdateSelection();
        void UpdateSizeField();
        void BindSubPhaseFields();
        void LayoutChannelDisplays();
        void TakeFaders();
        void AssignChannelFaders();
        void ReleaseFaders();
        // The wizard: made over the whole page by "Wizard"; closed and deleted by CloseWizard.
        void OpenWizard();
        void CloseWizard();

        int32_t Set() const { return m_set; }
        bool IsManual() const { return m_manual; }
        bool IsStartView() const { return m_startBox && m_startBox->IsVisible(); }
        AutoCalPanel* Wizard() const { return m_wizard; }
        MicPanel& Mic() { return m_mic; }
        SpeakerPix& Picture() { return m_picture; }
        ChannelDisplay& Display(int32_t d) { return m_displays[static_cast<size_t>(d % DISPLAYS)]; }
        InvisibleButtonBall& SelectButton(int32_t d) { return m_selects[static_cast<size_t>(d % DISPLAYS)]; }
        MeterSection& Meter() { return m_meter; }
        StaticBall* LockText() const { return m_lock; }
        FaderMarkers& Markers() { return m_markers; }
        // The page's widgets by place (null when not made): the generator title, the fields and
        // buttons of the generator and channel boxes, index 4 c + k for the per-spot ones.
        StaticBall* GeneratorTitle() const { return m_genTitle; }
        ParamField* MethodField() const { return m_method; }
        ParamField* LevelOfCalField() const { return m_acoustic; }
        ParamButton* OnButton() const { return m_on; }
        ParamField* SelectField() const { return m_select; }
        ParamField* SpotField() const { return m_spot; }
        ParamField* DelayField(int32_t d) const { return m_delays[static_cast<size_t>(d % DISPLAYS)]; }
        ParamField* LevelField(int32_t d) const { return m_levels[static_cast<size_t>(d % DISPLAYS)]; }
        ParamButton* InvertButton(int32_t d) const { return m_inverts[static_cast<size_t>(d % DISPLAYS)]; }
        ParamField* SubPhaseField(int32_t row, int32_t k) const
        {
            return m_subPhases[static_cast<size_t>((4 * row + k) % (2 * SPOTS))];
        }
        ParamField* SizeField(int32_t c) const { return m_sizes[static_cast<size_t>(c % CHANNELS)]; }
        PanelBall* GeneratorBox() const { return m_genBox; }
        PanelBall* ChannelBox() const { return m_channelBox; }
        PanelBall* StartBox() const { return m_startBox; }
        ButtonBall* ExitButton() const { return m_exit; }

    private:
        int32_t Read(uint8_t type, uint8_t group, int32_t id);
        int32_t ReadOut(int32_t offset) { return Read(OUT_TYPE, OUT_GROUP, m_base + offset); }
        Param* FindParam(uint8_t type, uint8_t group, int32_t id);
        Param* ChannelParamAt(int32_t channel, int32_t spot, int32_t which);
        void FindPlaces();

        DeviceBaseBall* m_device = nullptr;   // not owned
        int32_t m_set = 0;
        int32_t m_base = 0;
        int32_t m_meterBase = 0;
        // Made by the page's tables, owned by the page.
        PanelBall* m_genBox = nullptr;
        StaticBall* m_genTitle = nullptr;
        ParamField* m_method = nullptr;
        ParamButton* m_on = nullptr;
        ParamField* m_acoustic = nullptr;
        PanelBall* m_channelBox = nullptr;
        ParamField* m_select = nullptr;
        ParamField* m_spot = nullptr;
        PanelBall* m_startBox = nullptr;
        ButtonBall* m_exit = nullptr;
        StaticBall* m_lock = nullptr;
        std::array<ParamButton*, DISPLAYS> m_inverts{};
        std::array<ParamField*, DISPLAYS> m_delays{};
        std::array<ParamField*, DISPLAYS> m_levels{};
        std::array<ParamField*, 2 * SPOTS> m_subPhases{};
        std::array<ParamField*, CHANNELS> m_sizes{};
        // Members.
        MicPanel m_mic;
        SpeakerPix m_picture;
        std::array<ChannelDisplay, DISPLAYS> m_displays;
        std::array<InvisibleButtonBall, DISPLAYS> m_selects;
        MeterSection m_meter;
        ParamLink m_formatLink;
        ParamLink m_onLink;
        ParamLink m_readyLink;
        ParamLink m_abortLink;
        ParamLink m_applyLink;
        FaderMarkers m_markers;
        int32_t m_lastReady = -1;
        int32_t m_lastChannel = -1;
        std::array<int32_t, SPOTS> m_laidFormat{-1, -1, -1, -1};
        bool m_manual = false;
        AutoCalPanel* m_wizard = nullptr;   // owned: made by OpenWizard, deleted by CloseWizard
    };

    // "Eq": one channel's five bands at a time, picked by "Channel Select".
    class EqPage : public FlipPageBall {
    public:
        enum : int32_t { ID_COPY = 1000, ID_PASTE = 1001, ID_FIRST_BAND = 1002 };
        static constexpr int32_t BANDS = 5;
        static constexpr int32_t BAND_VALUES = 4 * BANDS;

        // The program's one clipboard of a channel's band values.
        struct Clipboard {
            bool filled = false;
            std::array<int32_t, BAND_VALUES> values{};
        };
        static Clipboard& GetClipboard();

        // The response of one channel's bands (a graph of its own, apart from the frame editors').
        class CurveGraphBall : public UiBall {
        public:
            bool Create(int32_t set, int32_t channel, int32_t x, int32_t y, int32_t width, int32_t height,
                        UiBall* parent);
            bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
            bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
            // The bands of the last drawing; bandCount 0 when the channel was bypassed.
            const EqBandList& Bands() const { return m_bands; }
            const EqCurve& Curve() const { return m_curve; }
            int32_t DrawCount() const { return m_draws; }

        private:
            void DrawGrid(int32_t x, int32_t y, ImageView& canvas);
            int32_t m_base = 0;   // the channel block
            ParamLink m_bypass;
            std::array<ParamLink, BAND_VALUES> m_links;
            EqCurve m_curve;
            EqBandList m_bands;
            int32_t m_draws = 0;
        };

        // A band's switch: frequency, gain and filter on its face, latched while the band is on.
        class ParamTextButton : public InvisibleButtonBall {
        public:
            bool Create(int32_t id, int32_t filterId, int32_t x, int32_t y, UiBall* parent);
            bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
            bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
            bool IsLatched() const { return m_latched; }
            void SetLatched(bool on);
            // The three lines of the face.
            std::array<std::string, 3> Lines();
            int32_t FilterId() const { return m_filterId; }

        private:
            int32_t m_filterId = 0;
            std::array<ParamLink, 4> m_links;
            bool m_latched = false;
        };

        // Puts one band's Filter, Freq. and Gain on faders 1 to 3. While it holds the faders, an
        // empty overlay of its own lies over each fader field it took.
        class FaderSetBall : public UiBall {
        public:
            enum : int32_t { ID_FIRST_BUTTON = 1030 };
            static constexpr int32_t OVERLAYS = 6;
            ~FaderSetBall() override;
            bool Create(int32_t channelBase, int32_t x, int32_t y, int32_t width, UiBall* parent);
            bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
            void RefreshCaptions();
            void ToggleBand(int32_t band);
            void SelectBand(int32_t band);
            void AssignFaders(bool active, bool keepTouched);
            void Refresh(bool keepTouched);
            // Gives back the faders it holds and takes its overlays off the fader fields.
            void ReleaseFaders();
            int32_t SelectedBand() const { return m_band; }
            ButtonBall& Button(int n) { return m_buttons[static_cast<size_t>(n % BANDS)]; }
            const UiBall& Overlay(int k) const { return m_overlays[static_cast<size_t>(k % OVERLAYS)]; }

        private:
            void AttachOverlay(int k);
            void DetachOverlay(int k);

            int32_t m_base = 0;
            int32_t m_band = -1;
            bool m_keepTouched = false;
            bool m_assigned = false;
            PanelBall m_panel;
            std::array<ButtonBall, BANDS> m_buttons;
            std::array<ParamLink, 2 * BANDS> m_links;
            std::array<UiBall, OVERLAYS> m_overlays;   // children of the device's fader fields while attached
            std::array<bool, OVERLAYS> m_attached{};
        };

        EqPage();
        ~EqPage() override;
        bool CreatePage(int32_t id, int32_t set, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void ShowChannel();
        void UpdateMeter();
        void CopyBands();
        void PasteBands();

        // The channel "Channel Select" names, or -1 when it names none of the set's (a value the
        // unit reports past the set's channels).
        int32_t SelectedChannel();
        int32_t ShownChannel() const { return m_shown; }
        CurveGraphBall& Graph(int32_t c) { return m_channels[static_cast<size_t>(c % CHANNELS)].graph; }
        FaderSetBall& Faders(int32_t c) { return m_channels[static_cast<size_t>(c % CHANNELS)].faders; }
        ParamTextButton* BandButton(int32_t c, int32_t band)
        {
            return m_channels[static_cast<size_t>(c % CHANNELS)].bands[static_cast<size_t>(band % BANDS)].get();
        }
        ParamField* ChannelField() const { return m_select; }

    private:
        struct Channel {
            CurveGraphBall graph;
            std::array<std::unique_ptr<ParamTextButton>, BANDS> bands;
            FaderSetBall faders;
            std::unique_ptr<ParamButton> bypass;
        };
        void HideChannels();

        DeviceBaseBall* m_device = nullptr;   // not owned
        int32_t m_set = 0;
        int32_t m_base = 0;
        int32_t m_shown = -1;
        int32_t m_previous = -1;
        PanelBall m_panel;
        std::unique_ptr<ParamField> m_selectField;
        ParamField* m_select = nullptr;
        ButtonBall m_copy;
        ButtonBall m_paste;
        std::array<Channel, CHANNELS> m_channels;
        std::array<StaticBall, 3> m_help;
        MeterSection m_meter;
        ParamLink m_selectLink;
    };

    SpeakerSetPage();
    ~SpeakerSetPage() override;
    bool CreatePage(int32_t id, int32_t set, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    void ShowSubPage(FlipPageBall* page);

    SetupPage& Setup() { return m_setup; }
    CalPage& Cal() { return m_cal; }
    EqPage& Eq() { return m_eq; }
    int32_t Set() const { return m_set; }

private:
    int32_t m_set = 0;
    SetupPage m_setup;
    CalPage m_cal;
    EqPage m_eq;
};

#pragma once
#include "comm/sync/FaderAssignment.h"
#include "device/meters/MeterSection.h"
#include "device/params/ParamLink.h"
#include "device/widgets/ParamField.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"
#include "units/kestrel/speaker_sets/FaderMarkers.h"
#include "units/kestrel/speaker_sets/SpeakerSetPage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

class DeviceBaseBall;
class Param;
class ParamButton;
struct PagePlace;

// The automatic calibration wizard of one speaker set, created by the set's calibration page over
// its whole area. It leads through six steps (microphone, level and delay, multi-point sub, phase,
// speaker sizes, results); the unit does all measuring: the wizard writes the unit's calibration
// requests and follows the values the unit reports back. UI thread only.
class SpeakerSetPage::CalPage::AutoCalPanel : public PanelBall {
public:
    enum AutoCalState : int32_t {
        AUTOCAL_ENTER = 0,
        AUTOCAL_LEVEL_READY = 1,
        AUTOCAL_LEVEL_RUNNING = 2,
        AUTOCAL_ABORTING = 3,
        AUTOCAL_LEVEL_DONE = 4,
        AUTOCAL_PHASE = 5,
        AUTOCAL_SUB_READY = 6,
        AUTOCAL_SUB_RUNNING = 7,
        AUTOCAL_SUB_DONE = 8,
        AUTOCAL_SIZE = 9,
        AUTOCAL_RESULTS = 10,
        AUTOCAL_APPLYING = 11,
    };
    static constexpr int32_t STATES = 12;
    enum : int32_t { ID_PREV = 1000, ID_NEXT = 1001, ID_CAL = 1002, ID_ABORT = 1003, ID_APPLY = 1004, ID_STEP = 1005 };
    enum Step : int32_t { STEP_ENTER, STEP_LEVEL, STEP_SUB, STEP_PHASE, STEP_SIZE, STEP_RESULTS, STEPS, STEP_NONE = -1 };
    static constexpr int32_t CHANNELS = 8;
    static constexpr int32_t COUNTDOWN_SECONDS = 10;

    // How one state shows the five command buttons: each rule changes only what it names.
    enum Show : uint8_t { KEEP, SHOWN, HIDDEN };
    enum Latch : uint8_t { LATCH_KEEP, LATCHED, UNLATCHED };
    struct ButtonRule {
        Show show = KEEP;
        Latch latch = LATCH_KEEP;
    };
    struct StateRow {
        Step step;
        ButtonRule prev, next, cal, abort, apply;
    };
    static const StateRow& Row(int32_t state);

    // Seconds from `now` to `target`, both seconds of the minute (0..59).
    static int32_t SecondsLeft(int32_t target, int32_t now);
    // The second of the minute of the program's clock.
    static int32_t ClockSecond();
    // The gain bar's height in a panel `height` high for a measured gain in 0.05 dB, kept inside it.
    static int32_t GainBarHeight(int32_t gain, int32_t height);
    // The subs of a speaker-set format: 2.1, 5.1, 7.1 one; 2.2, 5.2 two; Mono, Stereo none.
    static int32_t SubCount(int32_t format);

    // What the wizard and its panels share: the device's values (0 without a device), the theme's
    // colours, labels and texts.
    static int32_t Read(DeviceBaseBall* device, uint8_t type, uint8_t group, int32_t id);
    static void Bind(ParamLink& link, UiBall* owner, Param* param);
    static UiColor ThemeColor(int32_t role);
    static bool Label(StaticBall& label, int32_t x, int32_t y, int32_t w, int32_t h, const char* text, int32_t font,
                      uint32_t align, int32_t color, UiBall* parent);
    static std::string Format2(const char* format, double value);
    // "Done 85 dB(C)": the set's acoustical level in the weighting of the SPL meter.
    static std::string DoneText(DeviceBaseBall* device, int32_t set);
    // A measurement's status line by its status word: hidden while not measured, else "In progress",
    // `done` or "Failed"; unchanged for another word.
    static void ShowStatus(StaticBall& line, int32_t status, const std::string& done);

    // The calibration page's microphone panel without its button, on while the unit measures.
    class MicPanel : public CalPage::MicPanel {
    public:
        ~MicPanel() override;
        bool Create(int32_t set, int32_t x, int32_t y, int32_t w, int32_t h, UiBall* parent);

    protected:
        bool IsOn() override;
    };

    // A panel that its links name as their owner: a change of a linked value shows it again.
    class LinkedPanel : public PanelBall {
    public:
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        virtual void Refresh() = 0;
    };

    // One channel's results of the level and delay measurement.
    class ChannelDisplay : public LinkedPanel {
    public:
        ~ChannelDisplay() override;
        bool Create(int32_t set, int32_t channel, int32_t x, int32_t y, UiBall* parent);
        bool Tick(uint32_t count, uint32_t now) override;
        bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
        void SetName(const char* text);
        void SetMain(bool main);
        void SetTextColor(int32_t role);
        void Refresh() override;

        const StaticBall& Name() const { return m_name; }
        const StaticBall& Inv() const { return m_inv; }
        const StaticBall& Gain() const { return m_gain; }
        const StaticBall& Delay() const { return m_delay; }
        const StaticBall& Distance() const { return m_distance; }
        const StaticBall& DistanceUnit() const { return m_distanceUnit; }
        const StaticBall& Status() const { return m_status; }
        int32_t TextColor() const { return m_textColor; }

    private:
        int32_t m_set = 0;
        int32_t m_channel = 0;
        int32_t m_textColor = 9;
        bool m_main = true;
        StaticBall m_name, m_inv, m_gainCaption, m_gain, m_gainUnit;
        StaticBall m_delayCaption, m_delay, m_delayUnit, m_distanceCaption, m_distance, m_distanceUnit;
        StaticBall m_status;
        std::array<ParamLink, 5> m_links;
        int32_t m_opacity = 100;
        int32_t m_step = 1;
    };

    // The gain of the measurement in progress as a bar on a scale of 0 to -40 dB.
    class GainPanel : public LinkedPanel {
    public:
        ~GainPanel() override;
        bool Create(int32_t x, int32_t y, int32_t w, int32_t h, UiBall* parent);
        void ShrinkBar();
        // The bar at the measured gain.
        void Refresh() override;
        const PanelBall& Bar() const { return m_bar; }

    private:
        std::array<StaticBall, 8> m_scale;
        PanelBall m_bar;
        ParamLink m_link;
    };

    // The step panels: each a PanelBall at (0, 32) of the wizard, shown while its step is.
    class StepPanel : public PanelBall {
    public:
        static constexpr int32_t TEXT_ID = 20;
        bool CreateStep(int32_t set, int32_t x, int32_t y, int32_t w, int32_t h, UiBall* wizard);

    protected:
        DeviceBaseBall* Device() const { return m_device; }
        int32_t Format();
        // The panel's texts from its table; m_labels[n] is the text of id TEXT_ID + n.
        bool BuildTexts(std::span<const PagePlace> places);
        // Fader n carries the parameter (shown selected or not) with this panel's marker.
        void GiveFader(int n, uint8_t type, uint8_t group, int32_t id, bool selected);
        // Fader n's marker and override taken back; or, `empty`, the marker with an empty override.
        void ClearFader(int n, bool empty);

        DeviceBaseBall* m_device = nullptr;   // not owned
        int32_t m_set = 0;
        int32_t m_base = 0;
        std::array<StaticBall*, 8> m_labels{};   // places of the panel's, owned by it
        FaderMarkers m_markers;
    };

    // Step 0: the reference microphone's instructions and the generator settings on faders 0..2.
    class PanelEnter : public StepPanel {
    public:
        ~PanelEnter() override;
        bool Create(int32_t set, int32_t base, int32_t x, int32_t y, int32_t w, int32_t h, UiBall* wizard);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void AssignFaders(bool on);
        const StaticBall* SpotText() const { return m_labels[2]; }

    private:
        void WriteSpotText();
        ParamLink m_spot;
    };

    // Step 2: the multi-point sub measurement, three points per sub and each sub's combined result.
    class PanelSub : public StepPanel {
    public:
        class SubField : public LinkedPanel {
        public:
            ~SubField() override;
            bool Create(int32_t id, int32_t index, int32_t x, int32_t y, int32_t w, int32_t h, UiBall* panel);
            void Refresh() override;
            void SetTextColor(int32_t role);
            void SetName(const char* text) { m_name.SetText(text, true); }
            bool m_hold = false;   // a held field is not refreshed
            int32_t TextColor() const { return m_textColor; }
            const StaticBall& Value() const { return m_value; }
            const StaticBall& Status() const { return m_status; }
            const StaticBall& Name() const { return m_name; }

        private:
            int32_t m_id = 0;
            int32_t m_last = -1;
            int32_t m_textColor = 9;
            StaticBall m_name, m_caption, m_value, m_status;
            std::array<ParamLink, 2> m_links;
        };
        class ResultField : public LinkedPanel {
        public:
            ~ResultField() override;
            bool Create(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, UiBall* panel);
            void Refresh() override;
            void SetName(const char* text) { m_name.SetText(text, true); }
            const StaticBall& Value() const { return m_value; }

        private:
            int32_t m_id = 0;
            StaticBall m_name, m_caption, m_value;
            ParamLink m_link;
        };

        ~PanelSub() override;
        bool Create(int32_t set, int32_t base, int32_t x, int32_t y, int32_t w, int32_t h, UiBall* wizard);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void Refresh();
        void SetCancelled(bool on) { m_cancelled = on; }
        bool IsCancelled() const { return m_cancelled; }
        int32_t Subs() const { return m_subs; }
        // Field 0 is sub i's combined result, 1..3 its points.
        SubField* Field(int32_t sub, int32_t field) const
        {
            return m_fields[static_cast<size_t>((4 * sub + field) & 7)].get();
        }
        ResultField* Result(int32_t sub) const { return m_results[static_cast<size_t>(sub & 1)].get(); }
        const StaticBall* Text(int n) const { return m_labels[static_cast<size_t>(n % 6)]; }

    private:
        std::array<std::unique_ptr<SubField>, 8> m_fields;
        std::array<std::unique_ptr<ResultField>, 2> m_results;
        std::array<ParamLink, 9> m_links;
        int32_t m_subs = 0;
        int32_t m_inProgress = -1;
        bool m_cancelled = false;
    };

    // Step 3: the measured polarity of each main channel with its invert button, the subs' phase.
    class PanelInv : public StepPanel {
    public:
        ~PanelInv() override;
        bool Create(int32_t set, int32_t base, int32_t x, int32_t y, int32_t w, int32_t h, UiBall* wizard);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
        ParamButton* InvertButton(int32_t channel) const { return m_invert[static_cast<size_t>(channel & 7)].get(); }
        ParamField* PhaseField(int32_t sub) const { return m_phase[static_cast<size_t>(sub & 1)].get(); }
        bool InversionShown() const { return m_labels[3] && m_labels[3]->IsVisible(); }

    private:
        std::array<std::unique_ptr<ParamButton>, 8> m_invert;
        std::array<std::unique_ptr<ParamField>, 2> m_phase;
    };

    // Step 4: each channel's speaker size, changed with fader 1 after touching its field.
    class PanelSpkSize : public StepPanel {
    public:
        class SpeakerSizeField : public ParamField {
        public:
            ~SpeakerSizeField() override;
            bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y) override;
            int32_t m_channel = 0;
            int32_t m_base = 0;
        };

        ~PanelSpkSize() override;
        bool Create(int32_t set, int32_t base, int32_t x, int32_t y, int32_t w, int32_t h, UiBall* wizard);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        void AssignFaders(bool on);
        void RefreshPicture();
        SpeakerSizeField* SizeField(int32_t channel) const
        {
            return m_fields[static_cast<size_t>(channel & 7)].get();
        }
        CalPage::SpeakerPix* Picture() const { return m_picture.get(); }

    private:
        void GiveSizeFader();
        std::array<std::unique_ptr<SpeakerSizeField>, 8> m_fields;
        std::unique_ptr<CalPage::SpeakerPix> m_picture;
        ParamLink m_select;
    };

    // One channel's results as the unit would apply them, or its present values when not measured.
    class ApplyDisplay : public PanelBall {
    public:
        ~ApplyDisplay() override;
        bool Create(int32_t set, int32_t base, int32_t channel, int32_t x, int32_t y, int32_t w, int32_t h,
                    UiBall* panel);
        void SetName(const char* text) { m_name.SetText(text, true); }
        void Refresh();
        const StaticBall& Inv() const { return m_inv; }
        const StaticBall& Gain() const { return m_gain; }
        const StaticBall& Delay() const { return m_delay; }
        const StaticBall& Size() const { return m_size; }
        const StaticBall& Status() const { return m_status; }

    private:
        int32_t m_set = 0;
        int32_t m_base = 0;
        int32_t m_channel = 0;
        StaticBall m_name, m_inv, m_gainCaption, m_gain, m_gainUnit;
        StaticBall m_delayCaption, m_delay, m_delayUnit, m_sizeCaption, m_size, m_status;
    };

    // Step 5: the results of every channel, accepted with "Apply".
    class PanelApply : public StepPanel {
    public:
        ~PanelApply() override;
        bool Create(int32_t set, int32_t base, int32_t x, int32_t y, int32_t w, int32_t h, UiBall* wizard);
        void Refresh();
        ApplyDisplay* Display(int32_t channel) const { return m_displays[static_cast<size_t>(channel & 7)].get(); }

    private:
        std::array<std::unique_ptr<ApplyDisplay>, 8> m_displays;
    };

    AutoCalPanel();
    ~AutoCalPanel() override;
    // Builds the wizard over the page and starts it.
    bool Create(int32_t set, int32_t x, int32_t y, int32_t w, int32_t h, UiBall* page);
    void Start();
    void Close();
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;

    void UpdateButtons();
    void ShowMeasuring(bool show);
    void UpdateMeterBar();
    void HoldFaders(bool hold);
    void LayoutChannelDisplays();
    void RefreshChannels();

    int32_t State() const { return m_state; }
    bool IsCountingDown() const { return m_countdown; }
    ButtonBall& Button(int32_t id) { return m_buttons[static_cast<size_t>((id - ID_PREV) % 5)]; }
    ButtonBall& StepButton(int32_t step) { return m_steps[static_cast<size_t>(step % STEPS)]; }
    const StaticBall& Prompt(int n) const { return m_prompts[static_cast<size_t>(n & 1)]; }
    ChannelDisplay& Display(int32_t c) { return m_displays[static_cast<size_t>(c & 7)]; }
    PanelBall& MeasurePanel() { return m_measure; }
    MicPanel& Mic() { return m_mic; }
    GainPanel& Gain() { return m_gain; }
    MeterSection& Meter() { return m_meter; }
    PanelEnter& Enter() { return *m_enter; }
    PanelSub& Sub() { return *m_sub; }
    PanelInv& Inv() { return *m_inv; }
    PanelSpkSize& Size() { return *m_size; }
    PanelApply& Results() { return *m_results; }
    int32_t Subs() const { return m_subs; }

private:
    DeviceBaseBall* Device() const { return m_device; }
    int32_t SystemValue(int32_t id);
    void Write(int32_t id, int32_t value);
    int32_t Format();
    // Moves to the next (+1) or the previous (-1) step panel; nothing in a state that does not allow it.
    void MoveStep(int32_t direction);
    PanelBall* StepPanelOf(int32_t step);
    void LeaveStep(int32_t step);
    void EnterStep(int32_t step);
    void SetStartPrompts();
    void OnCal();
    void OnParamChanged(Param* param);
    // Builds the panels that depend on the format (sub, phase, size, results) for the present one.
    void BuildFormatPanels();
    void BindSubLinks();

    DeviceBaseBall* m_device = nullptr;   // not owned
    int32_t m_set = 0;
    int32_t m_base = 0;
    int32_t m_spot = 0;
    int32_t m_subs = 0;
    int32_t m_laidFormat = -1;
    int32_t m_builtFormat = -1;
    int32_t m_meterBase = 0;
    int32_t m_state = AUTOCAL_ENTER;
    int32_t m_doneCount = 0;
    bool m_levelDone = false;
    bool m_stopped = false;
    bool m_subCancelled = false;
    bool m_subDone = false;
    bool m_countdown = false;
    bool m_open = false;
    int32_t m_target = 0;
    int32_t m_left = 0;   // the seconds the countdown showed last
    int32_t m_width = 0;
    int32_t m_height = 0;

    PanelBall m_measure;
    StaticBall m_title;
    std::array<StaticBall, 2> m_prompts;
    std::array<ChannelDisplay, CHANNELS> m_displays;
    PanelBall m_line;
    std::array<ButtonBall, STEPS> m_steps;
    std::array<ButtonBall, 5> m_buttons;   // Prev, Next, Cal, Abort, Apply
    MicPanel m_mic;
    ParamLink m_levelRun, m_abortLink, m_applyLink, m_subRun;
    std::array<ParamLink, 6> m_points;
    ParamLink m_format, m_select, m_spotLink;
    MeterSection m_meter;
    FaderMarkers m_markers;
    std::array<ParamLink, CHANNELS> m_status;
    std::unique_ptr<PanelEnter> m_enter;
    std::unique_ptr<PanelInv> m_inv;
    std::unique_ptr<PanelSub> m_sub;
    std::unique_ptr<PanelSpkSize> m_size;
    std::unique_ptr<PanelApply> m_results;
    StaticBall m_gainLabel;
    GainPanel m_gain;
};

#pragma once
#include "algorithms/reverb/EarlyReflectionGroup.h"
#include "device/AlgoBall.h"
#include "device/AlgoTableBall.h"
#include "device/eq/EqBandList.h"
#include "device/eq/EqCurve.h"
#include "device/meters/MeterSection.h"
#include "device/pages/AlgoFaderMap.h"
#include "device/pages/PagePlace.h"
#include "device/params/ParamLink.h"
#include "device/widgets/PositionViewBall.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/SplitButtonBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class ImageView;

// What makes an early-reflection editor Sodalite or Sunstone: its group's layout, fader pages,
// output channels and meters, and its dry page.
struct EarlyReflectionRecord {
    struct OutputMeter {
        const char* label;
        int32_t offset;   // from the editor's first output meter id
    };
    const EarlyReflectionGroup::Layout& layout;
    std::span<const FaderRow> faderPages;            // pages 1..n
    void (AlgoBall::*outputs)(int set);
    std::span<const OutputMeter> outputMeters;
    int32_t inputMeterWidth;
    int32_t outputMeterWidth;
    int32_t outputMeterGap;                          // between the output strips, room for their labels
    std::span<const PagePlace> dryFields;            // in the Dry page's bottom panel
    int32_t dryFieldWidth;
    bool squarePanner;                               // X and Y on the square, else Position on the arc
};

// The editor of an early-reflection generator: Main, Dry, Taps (Groups, Single and Hyper sub-pages)
// and Shade pages, an input meter and the output meters, a fader map of five pages that the Taps
// and Shade pages take over while they show a selection. UI thread only.
class EarlyReflectionBall : public AlgoBall {
public:
    enum WidgetId : int32_t {
        MAIN_TAB = 1000, DRY_TAB = 1001, TAPS_TAB = 1002, SHADE_TAB = 1003, MIRROR = 1020,
        GROUPS_TAB = 1030, SINGLE_TAB = 1031, AUTO = 1032, HYPER_TAB = 1033,
        KIND_DELAY = 1040, KIND_LEVEL = 1041, KIND_PAN = 1042, KIND_SHADE = 1043, KIND_FB = 1044, KIND_PHASE = 1045,
        RANGE_FIRST = 1046, TAP_DOWN = 1050, TAP_UP = 1051, EQ_FREQ_GAIN = 1060, EQ_TYPE = 1061,
    };
    enum PageIndex : int { MAIN = 0, DRY = 1, TAPS = 2, SHADE = 3, PAGES = 4 };
    static constexpr int RANGES = 4;
    static constexpr int32_t MARKER_COLOR = 0xB8E0;

    // The values a view reads: the device's, held to each parameter's range.
    using Reader = std::function<int32_t(int32_t id)>;

    // The tap's colour for its Shade value 0..30: yellow's luminance and saturation, hue 44 to 0.
    static UiColor ShadeColor(int32_t shade);

    class MainPage : public AlgoTableBall::TablePage {
    public:
        bool Create(const UiRect& rect, EarlyReflectionBall* editor);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    };

    class DryPage : public FlipPageBall {
    public:
        // The dry source's position on a flattened arc from L over C to R; a press or drag sets it.
        class PannerViewBall : public PanelBall {
        public:
            static constexpr int32_t SIDE = 261;
            static constexpr int32_t TOP = 75;

            PannerViewBall();
            ~PannerViewBall() override;
            bool Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent, int32_t positionId,
                        int32_t levelId);
            bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
            bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
            bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y) override;
            bool OnMouseMove(uint32_t flags, int32_t x, int32_t y) override;
            bool OnLButtonUp(uint32_t flags, int32_t x, int32_t y) override;
            void OnCaptureLost() override;

            // The marker's centre for Position `value` (held to -63..63) on an arc box at (left, TOP).
            static void MarkerPoint(int32_t value, int32_t left, int32_t& x, int32_t& y);
            // Position for a point `px` of the view, on an arc box from `left`.
            static int32_t PositionFromX(int32_t px, int32_t left);
            int32_t Left() const { return m_left; }
            bool IsDragging() const { return m_dragging; }

        private:
            void SetFromX(int32_t px);

            std::array<StaticBall, 4> m_labels;
            std::array<ParamLink, 2> m_links;
            int32_t m_positionId = -1;
            int32_t m_left = 0;
            bool m_dragging = false;
        };

        bool Create(const UiRect& rect, EarlyReflectionBall* editor);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        PannerViewBall& Arc() { return m_arc; }
        PositionViewBall& Square() { return m_square; }

    private:
        PannerViewBall m_arc;
        PositionViewBall m_square;
        PanelBall m_fields;
    };

    class TapsPage : public FlipPageBall {
    public:
        // The delay and level of the active taps as bars, their shade as colour, with the page's
        // selection and the phase marked.
        class TapViewPanel : public PanelBall {
        public:
            TapViewPanel();
            ~TapViewPanel() override;
            bool Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent);
            bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
            bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

            struct Bar {
                int32_t tap;
                int32_t x, top;
                bool selected, phase;
            };
            // The bars of a view `width` x `height`; selectedRange (Groups) or selectedTap (Single), -1: none.
            static std::vector<Bar> Bars(const Reader& read, int32_t firstTap, int32_t width, int32_t height,
                                         int32_t selectedRange, int32_t selectedTap);

        private:
            std::array<ParamLink, EarlyReflection::TAPS * 4> m_links;
        };

        // The reflection pattern in three dimensions: each tap a spoke at the height of its delay,
        // turned by its pan and as long as its level, over the unit circle; the handle tilts the
        // picture and turns by itself while Auto is on.
        class HyperViewPanel : public PanelBall {
        public:
            static constexpr int32_t HANDLE_RANGE = 8192;
            static constexpr double ELEVATION_STEP = 0.013839615214051953;
            static constexpr double AZIMUTH_STEP = 0.07853981633974483;   // 80 ticks a turn
            static constexpr int CIRCLE_SEGMENTS = 100;
            static constexpr int SEGMENTS = EarlyReflection::TAPS + 1;

            struct Point3 {
                double x = 0, y = 0, z = 0;
            };
            struct Segment3 {
                Point3 a, b;
            };
            struct Handle {
                int16_t x = 0, y = 0;
            };
            struct Motion {
                Handle handle;
                double elevation = 0, azimuth = 0;
            };

            HyperViewPanel();
            ~HyperViewPanel() override;
            bool Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent);
            bool Tick(uint32_t count, uint32_t now) override;
            bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
            bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y) override;
            bool OnMouseMove(uint32_t flags, int32_t x, int32_t y) override;
            bool OnLButtonUp(uint32_t flags, int32_t x, int32_t y) override;
            void OnCaptureLost() override;

            // The handle for a point of a square of side `side` at (left, top), held to the square.
            static Handle HandleFromPoint(int32_t px, int32_t py, int32_t left, int32_t top, int32_t side);
            // Where a release of `handle` leaves the handle and the angles of the rotation.
            static Motion Release(Handle handle);
            // One tick of the rotation from `elevation` and `azimuth`.
            static Motion Step(double elevation, double azimuth);
            // The model: segment 0 the handle, 1..24 the taps; `panDegrees` as the group's layout.
            static std::array<Segment3, SEGMENTS> Model(const Reader& read, int32_t firstTap,
                                                        std::span<const int16_t> panDegrees, Handle handle,
                                                        int32_t side);
            static Segment3 CircleSegment(int i);
            // A point seen from the handle's tilt, around (0, 0), `side` / 2 to the unit.
            static void Project(Handle handle, int32_t side, const Point3& p, double& sx, double& sy);
            // Calls plot(x, y) for each pixel of a line from (x0, y0) towards (x1, y1), the end excluded.
            static void StepLine(double x0, double y0, double x1, double y1, const std::function<void(int32_t, int32_t)>& plot);

            void SetRunning(bool on);
            void SetAuto(bool on);
            bool IsAuto() const { return m_auto; }
            bool IsRunning() const { return m_running; }
            bool IsDragging() const { return m_dragging; }
            Handle GetHandle() const { return m_handle; }
            double Elevation() const { return m_elevation; }
            double Azimuth() const { return m_azimuth; }
            int32_t SquareLeft() const { return m_left; }
            int32_t SquareTop() const { return m_top; }
            int32_t Side() const { return m_side; }

        private:
            void FollowPoint(int32_t px, int32_t py);

            std::array<ParamLink, EarlyReflection::TAP_ROWS> m_links;
            Handle m_handle;
            int32_t m_left = 0, m_top = 0, m_side = 0;
            bool m_dragging = false, m_running = false, m_auto = false;
            double m_elevation = 0, m_azimuth = 0;
        };

        class GroupPage : public FlipPageBall {
        public:
            bool Create(int32_t tabX, const UiRect& rect, TapsPage* taps);
            bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
            bool GetFaderParam(int fader, ParamAddress& address);
            int32_t Kind() const { return m_kind; }
            int32_t Range() const { return m_range; }
            TapViewPanel& View() { return m_view; }
            ButtonBall& KindButton(int k) { return m_kinds[static_cast<size_t>(k)]; }
            ButtonBall& RangeButton(int r) { return m_ranges[static_cast<size_t>(r)]; }
            ~GroupPage() override;

        private:
            void ShowSelection();

            TapViewPanel m_view;
            PanelBall m_control;
            std::array<ButtonBall, EarlyReflection::TAP_PARAMS> m_kinds;
            std::array<ButtonBall, RANGES> m_ranges;
            std::array<ParamLink, EarlyReflection::TAPS> m_feedback;
            int32_t m_kind = -1;
            int32_t m_range = 0;
        };

        class SinglePage : public FlipPageBall {
        public:
            bool Create(int32_t tabX, const UiRect& rect, TapsPage* taps);
            bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
            bool GetFaderParam(int fader, ParamAddress& address);
            int32_t Tap() const { return m_tap; }
            TapViewPanel& View() { return m_view; }
            SplitButtonBall& TapButton() { return m_tapButton; }

        private:
            TapViewPanel m_view;
            PanelBall m_control;
            SplitButtonBall m_tapButton;
            int32_t m_tap = 0;
        };

        class HyperPage : public FlipPageBall {
        public:
            bool Create(int32_t tabX, const UiRect& rect, TapsPage* taps);
            bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
            HyperViewPanel& View() { return m_view; }

        private:
            HyperViewPanel m_view;
        };

        bool Create(const UiRect& rect, EarlyReflectionBall* editor);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        bool GetFaderParam(int fader, ParamAddress& address);
        void ShowSubPage(int k);
        int Shown() const { return m_shown; }
        int LastTapPage() const { return m_lastTapPage; }
        GroupPage& Groups() { return m_groups; }
        SinglePage& Single() { return m_single; }
        HyperPage& Hyper() { return m_hyper; }
        ButtonBall& Auto() { return m_auto; }

    private:
        GroupPage m_groups;
        SinglePage m_single;
        HyperPage m_hyper;
        ButtonBall m_auto;
        int m_shown = 0;
        int m_lastTapPage = 0;
    };

    class ShadePage : public FlipPageBall {
    public:
        // The response of the shade EQ's three bands.
        class EqView : public PanelBall {
        public:
            static constexpr int32_t POINTS = 242;
            static constexpr double SAMPLE_RATE = 96000.0;

            EqView();
            ~EqView() override;
            bool Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent);
            bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
            bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
            // The bands from Lo Freq at `first` on.
            static EqBandList BuildBands(const Reader& read, int32_t first);
            const EqCurve& Curve() const { return m_curve; }

        private:
            std::array<ParamLink, EarlyReflection::SHADE_EQ_IDS> m_links;
            EqCurve m_curve;
        };

        bool Create(const UiRect& rect, EarlyReflectionBall* editor);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        bool GetFaderParam(int fader, ParamAddress& address);
        int32_t Selection() const { return m_selection; }
        EqView& View() { return m_view; }
        ButtonBall& FreqGain() { return m_freqGain; }
        ButtonBall& Type() { return m_type; }

    private:
        void ShowSelection();

        PanelBall m_eqPanel;
        EqView m_view;
        PanelBall m_control;
        PanelBall m_diffuser;
        ButtonBall m_freqGain;
        ButtonBall m_type;
        int32_t m_selection = -1;
    };

    EarlyReflectionBall(int32_t engine, uint8_t presetType, uint8_t algorithm, const EarlyReflectionRecord& record);
    ~EarlyReflectionBall() override;

    bool Attach(UiBall* parent) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool GetFaderParam(int fader, ParamAddress& address) override;

    void ShowPage(int k);
    int Shown() const { return m_shown; }
    // Every tap's pan negated.
    void MirrorPans();
    // Fader sub-page and the faders' refresh, as the pages change their selection.
    void SetSelectionFaders(bool on);
    void RefreshFaders();
    // A value of the editor's group held to its range (0 before Attach).
    int32_t ShownValue(int32_t id);
    Reader ShownReader();

    const EarlyReflectionRecord& Record() const { return m_record; }
    const EarlyReflectionGroup::Layout& GetLayout() const { return m_record.layout; }
    MainPage& Main() { return m_main; }
    DryPage& Dry() { return m_dry; }
    TapsPage& Taps() { return m_taps; }
    ShadePage& Shade() { return m_shade; }
    MeterSection& InputMeters() { return m_input; }
    MeterSection& OutputMeters() { return m_output; }

private:
    const EarlyReflectionRecord& m_record;
    PanelBall m_tabColumn;
    MainPage m_main;
    DryPage m_dry;
    TapsPage m_taps;
    ShadePage m_shade;
    MeterSection m_input;
    MeterSection m_output;
    int m_shown = -1;
};

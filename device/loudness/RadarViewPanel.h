#pragma once
#include "device/loudness/GaugeIdMap.h"
#include "device/loudness/GaugeMeterWords.h"
#include "device/loudness/ShortTermMeter.h"
#include "device/meters/MeterSection.h"
#include "device/params/ParamLink.h"
#include "ui/ImageBuffer.h"
#include "ui/ImageView.h"
#include "ui/RadarRaster.h"
#include "ui/UiColor.h"
#include "ui/UiRect.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AlgoBall;
class DeviceBaseBall;

namespace GaugeBase {

// The loudness history of an engine as a radar: 360 positions (one per degree, clockwise from the
// top) of 7-bit values drawn as wedges in four rings, faded by their age behind the current
// position, with grid, sweep line, the short-term meter around the disc, the "Alert" and "Peak"
// lamps, the elapsed time, the unit caption, ten scale labels and the update indicator. Derived
// views set the label texts. A tick redraws the view only when a position, a value or a setting
// changed since the last one. UI thread only.
class RadarViewPanel : public PanelBall {
public:
    static constexpr int RINGS = 4;
    static constexpr int MAX_SUBLINES = 15;
    static constexpr int SCALE_LABELS = 10;
    static constexpr int NEWEST_MAX = 21;          // most positions a tick may recompute
    static constexpr double POINT_SCALE = 0.01;    // a value of 100 reaches the outer edge
    static constexpr UiColor GRID_COLOR = 0xA07850;
    static constexpr UiColor SWEEP_COLOR = 0xFFFFFF;
    // Least point capacities of the prepared lists; larger discs get room in proportion to R.
    static constexpr int GRID_POINTS = 5340;
    static constexpr int SWEEP_POINTS = 170;
    static constexpr int WEDGE_POINTS = 92;
    static constexpr int CACHE_FRAMES = 10;        // cached frames in a row while the position stands

    // What the engine's value does to one ring at one position.
    enum RingFill : uint8_t { RING_EMPTY = 0, RING_PARTIAL = 1, RING_FULL = 2 };

    // The rules of the view, for the widget and for references outside it.
    static int32_t RadiusOf(int32_t height);
    static UiColor RingColor(int ring);
    static int SublinesOf(int ring);
    static RingFill FillOf(double g, int ring);
    // The radius a value fraction reaches: R/5 + g (R - R/5).
    static double ReachOf(double g, int32_t radius);
    // 1 - age^3/359^3 of each channel, rounded half up; a ring or age outside the table gives 0.
    static UiColor FadeOf(int ring, int age);
    // The plain-mode colour: the base less (age / 6) steps.
    static UiColor PlainColorOf(int ring, int age);
    // Label position (x relative to the centre, y from the top) and width in either mode.
    static UiRect LabelRect(int label, bool antiAlias);
    static uint32_t LabelAlignment(int label);
    // Point capacities of the grid, a sweep line and a wedge for a radius: each at least its least
    // capacity, and enough for the disc's circles, spokes and lines at that radius.
    static int GridCapacity(int32_t radius);
    static int SweepCapacity(int32_t radius);
    static int WedgeCapacity(int32_t radius);
    // Scale label `i` (0..9) of a loudness radar: unit 0 LUFS or 2 LKFS counts down from the
    // reference in dB plus the momentary range's top (9 or 18), unit 1 LU from the top alone, in
    // steps of 3 or 6; positive labels red. False for another unit (the labels stay as they are).
    static bool LoudnessLabelText(int32_t unit, double referenceDb, int32_t momentaryRange, int i, std::string& text,
                                  UiColor& color);

    class UpdateIndicator : public PanelBall {
    public:
        static constexpr int32_t LAMP_X = 45;
        static constexpr int32_t LAMP_Y = 1;

        UpdateIndicator();
        bool Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent);
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        bool Tick(uint32_t count, uint32_t now) override;
        bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

        // Roles 1, 6 and 7; binds the links of 6 and 7 in the editor's group.
        void SetParamIds(int32_t referenceId, int32_t speedId, int32_t resolutionId);
        // Positions above 359 are ignored; nothing while disabled.
        void Mark(int32_t position);
        void Reset();
        void SetEnabled(bool on);

        bool IsEnabled() const { return m_enabled; }
        int32_t Count() const { return m_count; }
        int32_t Opacity() const { return m_opacity; }

    private:
        void BindLinks();

        AlgoBall* m_editor = nullptr;         // not owned
        DeviceBaseBall* m_device = nullptr;   // not owned
        StaticBall m_caption;
        ParamLink m_referenceLink, m_speedLink, m_resolutionLink;
        int32_t m_referenceId = -1, m_speedId = -1, m_resolutionId = -1;
        bool m_enabled = true;
        std::array<bool, RADAR_POSITIONS> m_marked{};
        int32_t m_count = 0;
        int32_t m_opacity = 0;
        ImageBuffer m_lamp;                   // the theme's lamp, tinted once
    };

    RadarViewPanel();
    ~RadarViewPanel() override;

    bool Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

    virtual void SetIdMap(const GaugeIdMap& map);
    virtual UiColor FadeColour(int ring, int age);
    virtual void LayoutScaleLabels();
    virtual void SetPoint(int32_t position, double scale);
    virtual void SetActive(bool on);

    void ClearHistory();
    // A value from the engine at a position: stored, marked on the update indicator, its segments
    // recomputed. A position outside 0..359 or a value outside 0..127 is ignored.
    void StoreValue(int32_t position, int32_t value);
    // A point as a fraction of the ring area (0 the inner edge, 1 the outer): stored, marked on the
    // update indicator, its segments recomputed. A position outside 0..359 is ignored.
    void StoreFraction(int32_t position, double fraction);
    // The newest position, the sweep's place; a position outside 0..359 is ignored.
    void MoveTo(int32_t position);
    // The unit caption and the scale labels of LoudnessLabelText; a unit outside it leaves them.
    void ShowLoudnessScale(int32_t unit, double referenceDb, int32_t momentaryRange);
    // The "Alert" and "Peak" lamps with their captions (shown after Create).
    void ShowLamps(bool on);
    bool AllocBuffers();
    void FreeBuffers();
    void RebuildSegments();

    int32_t Radius() const { return m_radius; }
    int32_t CentreX() const { return m_cx; }
    int32_t CentreY() const { return m_cy; }
    int32_t Position() const { return m_position; }
    float Value(int32_t position) const;
    bool IsAntiAliased() const { return m_antiAlias; }
    bool HasBuffers() const { return m_buffers; }
    uint32_t ElapsedSeconds() const { return m_seconds; }
    // The plain segment of a position and ring: inner then outer point; all zero when empty.
    void Segment(int32_t position, int ring, int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) const;
    bool IsRingFull(int32_t position, int ring) const;

    StaticBall& ScaleLabel(int i) { return m_labels[static_cast<size_t>(i)]; }
    StaticBall& UnitCaption() { return m_unitCaption; }
    StaticBall& TimeText() { return m_timeText; }
    MeterSection& PeakLamp() { return m_peakLamp; }
    StaticBall& PeakCaption() { return m_peakCaption; }
    ShortTermMeter& ShortTerm() { return m_shortTerm; }
    UpdateIndicator& Indicator() { return m_indicator; }
    const GaugeIdMap& IdMap() const { return m_ids; }

protected:
    // Engine word 5 moved: the elapsed time into the time text. True when it moved.
    bool UpdateElapsedTime();
    void WriteTime();

    GaugeMeterWords m_words;
    AlgoBall* m_editor = nullptr;         // not owned
    DeviceBaseBall* m_device = nullptr;   // not owned
    int16_t m_resetWord = 0;              // the engine's word 8, turned back, for derived views
    uint32_t m_seconds = 0;

private:
    struct Line {
        int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float c0 = 0, c1 = 0;            // end coverages (anti-aliased)
        bool differs = false;            // a sub-line not equal to the one before it
    };
    static constexpr int LINES = MAX_SUBLINES + 1;   // the main line and its sub-lines

    static size_t Slot(int32_t position, int ring) { return static_cast<size_t>(position * RINGS + ring); }
    Line& CurrentLine(int32_t position, int ring, int j) { return m_current[Slot(position, ring) * LINES + j]; }
    Line& FullLine(int32_t position, int ring, int j) { return m_full[Slot(position, ring) * LINES + j]; }
    // A line from radius r0 to r1 at `degrees`, pixel-snapped with coverages (anti-aliased).
    Line SnappedLine(double degrees, double r0, double r1) const;
    // The plain end point at radius r: rounded, each positive offset one further, plus the centre.
    void PlainPoint(double degrees, double r, int16_t& x, int16_t& y) const;
    void FlagDiffering(Line* lines, int n) const;
    void DrawDiscPlain(int32_t x, int32_t y, ImageView& canvas);
    void BuildPlainGrid();
    void DrawDiscAntialiased(int32_t x, int32_t y, ImageView& canvas);
    void BuildPixelLists();
    void ReleaseLists();
    void ReadHistory();

    int32_t m_radius = 0;
    int32_t m_cx = 0, m_cy = 0;
    int32_t m_position = 0;
    std::array<float, RADAR_POSITIONS> m_values{};
    std::vector<Line> m_current;          // per position, ring and line
    std::vector<Line> m_full;             // the full-ring lines, precomputed
    std::vector<uint8_t> m_ringFull;      // per position and ring
    std::array<UiColor, RADAR_POSITIONS * RINGS> m_fade{};
    bool m_antiAlias = false;
    bool m_buffers = false;
    bool m_changed = true;                // something drawn moved since the last tick's redraw
    // Plain mode: the grid's circles and spokes as pixels, walked once per rebuild, filled in runs
    // of one opacity (each run ends at its index).
    struct GridRun {
        size_t end;
        int32_t opacity;
    };
    std::vector<UiRect> m_gridRects;
    std::vector<GridRun> m_gridRuns;
    int m_gridCapacity = 0, m_sweepCapacity = 0, m_wedgeCapacity = 0;   // of the allocated lists
    std::unique_ptr<PixelList> m_gridList;
    std::unique_ptr<PixelPoint[]> m_gridPoints;
    std::unique_ptr<PixelList[]> m_sweepLists;
    std::unique_ptr<PixelPoint[]> m_sweepPoints;
    std::unique_ptr<PixelList[]> m_wedgeLists;
    std::unique_ptr<PixelPoint[]> m_wedgePoints;
    // The disc cache of the second-generation controller.
    ImageView m_cache;
    std::vector<DiscSpan> m_cacheSpans;
    bool m_cacheValid = false;
    int32_t m_lastDrawn = -1;
    int32_t m_countdown = 0;

    MeterSection m_alertLamp, m_peakLamp;
    StaticBall m_alertCaption, m_peakCaption, m_timeText, m_unitCaption;
    std::array<StaticBall, SCALE_LABELS> m_labels;
    ShortTermMeter m_shortTerm;
    UpdateIndicator m_indicator;
    ParamLink m_unitLink, m_referenceLink, m_speedLink, m_resolutionLink;
    GaugeIdMap m_ids;
};

}  // namespace GaugeBase

#pragma once
#include "device/loudness/DipperScaleBall.h"
#include "ui/UiColor.h"
#include "ui/UiRect.h"

#include <array>
#include <cstdint>

// The mirrored loudness history of a loudness-control stage: the input history as a left wing
// and the output history as a right wing about a centre column, five by five cells of grid, and
// the two current levels as arrowheads at the edges. The histories are meter words of hundredths
// (100.00 reaches a wing's outer edge); the levels tenths of LU on the scale the owner sets. The
// histories are read again when their first word's stamp moves. UI thread only.
class DipperGraph : public DipperScaleBall {
public:
    static constexpr int POINTS = 100;
    static constexpr int BANDS = 4;
    static constexpr float BAND_STEP = 0.05f;      // of a point's index: 20 points a colour
    static constexpr UiColor BAND_COLORS[BANDS] = {0xA5A523, 0x78B400, 0x64F05A, 0x00CCFF};
    static constexpr UiColor GRID_COLOR = 0xFFB4B4;
    static constexpr UiColor ARROW_COLOR = 0xFF501E;
    static constexpr int32_t LINE_OPACITY = 240;
    static constexpr int32_t GRID_OPACITY = 96, TARGET_OPACITY = 160;
    static constexpr int32_t ARROW_STEPS = 6;

    // Where the meters are: the levels, and the first words of the two histories; and whether the
    // wings are filled areas (their segments joined on near-vertical stretches) or lines.
    struct Meters {
        int leftLevel = 31, rightLevel = 35;
        int leftHistory = 52, rightHistory = 152;
        bool filledWings = false;
    };
    // One segment of a filled wing, from point `first` (x0, y0) up to point `last` (x1, y1).
    struct Segment {
        int first, last;
        int32_t x0, y0, x1, y1;
        int band;
    };
    using History = std::array<float, 101>;
    using SegmentList = std::array<Segment, 100>;

    // The arithmetic of a graph w x h, for the widget and for references outside it.
    struct Geometry {
        int32_t cw = 0, ch = 0;           // cell width and height
        int32_t leftOrigin = 0, rightOrigin = 0;
        float sx = 0.0f, sy = 0.0f;       // a history value and a point index to pixels
        static Geometry Of(int32_t width, int32_t height);
        // Point j of value v in the wing of `direction` (-1 left, +1 right).
        int32_t PointX(int direction, float v) const;
        int32_t PointY(int32_t height, int j) const;
        // The grid's vertical line columns (8) and its third column step q.
        std::array<int32_t, 8> GridColumns() const;
    };
    static int BandOf(int k);
    // The segments of the filled wing of `direction` over `history` (its point 100 the copy of 99)
    // on a graph `height` high; answers how many were written.
    static int WingSegments(const Geometry& g, int32_t height, int direction, const History& history, SegmentList& out);
    // The row of a level of `meter` tenths on a scale of five cells of `division` LU from `topLevel`
    // LU down, `pixels` tall (the graph takes its height less one, its short-term meter the height).
    static int32_t ScaleRow(int32_t pixels, int32_t division, double topLevel, int32_t meter);
    // The arrowhead's row on a graph `height` high.
    static int32_t ArrowY(int32_t height, int32_t division, double topLevel, int32_t meter)
    {
        return ScaleRow(height - 1, division, topLevel, meter);
    }
    // Rectangle s (0..5) of an arrowhead at (startX + s * step, y).
    static UiRect ArrowRect(int32_t startX, int32_t step, int32_t y, int s);

    DipperGraph();
    ~DipperGraph() override;

    bool Create(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t module, UiBall* parent,
                const Meters& meters);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

    const Geometry& GetGeometry() const { return m_geometry; }
    const History& WingHistory(int wing) const { return m_history[wing == 0 ? 0 : 1]; }

private:
    void ReadHistory(int wing, int firstMeter);
    void DrawWing(int32_t x, int32_t y, ImageView& canvas, int wing);
    void DrawFilledWing(int32_t x, int32_t y, ImageView& canvas, int wing);

    Meters m_meters;
    Geometry m_geometry;
    std::array<History, 2> m_history{};
    uint32_t m_levelStamp = 0;
    std::array<uint32_t, 2> m_historyStamp{};
};

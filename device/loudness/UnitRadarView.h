#pragma once
#include "device/loudness/RadarViewPanel.h"

#include <array>
#include <cstdint>
#include <string>

namespace GaugeBase {

// The radar view of a unit's loudness meter, fed from the meter module of the meter's engine:
// meter 15 the measuring time in seconds, 16 the short-term meter, 22 the current position
// 0..359, 23..32 the ten newest points (22 + d the point d - 1 steps before the position), 33 a
// counter that moves when the unit cleared its history, 46..405 the history (meter 45 + k the
// position k mod 360); points are in hundredths of an LU. Points more than ten steps behind a new
// position are asked of the unit's link. UI thread only.
class UnitRadarView : public RadarViewPanel {
public:
    enum Meter : int {
        METER_TIME = 15, METER_SHORT_TERM = 16, METER_POSITION = 22, METER_NEWEST = 23, METER_RESETS = 33,
        METER_HISTORY_FIRST = 46, METER_HISTORY_LAST = 405,
    };
    static constexpr int NEWEST = 10;

    // Where a point of `hundredths` LU lies between the inner (0) and outer (1) ring edge: rings
    // `spacing` dB apart from the reference less three rings.
    static double FractionOf(int32_t hundredths, double referenceDb, double spacing);
    // The ring spacing in dB of a "Radar Resolution" value: 3 for 0, else 2 r + 2.
    static double SpacingOf(int32_t resolution);
    // The history position of meter `meter` (46..405); -1 for another meter.
    static int32_t PositionOfMeter(int meter);
    // The history index (from meter 46) of a position: the link's reads count from there.
    static int32_t IndexOfPosition(int32_t position) { return (position + RADAR_POSITIONS - 1) % RADAR_POSITIONS; }

    UnitRadarView();

    // The base view, then Prepare.
    bool Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent);
    // What the unit's view adds to a created base view (a page that made it as a RadarViewPanel
    // calls it): the module, the short-term meter's meter, no lamps, the time, the history to ask.
    void Prepare();
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
    void SetIdMap(const GaugeIdMap& map) override;

    // The scale labels and caption from the unit, reference and momentary range.
    void UpdateScaleTexts();
    // Asks for the whole history again (after the reference or ring spacing changed) and redraws
    // the points there are with the new values.
    void RequestWholeHistory();
    // The whole history is asked at the next tick or drawing.
    void AskWholeHistory() { m_pending = true; }
    // Where the positions a jump skips are drawn until the unit's history answers: 1 (the
    // outer edge, the default) or 0 (empty).
    void SetSkippedFraction(double fraction) { m_skipped = fraction; }
    // The position the view has taken its points up to.
    int32_t CurrentPosition() const { return Position(); }

protected:
    // The measuring time as the view shows it; "HH:MM:SS" by default.
    virtual std::string FormatTime(uint32_t seconds);
    // Asks the unit's link (through a unit loudness editor when the view has one) for `count`
    // history points from index `first`; false when it cannot.
    virtual bool RequestHistory(int32_t first, int32_t count);

private:
    bool Moved(int meter, uint32_t& stamp);
    int32_t Meter(int meter) const;
    double FractionNow(int32_t hundredths);
    void ReadHistoryMeters(bool all);
    void Advance(int32_t position);

    int m_module = 0;
    bool m_pending = true;
    double m_skipped = 1.0;                    // the whole history is still to be asked
    uint32_t m_timeStamp = 0, m_positionStamp = 0, m_resetStamp = 0;
    std::array<uint32_t, RADAR_POSITIONS> m_historyStamps{};
    ParamLink m_rangeLink;
};

}  // namespace GaugeBase

#pragma once
#include "device/loudness/StatsPage.h"
#include "ui/widgets/StaticBall.h"

#include <cstdint>

namespace GaugeBase {
class DescrViewField;
}

// The statistics page of the editors with five descriptor rows and a PLR row (Zoisite, Egret):
// the row captions, units, the PLR value and the elapsed time. The concrete page owns the fields
// and feeds them.
class PlrStatsPage : public GaugeBase::StatsPage {
public:
    StaticBall& PlrValue() { return m_plr; }
    StaticBall& Time() { return m_time; }
    StaticBall& RowCaption(int row) { return m_rowCaptions[row]; }

protected:
    static constexpr int ROWS = 7;   // five descriptors, PLR and an optional seventh row
    static constexpr int32_t CAPTION_X = 35, FIELD_X = 225, UNIT_X = 295, FIELD_W = 60, FIELD_H = 30;
    static constexpr UiColor WHITE = 0xFFFFFF;
    static constexpr UiColor PLR_COLOR = 0x00B8E0;

    // The five descriptor rows around `fields`, their units and the PLR row.
    bool CreateRows(GaugeBase::DescrViewField* const (&fields)[FIELDS]);
    // Whitens the captions and units and adds the elapsed time; after any extra row.
    bool FinishRows();

    StaticBall m_rowCaptions[ROWS];
    StaticBall m_units[2];   // "dBFS" and the PLR's "dB"
    StaticBall m_plr;
    StaticBall m_time;
};

#pragma once
#include "device/loudness/StatsPage.h"
#include "ui/ThemeColors.h"
#include "ui/widgets/StaticBall.h"

#include <cstdint>
#include <string>

namespace GaugeBase {
class DescrViewField;
}

// The statistics page of the editors with five descriptor rows and a PLR row (Zoisite, Egret, the units):
// the row captions, units, the PLR value and the elapsed time. The concrete page owns the fields
// and feeds them.
class PlrStatsPage : public GaugeBase::StatsPage {
public:
    // "-" unless the state is 2 and both values are at least -999; else true-peak maximum less
    // program loudness, in tenths, with one decimal.
    static std::string PlrText(int32_t state, int32_t program, int32_t truePeak);

    StaticBall& PlrValue() { return m_plr; }
    StaticBall& Time() { return m_time; }
    StaticBall& RowCaption(int row) { return m_rowCaptions[row]; }
    StaticBall& ProgramId() { return m_programId; }
    bool HasProgramId() const { return m_programIdRow; }

protected:
    static constexpr int ROWS = 7;   // five descriptors, PLR and an optional seventh row
    static constexpr int32_t CAPTION_X = 35, FIELD_X = 225, UNIT_X = 295, FIELD_W = 60, FIELD_H = 30;
    static constexpr UiColor WHITE = 0xFFFFFF;
    static constexpr UiColor PLR_COLOR = THEME_AMBER;

    // The five descriptor rows around `fields`, their units and the PLR row.
    bool CreateRows(GaugeBase::DescrViewField* const (&fields)[FIELDS]);
    // Whitens the captions and units and adds the elapsed time; after any extra row.
    bool FinishRows();
    // The seventh row: "Program ID" with its number, "--   " until the first refresh.
    bool CreateProgramIdRow();
    // The integration times' captions and, when the page has its row, the program id "%i".
    void RefreshRows(int32_t programId);

    StaticBall m_rowCaptions[ROWS];
    StaticBall m_units[2];   // "dBFS" and the PLR's "dB"
    StaticBall m_plr;
    StaticBall m_time;
    StaticBall m_programId;
    bool m_programIdRow = false;
};

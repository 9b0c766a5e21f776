/*
 * Lays out the rows of a statistics page and formats its PLR figure. A derived page calls
 * CreateRows first, then CreateProgramIdRow if it wants the seventh row, then FinishRows;
 * RefreshRows follows once the rows exist. Captions are reached by index, 0 to 4 for the
 * descriptors, 5 for PLR and 6 for the program id, and both creation and refresh depend on that
 * numbering.
 */
#include "device/loudness/PlrStatsPage.h"

#include "device/loudness/DescrViewField.h"
#include "device/loudness/GaugeTheme.h"
#include "ui/ThemeWords.h"

#include <cstdio>

using namespace GaugeBase;

// Works on whole tenths throughout: program -235 and true peak -10 give d = 225, which prints as
// "22.5".
std::string PlrStatsPage::PlrText(int32_t state, int32_t program, int32_t truePeak)
{
    if (state != DescrViewField::STATE_VALUE || program <= DescrViewField::VALUE_NONE ||
        truePeak <= DescrViewField::VALUE_NONE)
        return "-";
    const int32_t d = truePeak - program;
    char text[24];
    // The sign is written by hand because integer division loses it above -1.0: d = -5 gives -5 /
    // 10 = 0, with no minus. Negating first prints "-0.5".
    if (d < 0)
        std::snprintf(text, sizeof(text), "-%i.%i", -d / 10, -d % 10);
    else
        std::snprintf(text, sizeof(text), "%i.%i", d / 10, d % 10);
    return text;
}

bool PlrStatsPage::CreateRows(DescrViewField* const (&fields)[FIELDS])
{
    Font* font = GaugeFont(FONT_GAUGE_BUTTON);
    // The order must match that of `fields`, and RefreshRows counts on entry 1 being the maximum
    // row and entry 4 the sliding row.
    const struct { const char* caption; uint8_t kind; int32_t y; } rows[] = {
        {"Program Loudness", DescrViewField::KIND_PROGRAM, 100},
        {"Loudness Max 0.4 sec", DescrViewField::KIND_MAX, 135},
        {"Loudness Range", DescrViewField::KIND_RANGE, 170},
        {"True-Peak Max", DescrViewField::KIND_FIFTH, 205},
        {"Sliding Loudness 30 sec", DescrViewField::KIND_SLIDING, 240},
    };
    // Each call stands before `&& ok`, so a widget that fails does not stop the later ones from
    // being created, yet the failure is still returned.
    bool ok = true;
    for (int i = 0; i < FIELDS; ++i) {
        ok = m_rowCaptions[i].CreateText(CAPTION_X, rows[i].y, FIELD_X - CAPTION_X, FIELD_H, rows[i].caption, font,
                                         TEXT_LEFT_LINE, COLOR_TEXT, this) && ok;
        ok = fields[i]->Create(FIELD_X, rows[i].y, FIELD_W, FIELD_H, COLOR_NONE, rows[i].kind, this) && ok;
    }
    SetFields(fields);
    // Units: the loudness rows follow the unit, the range reads "LU".
    ok = UnitCaption(0).CreateText(UNIT_X, 100, 40, FIELD_H, "LUFS", font, TEXT_LEFT_LINE, COLOR_TEXT, this) && ok;
    ok = UnitCaption(1).CreateText(UNIT_X, 135, 40, FIELD_H, "LUFS", font, TEXT_LEFT_LINE, COLOR_TEXT, this) && ok;
    ok = RangeCaption().CreateText(UNIT_X, 170, 40, FIELD_H, "LU", font, TEXT_LEFT_LINE, COLOR_TEXT, this) && ok;
    ok = m_units[0].CreateText(UNIT_X, 205, 40, FIELD_H, "dBFS", font, TEXT_LEFT_LINE, COLOR_TEXT, this) && ok;
    ok = UnitCaption(2).CreateText(UNIT_X, 240, 40, FIELD_H, "LUFS", font, TEXT_LEFT_LINE, COLOR_TEXT, this) && ok;
    ok = m_rowCaptions[5].CreateText(CAPTION_X, 275, FIELD_X - CAPTION_X, 15, "PLR", font, TEXT_LEFT_LINE, COLOR_TEXT,
                                     this) && ok;
    ok = m_plr.CreateText(FIELD_X, 275, FIELD_W, 15, "--   ", font, DT_RIGHT, COLOR_TEXT, this) && ok;
    m_plr.SetColor(PLR_COLOR);
    ok = m_units[1].CreateText(UNIT_X, 275, 40, 15, "dB", font, TEXT_LEFT_LINE, COLOR_TEXT, this) && ok;
    return ok;
}

bool PlrStatsPage::FinishRows()
{
    // m_plr and m_programId are in neither loop, so they keep PLR_COLOR.
    for (StaticBall& caption : m_rowCaptions)
        caption.SetColor(WHITE);
    StaticBall* const units[] = {&UnitCaption(0), &UnitCaption(1), &UnitCaption(2),
                                 &RangeCaption(), &m_units[0],     &m_units[1]};
    for (StaticBall* unit : units)
        unit->SetColor(WHITE);
    const bool ok = m_time.CreateText(217, 50, 110, 20, "00:00:00", GaugeFont(FONT_GAUGE_BUTTON), TEXT_LEFT_LINE,
                                      COLOR_TEXT, this);
    m_time.SetColor(WHITE);
    return ok;
}

bool PlrStatsPage::CreateProgramIdRow()
{
    Font* font = GaugeFont(FONT_GAUGE_BUTTON);
    // Set before the widgets are created, so RefreshRows writes the number even if one of them
    // reports failure.
    m_programIdRow = true;
    bool ok = m_rowCaptions[6].CreateText(CAPTION_X, 310, FIELD_X - CAPTION_X, 15, "Program ID", font, TEXT_LEFT_LINE,
                                          COLOR_TEXT, this);
    ok = m_programId.CreateText(FIELD_X, 310, FIELD_W, 15, "--   ", font, DT_RIGHT, COLOR_TEXT, this) && ok;
    m_programId.SetColor(PLR_COLOR);
    return ok;
}

void PlrStatsPage::RefreshRows(int32_t programId)
{
    RefreshValues(&m_rowCaptions[4], &m_rowCaptions[1]);
    if (!m_programIdRow)
        return;
    // The longest int32_t, -2147483648, needs 11 characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof(text), "%i", programId);
    m_programId.SetText(text, true);
}

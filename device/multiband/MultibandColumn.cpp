/*
 * Lays out the side columns shared by multiband editors, using controls the caller passes in.
 * Positions come from the editor's width and height at the time of the call, so the editor needs
 * its size and its meter module numbers first. A false return means at least one control failed,
 * though the others were still tried.
 */
#include "device/multiband/MultibandColumn.h"

#include "device/AlgoBall.h"
#include "device/meters/MeterSection.h"
#include "device/multiband/MultibandGainStrip.h"
#include "ui/ThemeWords.h"
#include "ui/UiTheme.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

bool MultibandColumn::CreateTabs(AlgoBall& editor, PanelBall& column, UiBall* parent)
{
    // Colours the nearest FlipPageBall above; if there is none, the tab colour is left alone and
    // the result is unaffected.
    for (UiBall* up = parent; up; up = up->GetParent())
        if (auto* page = dynamic_cast<FlipPageBall*>(up)) {
            page->Tab().SetTabColor(COLOR_INSET, 0);
            break;
        }
    return column.Create(0, 0, TAB_COLUMN_WIDTH, editor.Height(), COLOR_INSET, PanelBall::BORDER_BOTTOM, &editor);
}

bool MultibandColumn::CreateStripAndLimiter(AlgoBall& editor, StaticBall& title, MeterSection& strip,
                                            MeterSection& limiter)
{
    const int32_t w = editor.Width(), h = editor.Height();
    UiTheme* theme = UiTheme::Current();
    const uint8_t aux = static_cast<uint8_t>(editor.m_DynMeterModule);
    bool ok = title.CreateText(w - METER_COLUMN, 5, METER_COLUMN, 10, MultibandGainStrip::Title(0),
                               theme ? theme->GetFont(UiTheme::FONT_BOLD_10) : nullptr, DT_CENTER, COLOR_TEXT, &editor);
    // Create stands before "&& ok", so it runs even when an earlier control failed.
    ok = strip.CreateWide(9, aux, nullptr, w - METER_COLUMN, 15, METER_COLUMN, 133, &editor) && ok;
    strip.SetHeader(false);
    for (uint8_t n = 1; n <= 10; ++n)
        strip.AddMeter(nullptr, n, 5, 30, 2);
    // Comes after the loop so that the ten meters already exist when they are centred.
    strip.CenterMetersAroundScale();
    strip.SetInverted(true);
    ok = limiter.Create(12, aux, nullptr, w - METER_COLUMN, h - 230, METER_COLUMN, 60, &editor) && ok;
    limiter.SetHeader(false);
    limiter.SetScaleLabel("Limit");
    limiter.AddShortMeter(nullptr, 13, 35);
    limiter.AddShortMeter(nullptr, 14, 35);
    limiter.CenterMeters();
    return ok;
}

bool MultibandColumn::CreateInOut(AlgoBall& editor, MeterSection& inOut)
{
    // Starts 190 above the bottom edge and is 185 high, which leaves 5 below it.
    const bool ok = inOut.CreateWide(1, static_cast<uint8_t>(editor.m_LevelMeterModule), "  Input            Output",
                                     editor.Width() - METER_COLUMN, editor.Height() - 190, METER_COLUMN, 185, &editor);
    // Left and right are neighbouring meter numbers, so one base number per direction is enough;
    // the output pair carries no labels.
    inOut.AddMeter("L", static_cast<uint8_t>(editor.m_InMeterBase), 10, 30, 5);
    inOut.AddMeter("R", static_cast<uint8_t>(editor.m_InMeterBase + 1), 10, 30, 5);
    inOut.AddMeter(nullptr, static_cast<uint8_t>(editor.m_OutMeterBase), 10, 30, 5);
    inOut.AddMeter(nullptr, static_cast<uint8_t>(editor.m_OutMeterBase + 1), 10, 30, 5);
    inOut.CenterMetersAroundScale();
    inOut.SetSecondaryMeter(true, 16);
    return ok;
}

/*
 * Lets the user step two pitch values by 1, 10 or 100 units through split buttons. Press decodes a
 * button half's id into pitch, kind and direction. A factor press changes just the step held here,
 * while an adjust press reads pitch and unit through the editor, has AdjustPitchValue work out the
 * new value and sends it to the device. UpdateTexts has to follow a change of step or unit for the
 * button texts to match.
 */
#include "algorithms/eq_fx_surround/PitchStepControls.h"

#include "device/AlgoBall.h"
#include "device/DeviceBaseBall.h"
#include "device/params/ParamFormat.h"
#include "ui/ThemeFont.h"
#include "ui/ThemeWords.h"
#include "ui/UiTheme.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int32_t kButtonX[] = {15, 75, 155, 215};
constexpr const char* kCaptions[] = {"Factor", "Adjust", "Factor", "Adjust"};
constexpr int32_t CAPTION_Y = 100, CAPTION_WIDTH = 50, CAPTION_HEIGHT = 30;
constexpr int32_t BUTTON_Y = 120;

enum Unit : int16_t { UNIT_CENT = 0, UNIT_SEMITONE = 1, UNIT_PERCENT = 2 };

// The ratio in thousandths that `pitch` shows in percent.
int64_t PermilleOf(int32_t pitch)
{
    return static_cast<int64_t>(std::trunc(1000.0 * ParamFormat::PitchRatio(pitch)));
}

int32_t AwayFromZero(int32_t q)
{
    // Zero counts as negative here and goes to -1.
    return q > 0 ? q + 1 : q - 1;
}

}  // namespace

// Turns the pitch into cents or thousandths, adds `delta` there and converts back. The conversion
// truncates toward zero, so when the result does not read as the wanted number, the next pitch
// away from zero is taken. An unknown unit goes straight to the final clamp.
int16_t AdjustPitchValue(int16_t pitch, int16_t delta, int16_t unit, int32_t minimum, int32_t maximum)
{
    int32_t q = pitch;
    if (unit == UNIT_CENT || unit == UNIT_SEMITONE) {
        const int32_t cents = ParamFormat::PitchCents(pitch) + delta;
        // One cent gives 8193 / 1201 = 6; if pitch 6 does not read as 1 cent, 7 is used, and for
        // minus one cent -6 likewise becomes -7.
        q = cents * 8193 / 1201;
        if (ParamFormat::PitchCents(q) != cents)
            q = AwayFromZero(q);
    } else if (unit == UNIT_PERCENT) {
        // A ratio of nothing has no logarithm: the target stays at least one thousandth.
        const int64_t target = std::max<int64_t>(delta + PermilleOf(pitch), 1);
        // A target of 2000 thousandths is one octave up, 500 is one octave down, and 1000 gives
        // pitch 0.
        const double octaves = std::log(static_cast<double>(target) / 1000.0) / std::log(2.0);
        const double steps = std::trunc(octaves * ParamFormat::PITCH_OCTAVE);
        q = static_cast<int32_t>(std::clamp<double>(steps, INT16_MIN, INT16_MAX));
        if (PermilleOf(q) != target)
            q = AwayFromZero(q);
    }
    // The correction can step one past the 16-bit range, so the cast needs this clamp; std::clamp
    // in turn needs a minimum not above the maximum.
    return static_cast<int16_t>(std::clamp(q, std::max<int32_t>(minimum, INT16_MIN), std::min<int32_t>(maximum, INT16_MAX)));
}

bool PitchStepControls::Create(UiBall* panel)
{
    UiTheme* theme = UiTheme::Current();
    ImageBuffer* arrows = theme ? &theme->GetImage(UiTheme::IMAGE_176) : nullptr;
    bool ok = true;
    for (size_t k = 0; k < m_buttons.size(); ++k) {
        const int32_t x = kButtonX[k];
        // Create stands left of && so that it runs even after an earlier control has failed.
        ok = m_captions[k].CreateText(x, CAPTION_Y, CAPTION_WIDTH, CAPTION_HEIGHT, kCaptions[k],
                                      ThemeFont(UiTheme::FONT_BOLD_12), TEXT_TOP_CENTRED, COLOR_TEXT, panel) && ok;
        const bool factor = k % 2 == 0;
        const int32_t up = FIRST_ID + 2 * static_cast<int32_t>(k);
        ok = m_buttons[k].Create(up, up + 1, nullptr, x, BUTTON_Y, SKIN_TALL, factor ? COLOR_INSET : COLOR_FACE, panel)
             && ok;
        if (arrows)
            m_buttons[k].SetImage(arrows);
    }
    return ok;
}

bool PitchStepControls::Owns(const UiBall* sender)
{
    for (SplitButtonBall& button : m_buttons) {
        if (sender == &button.FirstPart() || sender == &button.SecondPart())
            return true;
    }
    return false;
}

bool PitchStepControls::Press(const UiBall* sender, AlgoBall* editor)
{
    if (!sender || !Owns(sender))
        return false;
    const int32_t offset = sender->GetId() - FIRST_ID;
    if (offset < 0 || offset > LAST_ID - FIRST_ID)
        return false;
    // Ids run in fours per pitch: 1006 is offset 6, so 6 / 4 = 1 is the second pitch, 6 % 4 = 2 an
    // adjust half, and the even offset means up.
    const int k = offset / 4;
    const bool up = offset % 2 == 0;
    int32_t& step = m_steps[static_cast<size_t>(k)];
    if (offset % 4 < 2) {
        if (up && step < STEP_MAX)
            step *= 10;
        else if (!up && step > 1)
            step /= 10;
        UpdateTexts(editor);
        return true;
    }
    DeviceBaseBall* device = editor ? editor->GetDevice() : nullptr;
    if (!device)
        return true;
    const int32_t id = m_target.pitch[k];
    const int32_t value = editor->OwnValue(id);
    const int32_t delta = up ? step : -step;
    const int16_t next = AdjustPitchValue(static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX)),
                                          static_cast<int16_t>(delta),
                                          static_cast<int16_t>(std::clamp<int32_t>(editor->OwnValue(m_target.unit), INT16_MIN, INT16_MAX)),
                                          m_target.minimum, m_target.maximum);
    device->ChangeParamValue(editor->m_PresetType, editor->m_ParamGroup, id, next);
    return true;
}

void PitchStepControls::UpdateTexts(AlgoBall* editor)
{
    // Step 10 reads as ± 10 in cents, ± 0.10 in semitones and ± 1.0 in percent; without an editor,
    // or for another unit, it is a plain 10.
    const int32_t unit = editor ? editor->OwnValue(m_target.unit) : -1;
    for (size_t k = 0; k < m_steps.size(); ++k) {
        const int32_t step = m_steps[k];
        char factor[16];
        std::snprintf(factor, sizeof factor, "%d", static_cast<int>(step));
        char adjust[32];
        if (unit == UNIT_CENT)
            std::snprintf(adjust, sizeof adjust, "\xC2\xB1 %d", static_cast<int>(step));
        else if (unit == UNIT_SEMITONE)
            std::snprintf(adjust, sizeof adjust, "\xC2\xB1 %.2f", step / 100.0);
        else if (unit == UNIT_PERCENT)
            std::snprintf(adjust, sizeof adjust, "\xC2\xB1 %.1f", step / 10.0);
        else
            std::snprintf(adjust, sizeof adjust, "%d", static_cast<int>(step));
        m_buttons[2 * k].SetTexts(factor, nullptr, nullptr);
        m_buttons[2 * k + 1].SetTexts(adjust, nullptr, nullptr);
    }
}

void PitchStepControls::ShowSecond(bool shown)
{
    for (size_t k = 2; k < m_buttons.size(); ++k) {
        m_captions[k].SetVisible(shown);
        m_buttons[k].SetVisible(shown);
    }
}

/*
 * Paints the corner button with its status lamps and repaints it when the states behind them move
 * on. Draw records the levels, automation flags and retrieval state it used, and Tick compares
 * these with the live ones and invalidates the ball on a difference, so a new lamp needs both a
 * recorded value and a comparison. UpdateColors keeps two copies of the face image filled with the
 * portal colour. Init comes before drawing, because it loads the images and makes the ball a child
 * of the root.
 */
#include "shell/HelmPortal.h"

#include "device/DeviceBaseBall.h"
#include "shell/AutoLogStatus.h"
#include "shell/HelmAutoTask.h"
#include "shell/HelmBall.h"
#include "ui/Blend.h"
#include "ui/ColorHls.h"
#include "ui/ImageView.h"
#include "ui/ThemeColors.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "ui/UiTickDemand.h"
#include "ui/widgets/WidgetPaint.h"

namespace {

constexpr int32_t FACE_RESOURCE = 165;
constexpr int32_t FRAME_RESOURCE = 166;
constexpr UiColor WHITE = 0xFFFFFF;
constexpr UiColor BLACK = 0x000000;
constexpr UiColor FAILED_COLOR = THEME_BRIGHT_RED;
constexpr UiColor DONE_COLOR = THEME_BRIGHT_GREEN;
constexpr UiColor RECORDING_COLOR = THEME_AMBER;
constexpr UiColor ENABLED_COLOR = 0x00E000;

// The image with its centre on ball point (cx, cy).
void DrawCentred(ImageBuffer& image, UiColor color, int32_t x0, int32_t y0, ImageView& canvas, int32_t cx, int32_t cy)
{
    // The halves are rounded down: an image 11 pixels wide centred on 98 starts at 98 - 5 = 93.
    KitDrawTinted(image, color, x0, y0, canvas, cx - image.Width() / 2, cy - image.Height() / 2, 255);
}

}  // namespace

HelmPortal::HelmPortal(HelmBall& root) : m_root(root) {}

HelmPortal::~HelmPortal() = default;

bool HelmPortal::Init(HelmBall* root)
{
    if (!root)
        return false;
    root->LoadImageFromResource(m_face, FACE_RESOURCE);
    root->LoadImageFromResource(m_faceTinted, FACE_RESOURCE);
    root->LoadImageFromResource(m_faceLight, FACE_RESOURCE);
    root->LoadImageFromResource(m_frame, FRAME_RESOURCE);
    // The white frame is a second copy of the same image, filled once here; it does not follow the
    // theme, so UpdateColors leaves it alone.
    if (root->LoadImageFromResource(m_frameWhite, FRAME_RESOURCE))
        m_frameWhite.Fill(WHITE);
    m_tinted = false;   // the faces come fresh from the resources
    if (!Create(ID, 0, 0, WIDTH, HEIGHT, 0, true, root))
        return false;
    // The portal is a member of the root ball, so the ball tree must not take over its lifetime.
    SetOwned(false);
    UpdateColors();
    return true;
}

void HelmPortal::SetHelmPageShown(bool shown, bool repaintNow)
{
    if (shown == m_helmPageShown)
        return;
    m_helmPageShown = shown;
    Invalidate(nullptr, repaintNow);
}

UiColor HelmPortal::PortalColor() const
{
    // The status pointer may be null. The retrieval colour needs both the setting and a run in
    // progress; otherwise the theme's accent colour applies.
    const AutoLogStatus* autoLog = m_root.GetAutoLogStatus();
    if (m_root.IsAutoLogEnabled() && autoLog && autoLog->IsRunInProgress())
        return RETRIEVAL_COLOR;
    return m_root.Theme().Color(COLOR_ACCENT);
}

void HelmPortal::UpdateColors()
{
    const UiColor color = PortalColor();
    const AutoLogStatus* autoLog = m_root.GetAutoLogStatus();
    // Recorded before the early return below, so that Tick learns of the end of a run even when
    // the colour has not moved.
    m_lastRetrieval = autoLog && autoLog->IsRunInProgress();
    // Every paint comes here: the faces are recoloured only when the colour moved.
    if (m_tinted && color == m_tint)
        return;
    m_tint = color;
    m_tinted = true;
    if (m_faceTinted.IsValid())
        m_faceTinted.Fill(color);
    if (m_faceLight.IsValid())
        m_faceLight.Fill(AdjustLuminance(color, 50));
}

bool HelmPortal::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_COLORS_CHANGED) {
        UpdateColors();
        Invalidate();
    }
    return UiBall::Notify(code, sender, argument);
}

bool HelmPortal::Tick(uint32_t count, uint32_t now)
{
    const HelmAutoTask& automation = m_root.GetAutoTask();
    const AutoLogStatus* autoLog = m_root.GetAutoLogStatus();
    // A run in progress counts as a difference on each tick, so the lamps repaint throughout it.
    // m_lastRetrieval adds the repaint after the run has ended, which brings back the normal
    // colour and lamps.
    bool same = automation.IsEnabled() == m_lastEnabled && automation.IsRecording() == m_lastRecording &&
                !(autoLog && autoLog->IsRunInProgress()) && !m_lastRetrieval;
    // Stops at the first slot whose levels differ from those last drawn; slots without a device
    // ball are passed over.
    for (int slot = 0; same && slot < HelmBall::SLOT_COUNT; ++slot) {
        if (DeviceBaseBall* ball = m_root.GetDeviceBall(slot))
            same = ball->GetErrorLevel() == m_lastError[slot] && ball->GetWarningLevel() == m_lastWarning[slot];
    }
    bool changed = false;
    if (!same) {
        Invalidate();
        changed = true;
    }
    // The automation and log-retrieval threads change what the lamps show without a message.
    if (automation.IsEnabled() || automation.IsRecording() || m_lastRetrieval || m_root.IsAutoLogOn()
        || (autoLog && autoLog->IsRunInProgress()))
        UiTickDemand::Keep();
    return UiBall::Tick(count, now) || changed;
}

bool HelmPortal::RetrievalTileColor(int slot, UiColor& color)
{
    const AutoLogStatus* autoLog = m_root.GetAutoLogStatus();
    if (!m_root.IsSlotAssigned(slot) || !m_root.IsAutoLogEnabled() || !autoLog || !autoLog->IsRunInProgress())
        return false;
    bool found = false;
    // The engines are taken in order and the first one in progress or failed decides the tile. A
    // finished engine only sets the colour for now: with engine 0 done and engine 1 failed the
    // tile shows failed. False comes back when no selected engine is in one of the three states,
    // and Draw then shows the device's levels.
    for (int engine = 0; engine < 4; ++engine) {
        if (!m_root.IsAutoLogEngine(slot, engine))
            continue;
        const int32_t state = autoLog->GetEngineState(slot, engine);
        if (state != AutoLogStatus::AUTOLOG_IN_PROGRESS) {
            m_lastError[slot] = 0;
            m_lastWarning[slot] = 0;
        }
        if (state == AutoLogStatus::AUTOLOG_IN_PROGRESS) {
            color = RETRIEVAL_COLOR;
            return true;
        }
        if (state == AutoLogStatus::AUTOLOG_FAILED) {
            color = FAILED_COLOR;
            return true;
        }
        if (state == AutoLogStatus::AUTOLOG_DONE) {
            color = DONE_COLOR;
            found = true;
        }
    }
    return found;
}

bool HelmPortal::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    if (canvas.IsEmpty())
        return false;
    // Tinting happens before any blit, so a run that began since the last paint already shows in
    // this one.
    UpdateColors();
    UiTheme& theme = m_root.Theme();
    // While the controller's pages are shown, the contents move one pixel right and down, and the
    // light face replaces the tinted one.
    const int32_t p = m_helmPageShown ? 1 : 0;

    UiBlitImage(p ? m_frameWhite : m_frame, x, y, canvas, -4, -4, 255);
    UiBlitImage(m_face, x, y, canvas, 0, 0, 255);
    if (p)
        UiBlitImage(m_faceLight, x, y, canvas, 0, 0, 160);
    else
        UiBlitImage(m_faceTinted, x, y, canvas, 0, 0, 128);

    ImageBuffer& mask = theme.GetSkin(SKIN_LAMP).mask;
    for (int slot = 0; slot < HelmBall::SLOT_COUNT; ++slot) {
        // Slots fill two columns of four, ten pixels apart: slot 5 gets tx = 10 and ty = 14, plus
        // p.
        const int32_t tx = p + 10 * (slot / 4);
        const int32_t ty = 10 * (slot % 4) + 4 + p;
        // The faint black lamp is drawn for empty slots too, so all eight places stay visible.
        KitDrawTinted(mask, BLACK, x, y, canvas, tx + 3, ty + 3, 32);
        DeviceBaseBall* ball = m_root.GetDeviceBall(slot);
        if (!ball)
            continue;
        UiColor color = 0;
        if (RetrievalTileColor(slot, color)) {
            KitDrawTinted(mask, color, x, y, canvas, tx + 3, ty + 3, 255);
            KitDrawTinted(theme.GetImage(UiTheme::IMAGE_STATUS_DOT), color, x, y, canvas, tx, ty, 176);
            continue;
        }
        const int32_t error = ball->GetErrorLevel();
        const int32_t warning = ball->GetWarningLevel();
        // Keeps the very values painted below, since Tick compares against them.
        m_lastError[slot] = static_cast<int16_t>(error);
        m_lastWarning[slot] = static_cast<int16_t>(warning);
        // An error hides a warning. The level is a percentage turned into opacity: 50 gives 50 *
        // 255 / 100 = 127.
        if (error > 0)
            UiBlitImage(theme.GetImage(UiTheme::IMAGE_STATUS_DOT_RED), x, y, canvas, tx, ty, error * 255 / 100);
        else if (warning > 0)
            UiBlitImage(theme.GetImage(UiTheme::IMAGE_STATUS_DOT_AMBER), x, y, canvas, tx, ty, warning * 255 / 100);
    }

    UiBlitImage(theme.ListImage(1), x, y, canvas, 20 + p, 4 + p, 255);

    const HelmAutoTask& automation = m_root.GetAutoTask();
    // Each flag is read once into its member, so the dots drawn and the state Tick compares come
    // from the same reading even if the automation thread changes it meanwhile.
    m_lastRecording = automation.IsRecording();
    m_lastEnabled = automation.IsEnabled();
    if (m_lastRecording || m_lastEnabled) {
        const UiRect text(80 + p, 4 + p, 116 + p, 19 + p);
        UiDrawText(x, y, canvas, "Auto", text, TEXT_CENTRED_LINE, theme.Color(COLOR_ACCENT_TEXT),
                   theme.GetFont(UiTheme::FONT_BOLD_9), 255);
        ImageBuffer& socket = theme.GetSkin(SKIN_LAMP).face;
        UiBlitImage(socket, x, y, canvas, 95 + p, 21 + p, 255);
        UiBlitImage(socket, x, y, canvas, 95 + p, 34 + p, 255);
        ImageBuffer& dot = theme.GetImage(UiTheme::IMAGE_STATUS_DOT);
        // The dot centres lie three pixels right of and below the socket corners: 95 + 3 = 98 and
        // 21 + 3 = 24. Move a socket and its dot together.
        if (m_lastRecording)
            DrawCentred(dot, RECORDING_COLOR, x, y, canvas, 98 + p, 24 + p);
        if (m_lastEnabled)
            DrawCentred(dot, ENABLED_COLOR, x, y, canvas, 98 + p, 37 + p);
    }
    return true;
}

bool HelmPortal::OnLButtonDown(uint32_t flags, int32_t x, int32_t y)
{
    // Only reports the press; m_helmPageShown changes when SetHelmPageShown is called. A press the
    // base class has handled sends no notification, but counts as handled here too.
    if (!UiBall::OnLButtonDown(flags, x, y))
        SendNotify(NOTIFY_ACTIVATED, 0);
    return true;
}

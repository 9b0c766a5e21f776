/*
 * Shows a running time code as text with a small status box beside it. Refresh polls the source
 * and the host, compares the result with what was last shown and touches the text or the box only
 * on a difference. Ticks, showing, a new source and the frames switch all lead to Refresh, while
 * Draw paints from the stored flags without asking the source.
 */
#include "device/widgets/ClockDisplay.h"

#include "device/DeviceHost.h"
#include "device/events/TimecodeSource.h"
#include "platform/posix/TickClock.h"
#include "ui/Blend.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "ui/UiTickDemand.h"
#include "ui/widgets/WidgetPaint.h"

namespace {

constexpr UiColor LIVE_FILL = 0xB8E0;

}  // namespace

ClockDisplay::ClockDisplay() = default;

bool ClockDisplay::Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent)
{
    UiTheme* theme = UiTheme::Current();
    Font* font = theme ? theme->GetFont(height > TALL_HEIGHT ? UiTheme::FONT_BOLD_70 : UiTheme::FONT_BOLD_14) : nullptr;
    return CreateText(x, y, width, height, "0:00:00 00", font, TEXT_RIGHT_LINE, COLOR_TEXT, parent);
}

void ClockDisplay::SetSource(TimecodeSource* source)
{
    // The pointer is used again at each refresh, so a source must be replaced or set to null here
    // before it is destroyed.
    m_source = source;
    Refresh();
    Invalidate();
}

void ClockDisplay::SetShowFrames(bool on)
{
    m_showFrames = on;
    // Forgetting the shown code forces new text even if the time stands still: with frames at zero
    // the code is equal in both modes, yet the text differs.
    m_shown = Timecode(-1);
    Refresh();
    Invalidate();
}

void ClockDisplay::Refresh()
{
    Timecode code;
    bool live = false;
    if (m_source) {
        double speed = 0.0;
        m_source->GetTime(code, speed);
        // Code that arrived 299 ms ago is live, at 300 ms it no longer is.
        live = TickClock::NowMs() - m_source->GetLastArrival() < LIVE_MS;
    }
    // With the frame bits cleared the code stays equal within a second, so the text is not set
    // again for each frame.
    if (!m_showFrames)
        code = Timecode(code.Value() & ~Timecode::FRAME_MASK);
    DeviceHost* host = DeviceHost::Get();
    const bool running = host && host->IsAutomationRunning();
    if (code != m_shown) {
        m_shown = code;
        std::string text = code.Format();
        // Cuts the space and the two frame digits: "0:00:10 00" becomes "0:00:10".
        if (!m_showFrames && text.size() >= 3)
            text.resize(text.size() - 3);
        SetText(text.c_str(), true);
    }
    // Either flag can change while the time stands still, so the box needs its own redraw.
    if (live != m_live || running != m_running) {
        m_live = live;
        m_running = running;
        Invalidate();
    }
}

bool ClockDisplay::Tick(uint32_t count, uint32_t now)
{
    UiTickDemand::Keep();
    // A source that falls silent gives no sign of it, so the live state can run out only by
    // polling.
    Refresh();
    return StaticBall::Tick(count, now);
}

void ClockDisplay::OnShow(bool visible)
{
    StaticBall::OnShow(visible);
    if (visible)
        Refresh();
}

bool ClockDisplay::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    StaticBall::Draw(x, y, canvas);
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return true;
    const bool tall = Height() > TALL_HEIGHT;
    // The small box is a 13 pixel square centred in the height: a height of 21 puts it at 4 to 17.
    const UiRect box = tall ? UiRect(0, 2, 50, 15) : UiRect(0, (Height() - 13) / 2, 13, (Height() - 13) / 2 + 13);
    const UiColor text = theme->Color(COLOR_TEXT);
    const int32_t borderOpacity = m_live ? 255 : 96;
    // The side edges leave out the corner rows, as a pixel filled twice at opacity 96 would come
    // out stronger than the rest.
    const UiRect edges[] = {
        {box.left, box.top, box.right, box.top + 1},
        {box.left, box.bottom - 1, box.right, box.bottom},
        {box.left, box.top + 1, box.left + 1, box.bottom - 1},
        {box.right - 1, box.top + 1, box.right, box.bottom - 1},
    };
    for (const UiRect& edge : edges)
        UiFillRect(x, y, canvas, &edge, text, borderOpacity);
    const UiRect inside(box.left + 1, box.top + 1, box.right - 1, box.bottom - 1);
    UiFillRect(x, y, canvas, &inside, m_live ? LIVE_FILL : theme->Color(COLOR_BACKGROUND), 128);
    if (m_live || m_running) {
        // Running takes precedence over arriving code in the label; the fill and the border still
        // follow the code alone.
        const char* label = tall ? (m_running ? "RUNNING" : "CODE") : (m_running ? "R" : "C");
        UiDrawText(x, y, canvas, label, box, TEXT_CENTRED_LINE, text, theme->GetFont(UiTheme::FONT_BOLD_10), 255);
    }
    return true;
}

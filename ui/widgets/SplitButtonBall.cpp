/*
 * Splits one button face into two press areas with separate notifications. OnLButtonDown picks the
 * half by comparing the point with the first half's size, records it in a flag and notifies from
 * that half at once. Tick repeats the notification while the flag stands, and OnCaptureLost clears
 * it.
 */
#include "ui/widgets/SplitButtonBall.h"

#include "platform/posix/TimeStamp.h"
#include "ui/UiTickDemand.h"

namespace {

constexpr uint32_t REPEAT_MS = 150;

}  // namespace

SplitButtonBall::SplitButtonBall()
{
    m_autoRepeat = 1;
}

SplitButtonBall::~SplitButtonBall() = default;

bool SplitButtonBall::Create(int32_t firstId, int32_t secondId, const char* text, int32_t x, int32_t y,
                             int32_t style, int32_t colorIndex, UiBall* parent)
{
    if (!ButtonBall::Create(1, text, x, y, style, colorIndex, parent))
        return false;
    const int32_t w = Width();
    const int32_t h = Height();
    bool ok;
    if (h > w) {
        ok = m_first.Create(firstId, 0, 0, w, h / 2, 0, true, this);
        // The && ok comes last so that the second half is created even if the first one failed.
        ok = m_second.Create(secondId, 0, h / 2, w, h / 2, 0, true, this) && ok;
    } else {
        ok = m_first.Create(firstId, 0, 0, w / 2, h, 0, true, this);
        ok = m_second.Create(secondId, w / 2, 0, w / 2, h, 0, true, this) && ok;
    }
    m_first.SetOwned(false);
    m_second.SetOwned(false);
    return ok;
}

bool SplitButtonBall::OnLButtonDown(uint32_t flags, int32_t x, int32_t y)
{
    if (UiBall::OnLButtonDown(flags, x, y))
        return true;
    BeginPress();
    if (x < m_first.Width() && y < m_first.Height()) {
        m_firstPressed = 1;
        m_first.SendNotify(NOTIFY_ACTIVATED, 0);
    } else {
        m_secondPressed = 1;
        m_second.SendNotify(NOTIFY_ACTIVATED, 0);
    }
    return true;
}

void SplitButtonBall::OnCaptureLost()
{
    m_firstPressed = 0;
    m_secondPressed = 0;
    ButtonBall::OnCaptureLost();
}

bool SplitButtonBall::Tick(uint32_t count, uint32_t now)
{
    bool changed = false;
    if ((m_firstPressed || m_secondPressed) && m_autoRepeat && TimeStamp(now).IsAfter(m_nextRepeat)) {
        if (m_firstPressed)
            m_first.SendNotify(NOTIFY_ACTIVATED, 0);
        if (m_secondPressed)
            m_second.SendNotify(NOTIFY_ACTIVATED, 0);
        // Counting from now rather than from the missed due time means a late tick causes no
        // burst: due at 1000 and ticked at 1040, the next repeat waits until after 1190.
        m_nextRepeat.Set(now + REPEAT_MS);
        changed = true;
    }
    // The flags are read again because a receiver may have ended the press during the
    // notifications above.
    if ((m_firstPressed || m_secondPressed) && m_autoRepeat)
        UiTickDemand::Keep();
    // The halves repeat instead of the button itself.
    return UiBall::Tick(count, now) || changed;
}

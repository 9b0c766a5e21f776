#pragma once
#include "ui/widgets/ArrowSliderBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/ListBoxBall.h"

#include <string>

class DebugLineRing;

// The "Debug" page of the controller's own pages: the last 500 system-log lines of the root's
// ring, newest at the bottom, in a list scrolled by a vertical slider. Lines arrive from any
// thread; the list is redrawn at the next tick of the UI thread. Laid out only in the modes
// "DEVELOP" and "DEBUGSERVER".
class HelmDebugPage : public FlipPageBall {
public:
    static constexpr int32_t ID_LIST = 1;
    static constexpr int32_t ID_SLIDER = 1000;
    static constexpr int32_t ROW_HEIGHT = 18;

    // Row 499 of the list is the ring's newest line, row 0 the oldest of the last 500.
    class MsgListBoxBall : public ListBoxBall {
    public:
        explicit MsgListBoxBall(DebugLineRing& ring) : m_ring(ring) {}
        std::string GetItemText(int32_t row) override;

    private:
        DebugLineRing& m_ring;
    };

    // `ring` must outlive the page.
    explicit HelmDebugPage(DebugLineRing& ring);
    ~HelmDebugPage() override;

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;

    using FlipPageBall::AddPage;
    bool AddPage(int32_t id, int32_t tabX, int32_t tabY, int32_t tabStyle, const UiRect& page, UiBall* parent);
    // Stores a line as the newest. Any thread.
    void AddLine(const char* text);

    MsgListBoxBall& List() { return m_list; }
    ArrowSliderBall& Slider() { return m_slider; }

private:
    DebugLineRing& m_ring;
    MsgListBoxBall m_list;
    ArrowSliderBall m_slider;
};

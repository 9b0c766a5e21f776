#pragma once
#include "device/meters/MeterStrip.h"
#include "ui/widgets/InvisibleButtonBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>
#include <string>

class KestrelRoutingPage;

// One box of the Kestrel routing page: a row of narrow meters, one per channel, the channel marks
// (available or not) at the edge that faces the other row, the box's name or selection, the
// highlight frame while selected, and for source and speaker-set boxes a touch area over it all
// that sends the box's id to the page. UI thread only.
class DeviceRouteSrcDstBlock : public PanelBall {
public:
    static constexpr int32_t HEIGHT = 86;
    static constexpr int32_t MAX_CHANNELS = 24;
    static constexpr int32_t NAME_LENGTH = 49;
    static constexpr int32_t NO_KIND = -1;

    // What a box is: its place on the page, its numbers and its looks.
    struct Layout {
        int32_t side = 0;          // 0 the input side, 1 the output side
        int32_t row = 0;           // 0 upper, 1 lower
        int32_t index = 0;         // within the row
        const char* name = "";
        int32_t width = 82;        // 82, 146 or 210
        int32_t channels = 0;      // shown
        int32_t first = 0;         // the first of the box's flat numbers
        int32_t reserved = 0;      // how many flat numbers the box holds
        int32_t buttonId = 0;      // 0: no touch area
        int32_t meterBase = 0;     // a channel's meter id is meterBase + first + channel
    };

    // (x, y) on `page`; `available` channels show the available mark; `kind` is the highlight
    // kind the box starts with (hidden).
    bool Create(int32_t x, int32_t y, const Layout& layout, int32_t available, int32_t kind,
                KestrelRoutingPage* page);
    // Selected: the highlight of `kind` shows; a channel outside the box counts as none; the label
    // follows a changed channel.
    void SetState(bool selected, int32_t kind, int32_t channel);
    void SetAvailableCount(int32_t n);
    // The name, or the selection's name and text while selected with a channel; grey and marked
    // "(N/A)" while the box cannot carry audio.
    void UpdateLabel();
    // The page point of channel c's dot, where its route line ends.
    struct Dot {
        int32_t x = 0, y = 0;
    };
    Dot GetDotPosition(int32_t channel) const;
    // The page rectangle of channel c's meter.
    UiRect MeterRect(int32_t channel) const;

    const Layout& GetLayout() const { return m_layout; }
    int32_t GetAvailableCount() const { return m_available; }
    bool IsSelected() const { return m_selected; }
    int32_t GetKind() const { return m_kind; }
    int32_t GetChannel() const { return m_channel; }
    const StaticBall& Label() const { return m_label; }
    const StaticBall& Highlight() const { return m_highlight; }
    const StaticBall& Mark(int32_t channel) const { return m_marks[static_cast<size_t>(channel % MAX_CHANNELS)]; }
    InvisibleButtonBall& Button() { return m_button; }

private:
    KestrelRoutingPage* m_page = nullptr;   // not owned; the parent
    Layout m_layout;
    int32_t m_available = 0;
    int32_t m_kind = NO_KIND;
    bool m_selected = false;
    int32_t m_channel = -1;
    PanelBall m_inner;
    StaticBall m_highlight;
    StaticBall m_label;
    InvisibleButtonBall m_button;
    std::array<MeterStrip, MAX_CHANNELS> m_meters;
    std::array<StaticBall, MAX_CHANNELS> m_marks;
};

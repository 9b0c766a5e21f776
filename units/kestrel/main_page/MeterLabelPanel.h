#pragma once
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"
#include "units/kestrel/main_page/ChannelLabelLayouts.h"

#include <array>
#include <cstdint>

// A row of channel labels that fits under the main page's meter strips: headings with a white
// underline and one letter per channel, in six layouts by the set format; only the chosen layout
// is visible. UI thread only.
class MeterLabelPanel : public PanelBall {
public:
    static constexpr int32_t FIRST_LAYOUT = 5;

    MeterLabelPanel() = default;

    bool Create(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colorIndex, uint32_t flags,
                UiBall* parent);
    // Layouts outside 0..5 are taken as the nearest.
    void ShowLayout(int32_t layout);
    void UpdateVisibility();
    int32_t GetLayout() const { return m_layout; }
    // The items of one layout, for the tests.
    const StaticBall& Heading(int32_t layout, int32_t n) const { return m_headings[Index(layout, n, kestrel::LABEL_HEADINGS)]; }
    const StaticBall& Underline(int32_t layout, int32_t n) const { return m_underlines[Index(layout, n, kestrel::LABEL_HEADINGS)]; }
    const StaticBall& Letter(int32_t layout, int32_t n) const { return m_letters[Index(layout, n, kestrel::LABEL_LETTERS)]; }

private:
    static size_t Index(int32_t layout, int32_t n, int32_t per) { return static_cast<size_t>(layout * per + n); }

    std::array<StaticBall, kestrel::LABEL_LAYOUTS * kestrel::LABEL_HEADINGS> m_headings;
    std::array<StaticBall, kestrel::LABEL_LAYOUTS * kestrel::LABEL_HEADINGS> m_underlines;
    std::array<StaticBall, kestrel::LABEL_LAYOUTS * kestrel::LABEL_LETTERS> m_letters;
    int32_t m_layout = FIRST_LAYOUT;
};

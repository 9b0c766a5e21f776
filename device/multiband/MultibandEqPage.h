#pragma once
#include "device/multiband/MultibandEqView.h"
#include "device/multiband/MultibandPanel.h"
#include "device/params/ParamLink.h"
#include "device/widgets/ParamButton.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/FlipPageBall.h"

#include <array>
#include <cstdint>
#include <span>

class ParamGroupBase;

// The multiband editors' EQ page: the bypass, the response view of one or both channels, and the
// band buttons that put the EQ on the faders (sub-pages 0 to 4). The faders follow the selected
// channel, which the editor reads. UI thread only.
class MultibandEqPage : public FlipPageBall {
public:
    using ParamReader = MultibandPanel::ParamReader;
    static constexpr int32_t FIRST_BAND_BUTTON = 1000;
    static constexpr int32_t SELECT_BUTTON = 1005;

    // Where the page's parameters are: the bypass, the eight combined filters (channel A's four,
    // then B's; -1 none), the view's links from the bypass on and its bands, and whether a filter
    // change reassigns every fader that does not carry a filter.
    struct Layout {
        int32_t bypass;
        int32_t filters[8];
        int32_t viewLinks;
        std::span<const MultibandEqView::CombinedBand> bands;   // empty: the view's own three slots
        bool refaderOnFilter;
    };
    static constexpr Layout IOLITE_LAYOUT{64, {65, -1, 73, 77, 81, -1, 89, 93}, MultibandEqView::LINK_COUNT, {}, false};

    MultibandEqPage();
    ~MultibandEqPage() override;

    // `group` null: the group of the editor above `editor`. `reader` null: values through the device.
    // Set before CreatePage.
    void SetLayout(const Layout& layout) { m_layout = layout; }
    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* editor,
                    ParamGroupBase* group = nullptr, ParamReader reader = nullptr);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    void UpdateChannelLabels();
    void UpdateBandButtons();
    int32_t SelectedChannel() const { return m_selected ? 1 : 0; }
    MultibandEqView& View() { return m_view; }
    ButtonBall& Button(int k) { return m_buttons[static_cast<size_t>(k)]; }

private:
    int32_t Read(int32_t id) { return MultibandPanel::Read(m_reader, this, id); }
    int32_t FaderSubPage();

    ParamButton m_bypass;
    std::array<ParamLink, 8> m_filterLinks;   // the filters of slots 0..3 of A, then of B
    MultibandPanel m_upper;
    MultibandEqView m_view;
    MultibandPanel m_lower;
    std::array<ButtonBall, 6> m_buttons;
    bool m_selected = false;   // false: channel A
    ParamReader m_reader;
    Layout m_layout = IOLITE_LAYOUT;
};

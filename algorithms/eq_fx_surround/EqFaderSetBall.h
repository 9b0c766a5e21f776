#pragma once
#include "device/pages/AlgoFaderMap.h"
#include "device/params/ParamLink.h"
#include "ui/UiBall.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/PanelBall.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

// Where a high-resolution equaliser's fader-set strip finds its bands: five bands of four ids
// (switch, curve, frequency, gain) per channel, the first button's place and the step between the
// buttons, and for a stereo editor the channel button and the link that hides it.
struct EqFaderSetLayout {
    int32_t firstSwitch;     // band 1's switch of channel 0
    int32_t channelStride;
    int32_t buttonX;
    int32_t buttonStep;
    bool channelButton;      // a button switches the strip between two channels
    int32_t linkId;          // while on, the channel button is hidden and channel 0 shown; -1: none
};

// The strip under a high-resolution EQ graph: up to two of five band buttons are chosen, and the
// frequency, gain and curve of the chosen bands go onto the six faders through the editor's fader
// sub-page table (one row per channel, the same choice in every row). A band whose curve is a
// filter leaves its gain fader empty. UI thread only.
class EqFaderSetBall : public UiBall {
public:
    static constexpr int32_t BANDS = 5;
    static constexpr int32_t FIRST_BAND_BUTTON = 1030;
    static constexpr int32_t CHANNEL_BUTTON = 1035;
    static constexpr int32_t HEIGHT = 70;
    // Faders 2 and 5, the gains, follow their band's curve.
    static constexpr uint32_t GAIN_FADERS = 18;

    EqFaderSetBall();
    ~EqFaderSetBall() override;

    // `table` is the editor's sub-page table, row c for channel c; `curveChannels` the channels whose
    // curves the strip follows. Chooses bands 1 and 5 and puts sub-page `channel` on the faders.
    bool Create(const EqFaderSetLayout& layout, std::span<FaderRow> table, int32_t firstCurveChannel,
                int32_t curveChannels, int32_t channel, int32_t x, int32_t y, int32_t right, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    // Chooses or drops band k; the sub-page to select (-1: none chosen).
    int32_t ToggleBand(int32_t k);
    void UpdateBandLeds();
    void UpdateBandTexts();
    // The channel button's texts and place, and, while the strip is shown, the sub-page of the channel.
    void UpdateChannelButton();
    void UpdateLinkState();
    // A strip of one channel shown: the channel's sub-page (none when no band is chosen), the band
    // buttons, every fader and the band texts.
    void UpdateChannel(int32_t channel);
    // The band choice, handed from one channel's strip to the next: first and second (-1: none).
    void GetSelection(int32_t& first, int32_t& second) const;
    // Stores the choice and latches exactly its buttons.
    void SetSelection(int32_t first, int32_t second);
    // Called with the new channel when the channel button switched it.
    void SetChannelHandler(std::function<void(int32_t)> handler) { m_onChannel = std::move(handler); }

    int32_t Channel() const { return m_channel; }
    int32_t First() const { return m_first; }
    int32_t Second() const { return m_second; }
    ButtonBall& BandButton(int32_t k) { return m_bands[static_cast<size_t>(k)]; }
    ButtonBall& ChannelButton() { return m_channelButton; }
    // The id of band k's role (0 switch .. 3 gain) in channel c.
    int32_t BandId(int32_t channel, int32_t k, int32_t role) const
    {
        return m_layout.firstSwitch + m_layout.channelStride * channel + 4 * k + role;
    }
    // The gain of a band in `channel` whose curve `curve` is a filter has no fader.
    static bool IsFilterCurve(int32_t curve) { return curve > 17; }
    // The id sub-page `subPage` puts on `fader`: FADER_NONE for none, for a bad index and for the
    // gain of a band whose curve is a filter.
    int32_t SubPageFaderId(int32_t subPage, int fader);

private:
    int32_t Value(int32_t id);
    void SetSubPage(int32_t subPage);
    void UpdateAllFaders(uint32_t mask);
    bool LinkOn();
    // No band of the channel's row is on the faders.
    bool RowEmpty(int32_t channel) const;

    EqFaderSetLayout m_layout{};
    std::span<FaderRow> m_table;
    PanelBall m_panel;
    std::array<ParamLink, 2 * BANDS> m_curveLinks;
    std::array<ButtonBall, BANDS> m_bands;
    std::array<std::string, BANDS> m_texts;
    ButtonBall m_channelButton;
    int16_t m_channel = 0;
    int16_t m_first = -1;
    int16_t m_second = -1;
    std::function<void(int32_t)> m_onChannel;
};

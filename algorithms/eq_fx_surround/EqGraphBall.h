#pragma once
#include "device/eq/EqCurveFine.h"
#include "device/eq/EqFineBandList.h"
#include "device/params/ParamLink.h"
#include "ui/UiBall.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>

class ImageBuffer;

// Where a high-resolution equaliser keeps the parameters its graph draws: five bands of four ids
// (switch, curve, frequency, gain) per channel, the zoom and, for a stereo editor, the link that
// makes the right channel follow the left.
struct EqGraphLayout {
    int32_t firstSwitch;     // band 1's switch of channel 0
    int32_t channelStride;   // ids from one channel's bands to the next one's
    int32_t channels;        // channels one graph draws: 2 (the selected one in front) or 1
    int32_t zoomId;          // 0..2: the response times 1, 2 or 4
    int32_t linkId;          // while it is on only the first channel is drawn; -1: none
};

// The frequency response of a high-resolution equaliser's bands on the fine 1146-point grid, with
// its dB and frequency scales, small on an EQ page or large in a zoom view. It only displays: every
// change of a band or the zoom redraws it through its links, and only the bands that changed are
// computed anew. UI thread only.
class EqGraphBall : public UiBall {
public:
    static constexpr int32_t MAX_CHANNELS = 2;
    static constexpr int32_t BANDS = 5;
    static constexpr int32_t LINKS = MAX_CHANNELS * 4 * BANDS + 1;
    static constexpr double SAMPLE_RATE = 96000.0;

    using Reader = std::function<int32_t(int32_t id)>;

    // One text of a scale and the top of its rectangle.
    struct ScaleLabel {
        const char* text;
        int32_t top;
    };

    EqGraphBall();
    ~EqGraphBall() override;

    // Draws channels first .. first + layout.channels - 1 of the editor above `parent`.
    bool Create(const EqGraphLayout& layout, int32_t firstChannel, int32_t x, int32_t y, int32_t width,
                int32_t height, UiBall* parent);
    // Small: -16..+19 dB; large: -27..+27 dB.
    void SetLarge(bool large);
    // While the link is on the first channel is the only one; a change computes both curves anew.
    void SetSelectedChannel(int32_t channel);
    int32_t GetSelectedChannel() const { return m_selected; }
    // The editor's tinted badge, drawn faintly at the top right; null: none.
    void SetBadge(const ImageBuffer* badge) { m_badge = badge; }
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

    // The band record of the channel whose band 1 switch is `firstSwitch`. A band that is off, or
    // whose curve lies outside its range, is flat and has no marker.
    static EqFineBandList BuildBands(const Reader& read, int32_t firstSwitch);
    // The zoom value's response factor; a value outside 0..2 counts as 0.
    static int32_t ZoomFactor(int32_t zoom);
    // The dB scale's texts of a zoom and size, and the rows of its grid lines.
    static std::span<const ScaleLabel> DbLabels(bool large, int32_t zoom);
    static std::span<const int32_t> DbGridRows(bool large);
    const EqCurveFine& Curve(int32_t channel) const { return m_curves[static_cast<size_t>(channel & 1)]; }

private:
    int32_t Read(int32_t id);
    bool LinkOn();
    void DrawScale(int32_t x, int32_t y, ImageView& canvas, int32_t zoom);

    EqGraphLayout m_layout{};
    int32_t m_first = 0;
    std::array<ParamLink, LINKS> m_links;
    int32_t m_selected = 0;
    bool m_large = false;
    const ImageBuffer* m_badge = nullptr;
    std::array<EqCurveFine, MAX_CHANNELS> m_curves;
};

#pragma once
#include "device/eq/EqBandList.h"
#include "device/eq/EqCurve.h"
#include "device/params/ParamLink.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>

class ParamGroupBase;

// The response view of the multiband editors' three-band EQ (both channels, 265 grid points).
// The editor supplies the reader of its group's values; the view owns 33 links (parameters 64 to
// 96) so that any EQ change redraws it. An editor with bands of another layout binds its own
// range of links (up to 64) and hands the view a band source instead, of one list or of each
// channel's. UI thread only.
class MultibandEqView : public StaticBall {
public:
    using ParamReader = std::function<int32_t(int32_t id)>;
    using BandSource = std::function<EqBandList()>;
    using ChannelBandSource = std::function<EqBandList(int32_t channel)>;
    using ChannelTest = std::function<bool()>;

    enum FilterClass : int32_t { FILTER_PARAMETRIC = 0, FILTER_NOTCH = 1, FILTER_SHELVING = 2, FILTER_CUT = 3 };

    static constexpr int32_t FIRST_PARAM = 64;   // EQ bypass; the bands follow
    static constexpr int32_t LINK_COUNT = 33;
    static constexpr int32_t MAX_LINKS = 64;
    static constexpr double SAMPLE_RATE = 96000.0;
    static constexpr double BESSEL_DAMPING = 1.7320508;       // square root of 3
    static constexpr double BUTTERWORTH_DAMPING = 1.4142135;  // square root of 2
    // Grid points of the vertical lines: 100 Hz, 1 kHz and 10 kHz.
    static constexpr std::array<int32_t, 3> GRID_POINTS{56, 136, 216};

    MultibandEqView();
    ~MultibandEqView() override;

    // Binds link k to parameter 64 + k where the group has it; a null group leaves them unbound.
    bool Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent, ParamGroupBase* group);
    // Links k = 0 .. count - 1 (at most MAX_LINKS) bound to parameter first + k where the group has it.
    bool Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent, ParamGroupBase* group,
                int32_t firstParam, int32_t count);
    void SetReader(ParamReader reader) { m_reader = std::move(reader); }
    void SetBandSource(BandSource source) { m_source = std::move(source); }
    // Channel 0 alone, or while `twoChannels` holds the unselected channel faint and behind the
    // grid, then the selected one in front.
    void SetChannelBandSource(ChannelBandSource source, ChannelTest twoChannels)
    {
        m_channelSource = std::move(source);
        m_twoChannels = std::move(twoChannels);
    }
    void SetSelectedChannel(int32_t channel);
    int32_t GetSelectedChannel() const { return m_selected; }
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

    // The class of a filter value by the thresholds 17, 34 and 38 (anything below 17 is a notch),
    // and the index within the class.
    static FilterClass ClassOf(int32_t filter);
    static int32_t IndexInClass(int32_t filter);
    // Width in octaves of index i of the notches and bells (clamped to the table).
    static double NotchWidth(int32_t index);
    static double ParametricWidth(int32_t index);
    // Frequency index (0..252) to grid point: one point a step up to 240, two above.
    static int32_t GridStep(int32_t frequencyIndex);
    // The band list of channel c (0 = A, 1 = B) from the reader's values of slots 0, 2 and 3.
    static EqBandList BuildBands(const ParamReader& read, int32_t channel);

    // A band whose filter is one combined value (0..39) at `filter`, its frequency, gain and
    // notch depth at the next three ids; the low band has a low shelf and a high-pass.
    struct CombinedBand {
        int32_t filter;
        bool low;
    };
    // Every band, always on, its ids moved by `offset`. A combined value outside 0..39 draws the
    // band as unity at its frequency.
    static EqBandList BuildCombined(const ParamReader& read, std::span<const CombinedBand> bands, int32_t offset);

    const EqCurve& Curve() const { return m_curve; }

private:
    // The grid, its labels, the curve of `list` at `opacity` and, when `markers`, the band markers.
    void DrawList(int32_t x, int32_t y, ImageView& canvas, const EqBandList& list, int32_t opacity, bool markers);
    bool TwoChannels() const;
    EqBandList ChannelBands(int32_t channel) const;

    std::array<ParamLink, MAX_LINKS> m_links;
    EqCurve m_curve;
    ParamReader m_reader;
    BandSource m_source;
    ChannelBandSource m_channelSource;
    ChannelTest m_twoChannels;
    int32_t m_selected = 0;
};

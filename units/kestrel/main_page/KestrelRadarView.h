#pragma once
#include "device/loudness/UnitGaugeBall.h"
#include "device/loudness/UnitRadarView.h"
#include "device/params/ParamLink.h"
#include "ui/widgets/StaticBall.h"

#include <cstdint>
#include <string>

// The radar of a Kestrel loudness meter outside its editor (the main page's meter view): the
// units' radar view on the meter's module, its time in the clock status's form, its history asked
// through the link's queued reads, and the whole history asked again when LU Reference or Radar
// Resolution changes. At its bottom right the first meter's read-out of Descriptor 1, captioned
// by what the descriptor shows ("Sliding 10 sec"). UI thread only.
class KestrelRadarView : public GaugeBase::UnitRadarView {
public:
    static constexpr uint8_t PEAK_METER = 16;        // of the meter's module
    static constexpr int SHORT_TERM_METER = 9;       // the short-term loudness
    static constexpr int32_t READOUT_WIDTH = 145, READOUT_HEIGHT = 45, READOUT_RISE = 42;

    // The read-out: the units' long-term read-out by the Kestrel's rules, its value 5 pixels right
    // of and 7 above the kit's place, without the marker lamp of the second meter's read-outs.
    class SlidingPanel : public UnitGaugeBall::RadarMeterPage::LongtermDescrViewPanel {
    public:
        bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
    };

    KestrelRadarView();

    // The units' view with the first meter's "Peak" lamp (its meter 16) at the top right, its
    // time above the read-out and its short-term meter on the meter's value 9.
    bool Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    void SetIdMap(const GaugeBase::GaugeIdMap& map) override;

    // The read-out's caption for Descriptor 1's value: "" for Off, "Range LU", the programme
    // loudness's name, "Sliding <time>", "Max <time>".
    std::string ReadoutText();
    SlidingPanel& Readout() { return m_readout; }
    StaticBall& ReadoutCaption() { return m_caption; }

protected:
    std::string FormatTime(uint32_t seconds) override;
    bool RequestHistory(int32_t first, int32_t count) override;

private:
    // Takes the reference and resolution; true when either differs from what the view had.
    bool Remember();
    // The value text of a parameter of the meter's group at its present value.
    std::string ValueText(int role);

    int32_t m_reference = 0, m_resolution = 0;
    SlidingPanel m_readout;
    StaticBall m_caption;
    ParamLink m_captionLinks[3];   // Descriptor 1 and the sliding and maximum integration times; unbound first
};

#pragma once
#include "device/loudness/UnitRadarView.h"

#include <cstdint>
#include <string>

// The radar of a Kestrel loudness meter outside its editor (the main page's meter view): the
// units' radar view on the meter's module, its time in the clock status's form, its history asked
// through the link's queued reads, and the whole history asked again when LU Reference or Radar
// Resolution changes. UI thread only.
class KestrelRadarView : public GaugeBase::UnitRadarView {
public:
    static constexpr uint8_t PEAK_METER = 16;        // of the meter's module
    static constexpr int SHORT_TERM_METER = 9;       // the short-term loudness

    // The units' view with the first meter's "Peak" lamp (its meter 16) at the top right, its
    // time above the sliding read-out's place and its short-term meter on the meter's value 9.
    bool Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    void SetIdMap(const GaugeBase::GaugeIdMap& map) override;

protected:
    std::string FormatTime(uint32_t seconds) override;
    bool RequestHistory(int32_t first, int32_t count) override;

private:
    // Takes the reference and resolution; true when either differs from what the view had.
    bool Remember();

    int32_t m_reference = 0, m_resolution = 0;
};

#pragma once
#include <cstdint>

namespace GaugeBase {

// What a unit's link offers the radar of a loudness meter on one of its engines: the unit's radar
// history, asked by meter module. The unit layer's synchronisation task implements it; a view
// whose link has none asks nothing.
class GaugeRadarLink {
public:
    // Asks the unit for `count` history points from index `first` of meter module `module`; false
    // when the link cannot ask yet.
    virtual bool RequestGaugeRadarHistoryData(int module, int32_t first, int32_t count) = 0;

protected:
    ~GaugeRadarLink() = default;
};

}  // namespace GaugeBase

#pragma once
#include "device/loudness/GaugeIdMap.h"
#include "device/params/ParamLink.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/StaticBall.h"

#include <cstdint>
#include <string>

class AlgoBall;
class DeviceBaseBall;

namespace GaugeBase {

class RadarViewPanel;

// The "Radar" page shell of a loudness-meter editor: the ids of the descriptor and integration-time
// parameters, and the read-out text of a descriptor selection. The concrete page holds the radar
// view and the long-term panels.
class RadarMeterPage : public FlipPageBall {
public:
    static constexpr int CAPTIONS = 3;
    static constexpr int LINKS = 8;

    RadarMeterPage();
    ~RadarMeterPage() override;

    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
    // Shown: the radar view is activated and its history cleared; hidden on a PC: an anti-aliased
    // view's buffers are freed.
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    // The concrete page's radar view; null for a page without one.
    void SetRadarView(RadarViewPanel* view) { m_radar = view; }
    RadarViewPanel* GetRadarView() const { return m_radar; }
    // Words 14, 15, 17 and 18 of the map.
    virtual void SetIdMap(const GaugeIdMap& map);

    // The four page values from the editor's group: unit (role 0), the descriptor's own selection
    // as the unit row, and the sliding and max integration times.
    void RefreshReadoutValues(int32_t descriptorId);
    // The read-out of the selection of `descriptorId` ("Range LU", "Sliding 3 sec LUFS", ...) into
    // `text`; empty for "Off" or a selection outside 0..4.
    void FormatReadout(StaticBall& text, int32_t descriptorId);
    // The same text, for the widget and for tests.
    std::string ReadoutText(int32_t descriptorId);

    // The descriptor parameters count Off first (see SelectionOfValue).
    void SetSelectionsOffFirst(bool on) { m_offFirst = on; }
    int32_t DescriptorId(int i) const { return i == 0 ? m_descriptor1Id : m_descriptor2Id; }
    int32_t UnitIndex() const { return m_unitIndex; }
    void SetReadoutValues(int32_t unitIndex, int32_t unitRow, int32_t sliding, int32_t max);

protected:
    std::string ValueText(int32_t id, int32_t value);
    int32_t OwnValue(int32_t id, int32_t fallback);

    AlgoBall* m_editor = nullptr;         // not owned
    DeviceBaseBall* m_device = nullptr;   // not owned
    RadarViewPanel* m_radar = nullptr;    // the concrete page's
    bool m_offFirst = false;
    GaugeIdMap m_map{};
    StaticBall m_captions[CAPTIONS];
    ParamLink m_links[LINKS];
    int32_t m_descriptor1Id = -1;
    int32_t m_descriptor2Id = -1;
    int32_t m_slidingId = -1;
    int32_t m_maxId = -1;
    int32_t m_unitIndex = 0;
    int32_t m_unitRow = 0;
    int32_t m_slidingValue = 0;
    int32_t m_maxValue = 0;
};

}  // namespace GaugeBase

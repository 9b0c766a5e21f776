#pragma once
#include "device/params/ParamLink.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <cstdint>

class AlgoBall;
class DeviceBaseBall;

namespace GaugeBase {

class DescrViewField;

// The "Stats" page of a loudness-meter editor: the title over five descriptor fields with their
// unit captions and the captions of the integration times. The base keeps the ids and fills the
// captions; the concrete page creates, places and feeds the five fields and hands them over.
class StatsPage : public FlipPageBall {
public:
    static constexpr int FIELDS = 5;
    static constexpr int UNIT_CAPTIONS = 3;
    static constexpr uint8_t INSET_NARROW_TYPE = 18;   // the device type with the narrow inset

    StatsPage();
    ~StatsPage() override;

    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

    bool CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent);
    // The concrete page's five fields; SetParamIds hands them the ids.
    void SetFields(DescrViewField* const fields[FIELDS]);
    void SetParamIds(int32_t referenceId, int32_t unitId, int32_t slidingId, int32_t maxId, int32_t presetType,
                     int32_t group);
    // The range caption "LU", the unit captions the unit's name, and the two time captions with
    // the current integration times' value texts.
    void RefreshValues(StaticBall* slidingCaption, StaticBall* maxCaption);

    StaticBall& Title() { return m_title; }
    StaticBall& RangeCaption() { return m_rangeCaption; }
    StaticBall& UnitCaption(int i) { return m_unitCaptions[i]; }

private:
    std::string ValueText(int32_t id);

    AlgoBall* m_editor = nullptr;         // not owned
    DeviceBaseBall* m_device = nullptr;   // not owned
    int m_module = 0;
    StaticBall m_title;
    StaticBall m_rangeCaption;
    StaticBall m_unitCaptions[UNIT_CAPTIONS];
    DescrViewField* m_fields[FIELDS] = {};   // the concrete page's
    int32_t m_unitId = -1;
    int32_t m_slidingId = -1;
    int32_t m_maxId = -1;
    int32_t m_unitType = -1;
    int32_t m_unitGroup = -1;
};

}  // namespace GaugeBase

#pragma once
#include "units/gannet_egret/EgretEnginePage.h"
#include "units/gannet_egret/EgretParamGroupSysUtil.h"
#include "units/sysex_common/SysExEngineUnitBall.h"
#include "units/sysex_common/SysExLibraryPage.h"
#include "units/gannet_egret/EgretSystemPage.h"

#include <cstdint>
#include <memory>
#include <string>

struct FamilyRecord;

// The device ball of one Egret loudness meter: the engine-unit body with the Egret's groups, its
// Engine page and monitor strip, and the loudness editor while the engine runs the loudness
// algorithm (2), the placeholder otherwise. Its recall events are all the engine's. UI thread
// only, but for the log retrieval's three calls, which the retrieval's thread makes.
class EgretBall : public SysExEngineUnitBall {
public:
    static constexpr int32_t ENGINE_TAB_X = 564;
    static constexpr int32_t SYSTEM_TAB_X = 488;
    static constexpr int32_t TAB_Y = 4;

    EgretBall(int32_t slotIndex, const char* slotName);
    ~EgretBall() override;

    bool Create(UiBall* root);

    // What registration gives an editor of the unit's engine: its name range and meter sources
    // (levels of kind 0, inputs 0 and 1, outputs 2 and 3; the loudness words of kind 2).
    static void RegisterEditor(AlgoBall& editor);

    ParamGroupBase* GetParamGroup(uint8_t type, uint8_t group) override;
    // Also the Log page's queued work, which an automatic retrieval leaves while the page is hidden.
    void DistributeChangedParams() override;
    void RegisterAlgoBall(AlgoBall* editor) override;
    void SetUserFaderParam(AlgoBall*, int, int32_t) override {}
    std::string GetEventFieldText(const RecallEvent& event, int column) override;
    void GetDefaultEvent(uint8_t& kind, int32_t& value) override;
    int32_t StepEventKind(int32_t kind, int32_t step) override;
    FlipPageBall* GetTopPage(int32_t id) override;
    std::unique_ptr<UiBall> MakeMonitor(UiBall* parent) override;
    // The automatic log retrieval: engine 0 only, while the Log page exists and the unit is reachable.
    bool HasLoudnessLog(int engine) override;
    bool StartLoudnessLogDump(int engine) override;
    bool ContinueLoudnessLogDump(int engine, bool& done) override;

    EgretEnginePage& GetEnginePage() { return m_enginePage; }
    SysExLibraryPage& GetLibraryPage() { return m_libraryPage; }
    EgretSystemPage& GetSystemPage() { return m_systemPage; }

protected:
    SysExTwinEnginePage& EnginePage() override { return m_enginePage; }

private:
    EgretParamGroupSysUtil m_util;
    EgretEnginePage m_enginePage;
    EgretSystemPage m_systemPage;
    SysExLibraryPage m_libraryPage;
};

// The factory of device type 14.
DeviceBaseBall* CreateEgretBall(const FamilyRecord& family, UiBall* parent, int32_t slot, const char* name, int32_t type);

#pragma once
#include "device/avocet/AvocetUnitTask.h"
#include "device/loudness/GaugeRadarLink.h"

#include <cstdint>
#include <span>

// The link to a unit of four engines (engines 1 and 2 processing, 3 and 4 loudness meters) that
// the Heron and Plover families share: the store of control and status words, the start-up
// reading in stages, read replies into the store and the radar-history reads. A family gives its
// tables and numbering in a Rules record and its version rules and meter messages.
//
// The store has one word per id: every group of an engine views the engine's block, the system
// group holds control and status ids. Threads: as AvocetSyncTask.
class AvocetFourEngineTask : public AvocetUnitTask, public GaugeBase::GaugeRadarLink {
public:
    // The stages in the order they run; a family may number them from REQ_SCENE_EDIT on one
    // higher (Rules::stageGap), so m_requestStage holds the family's number.
    enum Stage : int32_t {
        REQ_VERSION = 0, REQ_VERSION_CHECK, REQ_SYSTEM_CONTROL, REQ_SCENE_EDIT, REQ_ROUTING_EDIT,
        REQ_ENGINE_1_EDIT, REQ_ENGINE_2_EDIT, REQ_ENGINE_3_EDIT, REQ_ENGINE_4_EDIT, REQ_SYSTEM_STATUS,
        REQ_SCENE_BANKINFOS, REQ_ROUTING_BANKINFOS, REQ_PROCESSING_BANKINFOS, REQ_METERING_BANKINFOS,
        REQ_SCENE_PRESETHEADERS, REQ_ROUTING_PRESETHEADERS, REQ_PROCESSING_PRESETHEADERS,
        REQ_METERING_PRESETHEADERS, REQ_STARTMETER, REQ_DONE,
    };
    enum : uint8_t { PRESET_SYSTEM = 0, PRESET_SCENE = 1, PRESET_ROUTING = 2, PRESET_ENGINE_1 = 3 };
    static constexpr uint8_t SYSTEMGROUP_GENERAL = SYSTEM_GROUP;
    static constexpr int32_t REMOTE_LOCK = 2046;
    static constexpr int32_t CONTROL_VERSION = 0;
    static constexpr int32_t STATUS_VERSION = 2000;
    static constexpr int32_t SOFTWARE = 2004;
    static constexpr int32_t BOARD = 2012;

    struct Rules {
        Config unit;
        int32_t stageGap;           // 1: stages from REQ_SCENE_EDIT on are numbered one higher
        uint8_t engineGroups[4][4]; // per engine 1..4: the groups it files into, the first its store
        int engineGroupCounts[4];
        int controlHostOnReset;     // the unit's layouts until it reports its versions
        int statusHostOnReset;
        bool pairedEngineIds;       // an engine type takes the ids of its pair's block too
        bool marksWhatItKeepsNot;   // an id or system group the store keeps no word for is still
                                    // marked and its dependants (else refused)
    };

    AvocetFourEngineTask(DeviceBaseBall* ball, const Rules& rules);
    ~AvocetFourEngineTask() override;

    void RequestStage() override;

    int32_t GetParamValue(uint8_t type, uint8_t group, int32_t id) override;
    void SetParamValue(uint8_t type, uint8_t group, int32_t id, int32_t value) override;
    void ParseHvMsgCmdRspRead(std::span<const uint32_t> message) override;

    // Locked: RequestRadarHistory of a loudness-meter instance (kind 5 the first, any other the second).
    bool RequestGaugeRadarHistoryData(int engineKind, int32_t first, int32_t count) override;


    // The family's number of a stage, and the stage of a family number (-1 for none).
    int32_t StageIndex(Stage stage) const;
    int32_t StageOf(int32_t index) const;
    // The stage's name by the family's number; empty for none.
    const char* StageName(int32_t index) const;
    static const char* NameOf(Stage stage);

protected:
    // Mutex held: the unit's control or status version word arrived; the family picks the layouts.
    virtual void OnVersionWord(int32_t id, int32_t value) = 0;
    // Mutex held: the version words are in; the family sets the version flags.
    virtual void CheckVersion() = 0;
    // Mutex held: the reading starts again from stage 0.
    virtual void OnReadingStarts() {}
    void NextStage() override;

private:
    struct EngineBlock {
        int32_t base;
        int32_t last;
        int module;   // of the control layouts
    };
    static const EngineBlock kEngines[4];
    const EngineBlock* EngineOf(uint8_t type) const;
    bool AcceptsGroup(int engine, uint8_t group) const;
    void DeclareGroups();
    void ResetStore();
    // The (preset type, group) a control module of the program's numbering files into.
    bool ControlTarget(int module, uint8_t& type, uint8_t& group);
    void SetEngineValue(uint8_t type, uint8_t group, int32_t id, int32_t value);

    const Rules m_rules;
};

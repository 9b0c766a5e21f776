#pragma once
#include "device/avocet/AvocetUnitTask.h"
#include "device/loudness/GaugeRadarLink.h"

#include <cstdint>
#include <span>

// The link to a unit whose engines each keep a block of control words: the Heron and Plover (four
// engines, 1 and 2 processing, 3 and 4 loudness meters) and the Osprey (two up-mix engines). It
// keeps the store of control and status words, files read replies into it and reads the radar
// history. A family gives its engines, ranges and numbering in a Rules record, and its version
// rules and meter messages.
//
// The store has one word per id: every group of an engine views the engine's block, the system
// group holds control and status ids. Threads: as AvocetSyncTask.
class AvocetEngineBlockTask : public AvocetUnitTask, public GaugeBase::GaugeRadarLink {
public:
    enum : uint8_t { PRESET_SYSTEM = 0, PRESET_SCENE = 1, PRESET_ROUTING = 2, PRESET_ENGINE_1 = 3 };
    static constexpr uint8_t SYSTEMGROUP_GENERAL = SYSTEM_GROUP;
    static constexpr int32_t REMOTE_LOCK = 2046;
    static constexpr int32_t CONTROL_VERSION = 0;
    static constexpr int32_t STATUS_VERSION = 2000;
    static constexpr int32_t SOFTWARE = 2004;
    static constexpr int32_t BOARD = 2012;
    static constexpr int MAX_ENGINES = 4;

    // An engine's block of program ids and the control module it is read from.
    struct EngineBlock {
        int32_t base;
        int32_t last;
        int module;
    };
    struct Rules {
        Config unit;
        std::span<const EngineBlock> engines;    // engine preset types from PRESET_ENGINE_1 on
        uint8_t engineGroups[MAX_ENGINES][4];    // per engine: the groups it files into, the first its store
        int engineGroupCounts[MAX_ENGINES];
        AvocetIdModule scene;                    // the ids the scene and the routing keep
        AvocetIdModule routing;
        std::span<const AvocetIdModule> systemIds;   // the system ids stored as parameters
        AvocetIdModule countedIds;               // system ids stored and counted as meter words
        int32_t groupWords;         // the ids each scene, routing and engine group holds; 0: to its last id
        int controlHostOnReset;     // the unit's layouts until it reports its versions
        int statusHostOnReset;
        bool pairedEngineIds;       // an engine type takes the ids of its pair's block too
        bool marksWhatItKeepsNot;   // an id or system group the store keeps no word for is still
                                    // marked and its dependants (else refused)
        bool knownGroupsOnly;       // an engine's reply files under group 0 when its algorithm word
                                    // names a group the engine has not
    };

    AvocetEngineBlockTask(DeviceBaseBall* ball, const Rules& rules);
    ~AvocetEngineBlockTask() override;

    int32_t GetParamValue(uint8_t type, uint8_t group, int32_t id) override;
    void SetParamValue(uint8_t type, uint8_t group, int32_t id, int32_t value) override;

    // Locked: RequestRadarHistory of a loudness-meter instance (kind 5 the first, any other the second).
    bool RequestGaugeRadarHistoryData(int engineKind, int32_t first, int32_t count) override;

protected:
    // Mutex held: the unit's control or status version word arrived; the family picks the layouts.
    virtual void OnVersionWord(int32_t id, int32_t value) = 0;
    // Mutex held: the reading starts again from stage 0, before the store is reset.
    virtual void OnReadingStarts() {}
    // Mutex held: every word back to 0 but the engines' fader assignments (-1), the meters and
    // peaks reset and the unit's layouts the ones the rules start with.
    void ResetStore() override;
    uint8_t GroupNamedBy(uint8_t type, int32_t word) override;
    bool IsSystemId(int32_t id) const;
    int Engines() const { return static_cast<int>(m_rules.engines.size()); }

private:
    const EngineBlock* EngineOf(uint8_t type) const;
    bool AcceptsGroup(int engine, uint8_t group) const;
    void DeclareGroups();
    void SetEngineValue(uint8_t type, uint8_t group, int32_t id, int32_t value);

    const Rules m_rules;
};

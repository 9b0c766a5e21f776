#pragma once
#include "device/AlgoTableBall.h"
#include "device/params/ParamLink.h"

#include <array>
#include <cstdint>
#include <functional>

class DeviceBaseBall;
class Param;

// A processing-engine editor of an Avocet unit on the table kit (engine 1 or 2): its record's ids
// are offsets from the engine's block, its name is the engine's preset name, its meters are the
// engine's module, and fader page 0 is the engine's own user assignment. Every fader address passes
// the editor's validation. The editor hears of the unit's GPI processing state (2043) from Attach
// and, once FollowSdi found the SDI board (2012 = 0), of the unit's SDI control word (the
// four-engine units' 2090), as NOTIFY_PARAM_CHANGED sent to itself. UI thread only.
class AvocetTableEditorBall : public AlgoTableBall {
public:
    static constexpr uint8_t ENGINE_GENERAL = 9;
    static constexpr int32_t USER_FADER_OFFSET = 26;
    static constexpr int32_t BOARD = 2012, SDI_PROCESSING = 2090, CURRENT_PROCESSING = 2043;

    // Where a unit keeps its two processing engines' blocks of ids and its SDI control word.
    struct UnitWords {
        std::array<int32_t, 2> bases;
        int32_t sdiProcessing;
    };
    // The four-engine units' (Heron, Plover).
    static const UnitWords& FourEngineUnits();

    // Engine 0 or 1; another engine is engine 0.
    AvocetTableEditorBall(int32_t engine, uint8_t algorithm, const AlgoEditorRecord& record,
                          const UnitWords& unit = FourEngineUnits());
    ~AvocetTableEditorBall() override;

    bool Attach(UiBall* parent) override;
    int32_t GetNameLastParamId() override { return m_NameFirstId + 7; }
    // Pages 1..n: the record's, page 0: the engine's user assignment; then validated.
    bool GetFaderParam(int fader, ParamAddress& address) override;

    // The engine's processing meters: modules 3 and 4.
    uint8_t MeterModule() const { return static_cast<uint8_t>(3 + m_EngineIndex); }
    int32_t Value(int32_t offset) { return OffsetValue(*this, IdBase(), offset); }
    int32_t SystemValue(int32_t id) { return SystemValueOf(GetDevice(), id); }

    // For the unit's editors that are not on the table kit too: a value or parameter of the editor's
    // own group by offset from `idBase`, of the unit's system group by id; 0 and null without them.
    static int32_t OffsetValue(AlgoBall& editor, int32_t idBase, int32_t offset);
    static Param* OffsetParam(AlgoBall& editor, int32_t idBase, int32_t offset);
    static int32_t SystemValueOf(DeviceBaseBall* device, int32_t id);
    static Param* SystemParamOf(DeviceBaseBall* device, int32_t id);

protected:
    // The address of `fader` before validation; the none address when it has none.
    ParamAddress UncheckedFaderParam(int fader);
    // Has the device take again the faders whose unchecked offset `follows` picks.
    void ReevaluateFaders(const std::function<bool(int32_t offset)>& follows);
    // Follows the SDI control word from now on when the unit has the SDI board; whether it has.
    bool FollowSdi();
    int32_t SdiWord() const { return m_sdiWord; }
    Param* SystemParam(int32_t id) { return SystemParamOf(GetDevice(), id); }
    Param* OwnParam(int32_t offset) { return OffsetParam(*this, IdBase(), offset); }

private:
    int32_t m_sdiWord;
    ParamLink m_gpiLink;
    ParamLink m_sdiLink;
};

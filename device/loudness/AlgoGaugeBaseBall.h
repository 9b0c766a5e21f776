#pragma once
#include "device/AlgoBall.h"
#include "device/loudness/GaugeIdMap.h"
#include "device/widgets/ParamButton.h"
#include "platform/posix/TimeStamp.h"
#include "ui/widgets/PanelBall.h"

#include <cstdint>

class Param;

namespace GaugeBase {

// The editor ball of every loudness-meter algorithm: the left button panel with the page tabs,
// the pause and the reset button, the editor's copy of its role map, and the release of a pressed
// reset when the engine reports its reset (meter word 8). Concrete editors lay out their pages
// and call the base first. UI thread only.
class AlgoGaugeBaseBall : public AlgoBall {
public:
    static constexpr int32_t LEFT_PANEL_WIDTH = 70;
    static constexpr uint32_t RESET_HOLD_MS = 1000;   // a timed reset is released after a second

    AlgoGaugeBaseBall(int32_t engineIndex, uint8_t presetType, uint8_t paramGroup);

    bool Attach(UiBall* parent) override;
    // The device-data tick first releases a pressed reset when word 8 moved.
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    // Empty in the base; the editors with a timed reset write the reset role and arm its release.
    virtual void SetReset(bool on);
    // False in the base; the timed editors release the reset once its second is over.
    virtual bool CheckResetRelease();

    void SetIdMap(const GaugeIdMap& map) { m_IdMap = map; }
    const GaugeIdMap& GetIdMap() const { return m_IdMap; }
    // The parameter of a role: in the editor's own group, role 0 where words 35 and 36 put it.
    Param* RoleParam(int role);
    // The value of a role's parameter; `fallback` when the role has none.
    int32_t RoleValue(int role, int32_t fallback);
    // Writes a role's parameter through the device; nothing when the role has none.
    void WriteRole(int role, int32_t value);
    // Where the role-0 parameter lives.
    void UnitAddress(uint8_t& type, uint8_t& group) const;
    // A parameter of the editor's own group by id; null (value 0) without a device or group.
    Param* OwnParam(int32_t id);
    int32_t OwnValue(int32_t id);

    PanelBall& LeftPanel() { return m_LeftPanel; }
    // The left button panel's width: LEFT_PANEL_WIDTH unless an editor sets its own before Attach.
    int32_t LeftPanelWidth() const { return m_LeftPanelWidth; }
    void SetLeftPanelWidth(int32_t width) { m_LeftPanelWidth = width; }
    ParamButton& PauseButton() { return m_PauseButton; }

protected:
    // The timed reset of the editors that own one: 1 written and released RESET_HOLD_MS later
    // (or at once by the engine's reset event), 0 written when `on` is false.
    void SetTimedReset(bool on);
    // True while a timed reset is held; writes 0 and answers false once its time has passed.
    bool CheckTimedResetRelease();
    // Word 8's change stamp (16 bits) moved: stores it and writes 0 to the reset role; true then.
    bool ReleaseOnResetEvent();

private:
    PanelBall m_LeftPanel;
    int32_t m_LeftPanelWidth = LEFT_PANEL_WIDTH;
    ParamButton m_PauseButton;
    GaugeIdMap m_IdMap;
    uint16_t m_ResetStamp = 0;
    bool m_ResetHeld = false;
    TimeStamp m_ResetRelease;
};

}  // namespace GaugeBase

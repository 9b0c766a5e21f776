#pragma once
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <string>

// The Heron's global system parameters (system preset type, group 1): the unit's own rows from
// construction, the I/O board's rows once the unit has reported its board. Texts that read other
// system parameters are code; the rest are the rows'.
class HeronParamGroupSysGlobal : public ParamTableGroup {
public:
    static constexpr uint8_t TYPE = 0;
    static constexpr uint8_t GROUP = 1;
    static constexpr int32_t IO_BYPASS = 59;

    HeronParamGroupSysGlobal();

    // The rows of board `kind` (0 SDI, 1 AES) in place of any other board's; the same board keeps
    // its Params, another kind changes nothing. A unit may come back with another board, and its
    // I/O ids mean another thing then. UI thread.
    void AddIOParams(int32_t kind);
    // -1 until a board's rows were added.
    int32_t GetIoKind() const { return m_ioKind; }

    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override;
    int32_t GetParamMin(DeviceBaseBall* device, int32_t id) override;
    bool GetRangeDependency(int32_t id, int i, uint8_t& group, int32_t& dependantId) override;
    // The minimum of an I/O row; 0, with a warning, for an id no I/O row of the board has.
    int32_t GetIOParamMin(DeviceBaseBall* device, int32_t id);

    // "UTC", or "UTC %+i:%02i" of half hours east (-1 is "UTC -0:30").
    static std::string FormatTimeZone(int32_t halfHours);

private:
    std::string IoText(DeviceBaseBall* device, const Param* param, int32_t value);

    int32_t m_ioKind = -1;
};

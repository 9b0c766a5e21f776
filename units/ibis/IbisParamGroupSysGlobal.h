#pragma once
#include "device/avocet/AvocetParamGroupSysGlobal.h"
#include "device/avocet/AvocetDeclaredRangeGroup.h"

#include <cstdint>
#include <string>

// The Ibis's global system parameters (system preset type, group 1): the unit's own rows and its
// clock rows, both from construction, as the unit has one audio interface. Ids without a row or
// a declared range are answered with a warning line. Row 2 ("Password") is a secret: its value
// text is masked and no line this group writes carries a value.
class IbisParamGroupSysGlobal : public AvocetDeclaredRangeGroup {
public:
    static constexpr uint8_t TYPE = 0;
    static constexpr uint8_t GROUP = 1;
    static constexpr int32_t PASSWORD = 2;
    static constexpr const char* PASSWORD_MASK = AvocetParamGroupSysGlobal::PASSWORD_MASK;

    IbisParamGroupSysGlobal();

    // Appends the clock rows once; the constructor calls it.
    void AddIOParams();
    std::string GetValueText(DeviceBaseBall* device, const Param* param, int32_t value) override;
    bool GetRangeDependency(int32_t id, int i, uint8_t& group, int32_t& dependantId) override;
    // The clock rows' texts that read other system values; the row's text for the others.
    std::string GetIOValueText(DeviceBaseBall* device, const Param* param, int32_t value);

private:
    bool m_clockRows = false;
};

#pragma once
#include "device/params/ParamRow.h"
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>

// What a row is on devices of one type where that family differs from the row: its names and its
// minimum. A group keeps these as one table beside its rows (ids as in the rows).
struct ParamFamilyRule {
    int32_t deviceType;
    int32_t id;
    const char* name = nullptr;        // null: the row's
    const char* shortName = nullptr;   // null: the row's short name; a row without one takes the name
    bool hasMinimum = false;
    int32_t minimum = 0;

    constexpr ParamFamilyRule Named(const char* familyName, const char* familyShortName = nullptr) const
    {
        ParamFamilyRule rule = *this;
        rule.name = familyName;
        rule.shortName = familyShortName;
        return rule;
    }
    constexpr ParamFamilyRule Minimum(int32_t familyMinimum) const
    {
        ParamFamilyRule rule = *this;
        rule.hasMinimum = true;
        rule.minimum = familyMinimum;
        return rule;
    }
};

constexpr ParamFamilyRule OnFamily(int32_t deviceType, int32_t id)
{
    return ParamFamilyRule{ deviceType, id };
}

// A table group whose names and minima differ by the family of the device that asks: the first
// rule of the device's type and the id wins over the row. The rules must outlive the group. The
// range queries keep ParamTableGroup's thread promise (the device type is constant).
class ParamFamilyTableGroup : public ParamTableGroup {
public:
    ParamFamilyTableGroup(uint8_t type, uint8_t group, std::span<const ParamRow> rows,
                          std::span<const ParamFamilyRule> rules);

    const char* GetParamName(DeviceBaseBall* device, const Param* param) override;
    const char* GetParamShortName(DeviceBaseBall* device, const Param* param) override;
    int32_t GetParamMin(DeviceBaseBall* device, int32_t id) override;
    // Never below the minimum the family gives.
    int32_t GetParamMax(DeviceBaseBall* device, int32_t id) override;

    // The rule of `id` for `device`'s type; null without a device, a row or a rule.
    const ParamFamilyRule* RuleOf(DeviceBaseBall* device, int32_t id) const;

private:
    std::span<const ParamFamilyRule> m_rules;
};

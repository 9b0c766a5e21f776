#pragma once
#include "device/params/ParamTableGroup.h"

#include <cstdint>
#include <span>

// A unit's system group whose ranges are those its rows declare: asking for a parameter without a
// row, or for the range of an id without a declared one, is answered (null, 0) with a warning
// line that names the family's class. The lines carry ids only, never a value.
class AvocetDeclaredRangeGroup : public ParamTableGroup {
public:
    struct Names {
        const char* getParam;   // the class as the GetParam warning names it
        const char* ranges;     // the class as the range warnings name it
    };

    AvocetDeclaredRangeGroup(uint8_t type, uint8_t group, std::span<const ParamRow> rows, const Names& names);

    Param* GetParam(int32_t id) override;
    int32_t GetParamMin(DeviceBaseBall* device, int32_t id) override;
    int32_t GetParamMax(DeviceBaseBall* device, int32_t id) override;
    // The declared range ends; 0, with a warning, for an id without a declared one.
    int32_t GetIOParamMin(DeviceBaseBall* device, int32_t id);
    int32_t GetIOParamMax(DeviceBaseBall* device, int32_t id);

protected:
    // A row whose range is declared: one with a row, not among the undeclared ids.
    virtual bool Declares(int32_t id) const;
    // Ids whose rows declare no range (they must outlive the group).
    void SetUndeclaredIds(std::span<const int32_t> ids) { m_undeclared = ids; }
    static bool Lists(std::span<const int32_t> ids, int32_t id);

private:
    Names m_names;
    std::span<const int32_t> m_undeclared;
};

/*
 * Extends the shared up-mix table with an automation block placed between the general rows and the
 * EQ rows. The EQ rows are shifted to make room for it. Only the decorrelation text is worked out
 * here; other texts come from the base class.
 */
#include "algorithms/eq_fx_surround/ParamGroupEmerald.h"

#include "device/params/Param.h"
#include "device/params/ParamTableCheck.h"

namespace {

using E = ParamGroupEmerald;

// Position is the value: 0 reads "24 bit" and 7 reads "-20 dB", so the eight names must match the
// row's 0 to 7 range.
constexpr const char* const kDetectNames[] = {"24 bit", "20 bit", "16 bit", "-60 dB", "-50 dB", "-40 dB", "-30 dB",
                                              "-20 dB"};
constexpr const char* const kProcessingNames[] = {"Main Only", "Main 5.1 Priority", "Aux Priority"};

constexpr std::array<ParamRow, 6> kAutomationRows = {
    Row(E::DETECT, "Detect", 0, 7).Names(kDetectNames).Continuous(),
    Row(E::PROCESSING, "Processing", 0, 2).Names(kProcessingNames),
    Row(E::DISSOLVE, "Dissolve", 0, 59, FORMAT_DISSOLVE),
    Row(E::RECALL, nullptr, 0, 1),
    Row(E::ADD_CENTER, "Center", 0, 720, FORMAT_OUTPUT_LEVEL),
    Row(E::ADD_SURROUND, "L/R Surround", 0, 720, FORMAT_OUTPUT_LEVEL),
};

// The six automation rows take ids 31 to 36, so the first shared id after them moves from 31 to
// 37. Adding an automation row means raising EMERALD_SHIFT as well.
constexpr auto kRows = JoinUpmixRows(
    UpmixGeneralRows(UpmixLfeSlopeRow().Names(kUpmixSlopeNames).Continuous(),
                     Row(UpmixIds::DECORRELATE, "Decorrelate", kUpmixDecorrelationMin, 10).Discrete()),
    kAutomationRows, UpmixEqRows<UpmixIds::EMERALD_SHIFT>());
static_assert(std::size(kRows) == E::PARAM_COUNT);
static_assert(CheckParamTable(kRows));

}  // namespace

ParamGroupEmerald::ParamGroupEmerald(uint8_t type, uint8_t group) : ParamTableGroup(type, group, kRows) {}

std::string ParamGroupEmerald::GetValueText(DeviceBaseBall* device, const Param* param, int32_t value)
{
    // Subtracting the minimum makes the lowest setting entry 0 of the names. The subtraction is
    // done in 64 bits so that it cannot overflow.
    if (param && param->GetId() == UpmixIds::DECORRELATE)
        return UpmixListText(kUpmixDecorrelationNames,
                             int64_t{value} - GetParamMin(device, UpmixIds::DECORRELATE), value);
    return ParamTableGroup::GetValueText(device, param, value);
}

std::span<const ParamRow> ParamGroupEmerald::Rows()
{
    return kRows;
}

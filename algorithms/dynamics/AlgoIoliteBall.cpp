/*
 * Sets up the Iolite editor from constant tables alone: the fader pages here and the sub-pages and
 * drop rules of the class go into one record, which the constructor hands to the shared multiband
 * editor.
 */
#include "algorithms/dynamics/AlgoIoliteBall.h"

namespace {

constexpr FaderRow kFaderPages[] = {
    {0, 1, 114, 115, FADER_NONE, FADER_NONE},
    {110, 111, 108, 109, FADER_NONE, FADER_NONE},
    {64, 13, FADER_NONE, FADER_NONE, FADER_NONE, FADER_NONE},
};
constexpr AlgoFaderMap kFaders{kFaderPages, AlgoIoliteBall::FADER_SUB_PAGES};
static_assert(CheckFaderMap(kFaders));

constexpr MultibandEditorRecord kRecord{kFaders, AlgoIoliteBall::FADER_DROPS, 124, MultibandLimitPage::IOLITE_LAYOUT,
                                        true, false, MultibandEditorRecord::RELABEL_ALL, nullptr, true};

}  // namespace

AlgoIoliteBall::AlgoIoliteBall(int32_t engine, uint8_t presetType, uint8_t algorithm)
    : MultibandEditorBall(engine, presetType, algorithm, kRecord)
{
}

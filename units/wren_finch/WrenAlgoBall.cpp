/*
 * Configures the shared twin editor with one constant record: the fader map has an empty first
 * list and takes its sub-pages from AlgoIoliteBall, checked at compile time.
 */
#include "units/wren_finch/WrenAlgoBall.h"

#include "algorithms/dynamics/AlgoIoliteBall.h"

namespace {

constexpr AlgoFaderMap kFaders{{}, AlgoIoliteBall::FADER_SUB_PAGES};
static_assert(CheckFaderMap(kFaders));

constexpr MultibandEditorRecord kRecord{kFaders, AlgoIoliteBall::FADER_DROPS, 124, MultibandLimitPage::IOLITE_LAYOUT,
                                        true, false, MultibandEditorRecord::RELABEL_STEREO_ONE, "MultiBand", false};

}  // namespace

WrenAlgoBall::WrenAlgoBall() : SysExTwinAlgoBall(kRecord, false) {}

WrenAlgoBall::~WrenAlgoBall() = default;

#pragma once
// The Plover's processing editors (Cobalt, Kyanite) on the units' editor harness.
#include "device/avocet/AvocetParamGroupEngGeneral.h"
#include "tests/device/avocet/UnitEditorHarness.h"
#include "units/plover/PloverParamGroupSysGlobal.h"

namespace ploverprocessing {

template <typename Group, typename Editor>
class EditorHarness
    : public avocettest::UnitEditorHarness<PloverParamGroupSysGlobal, AvocetParamGroupEngGeneral, Group, Editor> {
protected:
    EditorHarness()
        : avocettest::UnitEditorHarness<PloverParamGroupSysGlobal, AvocetParamGroupEngGeneral, Group, Editor>(
              17, "0001_Plover_1")
    {
    }
};

}  // namespace ploverprocessing

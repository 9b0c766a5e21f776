#pragma once
#include "device/avocet/AvocetPresetPage.h"

#include <cstdint>

// A Heron preset page (Recall, Store, Delete): the shared preset flows with the Heron's words; the
// current preset's name and comment share its text (16 parameters of group 0 of the kind).
class HeronLibraryBasePage : public AvocetPresetPage {
public:
    static constexpr int32_t TEXT_PARAMS = 16;   // the current preset's text: 64 bytes, 4 per id

    HeronLibraryBasePage();
};

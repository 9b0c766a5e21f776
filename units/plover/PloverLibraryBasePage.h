#pragma once
#include "device/avocet/AvocetPresetPage.h"

// A Plover preset page (Recall, Store, Delete): the shared preset flows with the Plover's words and
// the name and comment ranges of each preset type in the unit's edit buffer.
class PloverLibraryBasePage : public AvocetPresetPage {
public:
    PloverLibraryBasePage();
};

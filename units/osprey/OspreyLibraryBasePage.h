#pragma once
#include "device/avocet/AvocetPresetPage.h"

// An Osprey preset page (Recall, Store, Delete): the shared preset flows with the Osprey's words and
// the name and comment ranges of its scene, routing and two engine preset types.
class OspreyLibraryBasePage : public AvocetPresetPage {
public:
    static const AvocetPresetWords WORDS;
    OspreyLibraryBasePage();
};

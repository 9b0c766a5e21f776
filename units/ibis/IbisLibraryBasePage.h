#pragma once
#include "device/avocet/AvocetPresetPage.h"

// An Ibis preset page (Recall, Store, Delete): the shared preset flows with the Ibis's words, its
// five type buttons (Scene, Routing, E1..E3) in a column at (7, 7), and its answers to a recall:
// a loaded scene or engine preset re-evaluates every fader, a scene refused at 96 kHz says so, an
// engine or routing preset refused that way says nothing. UI thread only.
class IbisLibraryBasePage : public AvocetPresetPage {
public:
    IbisLibraryBasePage();
};

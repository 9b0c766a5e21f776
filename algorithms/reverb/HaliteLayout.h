/*
 * Describes the shared editor pages as compile-time tables in three layers: lists of placed
 * fields, panels that title those lists, and pages that hold the panels. Fields name parameters by
 * id alone, so one table serves both editors. The fader pages at the end carry the same 28
 * parameters once each, in rows of six slots with FADER_NONE filling the last two. A field added
 * to a page therefore needs a fader slot as well.
 */
#pragma once
#include "algorithms/reverb/HaliteRows.h"
#include "device/AlgoTableBall.h"
#include "device/pages/AlgoFaderMap.h"

// The Early, Reverb and Mod. pages and their fader pages, which the Halite and Howlite editors
// share: the same ids of the editor's own group (id 30 is Halite's Rev. Balance and Howlite's Rear
// Level, id 50 the width or the depth).
namespace halitelayout {

using R = HaliteReverb;

inline constexpr PagePlace kEarly[] = {
    Field({10, 35, 120}, R::EARLY_TYPE), Field({10, 95, 120}, R::EARLY_SIZE),
    Field({140, 35, 100}, R::EARLY_COLOR), Field({140, 95, 100}, R::EARLY_LO_CUT),
    Field({250, 35, 100}, R::EARLY_POS), Field({250, 95, 100}, R::EARLY_BALANCE),
};
// Rev. Type sits with WIDTH_50 because kRevTypeDependants ties the two together.
inline constexpr PagePlace kReverb[] = {
    Field({10, 35, 100}, R::REV_TYPE), Field({10, 95, 100}, R::WIDTH_50),
    Field({120, 35, 90}, R::LO_CUT), Field({120, 95, 90}, R::LO_DAMP),
    Field({220, 35, 90}, R::HI_CUT), Field({220, 95, 90}, R::HI_SOFTEN),
    Field({320, 35, 90}, R::LEVEL_30), Field({320, 95, 90}, R::DIFFUSE),
};
// Four decay bands have three crossovers between them, hence four fields and then three.
inline constexpr PagePlace kDecays[] = {
    Field({10, 35, 80}, R::LO_DECAY), Field({100, 35, 80}, R::LOMID_DECAY),
    Field({190, 35, 80}, R::HIMID_DECAY), Field({280, 35, 80}, R::HI_DECAY),
    Field({40, 95, 90}, R::LO_XOVER), Field({140, 95, 90}, R::MID_XOVER), Field({240, 95, 90}, R::HI_XOVER),
};
inline constexpr PagePlace kReverbMod[] = {
    Field({10, 35, 120}, R::REVMOD_TYPE), Field({10, 95, 100}, R::REVMOD_RATE), Field({120, 95, 100}, R::REVMOD_WIDTH),
};
// Space modulation has a depth parameter, while the reverb modulation above has only type, rate
// and width.
inline constexpr PagePlace kSpaceMod[] = {
    Field({10, 35, 120}, R::SPCMOD_TYPE), Field({10, 95, 100}, R::SPCMOD_RATE),
    Field({120, 95, 100}, R::SPCMOD_WIDTH), Field({230, 95, 100}, R::SPCMOD_DEPTH),
};
// Checks each of the five field lists at compile time. A new list has to be added here, or nothing
// in this header checks it.
static_assert(CheckPagePlaces(kEarly) && CheckPagePlaces(kReverb) && CheckPagePlaces(kDecays)
              && CheckPagePlaces(kReverbMod) && CheckPagePlaces(kSpaceMod));

// A panel refers to its field list by name, so the list must be defined above it.
inline constexpr AlgoPanel kEarlyPanels[] = {{{10, 10, 0, -190}, "Early Reflections", kEarly}};
inline constexpr AlgoPanel kReverbPanels[] = {
    {{10, 10, 0, 180}, "Reverb", kReverb},
    {{10, -180, 0, 180}, "Decay/Crossover", kDecays},
};
inline constexpr AlgoPanel kModPanels[] = {
    {{10, 10, 0, 180}, "Reverb Modulation", kReverbMod},
    {{10, -180, 0, 180}, "Space Modulation", kSpaceMod},
};

// After each editor's own Main page.
inline constexpr AlgoPage kSharedPages[] = {
    {"Early", nullptr, false, kEarlyPanels},
    {"Reverb", nullptr, false, kReverbPanels},
    {"Mod.", nullptr, false, kModPanels},
};

// After each editor's own fader pages.
inline constexpr FaderRow kSharedFaderPages[] = {
    {R::EARLY_TYPE, R::EARLY_SIZE, R::EARLY_POS, R::EARLY_BALANCE, R::EARLY_COLOR, R::EARLY_LO_CUT},
    {R::REV_TYPE, R::WIDTH_50, R::DIFFUSE, R::LEVEL_30, R::HI_CUT, R::HI_SOFTEN},
    {R::LO_DECAY, R::LOMID_DECAY, R::HIMID_DECAY, R::HI_DECAY, R::LO_CUT, R::LO_DAMP},
    {R::LO_XOVER, R::MID_XOVER, R::HI_XOVER, R::REVMOD_TYPE, R::REVMOD_RATE, R::REVMOD_WIDTH},
    {R::SPCMOD_TYPE, R::SPCMOD_RATE, R::SPCMOD_WIDTH, R::SPCMOD_DEPTH, FADER_NONE, FADER_NONE},
};

}  // namespace halitelayout

#pragma once
// Written by tools/fluorite_table.py from the Fluorite editor's description; do not edit.
#include "ui/UiColor.h"

#include <array>

// The usage states' colours and explanation lines, by the value of "State".
constexpr std::array<UiColor, 5> kFluoriteStateColors = {
    0x8080F0,
    0xD2FAFA,
    0xFAE61A,
    0x90EE90,
    0xFACE79,
};
constexpr std::array<std::array<const char*, 4>, 5> kFluoriteStateLines = {{
    {"This content is not authorized for use in consumer products.", "", "", ""},
    {"This content is authorized for consumer use only in Approved", "Protected Formats and in combination with a digital signature.", "The Approved Protected Formats for this state are AACS, Microsoft", "DRM 10+, CPPM/CPRM, MagicGate, and VCPS only."},
    {"This content is authorized for consumer use only in Approved", "Protected Formats and not in clear text. The Approved Protected", "Formats for this state are CSS, AACS, Microsoft DRM 10+, CPPM/CPRM,", "MagicGate, and VCPS only."},
    {"This content is authorized for consumer use in Approved Protected", "Formats on hard discs and may be in clear text on optical discs.", "The Approved Protected Formats for this state are AACS, Microsoft", "DRM 10+, CPPM/CPRM, MagicGate, and VCPS only."},
    {"This content is authorized for consumer use, but redistribution", "outside the home is prohibited.", "", ""},
}};

// The compliance flag's colours, 0 and every other value, and its explanation lines, by the value
// of "Flag" (a value past the lines has none).
constexpr std::array<UiColor, 2> kFluoriteFlagColors = {0x90EE90, 0x8080F0};
constexpr std::array<std::array<const char*, 2>, 2> kFluoriteFlagLines = {{
    {"This content does not meet all AACS requirements for marking as", "AACS AWM Compliant Content."},
    {"This content meets all AACS requirements for marking as AACS AWM", "Compliant Content, and is marked subject to AACS licenses."},
}};

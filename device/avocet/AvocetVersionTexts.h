#pragma once
#include "ui/ThemeColors.h"
#include <array>
#include <cstdint>
#include <string>

// What the version page of a newer unit shows: its rows, notes and blocks, worked out from the
// unit's version words, the latest versions of the version-info file and the link's flags. Pure;
// the page applies the result to its widgets.
class AvocetVersionTexts {
public:
    static constexpr uint32_t LAYOUT = 40;   // the Heron's control and status layouts
    static constexpr uint32_t YELLOW = 0xFFFF;
    static constexpr uint32_t AMBER = THEME_AMBER;

    struct Inputs {
        const char* family = "";   // "Heron"
        bool develop = false;
        bool conflict = false;     // the link reports a version conflict
        bool newerUnit = false;    // the link reports newer unit software
        uint32_t own = 0;          // this application, packed
        uint32_t latestApplication = 0, latestUnit = 0, latestDsp = 0;
        uint32_t control = 0, status = 0;   // the unit's layout versions
        uint32_t expectedControl = LAYOUT, expectedStatus = LAYOUT;   // the ones this application speaks
        bool secondDspDevelopOnly = false;   // outside the develop mode the second DSP row stays hidden
        uint32_t serial = 0, unitVersion = 0, unitBuild = 0;
        std::array<uint32_t, 2> dspVersion{}, dspBuild{};
    };

    enum class Look : uint8_t { PLAIN, NOTE, AMBER, YELLOW };

    struct Row {
        bool shown = true;
        std::string text;     // empty: left as it is
        Look look = Look::PLAIN;
        bool frameShown = false;   // the layout rows' second column
        std::string frameText;
    };

    struct Note {
        bool shown = false;
        std::string text;   // empty: left as it is
        Look look = Look::PLAIN;
    };

    struct Shown {
        Row serial, unit;
        std::array<Row, 2> dsp;
        Row control, status;
        Note application, unitNote, dspNote;
        bool conflict = false;
        std::string conflictLine;   // the block's second line; empty: hidden
        bool newSoftware = false;
    };

    static Shown Compute(const Inputs& in);
    // "%u.%u.%02u - %u", or "N/A" for version 0.
    static std::string VersionText(uint32_t version, uint32_t build);
};

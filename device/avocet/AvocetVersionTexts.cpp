/*
 * Works out, from a unit's packed version words and the link's flags, which rows and notes a
 * version page shows and with what text. Compute starts from a default Shown, with rows visible
 * and notes hidden, and leaves by one of three exits: a conflict outside the develop mode, newer
 * unit software, or the full page with its layout rows. The exits are tested in that order, so in
 * the develop mode a conflict flag changes nothing.
 */
#include "device/avocet/AvocetVersionTexts.h"

#include <cstdio>

namespace {

constexpr const char* NEW_VERSION = "New version available";
constexpr const char* UNRELEASED = "Unreleased version";

// The major part sits from bit 16 up and the two lower parts take a byte each, so plain integer
// comparison orders packed versions. 0x00030205 gives "3.2.05".
std::string Dotted(uint32_t version)
{
    char text[48];
    snprintf(text, sizeof text, "%u.%u.%02u", version >> 16, (version >> 8) & 0xFF, version & 0xFF);
    return text;
}

// A note against the latest version: new below it, unreleased above it in the develop mode.
void Compare(AvocetVersionTexts::Note& note, uint32_t version, uint32_t latest, bool develop)
{
    note = {};
    if (version < latest) {
        note.shown = true;
        // Outside the develop mode the note is shown with an empty text, which keeps the text
        // already there.
        if (develop) {
            note.text = NEW_VERSION;
            note.look = AvocetVersionTexts::Look::NOTE;
        }
    } else if (develop && version > latest) {
        note = {true, UNRELEASED, AvocetVersionTexts::Look::AMBER};
    }
}

// A layout of 0 matches whatever is expected, so a unit that gave no layout raises no mismatch.
bool Current(uint32_t layout, uint32_t expected) { return layout == 0 || layout == expected; }

void Layout(AvocetVersionTexts::Row& row, uint32_t unit, uint32_t expected, const char* family, bool develop)
{
    char text[48];
    // A mismatch shows in both modes: unit 38 against expected 40 in the family "Heron" gives
    // "Helm: 40" and "Heron: 38".
    if (!Current(unit, expected)) {
        snprintf(text, sizeof text, "Helm: %u", expected);
        row.text = text;
        snprintf(text, sizeof text, "%s: %u", family, unit);
        row.frameText = text;
        row.frameShown = true;
        row.look = AvocetVersionTexts::Look::YELLOW;
    } else if (develop) {
        row.text = std::to_string(expected);
        row.look = AvocetVersionTexts::Look::NOTE;
    } else {
        row.shown = false;
    }
}

}  // namespace

std::string AvocetVersionTexts::VersionText(uint32_t version, uint32_t build)
{
    if (version == 0)
        return "N/A";
    return Dotted(version) + " - " + std::to_string(build);
}

AvocetVersionTexts::Shown AvocetVersionTexts::Compute(const Inputs& in)
{
    Shown s;
    if (!in.develop && in.conflict) {
        s.serial.shown = false;
        s.application.shown = in.latestApplication != 0 && in.latestApplication > in.own;
        s.unitNote.shown = in.latestUnit != 0 && in.unitVersion != 0 && in.unitVersion < in.latestUnit;
        s.unit.shown = in.unitVersion != 0;
        if (s.unit.shown)
            s.unit.text = Dotted(in.unitVersion);
        s.conflict = true;
        const uint32_t control = in.expectedControl, status = in.expectedStatus;
        // Control decides first, and status counts only when control matches or is 0. With 40
        // expected for both, control 41 with status 39 is newer, and control 40 with status 39 is
        // older. If neither holds, the line stays empty and hidden.
        const bool unitOlder = (in.control >= 1 && in.control < control) ||
                               (Current(in.control, control) && in.status >= 1 && in.status < status);
        const bool unitNewer = in.control > control || (Current(in.control, control) && in.status > status);
        if (unitOlder)
            s.conflictLine = std::string("The helm cannot control this device as the ") + in.family + " SW";
        else if (unitNewer)
            s.conflictLine = "The helm cannot control this device as the Helm";
        s.dsp[0].shown = s.dsp[1].shown = false;
        s.control.shown = s.status.shown = false;
        return s;
    }
    if (in.serial == 0) {
        s.serial.text = "N/A";
    } else {
        char text[16];
        snprintf(text, sizeof text, "%07u", in.serial);
        s.serial.text = text;
    }
    if (in.latestApplication != 0)
        Compare(s.application, in.own, in.latestApplication, in.develop);
    if (in.latestUnit != 0 && in.unitVersion != 0)
        Compare(s.unitNote, in.unitVersion, in.latestUnit, in.develop);
    s.unit.text = VersionText(in.unitVersion, in.unitBuild);
    if (in.develop && in.latestDsp != 0 && in.dspVersion[0] != 0)
        Compare(s.dspNote, in.dspVersion[0], in.latestDsp, true);
    for (size_t i = 0; i < 2; ++i)
        s.dsp[i].text = VersionText(in.dspVersion[i], in.dspBuild[i]);
    // A DSP row repeats nothing: it appears only when its version differs from the row before it.
    // Builds are not compared.
    if (!in.develop) {
        s.dsp[0].shown = in.dspVersion[0] != in.unitVersion;
        s.dsp[1].shown = !in.secondDspDevelopOnly && in.dspVersion[1] != in.dspVersion[0];
    }
    if (in.newerUnit) {
        s.control.shown = s.status.shown = false;
        s.newSoftware = true;
        return s;
    }
    Layout(s.control, in.control, in.expectedControl, in.family, in.develop);
    Layout(s.status, in.status, in.expectedStatus, in.family, in.develop);
    return s;
}

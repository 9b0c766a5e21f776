/*
 * Checks how a unit's versions and layout numbers become the texts, notes and visibility flags of
 * its version view. Unit() builds an Inputs with nothing to report; a test changes a few fields,
 * calls Compute and examines the returned state, so each difference comes from the fields changed.
 * Three views exclude one another in these tests: the develop mode overrides a conflict, a
 * conflict hides the serial, DSP and layout rows, and newer software replaces the layout rows.
 */
#include "device/avocet/AvocetVersionTexts.h"

#include "device/avocet/AvocetVersionInfo.h"

#include <gtest/gtest.h>

namespace AvocetVersionTextsTestLocal {

using Look = AvocetVersionTexts::Look;

// Shorthand that keeps the tables readable. Packed versions compare as plain numbers, since the
// major part stands above the minor and the minor above the patch.
uint32_t V(int major, int minor, int patch) { return AvocetVersionInfo::Pack(major, minor, patch); }

// A unit at 1.70.00 build 812 with its DSPs at the same version, layouts current, nothing newer.
AvocetVersionTexts::Inputs Unit()
{
    AvocetVersionTexts::Inputs in;
    in.family = "Heron";
    // Equal to the latest application below, so no application note appears until a test moves one
    // of them.
    in.own = V(1, 2, 0);
    in.latestApplication = V(1, 2, 0);
    in.latestUnit = V(1, 70, 0);
    in.latestDsp = V(1, 20, 5);
    // Both layouts match what Compute expects by default; the family test further down sets its
    // own expected numbers.
    in.control = 40;
    in.status = 40;
    in.serial = 4711;
    in.unitVersion = V(1, 70, 0);
    in.unitBuild = 812;
    // Both DSPs carry the unit's version, which hides their rows. It differs from latestDsp, but
    // outside the develop mode that raises no note.
    in.dspVersion = {V(1, 70, 0), V(1, 70, 0)};
    in.dspBuild = {900, 901};
    return in;
}

TEST(AvocetVersionTexts, RowsAndNotesOutsideTheConflict)
{
    const auto plain = AvocetVersionTexts::Compute(Unit());
    // The serial is padded with zeros to seven digits.
    EXPECT_EQ(plain.serial.text, "0004711");
    // Only the patch is padded, to two digits; the build follows after the dash.
    EXPECT_EQ(plain.unit.text, "1.70.00 - 812");
    EXPECT_FALSE(plain.application.shown);
    EXPECT_FALSE(plain.unitNote.shown);
    EXPECT_FALSE(plain.dsp[0].shown);   // equal to the unit's version
    EXPECT_FALSE(plain.dsp[1].shown);   // equal to the first DSP
    EXPECT_FALSE(plain.control.shown);
    EXPECT_FALSE(plain.status.shown);
    EXPECT_FALSE(plain.conflict);
    EXPECT_FALSE(plain.newSoftware);

    struct Case {
        const char* name;
        // A plain function pointer: the generic lambdas below convert to it because they capture
        // nothing. A row that needed a local variable would no longer compile.
        void (*change)(AvocetVersionTexts::Inputs&);
        bool appNote, unitNote;
        const char* unitText;
        bool dsp0, dsp1;
    };
    // The first DSP row appears when its version differs from the unit's, the second when it
    // differs from the first. So changing the unit's version alone shows only the first: at
    // 1.69.09 the DSPs' 1.70.00 stands out, yet the two still agree. The unit note needs both
    // versions known and the unit older than the latest; a 0 on either side means unknown and
    // gives no note.
    const Case cases[] = {
        {"older unit", [](auto& in) { in.unitVersion = V(1, 69, 9); }, false, true, "1.69.09 - 812", true,
         false},
        {"newer unit outside the develop mode", [](auto& in) { in.unitVersion = V(1, 71, 0); }, false, false,
         "1.71.00 - 812", true, false},
        {"no unit version", [](auto& in) { in.unitVersion = 0; }, false, false, "N/A", true, false},
        {"no latest unit version", [](auto& in) { in.latestUnit = 0; in.unitVersion = V(1, 0, 0); }, false, false,
         "1.0.00 - 812", true, false},
        {"older application", [](auto& in) { in.own = V(1, 1, 9); }, true, false, "1.70.00 - 812", false,
         false},
        {"second DSP differs", [](auto& in) { in.dspVersion[1] = V(1, 20, 5); }, false, false,
         "1.70.00 - 812", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a fresh baseline, so the changes of one row do not reach the next.
        auto in = Unit();
        c.change(in);
        const auto s = AvocetVersionTexts::Compute(in);
        EXPECT_EQ(s.application.shown, c.appNote);
        EXPECT_EQ(s.unitNote.shown, c.unitNote);
        EXPECT_EQ(s.unitNote.text, "");   // the note keeps its own text outside the develop mode
        EXPECT_EQ(s.unit.text, c.unitText);
        EXPECT_EQ(s.dsp[0].shown, c.dsp0);
        EXPECT_EQ(s.dsp[1].shown, c.dsp1);
        EXPECT_FALSE(s.dspNote.shown);
    }
}

TEST(AvocetVersionTexts, DevelopModeShowsEverythingAndMarksUnreleased)
{
    auto in = Unit();
    in.develop = true;
    in.serial = 0;
    in.unitVersion = V(1, 71, 0);
    in.dspVersion = {V(1, 20, 4), 0};
    in.own = V(1, 3, 0);
    const auto s = AvocetVersionTexts::Compute(in);
    EXPECT_EQ(s.serial.text, "N/A");
    EXPECT_TRUE(s.dsp[0].shown);
    // An unknown DSP version does not hide the row here; it reads N/A, without its build number.
    EXPECT_TRUE(s.dsp[1].shown);
    EXPECT_EQ(s.dsp[0].text, "1.20.04 - 900");
    EXPECT_EQ(s.dsp[1].text, "N/A");
    EXPECT_TRUE(s.unitNote.shown);
    EXPECT_EQ(s.unitNote.text, "Unreleased version");
    EXPECT_EQ(s.unitNote.look, Look::AMBER);
    EXPECT_TRUE(s.application.shown);
    EXPECT_EQ(s.application.text, "Unreleased version");
    EXPECT_TRUE(s.dspNote.shown);
    EXPECT_EQ(s.dspNote.text, "New version available");
    EXPECT_EQ(s.dspNote.look, Look::NOTE);
    EXPECT_TRUE(s.control.shown);
    EXPECT_EQ(s.control.text, "40");
    EXPECT_EQ(s.control.look, Look::NOTE);
    // With a single number to show there is no second text to frame.
    EXPECT_FALSE(s.control.frameShown);
}

TEST(AvocetVersionTexts, LayoutRowsAndNewerSoftware)
{
    auto in = Unit();
    // One layout off its expected 40 is enough for a row; the status layout still matches and
    // stays hidden.
    in.control = 38;
    auto s = AvocetVersionTexts::Compute(in);
    EXPECT_TRUE(s.control.shown);
    EXPECT_EQ(s.control.text, "Helm: 40");
    // The expected number stands under the helm's name and the unit's own under its family's, so
    // the operator sees which side is behind.
    EXPECT_EQ(s.control.frameText, "Heron: 38");
    EXPECT_TRUE(s.control.frameShown);
    EXPECT_EQ(s.control.look, Look::YELLOW);
    EXPECT_FALSE(s.status.shown);

    // The layouts still differ, but the new-software block takes the place of their rows.
    in.newerUnit = true;
    s = AvocetVersionTexts::Compute(in);
    EXPECT_TRUE(s.newSoftware);
    EXPECT_FALSE(s.control.shown);
    EXPECT_FALSE(s.status.shown);
}

// The control layout decides first: below the expected 40 the unit's software is named, above it
// the helm. Only when it is equal or 0, meaning unknown, does the status layout decide in the same
// way. So 41 with 12 names the helm although the status is older, and 40 with 0 leaves the line
// empty.
TEST(AvocetVersionTexts, ConflictNamesTheSideToUpdate)
{
    const struct {
        const char* name;
        uint32_t control, status;
        const char* line;
    } cases[] = {
        {"older control layout", 39, 40, "The helm cannot control this device as the Heron SW"},
        {"older status layout", 40, 1, "The helm cannot control this device as the Heron SW"},
        {"status layout unknown, control older", 12, 0, "The helm cannot control this device as the Heron SW"},
        {"newer control layout", 41, 12, "The helm cannot control this device as the Helm"},
        {"control unknown, newer status", 0, 41, "The helm cannot control this device as the Helm"},
        {"both current", 40, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto in = Unit();
        in.conflict = true;
        in.control = c.control;
        in.status = c.status;
        // Older than the latest 1.70.00, so the unit note must appear in the conflict view too.
        in.unitVersion = V(1, 60, 3);
        const auto s = AvocetVersionTexts::Compute(in);
        EXPECT_TRUE(s.conflict);
        EXPECT_EQ(s.conflictLine, c.line);
        EXPECT_FALSE(s.serial.shown);
        // The conflict view gives the version without its build.
        EXPECT_EQ(s.unit.text, "1.60.03");
        EXPECT_TRUE(s.unitNote.shown);
        // The DSPs' 1.70.00 differs from the unit's 1.60.03, which would show the first row
        // outside a conflict.
        EXPECT_FALSE(s.dsp[0].shown || s.dsp[1].shown || s.control.shown || s.status.shown);
    }
    auto in = Unit();
    in.conflict = true;
    in.unitVersion = 0;
    // Without a version the conflict view drops the unit row, where the normal view writes N/A.
    EXPECT_FALSE(AvocetVersionTexts::Compute(in).unit.shown);
    in.develop = true;
    // The conflict input is still set; the develop mode alone turns its view off.
    EXPECT_FALSE(AvocetVersionTexts::Compute(in).conflict);
}

// A family whose tables are 4 (control) and 3 (status) and whose second DSP row is the develop
// mode's alone: the view over the mode, the conflict, older tables, the table words and the latest
// versions.
TEST(AvocetVersionTexts, AFamilyOfItsOwnTableVersions)
{
    const struct {
        const char* name;
        // The third flag is passed to Compute as newerUnit.
        bool develop, conflict, older;
        uint32_t control, status, latestUnit;
        // An empty text differs from null: the conflict block is there, but neither side is named.
        const char* conflictLine;   // null: no conflict block
        bool controlShown;
        const char* controlText;
        const char* frameText;
        bool statusShown, newSoftware, dsp2, unitNote;
        const char* unitNoteText;
    } cases[] = {
        {"current tables", false, false, false, 4, 3, V(1, 2, 3), nullptr, false, "", "", false, false, false, false, ""},
        {"control table older", false, false, false, 2, 3, V(1, 2, 3), nullptr, true, "Helm: 4", "Plover: 2", false,
         false, false, false, ""},
        {"status table newer", false, false, false, 4, 5, V(1, 2, 3), nullptr, false, "", "", true, false, false,
         false, ""},
        {"table words unknown", false, false, false, 0, 0, V(1, 2, 3), nullptr, false, "", "", false, false, false,
         false, ""},
        {"older tables: the new-software block", false, false, true, 3, 3, V(1, 2, 3), nullptr, false, "", "", false,
         true, false, false, ""},
        {"conflict, unit control table old", false, true, false, 2, 5, V(1, 2, 3),
         "The helm cannot control this device as the Plover SW", false, "", "", false, false, false, false, ""},
        {"conflict, control current, status newer", false, true, false, 4, 5, V(1, 2, 3),
         "The helm cannot control this device as the Helm", false, "", "", false, false, false, false, ""},
        {"conflict, control current, status current", false, true, false, 4, 3, V(1, 2, 3), "", false, "", "", false,
         false, false, false, ""},
        {"conflict with a newer unit published", false, true, false, 5, 0, V(1, 3, 0),
         "The helm cannot control this device as the Helm", false, "", "", false, false, false, true, ""},
        {"develop mode: the expected table word, both DSP rows", true, true, false, 4, 3, V(1, 3, 0), nullptr, true,
         "4", "", true, false, true, true, "New version available"},
        {"develop mode, unit above the latest", true, false, false, 4, 3, V(1, 2, 2), nullptr, true, "4", "", true,
         false, true, true, "Unreleased version"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AvocetVersionTexts::Inputs in = Unit();
        in.family = "Plover";
        // Replaces the default expectations, so a control table of 4 is current here and 2 gives
        // "Helm: 4" beside "Plover: 2".
        in.expectedControl = 4;
        in.expectedStatus = 3;
        in.secondDspDevelopOnly = true;
        in.develop = c.develop;
        in.conflict = c.conflict;
        in.newerUnit = c.older;
        in.control = c.control;
        in.status = c.status;
        in.latestUnit = c.latestUnit;
        // The first DSP follows the unit, so its row has no reason to appear outside the develop
        // mode.
        in.unitVersion = in.dspVersion[0] = V(1, 2, 3);
        // Differs from the first DSP, which would normally show the second row. It stays hidden
        // outside the develop mode only because of secondDspDevelopOnly.
        in.dspVersion[1] = V(1, 2, 4);
        const auto s = AvocetVersionTexts::Compute(in);
        EXPECT_EQ(s.conflict, c.conflictLine != nullptr);
        // A null entry has no text to compare with.
        if (c.conflictLine)
            EXPECT_EQ(s.conflictLine, c.conflictLine);
        EXPECT_EQ(s.control.shown, c.controlShown);
        if (c.controlShown) {
            EXPECT_EQ(s.control.text, c.controlText);
            // The frame is expected just when the row gives a frame text.
            EXPECT_EQ(s.control.frameShown, *c.frameText != 0);
            EXPECT_EQ(s.control.frameText, c.frameText);
        }
        EXPECT_EQ(s.status.shown, c.statusShown);
        EXPECT_EQ(s.newSoftware, c.newSoftware);
        EXPECT_EQ(s.dsp[1].shown, c.dsp2);
        EXPECT_EQ(s.unitNote.shown, c.unitNote);
        EXPECT_EQ(s.unitNote.text, c.unitNoteText);
    }
}

}  // namespace AvocetVersionTextsTestLocal

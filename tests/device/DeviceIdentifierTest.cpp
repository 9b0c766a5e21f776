/*
 * Runs a table of typed network identifiers through DeviceIdentifier::Problem and compares the
 * text it returns with the expected one, an empty string meaning that the name is accepted. Every
 * row also gives the current name and a list of tags, because the same typed text can pass or fail
 * depending on them. The messages are written out here, so a change of wording in the checked code
 * fails the rows that expect it.
 */
#include "device/DeviceIdentifier.h"

#include <gtest/gtest.h>

#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace DeviceIdentifierTestLocal {

namespace {

constexpr const char* FRAME_TAGS[] = {"Condor_", "CondorX_", "Kite_"};
constexpr const char* HERON_TAGS[] = {"Heron_"};
constexpr const char* WREN_TAGS[] = {"Wren"};

const char* const CHARACTERS = "The network identifier can hold letters, digits, spaces and punctuation, "
                               "but not [ ] \" or characters outside plain ASCII.";

std::string Family(const char* tag)
{
    return std::string("The network identifier must keep \"") + tag +
           "\" after its first \"_\", or Helm cannot recognise the device after the next Detect.";
}

// Every family's names pass the one check: a bracket would end the device's section of the settings
// file, and a lost family tag would leave the slot unable to open the device.
TEST(DeviceIdentifier, OneCheckForEveryFamily)
{
    const struct {
        const char* name;
        // An empty list turns the tag rule off: "Studio B" may then replace "Sim1_Wren_1", while
        // "Booth]" still fails on its bracket.
        std::span<const char* const> tags;
        // The tag found in this name is the one to keep. With "0001_Condor_1", a typed
        // "Studio_Kite_1" is refused although "Kite_" is in the same list.
        const char* current;
        // Two spaces alone are reported as empty, not as an edge space.
        const char* typed;
        std::string problem;
    } cases[] = {
        {"frame: a closing bracket", FRAME_TAGS, "0001_Condor_1", "Studio]_Condor_1", CHARACTERS},
        {"unit: a closing bracket", HERON_TAGS, "0001_Heron_1", "Studio]_Heron_1", CHARACTERS},
        {"unit: an opening bracket", HERON_TAGS, "0001_Heron_1", "[Studio_Heron_1", CHARACTERS},
        {"unit: a quote", HERON_TAGS, "0001_Heron_1", "St\"udio_Heron_1", CHARACTERS},
        {"unit: beyond ASCII", HERON_TAGS, "0001_Heron_1", "St\xC3\xA9_Heron_1", CHARACTERS},
        {"unit: a control character", HERON_TAGS, "0001_Heron_1", "St\tB_Heron_1", CHARACTERS},
        {"found by its identity reply: a closing bracket", {}, "Sim1_Wren_1", "Booth]", CHARACTERS},
        {"frame: the tag lost", FRAME_TAGS, "0001_Condor_1", "Studio", Family("Condor_")},
        {"frame: another edition's tag", FRAME_TAGS, "0001_Condor_1", "Studio_Kite_1", Family("Condor_")},
        {"unit: the tag lost", HERON_TAGS, "0001_Heron_1", "Studio B", Family("Heron_")},
        {"the Wren's tag lost", WREN_TAGS, "Sim1_Wren_1", "Studio A", Family("Wren")},
        {"empty", HERON_TAGS, "0001_Heron_1", "  ", "The network identifier cannot be empty."},
        {"an edge space", WREN_TAGS, "Sim1_Wren_1", "Booth_Wren_1 ",
         "The network identifier cannot begin or end with a space."},
        {"frame: taken", FRAME_TAGS, "0001_Condor_1", "St.1 (A/B) #2_Condor_x=y;z", ""},
        {"unit: taken", HERON_TAGS, "0001_Heron_1", "Studio B_Heron_2", ""},
        {"the Wren's tag kept", WREN_TAGS, "Sim1_Wren_1", "Booth_Wren A", ""},
        {"found by its identity reply: only the characters count", {}, "Sim1_Wren_1", "Studio B", ""},
    };
    for (const auto& c : cases) {
        // EXPECT_EQ lets the loop go on after a mismatch, so the trace is what tells which row
        // failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DeviceIdentifier::Problem(c.typed, c.current, c.tags), c.problem);
    }
}

}  // namespace

}  // namespace DeviceIdentifierTestLocal

/*
 * Describes the MIDI settings as one constant table of rows, each with an id, a title, a range and
 * mostly a list of texts. The compiler checks the table, the constructor hands it to the base
 * class, and Rows() gives other code the same table.
 */
#include "mainframe/ParamGroupSysMIDI.h"

#include "device/params/ParamTableCheck.h"

namespace {

// Indexed by the value itself: 0 is off and 1 to 16 are the channel numbers, so these 17 texts
// must match the rows' range 0..16.
constexpr const char* const kChannels[] = { "Off",    "Ch. 1",  "Ch. 2",  "Ch. 3",  "Ch. 4",  "Ch. 5",
                                            "Ch. 6",  "Ch. 7",  "Ch. 8",  "Ch. 9",  "Ch. 10", "Ch. 11",
                                            "Ch. 12", "Ch. 13", "Ch. 14", "Ch. 15", "Ch. 16" };
constexpr const char* const kBankModes[] = { "Normal", "Factory bank", "User bank" };
// Value 0 is normal, 1 to 14 pick F1 to F14 and 15 picks the user bank.
constexpr const char* const kEngineBankModes[] = { "Normal",   "F1 bank",  "F2 bank",  "F3 bank",  "F4 bank",
                                                   "F5 bank",  "F6 bank",  "F7 bank",  "F8 bank",  "F9 bank",
                                                   "F10 bank", "F11 bank", "F12 bank", "F13 bank", "F14 bank",
                                                   "User bank" };
constexpr const char* const kOffOn[] = { "Off", "On" };
constexpr const char* const kControlChange[] = { "Off", "Single precision", "Double precision" };
constexpr const char* const kMidiRates[] = { "Normal", "19.2 KBps" };

// Ids need not rise from row to row: 12 stands before 11, which puts the two program change rows
// together.
constexpr ParamRow kRows[] = {
    Row(0, "SysEx Device ID", 0, 126).Discrete(),
    Row(1, "Scene MIDI ch.", 0, 16).Names(kChannels),
    Row(2, "E1 MIDI ch.", 0, 16).Names(kChannels),
    Row(3, "E2 MIDI ch.", 0, 16).Names(kChannels),
    Row(4, "E3 MIDI ch.", 0, 16).Names(kChannels),
    Row(5, "E4 MIDI ch.", 0, 16).Names(kChannels),
    Row(6, "Routing MIDI ch.", 0, 16).Names(kChannels),
    Row(7, "Scene Bank Mode", 0, 2).Names(kBankModes),
    Row(8, "Engine Bank Mode", 0, 15).Names(kEngineBankModes),
    Row(9, "Routing Bank Mode", 0, 2).Names(kBankModes),
    Row(10, "Read Prg Change", 0, 1).Names(kOffOn),
    Row(12, "Send Prg Change", 0, 1).Names(kOffOn),
    Row(11, "Read Ctrl Change", 0, 1).Names(kOffOn),
    Row(13, "Send Ctrl Change", 0, 2).Names(kControlChange),
    Row(14, "Read SysEx Message", 0, 1).Names(kOffOn),
    Row(15, "Send SysEx Message", 0, 1).Names(kOffOn),
    Row(16, "MIDI Rate", 0, 1).Names(kMidiRates),
};
static_assert(CheckParamTable(kRows, ParamGroupSysMIDI::GROUP));

}  // namespace

ParamGroupSysMIDI::ParamGroupSysMIDI() : ParamTableGroup(TYPE, GROUP, kRows) {}

std::span<const ParamRow> ParamGroupSysMIDI::Rows()
{
    return kRows;
}

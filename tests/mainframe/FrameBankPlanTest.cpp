// The bank page's decisions: which press leads to which message, keyboard, question or command,
// the texts, the kept operation, and file paths that stay in the bank folder.
#include "mainframe/FrameBankPlan.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace FrameBankPlanTestLocal {

namespace {

using Plan = FrameBankPlan;

// A user bank "User A" (32) with presets on the left, "User B" (33) on the right, engine type 1,
// a PC with the folder "/banks/".
Plan::Selection BankToBank()
{
    // The pages, folderValid and hardwareMode keep their defaults, and the first copy case relies
    // on this: with nothing changed, the selection must already mean a copy from bank to bank.
    Plan::Selection s;
    s.sourceBank = {32, "User A", false};
    s.destinationBank = {33, "User B", false};
    s.folder = "/banks/";
    s.type = 1;
    return s;
}

// The second member is the name as listed and the third the name shown in questions. For bank
// files the listed name goes into the path; for a floppy file the expected kept name is the shown
// one, "A" and not the padded entry.
const Plan::File NEW_FILE{Plan::File::NEW_FILE, "", ""};
const Plan::File LIVE_FILE{Plan::File::ENTRY, "Live_CNDE.syx", "Live"};
const Plan::File FLOPPY_A{Plan::File::ENTRY, "A       CNP", "A"};
// A default File stands for the row of an empty list, and choosing it must lead to nothing.
const Plan::File NULL_ROW{};

// One row changes the standard selection and states the expected outcome. Rows that expect NOTHING
// or MESSAGE carry zeros and empty strings in the later columns as fillers.
struct Case {
    const char* name;
    // std::function is needed because the rows mix lambdas of different types, some of them with
    // captures.
    std::function<void(Plan::Selection&)> change;
    Plan::Answer answer;
    const char* text;
    // 6 copies bank to bank, 7 writes a bank to floppy, 8 reads one back, 9 renames, 10 clears or
    // deletes, 126 saves a bank to a file and 127 loads one from a file. Numbers 6 to 10 are also
    // the command numbers expected from FrameBankCommands.
    uint8_t operation;
    // Bank numbers; a side that is a file or a floppy has 0 here.
    int source, destination;
    const char* fileName;
    const char* path;
};

void Check(const Case& c, const Plan::Outcome& o)
{
    EXPECT_EQ(o.answer, c.answer);
    EXPECT_EQ(o.text, c.text);
    // Nothing is kept to carry out after these two answers, so the pending operation is not
    // compared.
    if (c.answer == Plan::NOTHING || c.answer == Plan::MESSAGE)
        return;
    EXPECT_EQ(o.pending.operation, c.operation);
    EXPECT_EQ(o.pending.source, c.source);
    EXPECT_EQ(o.pending.destination, c.destination);
    EXPECT_EQ(o.pending.fileName, c.fileName);
    EXPECT_EQ(o.pending.path, c.path);
}

// The pages active on the two sides choose the operation, and the state of the chosen rows then
// decides between a question, a keyboard, a message and no reaction.
TEST(FrameBankPlan, CopyByTheActivePages)
{
    const auto toFile = [](const Plan::File& f) {
        // The file is captured by value because one row passes a temporary, which is gone by the
        // time the change runs; a reference would dangle.
        return [f](Plan::Selection& s) {
            s.destination = Plan::PAGE_FILE;
            s.destinationFile = f;
        };
    };
    // A bank number of -1 means that no bank is selected. Equal numbers on both sides, 32 and 32,
    // make the copy pointless, so that press is ignored without a message.
    const Case cases[] = {
        {"bank to bank", [](Plan::Selection&) {}, Plan::QUESTION, "Overwrite bank 'User B'\nwith bank 'User A'?", 6, 32,
         33, "", ""},
        {"bank onto itself", [](Plan::Selection& s) { s.destinationBank.number = 32; }, Plan::NOTHING, "", 0, 0, 0, "", ""},
        {"no destination bank", [](Plan::Selection& s) { s.destinationBank.number = -1; }, Plan::NOTHING, "", 0, 0, 0, "",
         ""},
        {"empty bank to a file",
         [&](Plan::Selection& s) {
             // The file row alone would lead to the overwrite question; the empty source bank must
             // turn that into a message.
             toFile(LIVE_FILE)(s);
             s.sourceBank.empty = true;
         },
         Plan::MESSAGE, "The bank is empty.", 0, 0, 0, "", ""},
        {"bank to a file, folder not valid",
         [&](Plan::Selection& s) {
             // With a folder that is not valid, the message has to replace the question, although
             // the file row itself is fine.
             toFile(LIVE_FILE)(s);
             s.folderValid = false;
         },
         Plan::MESSAGE, "Preset folder not valid", 0, 0, 0, "", ""},
        {"bank to a new file", toFile(NEW_FILE), Plan::KEYBOARD, "", 126, 32, 0, "", ""},
        {"bank over a file", toFile(LIVE_FILE), Plan::QUESTION, "Overwrite 'Live' file\nwith bank 'User A'?", 126, 32, 0,
         "Live_CNDE.syx", "/banks/Live_CNDE.syx"},
        {"bank over a file on the controller",
         [&](Plan::Selection& s) {
             // Mode 2 changes the wording to "on network" but leaves the operation, the file name
             // and the path as they are.
             toFile(LIVE_FILE)(s);
             s.hardwareMode = 2;
         },
         Plan::QUESTION, "Overwrite 'Live' file on network\nwith bank 'User A'?", 126, 32, 0, "Live_CNDE.syx",
         "/banks/Live_CNDE.syx"},
        {"bank to the null row of an empty folder", toFile(NULL_ROW), Plan::NOTHING, "", 0, 0, 0, "", ""},
        {"a listed name that would leave the folder", toFile({Plan::File::ENTRY, "../x_CNDE.syx", "../x"}),
         Plan::NOTHING, "", 0, 0, 0, "", ""},
        {"file to bank",
         [](Plan::Selection& s) {
             // The destination stays bank 33, so the kept operation has source 0 and destination
             // 33, the reverse of saving a bank.
             s.source = Plan::PAGE_FILE;
             s.sourceFile = LIVE_FILE;
         },
         Plan::QUESTION, "Overwrite bank 'User B'\nwith 'Live' file?", 127, 0, 33, "Live_CNDE.syx", "/banks/Live_CNDE.syx"},
        {"file to bank in the simulation",
         [](Plan::Selection& s) {
             s.source = Plan::PAGE_FILE;
             s.sourceFile = LIVE_FILE;
             // Mode 3 words the question like mode 2, with "on network".
             s.hardwareMode = 3;
         },
         Plan::QUESTION, "Overwrite bank 'User B'\nwith 'Live' file on network?", 127, 0, 33, "Live_CNDE.syx",
         "/banks/Live_CNDE.syx"},
        {"file to bank on the first controller",
         [](Plan::Selection& s) {
             s.source = Plan::PAGE_FILE;
             s.sourceFile = LIVE_FILE;
             // In mode 1 the same file and bank lead to no operation at all.
             s.hardwareMode = 1;
         },
         Plan::NOTHING, "", 0, 0, 0, "", ""},
        {"bank to a new floppy file",
         [](Plan::Selection& s) {
             // Only the operation and the source bank are kept at this point; the file name stays
             // empty until it has been typed.
             s.destination = Plan::PAGE_FLOPPY;
             s.destinationFile = NEW_FILE;
         },
         Plan::KEYBOARD, "", 7, 32, 0, "", ""},
        {"bank over a floppy file",
         [](Plan::Selection& s) {
             // Floppy files keep a name but no path.
             s.destination = Plan::PAGE_FLOPPY;
             s.destinationFile = FLOPPY_A;
         },
         Plan::QUESTION, "Overwrite 'A' file on disk\nwith bank 'User A'?", 7, 32, 0, "A", ""},
        {"floppy to bank",
         [](Plan::Selection& s) {
             s.source = Plan::PAGE_FLOPPY;
             s.sourceFile = FLOPPY_A;
         },
         Plan::QUESTION, "Overwrite bank 'User B'\nwith 'A' file on disk?", 8, 0, 33, "A", ""},
        {"floppy null row to bank",
         [](Plan::Selection& s) {
             s.source = Plan::PAGE_FLOPPY;
             s.sourceFile = NULL_ROW;
         },
         Plan::NOTHING, "", 0, 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh selection, so that one row's change cannot leak into the
        // next.
        Plan::Selection s = BankToBank();
        c.change(s);
        Check(c, Plan::Copy(s));
    }
}

// The length limits match the later name rules: 24 characters for a bank file, 8 for a floppy file
// and 32 for a bank name. A keyboard that let more through would allow names that are refused or
// cut afterwards.
TEST(FrameBankPlan, KeyboardsForNames)
{
    Plan::Selection s = BankToBank();
    s.destination = Plan::PAGE_FILE;
    s.destinationFile = NEW_FILE;
    Plan::Outcome file = Plan::Copy(s);
    EXPECT_EQ(file.purpose, Plan::PURPOSE_FILE_NAME);
    EXPECT_EQ(file.lineWidth, 350);
    EXPECT_EQ(file.maxLength, 24);
    // The label is a C string, so its text is compared; EXPECT_EQ would compare pointers.
    EXPECT_STREQ(file.label, "File name");
    EXPECT_EQ(file.lineText, "");

    // Only the page changes and the new-file row stays selected, so the smaller limits come from
    // the floppy page alone.
    s.destination = Plan::PAGE_FLOPPY;
    Plan::Outcome floppy = Plan::Copy(s);
    EXPECT_EQ(floppy.purpose, Plan::PURPOSE_FILE_NAME);
    EXPECT_EQ(floppy.lineWidth, 150);
    EXPECT_EQ(floppy.maxLength, 8);

    // Rename works on the destination side, hence bank 33 and the text "User B", not the source
    // bank.
    Plan::Outcome rename = Plan::Rename(BankToBank());
    EXPECT_EQ(rename.answer, Plan::KEYBOARD);
    EXPECT_EQ(rename.purpose, Plan::PURPOSE_BANK_NAME);
    EXPECT_EQ(rename.lineWidth, 350);
    EXPECT_EQ(rename.maxLength, 32);
    EXPECT_STREQ(rename.label, "Bank name");
    EXPECT_EQ(rename.lineText, "User B") << "the bank's name to edit";
    EXPECT_EQ(rename.pending.operation, Plan::OP_RENAME);
    EXPECT_EQ(rename.pending.destination, 33);
}

// Second half of the keyboard path: the operation kept when the keyboard opened decides how the
// typed text is checked and what follows. A file or floppy name leads to a question, a bank name
// is executed at once, and operation 0 means that nothing was waiting.
TEST(FrameBankPlan, TypedNames)
{
    // Both bank numbers are filled in whatever the operation, so the checks below can show that
    // Typed hands them on unchanged.
    const auto keep = [](uint8_t op) {
        Plan::Pending p;
        p.operation = op;
        p.source = 32;
        p.destination = 33;
        return p;
    };
    // The type and the Kite flag choose the suffix of a bank file: type 0 gives "_CNDS.syx", type
    // 5 with Kite "_KiteR.syx". A floppy name is kept in upper case, without extension or path.
    // Messages quote the text exactly as it was typed.
    const struct {
        const char* name;
        uint8_t operation;
        const char* typed;
        int32_t hardwareMode;
        int type;
        bool kite;
        Plan::Answer answer;
        const char* text;
        const char* fileName;
        const char* path;
    } cases[] = {
        {"file name", 126, "Live Set-2", 0, 1, false, Plan::QUESTION, "Save 'Live Set-2' file on disk\nwith bank 'User A'?",
         "Live Set-2_CNDE.syx", "/banks/Live Set-2_CNDE.syx"},
        {"file name on the controller", 126, "Live", 2, 0, false, Plan::QUESTION,
         "Save 'Live' file on network\nwith bank 'User A'?", "Live_CNDS.syx", "/banks/Live_CNDS.syx"},
        {"Kite routing file", 126, "Live", 0, 5, true, Plan::QUESTION, "Save 'Live' file on disk\nwith bank 'User A'?",
         "Live_KiteR.syx", "/banks/Live_KiteR.syx"},
        {"file name leaving the folder", 126, "../etc", 0, 1, false, Plan::MESSAGE,
         "'../etc' is an invalid filename.\nUse only alphanumeric, space, '-' or '_' characters.", "", ""},
        {"empty file name", 126, "", 0, 1, false, Plan::MESSAGE,
         "'' is an invalid filename.\nUse only alphanumeric, space, '-' or '_' characters.", "", ""},
        {"floppy name in lower case", 7, "bank_1", 0, 1, false, Plan::QUESTION,
         "Save 'BANK_1' file on disk\nwith bank 'User A'?", "BANK_1", ""},
        {"floppy name with a space", 7, "my bank", 0, 1, false, Plan::MESSAGE,
         "'my bank' is an invalid filename.\nUse only alphanumeric and underscore characters.", "", ""},
        {"floppy name with '-'", 7, "a-b", 0, 1, false, Plan::MESSAGE,
         "'a-b' is an invalid filename.\nUse only alphanumeric and underscore characters.", "", ""},
        {"bank name, sent at once", 9, "New Name", 0, 1, false, Plan::EXECUTE, "", "New Name", ""},
        {"nothing kept", 0, "Live", 0, 1, false, Plan::NOTHING, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Plan::Selection s = BankToBank();
        s.hardwareMode = c.hardwareMode;
        s.type = c.type;
        s.kite = c.kite;
        const Plan::Outcome o = Plan::Typed(s, keep(c.operation), c.typed);
        EXPECT_EQ(o.answer, c.answer);
        EXPECT_EQ(o.text, c.text);
        // After a message or no reaction the pending operation is left unchecked, so the empty
        // names in those rows claim nothing about it.
        if (c.answer == Plan::QUESTION || c.answer == Plan::EXECUTE) {
            EXPECT_EQ(o.pending.operation, c.operation);
            EXPECT_EQ(o.pending.source, 32);
            EXPECT_EQ(o.pending.destination, 33);
            EXPECT_EQ(o.pending.fileName, c.fileName);
            EXPECT_EQ(o.pending.path, c.path);
        }
    }
}

// Both actions concern the destination side. Rename applies to a bank there, and Delete to a bank
// or a listed file.
TEST(FrameBankPlan, RenameAndDelete)
{
    // The keyboard row has an empty text because the name to edit is handed over in lineText
    // instead.
    const Case renames[] = {
        {"rename a bank", [](Plan::Selection&) {}, Plan::KEYBOARD, "", 9, 0, 33, "", ""},
        {"no bank selected", [](Plan::Selection& s) { s.destinationBank.number = -1; }, Plan::NOTHING, "", 0, 0, 0, "", ""},
        {"a floppy destination", [](Plan::Selection& s) { s.destination = Plan::PAGE_FLOPPY; }, Plan::NOTHING, "", 0, 0,
         0, "", ""},
    };
    for (const Case& c : renames) {
        SCOPED_TRACE(c.name);
        Plan::Selection s = BankToBank();
        c.change(s);
        Check(c, Plan::Rename(s));
    }
    const auto fileRow = [](const Plan::File& f, int32_t mode) {
        // File and mode are copied into the lambda, since it runs long after fileRow has returned.
        return [f, mode](Plan::Selection& s) {
            s.destination = Plan::PAGE_FILE;
            s.destinationFile = f;
            s.hardwareMode = mode;
        };
    };
    // Clearing a bank and deleting a file share operation 10. What tells them apart is the rest of
    // the kept data: a bank has destination 33 and no path, a file has destination 0 with its name
    // and path. A listed name of ".." is ignored, so no path outside the folder is ever put into
    // the question.
    const Case deletes[] = {
        {"clear a bank", [](Plan::Selection&) {}, Plan::QUESTION,
         "Delete bank 'User B'?\n\nAll presets in the bank will be deleted.", 10, 0, 33, "", ""},
        {"delete a file", fileRow(LIVE_FILE, 0), Plan::QUESTION, "Delete file 'Live'?", 10, 0, 0, "Live_CNDE.syx",
         "/banks/Live_CNDE.syx"},
        {"the new-file marker", fileRow(NEW_FILE, 0), Plan::NOTHING, "", 0, 0, 0, "", ""},
        {"a file on the first controller", fileRow(LIVE_FILE, 1), Plan::NOTHING, "", 0, 0, 0, "", ""},
        {"a listed name that would leave the folder", fileRow({Plan::File::ENTRY, "..", ".."}, 0), Plan::NOTHING, "", 0,
         0, 0, "", ""},
    };
    for (const Case& c : deletes) {
        SCOPED_TRACE(c.name);
        // As for the renames, the change is applied to a new standard selection, whose bank page
        // is what the first row deletes from.
        Plan::Selection s = BankToBank();
        c.change(s);
        Check(c, Plan::Delete(s));
    }
}

}  // namespace

}  // namespace FrameBankPlanTestLocal

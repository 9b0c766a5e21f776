/*
 * Decides what a press of copy, rename or delete on the bank page leads to, without doing any of
 * it. Each entry point reads the Selection and returns an Outcome: a message, a question, a
 * keyboard request, or a default one when the selection does not fit. The operation to be done
 * travels inside the Outcome as a Pending. After a keyboard request the caller brings that Pending
 * back to Typed with the text, and Typed answers with a message, a further question or EXECUTE.
 */
#include "mainframe/FrameBankPlan.h"

#include "mainframe/FrameBankFile.h"
#include "mainframe/FrameBankNames.h"

#include <initializer_list>

namespace {

using Plan = FrameBankPlan;

// `format` with each "%s" replaced by the next of `texts`; the texts are never formats.
std::string Fill(const char* format, std::initializer_list<std::string> texts)
{
    // Scans only the format, so a bank named "%s" is copied as it is and does not use up the next
    // text. A "%s" beyond the last text stays in the output.
    std::string out;
    auto next = texts.begin();
    for (const char* c = format; *c; ++c) {
        if (c[0] == '%' && c[1] == 's' && next != texts.end()) {
            out += *next++;
            ++c;
        } else {
            out += *c;
        }
    }
    return out;
}

// Only changes the wording of the questions; the operation and the path are the same either way.
bool OnNetwork(const Plan::Selection& s)
{
    return s.hardwareMode == 2 || s.hardwareMode == 3;
}

// Ends the action: no Pending is set, so there is nothing to carry on with.
Plan::Outcome Message(std::string text, bool warning)
{
    Plan::Outcome o;
    o.answer = Plan::MESSAGE;
    o.text = std::move(text);
    o.warning = warning;
    return o;
}

Plan::Outcome Question(std::string text, Plan::Pending pending)
{
    Plan::Outcome o;
    o.answer = Plan::QUESTION;
    o.text = std::move(text);
    o.pending = std::move(pending);
    return o;
}

// `text` is what the line starts with and `maxLength` its limit. The Pending is still incomplete
// here, as the name comes with Typed.
Plan::Outcome Keyboard(int32_t purpose, int32_t width, int32_t maxLength, const char* label, std::string text,
                       Plan::Pending pending)
{
    Plan::Outcome o;
    o.answer = Plan::KEYBOARD;
    o.purpose = purpose;
    o.lineWidth = width;
    o.maxLength = maxLength;
    o.label = label;
    o.lineText = std::move(text);
    o.pending = std::move(pending);
    return o;
}

// Callers test the bank numbers for below 0 first, because the cast would turn -1 into bank 255.
// An operation passes 0 for a side it does not use.
Plan::Pending Keep(uint8_t operation, int source, int destination)
{
    Plan::Pending p;
    p.operation = operation;
    p.source = static_cast<uint8_t>(source);
    p.destination = static_cast<uint8_t>(destination);
    return p;
}

// The checks run from the bank to the folder to the file, so an empty bank is reported even when
// the folder is not valid either.
Plan::Outcome BankToFile(const Plan::Selection& s)
{
    if (s.sourceBank.number < 0)
        return {};
    if (s.sourceBank.empty)
        return Message("The bank is empty.", true);
    if (!s.folderValid)
        return Message("Preset folder not valid", false);
    Plan::Pending p = Keep(Plan::OP_TO_FILE, s.sourceBank.number, 0);
    // A new file has no name yet, so path and fileName stay unset until Typed fills them.
    if (s.destinationFile.kind == Plan::File::NEW_FILE)
        return Keyboard(Plan::PURPOSE_FILE_NAME, 350, static_cast<int32_t>(FrameBankNames::FILE_NAME_MAX), "File name",
                        "", p);
    // MakePath runs only for a real entry, and fills p.path as a side effect of the test.
    if (s.destinationFile.kind != Plan::File::ENTRY ||
        !FrameBankFile::MakePath(s.folder, s.destinationFile.name, p.path))
        return {};
    p.fileName = s.destinationFile.name;
    // The question shows the display name, while the Pending keeps the real file name.
    return Question(Fill(OnNetwork(s) ? "Overwrite '%s' file on network\nwith bank '%s'?" : "Overwrite '%s' file\nwith bank '%s'?",
                         {s.destinationFile.display, s.sourceBank.name}),
                    p);
}

// The target bank is named first in the question, as it is the one that loses its contents.
Plan::Outcome FileToBank(const Plan::Selection& s)
{
    if (s.sourceFile.kind != Plan::File::ENTRY || s.destinationBank.number < 0)
        return {};
    Plan::Pending p = Keep(Plan::OP_FROM_FILE, 0, s.destinationBank.number);
    if (!FrameBankFile::MakePath(s.folder, s.sourceFile.name, p.path))
        return {};
    p.fileName = s.sourceFile.name;
    return Question(Fill(OnNetwork(s) ? "Overwrite bank '%s'\nwith '%s' file on network?" : "Overwrite bank '%s'\nwith '%s' file?",
                         {s.destinationBank.name, s.sourceFile.display}),
                    p);
}

Plan::Outcome BankToFloppy(const Plan::Selection& s)
{
    if (s.sourceBank.number < 0)
        return {};
    Plan::Pending p = Keep(Plan::OP_TO_FLOPPY, s.sourceBank.number, 0);
    if (s.destinationFile.kind == Plan::File::NEW_FILE)
        return Keyboard(Plan::PURPOSE_FILE_NAME, 150, static_cast<int32_t>(FrameBankNames::FLOPPY_NAME_MAX),
                        "File name", "", p);
    if (s.destinationFile.kind != Plan::File::ENTRY)
        return {};
    // No path is built for a floppy; the bare name without extension is enough to identify the
    // file.
    p.fileName = Plan::FloppyName(s.destinationFile.name);
    return Question(Fill("Overwrite '%s' file on disk\nwith bank '%s'?", {p.fileName, s.sourceBank.name}), p);
}

Plan::Outcome FloppyToBank(const Plan::Selection& s)
{
    if (s.sourceFile.kind != Plan::File::ENTRY || s.destinationBank.number < 0)
        return {};
    Plan::Pending p = Keep(Plan::OP_FROM_FLOPPY, 0, s.destinationBank.number);
    p.fileName = Plan::FloppyName(s.sourceFile.name);
    return Question(Fill("Overwrite bank '%s'\nwith '%s' file on disk?", {s.destinationBank.name, p.fileName}), p);
}

}  // namespace

// Takes the name part of a floppy entry, at most 8 characters, and drops the padding: "AB", six
// spaces and ".CNP" give "AB". An entry of blanks gives an empty string.
std::string FrameBankPlan::FloppyName(const std::string& entry)
{
    std::string name = entry.substr(0, FrameBankNames::FLOPPY_NAME_MAX);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

// Chooses by the pair of pages. Hardware mode 1 rules out the file pages but not the floppy or
// bank-to-bank copies. Pairs without a bank on either side, such as file to floppy, fall through
// to the default Outcome.
FrameBankPlan::Outcome FrameBankPlan::Copy(const Selection& s)
{
    const bool files = s.hardwareMode != 1;
    if (s.source == PAGE_BANK && s.destination == PAGE_FILE && files)
        return BankToFile(s);
    if (s.source == PAGE_FILE && s.destination == PAGE_BANK && files)
        return FileToBank(s);
    if (s.source == PAGE_BANK && s.destination == PAGE_FLOPPY)
        return BankToFloppy(s);
    if (s.source == PAGE_FLOPPY && s.destination == PAGE_BANK)
        return FloppyToBank(s);
    // A bank copied onto itself is refused without a message.
    if (s.source == PAGE_BANK && s.destination == PAGE_BANK && s.sourceBank.number >= 0 &&
        s.destinationBank.number >= 0 && s.sourceBank.number != s.destinationBank.number)
        return Question(Fill("Overwrite bank '%s'\nwith bank '%s'?", {s.destinationBank.name, s.sourceBank.name}),
                        Keep(OP_COPY, s.sourceBank.number, s.destinationBank.number));
    return {};
}

FrameBankPlan::Outcome FrameBankPlan::Rename(const Selection& s)
{
    if (s.destination != PAGE_BANK || s.destinationBank.number < 0)
        return {};
    // The line starts with the present name, and 32 matches FrameBankCommands::BANK_NAME_MAX, so
    // nothing typed is cut off later.
    return Keyboard(PURPOSE_BANK_NAME, 350, 32, "Bank name", s.destinationBank.name,
                    Keep(OP_RENAME, 0, s.destinationBank.number));
}

// Works on the destination side only. Banks can be deleted in any hardware mode, files not in mode
// 1, and floppy entries not at all.
FrameBankPlan::Outcome FrameBankPlan::Delete(const Selection& s)
{
    if (s.destination == PAGE_BANK && s.destinationBank.number >= 0)
        return Question(Fill("Delete bank '%s'?\n\nAll presets in the bank will be deleted.", {s.destinationBank.name}),
                        Keep(OP_DELETE, 0, s.destinationBank.number));
    if (s.hardwareMode == 1 || s.destination != PAGE_FILE || s.destinationFile.kind != File::ENTRY)
        return {};
    // Bank and file deletion share OP_DELETE; for a file, path and fileName are filled as well,
    // and the bank numbers are 0 without meaning bank 0.
    Pending p = Keep(OP_DELETE, 0, 0);
    if (!FrameBankFile::MakePath(s.folder, s.destinationFile.name, p.path))
        return {};
    p.fileName = s.destinationFile.name;
    return Question(Fill("Delete file '%s'?", {s.destinationFile.display}), p);
}

FrameBankPlan::Outcome FrameBankPlan::Typed(const Selection& s, const Pending& pending, const std::string& typed)
{
    // Works on a copy, so the operation and banks chosen before the keyboard opened are kept while
    // the name is added.
    Pending p = pending;
    switch (pending.operation) {
    case OP_TO_FILE:
        // Tested before the path is built, so that a bad name gets an explanation and not just the
        // default Outcome.
        if (!FrameBankNames::IsValidFileName(typed))
            return Message(Fill("'%s' is an invalid filename.\nUse only alphanumeric, space, '-' or '_' characters.",
                                {typed}),
                           true);
        if (s.sourceBank.number < 0 || !FrameBankNames::TypedFilePath(s.folder, typed, s.type, s.kite, p.path))
            return {};
        // The question shows the name as typed, but the Pending needs the full one: "Live" with
        // type 0 and no `kite` is kept as "Live_CNDS.syx".
        p.fileName = typed + FrameBankNames::Suffix(s.type, s.kite);
        return Question(Fill(OnNetwork(s) ? "Save '%s' file on network\nwith bank '%s'?" : "Save '%s' file on disk\nwith bank '%s'?",
                             {typed, s.sourceBank.name}),
                        p);
    case OP_TO_FLOPPY: {
        std::string upper;
        if (!FrameBankNames::MakeFloppyName(typed, upper))
            return Message(Fill("'%s' is an invalid filename.\nUse only alphanumeric and underscore characters.", {typed}),
                           true);
        if (s.sourceBank.number < 0)
            return {};
        // Kept in upper case and shown that way, so the user confirms the name the disk will get.
        p.fileName = upper;
        return Question(Fill("Save '%s' file on disk\nwith bank '%s'?", {upper, s.sourceBank.name}), p);
    }
    case OP_RENAME: {
        Outcome o;
        // The one case that goes ahead without a question. fileName carries the new bank name
        // here, not a file.
        o.answer = EXECUTE;
        p.fileName = typed;
        o.pending = p;
        return o;
    }
    default:
        return {};
    }
}

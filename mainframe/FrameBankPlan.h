#pragma once
#include <cstdint>
#include <string>

// What a press on the library's bank page leads to ("Copy" "Bank", "Rename", "Delete" or a name
// entered on its keyboard): a message, the keyboard, a question or a command, together with the
// operation the page keeps until the answer. Pure: the page shows and sends what it answers.
class FrameBankPlan {
public:
    enum Page : uint8_t { PAGE_BANK, PAGE_FLOPPY, PAGE_FILE };
    enum Operation : uint8_t {
        OP_NONE = 0, OP_COPY = 6, OP_TO_FLOPPY = 7, OP_FROM_FLOPPY = 8, OP_RENAME = 9, OP_DELETE = 10,
        OP_TO_FILE = 126, OP_FROM_FILE = 127,
    };
    // Keyboard purposes: a file name for a copy, a bank name.
    static constexpr int32_t PURPOSE_FILE_NAME = 1009;
    static constexpr int32_t PURPOSE_BANK_NAME = 1010;

    struct Bank {
        int number = -1;   // -1: no bank row selected
        std::string name;
        bool empty = false;   // holds no preset
    };
    struct File {
        enum Kind : uint8_t { NONE, NEW_FILE, ENTRY } kind = NONE;
        std::string name;      // a bank-folder file's name, or a floppy entry's 11 characters
        std::string display;   // a bank-folder file's name without the type's suffix
    };
    // The page as the press finds it: the active source and destination pages and their rows.
    struct Selection {
        Page source = PAGE_BANK;
        Page destination = PAGE_BANK;
        Bank sourceBank, destinationBank;
        File sourceFile, destinationFile;   // rows of the active floppy or file pages
        int32_t hardwareMode = 0;
        std::string folder;   // the bank folder, ending in "/"
        bool folderValid = true;
        int type = 0;         // preset type: 0 scene, 1..4 engines, 5 routing
        bool kite = false;    // Kite and Merlin frames name their bank files differently
    };
    struct Pending {
        uint8_t operation = OP_NONE;
        uint8_t source = 0;
        uint8_t destination = 0;
        std::string fileName;   // a bank-folder file, the 8 floppy characters, or a bank's new name
        std::string path;       // folder + file name for the bank-folder operations
    };
    enum Answer : uint8_t { NOTHING, MESSAGE, KEYBOARD, QUESTION, EXECUTE };
    struct Outcome {
        Answer answer = NOTHING;
        std::string text;        // MESSAGE (OK) and QUESTION (Yes, No)
        bool warning = false;    // the symbol of a MESSAGE
        int32_t purpose = 0;     // KEYBOARD: its edit line
        int32_t lineWidth = 0;
        int32_t maxLength = 0;
        const char* label = "";
        std::string lineText;
        Pending pending;         // KEYBOARD, QUESTION and EXECUTE: the operation to keep
    };

    static Outcome Copy(const Selection& s);
    static Outcome Rename(const Selection& s);
    static Outcome Delete(const Selection& s);
    // Enter on the keyboard with `typed`, for the kept operation.
    static Outcome Typed(const Selection& s, const Pending& pending, const std::string& typed);

    // The 8 name characters of a floppy entry's 11, blanks at the end left out.
    static std::string FloppyName(const std::string& entry);
};

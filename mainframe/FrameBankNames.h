#pragma once
#include <cstdint>
#include <string>

// Names of frame bank files: the ".syx" files of the bank folder and the 8.3 files of the frame's
// floppy. Types: 0 scene, 1..4 engines, 5 routing, 6 system. Pure functions.
class FrameBankNames {
public:
    static constexpr size_t FILE_NAME_MAX = 24;
    static constexpr size_t FLOPPY_NAME_MAX = 8;
    static constexpr size_t FLOPPY_WIRE = 12;   // "%-8s.%s"

    // "_CNDE.syx" and the like; "_KiteE.syx" on Kite and Merlin frames. Empty above type 6.
    static std::string Suffix(int type, bool kite);
    // "CNS", "CNP", "CNR", "CNY"; empty above type 6.
    static std::string FloppyExtension(int type);
    // A typed bank-file name: non-empty, letters, digits, space, '-' and '_' only.
    static bool IsValidFileName(const std::string& name);
    // A typed floppy name, upper-cased into `out`: non-empty, at most 8 of A-Z, 0-9 and '_'.
    static bool MakeFloppyName(const std::string& typed, std::string& out);
    // The 12 characters sent for a floppy file: the name padded to 8, ".", the extension.
    static std::string FloppyWireName(const std::string& name, int type);
    // The folder's path of a typed name with the type's suffix; false when the name is not valid
    // or the path would leave the folder.
    static bool TypedFilePath(const std::string& folder, const std::string& typed, int type, bool kite, std::string& path);
};
